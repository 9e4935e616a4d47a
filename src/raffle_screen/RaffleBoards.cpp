/*
 * Turns a show and a clock reading into the tickets, texts and cell rectangles that the boards
 * display, keeping no state between calls. Time enters through elapsedSince, pageAt turns it into
 * a page, and boardList and reminderPage cut that page out of their lists; caption repeats the
 * same sum, so its page number matches the board. While the show rolls, boardList takes candidates
 * instead, and boardCells lays out however many tickets come back.
 */
#include "raffle_screen/RaffleBoards.h"

#include "raffle/Raffle.h"

#include <algorithm>
#include <cmath>

double elapsedSince(const RaffleShow& show, double at) {
    return std::max(0.0, at - show.time);
}

// Rounds up, so with a batch of 12, 13 items give 24 / 12 = 2 pages, and an empty list still gives
// 1.
int pageCount(qsizetype items) {
    return std::max<int>(1, int((items + Raffle::maxBatch - 1) / Raffle::maxBatch));
}

// Pages wrap around: 9 s at 4 s a page is step 2, which with 2 pages is page 0 again.
int pageAt(double elapsed, int pages) {
    return int(qint64(std::floor(elapsed / pageInterval)) % std::max(pages, 1));
}

QStringList candidates(const RaffleShow& show, double at, double interval) {
    const qsizetype c = show.numbers.size();
    if (c == 0) return {};
    // The added 0.001 s keeps a call made right at a tick from rounding down to the previous step.
    const qint64 step = qint64(std::floor((elapsedSince(show, at) + 0.001) / interval));
    const qsizetype n = std::clamp<qint64>(std::min<qint64>(Raffle::maxBatch, c), 0, std::max<qint64>(show.count, 0));
    const qsizetype offset = qsizetype(step % c);
    // As n never exceeds c, the n slots hit different positions: 100 numbers and 12 slots give
    // stride 8, so step 3 shows positions 3, 11 and so on up to 91.
    const qsizetype stride = std::max<qsizetype>(1, c / std::max<qsizetype>(n, 1));
    QStringList shown;
    shown.reserve(n);
    for (qsizetype i = 0; i < n; ++i) shown.append(show.numbers[(offset + i * stride) % c]);
    return shown;
}

int columns(qsizetype count) {
    if (count < 2) return 1;
    if (count < 5) return 2;
    if (count < 10) return 3;
    return 4;
}

int rows(qsizetype count) {
    return int((count + columns(count) - 1) / columns(count));
}

QStringList boardList(const RaffleShow& show, double at, double interval) {
    if (show.phase == RaffleShow::Phase::rolling) return candidates(show, at, interval);
    const int page = pageAt(elapsedSince(show, at), pageCount(show.numbers.size()));
    return show.numbers.mid(page * Raffle::maxBatch, Raffle::maxBatch);
}

QString caption(const RaffleShow& show, double at) {
    const QString dot = QStringLiteral(" \u00B7 ");
    if (show.phase == RaffleShow::Phase::rolling)
        return QStringLiteral("正在抽取") + dot + QString::number(show.count) + QStringLiteral(" 份");
    const int pages = pageCount(show.numbers.size());
    if (pages == 1)
        return QStringLiteral("中奖号码") + dot + QString::number(show.numbers.size()) + QStringLiteral(" 份");
    const int page = pageAt(elapsedSince(show, at), pages);
    return QStringLiteral("中奖号码") + dot + QString::number(page + 1) + QStringLiteral(" / ") +
           QString::number(pages);
}

QList<QRectF> boardCells(qsizetype count, QSizeF board, double canvasHeight) {
    const int cols = columns(count);
    const int r = std::max(rows(count), 1);
    const double gap = 0.018 * canvasHeight;
    const auto atLeastOne = [](double length) { return length >= 1 ? length : 1.0; };  // NaN too
    const double cellWidth = atLeastOne((board.width() - gap * (cols - 1)) / cols);
    const double cellHeight = atLeastOne((board.height() - gap * (r - 1)) / r);
    const double stackHeight = r * cellHeight + (r - 1) * gap;
    // About zero unless cells were raised to 1 point; then it goes negative and the overflow is
    // split between both edges.
    const double top = (board.height() - stackHeight) / 2;
    QList<QRectF> cells;
    for (qsizetype index = 0; index < count; ++index) {
        const int row = int(index / cols);
        // Five tickets make rows of 3 and 2, and the second row is centred by its own width.
        const qsizetype inRow = std::min<qsizetype>(cols, count - qsizetype(row) * cols);
        const double rowWidth = inRow * cellWidth + (inRow - 1) * gap;
        const double left = (board.width() - rowWidth) / 2;
        const qsizetype column = index - qsizetype(row) * cols;
        cells.append(QRectF(left + column * (cellWidth + gap), top + row * (cellHeight + gap), cellWidth, cellHeight));
    }
    return cells;
}

QString receiptLabel(const RaffleShow& show, const QString& ticket) {
    return show.receiptLabels.value(ticket, QStringLiteral("未领取"));
}

QString shownLabel(const QString& label) {
    return label == QStringLiteral("已领取") ? QStringLiteral("✓ 已领取") : label;
}

// Takes the raw label, since the text with the tick from shownLabel would not match.
double cellOpacity(const QString& label, bool rolling) {
    if (rolling) return 1;
    return label == QStringLiteral("已领取") || label == QStringLiteral("已补抽") ? dimmedOpacity : 1;
}

ReminderPage reminderPage(const RaffleShow& show, double at) {
    const int pages = pageCount(show.pending.size());
    const int page = pageAt(elapsedSince(show, at), pages);
    return {show.pending.mid(page * Raffle::maxBatch, Raffle::maxBatch), page, pages};
}

QList<QStringList> reminderLines(const QStringList& items) {
    QList<QStringList> lines;
    for (qsizetype start = 0; start < items.size(); start += ticketsPerLine)
        lines.append(items.mid(start, ticketsPerLine));
    return lines;
}

double reminderBoardHeight(qsizetype itemsOnPage) {
    return itemsOnPage >= 7 ? 0.15 : 0.093;
}
