#pragma once

#include "library/Clip.h"
#include "library/Placement.h"

#include <QDialog>
#include <QImage>
#include <QUuid>

#include <functional>
#include <optional>

class AdjustRow;
class ClipPreview;
class Desk;
class MovieLengths;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The clip settings sheet "素材设置": alias, placement on a small copy of the
// guest screen, framing, end mode, display time, sound and start point. Every
// edit goes into a draft that lives as long as the sheet; "应用" hands the
// edited fields to the controller, "取消" drops them.
class ClipEditor final : public QDialog {
    Q_OBJECT
  public:
    static constexpr int columnWidth = 490;
    static constexpr int padding = 18;

    ClipEditor(Desk& desk, MovieLengths& lengths, QUuid projectID, QUuid clipID, QWidget* parent = nullptr);

    // The draft once edited, else the stored clip; none when it is gone.
    std::optional<Clip> clip() const;
    const std::optional<Clip>& draft() const { return draft_; }
    const std::optional<Placement>& base() const { return base_; }
    const std::optional<QImage>& thumb() const { return thumb_; }
    double mediaLength() const { return mediaLength_; }

    // A two-way binding of one field of the edited clip: reading gives its
    // value (or `fallback` without a clip), writing makes a copy with the new
    // value the draft (and does nothing without a clip).
    template <typename T>
    struct Binding {
        std::function<T()> get;
        std::function<void(const T&)> set;
    };
    template <typename T>
    Binding<T> field(T& (*path)(Clip&), T fallback) {
        return {[this, path, fallback] {
                    std::optional<Clip> edited = clip();
                    return edited ? path(*edited) : fallback;
                },
                [this, path](const T& value) {
                    std::optional<Clip> edited = clip();
                    if (!edited) return;
                    path(*edited) = value;
                    setDraft(std::move(*edited));
                }};
    }

    // The header's "应用": the edited fields go onto the clip as it is stored now.
    void apply();

  signals:
    // The load task is over: the length and the thumbnail are in, or will not come.
    void loaded();

  private:
    void load();
    void setDraft(Clip clip);
    void scheduleRefresh();
    void refresh();
    void showCrop(const Clip& clip);
    void addStartRow();
    AdjustRow* adjustRow(const QString& name, const QString& label, Binding<double> binding, double lower, double upper,
                         const QString& unit);

    Desk& desk_;
    MovieLengths& lengths_;
    const QUuid projectID_;
    const QUuid clipID_;
    std::optional<QImage> thumb_;
    double mediaLength_ = 0;
    std::optional<Clip> draft_;
    std::optional<Placement> base_;
    bool refreshQueued_ = false;

    QWidget* content_;
    QLabel* heading_;
    QLabel* clipTitle_;
    QPushButton* apply_;
    QLineEdit* alias_;
    ClipPreview* preview_;
    QWidget* framingRow_;
    QComboBox* framing_;
    QLabel* crop_;
    QList<AdjustRow*> layoutRows_;
    QWidget* endSection_;
    QComboBox* end_;
    QLabel* advanceCaption_;
    AdjustRow* seconds_;
    QCheckBox* muted_;
    AdjustRow* volume_;
    AdjustRow* start_ = nullptr;  // made once the length is known
    QVBoxLayout* endRows_;
};
