/*
 * Reads whole numbers and number lists from typed text and writes a number as ticket text; the
 * functions are independent of each other and keep no changing state.
 */
#include "raffle/TicketText.h"

#include <limits>

std::optional<qint64> parseWholeNumber(const QString& text) {
    qsizetype index = 0;
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+')) index = 1;
    // Covers both empty text and a lone sign.
    if (index == text.size()) return std::nullopt;
    // Accumulate the magnitude unsigned so that the most negative value reads too.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (; index < text.size(); ++index) {
        const char16_t digit = text.at(index).unicode();
        if (digit < u'0' || digit > u'9') return std::nullopt;
        const quint64 value = digit - u'0';
        // Tested before multiplying, so the magnitude cannot pass the limit. After
        // 922337203685477580, a final 7 fits either sign, while an 8 fits only a negative number.
        if (magnitude > (limit - value) / 10) return std::nullopt;
        magnitude = magnitude * 10 + value;
    }
    if (!negative) return qint64(magnitude);
    // A magnitude of 2^63 does not fit a positive qint64, so one is taken off before negating and
    // again afterwards, which reaches the minimum.
    return magnitude == 0 ? 0 : -qint64(magnitude - 1) - 1;
}

QStringList splitNumberList(const QString& text) {
    static const QString separators = QStringLiteral(",，、;；");
    QStringList pieces;
    QString piece;
    for (const QChar character : text) {
        if (character.isSpace() || separators.contains(character)) {
            if (!piece.isEmpty()) pieces << piece;
            piece.clear();
        } else {
            piece += character;
        }
    }
    // The last piece has no separator after it to push it.
    if (!piece.isEmpty()) pieces << piece;
    return pieces;
}

QString ticketText(const QString& prefix, qint64 number) {
    // 7 becomes 007 and 1234 keeps its four digits; with the prefix A, 7 becomes A-007.
    const QString digits = QString::number(number).rightJustified(3, u'0');
    return prefix.isEmpty() ? digits : prefix + u'-' + digits;
}
