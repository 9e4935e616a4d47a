#pragma once

#include "controller/RaffleShow.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The arithmetic of the numbers board, its caption and the reminders board:
// pure functions of the show, a moment on the show's clock and the canvas,
// so every screen that draws the same show at the same moment agrees.

inline constexpr double rollInterval = 0.23;         // seconds between two rolling pictures
inline constexpr double reducedRollInterval = 0.65;  // when reduced motion is asked for
inline constexpr double pageInterval = 4;            // result pages and reminder pages
inline constexpr int ticketsPerLine = 6;             // reminders board
inline constexpr double dimmedOpacity = 0.61;        // a winner picked up or superseded

// Seconds since the show's state began; a clock set back counts as 0.
double elapsedSince(const RaffleShow& show, double at);
// Pages of 12 for a list, at least one; the page showing after `elapsed`.
int pageCount(qsizetype items);
int pageAt(double elapsed, int pages);

// The numbers in the slots of a rolling show: spread evenly over the pool,
// each tick one place further. Index arithmetic only; the pool is not copied.
QStringList candidates(const RaffleShow& show, double at, double interval);
// Columns and rows of the numbers board for a number of cells.
int columns(qsizetype count);
int rows(qsizetype count);
// What the numbers board shows: the rolling slots, or the result's current page.
QStringList boardList(const RaffleShow& show, double at, double interval);
// The line under the board: "正在抽取 · 3 份", "中奖号码 · 12 份", "中奖号码 · 2 / 3".
QString caption(const RaffleShow& show, double at);

// The cells of the numbers board, relative to the board, for `count` tickets
// on a board of `board` points and a canvas `canvasHeight` high. Rows are
// centred; a short last row is centred too.
QList<QRectF> boardCells(qsizetype count, QSizeF board, double canvasHeight);
// The pickup label of a winner ("未领取" without one), the text shown under
// it, and its opacity.
QString receiptLabel(const RaffleShow& show, const QString& ticket);
QString shownLabel(const QString& label);
double cellOpacity(const QString& label, bool rolling);

// The reminders board's current page.
struct ReminderPage {
    QStringList items;  // at most 12
    int page = 0;
    int pages = 1;
    bool operator==(const ReminderPage&) const = default;
};
ReminderPage reminderPage(const RaffleShow& show, double at);
// Lines of up to six tickets.
QList<QStringList> reminderLines(const QStringList& items);
// The board's height as a fraction of the canvas height: taller from 7 tickets on.
double reminderBoardHeight(qsizetype itemsOnPage);
