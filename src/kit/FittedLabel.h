#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// `text` as it fits `width` pixels in `font` on at most `lines` lines: whole
// when it fits, else wrapped and cut at the end of the last line with "…".
QString fittedText(const QString& text, const QFont& font, int width, int lines);

// A plain-text label that never grows past its line limit (one line unless
// told otherwise) nor cuts a glyph: a text too long for its width ends in
// "…" and carries the whole text as its tooltip. It can shrink to almost
// nothing, so a long text never widens the row it stands in.
class FittedLabel final : public QLabel {
    Q_OBJECT
  public:
    explicit FittedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }
    void setLineLimit(int lines);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void fit();

    QString full_;
    int lines_ = 1;
};
