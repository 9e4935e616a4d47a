/*
 * Cuts a text to a width and a line count, and keeps a label showing the cut form as its width,
 * font or line limit changes. The whole text stays in full_; fit() works out from it what the
 * label shows and whether a tooltip is needed. The size hints are measured from full_ too, not
 * from the shown text, so a label that was cut still asks for the room its whole text would take.
 */
#include "kit/FittedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>

namespace {

// Where `text` breaks into lines of `width` pixels: the start and length of each line.
QList<std::pair<int, int>> wrapped(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QList<std::pair<int, int>> lines;
    // createLine() hands out a new line only while text remains, and each line needs its width
    // before the next is made, since that width decides where the next one starts.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return lines;
}

// QTextLayout breaks at a line separator, not at "\n". One character replaces one, so positions
// found in the result are valid in the original as well.
QString flowing(QString text) {
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

}  // namespace

QString fittedText(const QString& text, const QFont& font, int width, int lines) {
    const QFontMetrics metrics(font);
    // Without any width there is nothing to fit to, so the text goes back whole.
    if (width <= 0) return text;
    if (lines <= 1) return metrics.elidedText(text, Qt::ElideRight, width);
    const QString flow = flowing(text);
    const QList<std::pair<int, int>> laid = wrapped(flow, font, width);
    if (laid.size() <= lines) return text;
    QStringList kept;
    for (int i = 0; i < lines - 1; ++i) kept << flow.mid(laid[i].first, laid[i].second).trimmed();
    QString rest = flow.mid(laid[lines - 1].first);
    rest.replace(QChar::LineSeparator, QLatin1Char(' '));
    // Kept whole, the rest would wrap again: it is cut to one line with "…".
    kept << metrics.elidedText(rest.trimmed(), Qt::ElideRight, width);
    return kept.join(QLatin1Char('\n'));
}

FittedLabel::FittedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void FittedLabel::setFullText(const QString& text) {
    if (text == full_ && !text.isEmpty()) return;
    full_ = text;
    // The hints depend on full_, which can change while the cut text on show stays the same, so
    // the layout is told here.
    updateGeometry();
    fit();
}

void FittedLabel::setLineLimit(int lines) {
    // A limit of zero or less counts as one line.
    lines_ = std::max(1, lines);
    setWordWrap(lines_ > 1);
    fit();
}

QSize FittedLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    const int width = metrics.horizontalAdvance(full_) + margins.left() + margins.right() + 2;
    return {width, heightForWidth(width)};
}

int FittedLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    // Margins that eat the whole width leave nothing to wrap in; one line is assumed then.
    const qsizetype count = inner > 0 ? wrapped(flowing(full_), font(), inner).size() : 1;
    // A pixel a line to spare: the label lays its lines out a little looser than the metrics.
    const int line = QFontMetrics(font()).lineSpacing() + 1;
    // For example, a text of 5 lines with a limit of 2 and a line spacing of 16 gives 2 * 17 = 34
    // pixels plus the margins.
    return int(std::clamp<qsizetype>(count, 1, lines_)) * line + margins.top() + margins.bottom();
}

QSize FittedLabel::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {metrics.horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
            metrics.lineSpacing() + margins.top() + margins.bottom()};
}

void FittedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void FittedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A new font changes the glyph widths without a resize, so the cut has to be made again.
    if (event->type() == QEvent::FontChange) fit();
}

void FittedLabel::fit() {
    const QString shown = fittedText(full_, font(), contentsRect().width(), lines_);
    if (text() != shown) setText(shown);
    // An empty tip removes the tooltip left from a time when the text was cut.
    const QString tip = shown == full_ ? QString() : full_;
    if (toolTip() != tip) setToolTip(tip);
}
