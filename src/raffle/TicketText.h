#pragma once

// The small text rules of ticket numbers, shared by generation and its tests.

#include <QString>
#include <QStringList>

#include <optional>

// A whole decimal number as the operator typed it: an optional "+" or "-"
// and ASCII digits, nothing else (no trimming); nullopt beyond 64 bits.
std::optional<qint64> parseWholeNumber(const QString& text);

// The pieces of a list of numbers separated by white space or ",，、;；",
// empty pieces dropped.
QStringList splitNumberList(const QString& text);

// The ticket text of a number: at least three digits, zero-padded, after
// "prefix-" when the prefix is not empty.
QString ticketText(const QString& prefix, qint64 number);
