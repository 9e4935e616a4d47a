#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QDialog;

// The one sheet a window shows at a time. Each refresh names the sheets in
// order, each by its kind and the identity of what it would show (empty: not
// wanted). The open sheet stays while its kind and identity are still wanted;
// otherwise it closes without dismissing anything and the first wanted sheet
// opens. When the operator closes a sheet, its dismiss runs once, so the
// state that asked for the sheet lets go of it.
class SheetSlot final {
  public:
    struct Wanted {
        QString kind;
        QString identity;
        std::function<void()> dismiss;
    };
    // Makes the sheet of a kind, parented by the window; nullptr when the kind
    // has no sheet, and then the next wanted one opens.
    using Factory = std::function<QDialog*(const QString& kind)>;

    // `modality`, when given, is set on every sheet before it opens; without
    // it a sheet keeps its own.
    explicit SheetSlot(std::optional<Qt::WindowModality> modality = std::nullopt);
    ~SheetSlot();  // deletes the open sheet, dismissing nothing
    SheetSlot(const SheetSlot&) = delete;
    SheetSlot& operator=(const SheetSlot&) = delete;

    void show(const QList<Wanted>& wanted, const Factory& make);
    // The open sheet; nullptr when none is.
    QDialog* dialog() const;

  private:
    void forget();

    std::optional<Qt::WindowModality> modality_;
    QString kind_;
    QString identity_;
    QPointer<QDialog> dialog_;
    QMetaObject::Connection finished_;
};
