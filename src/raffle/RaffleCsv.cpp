/*
 * Exports the draw history as CSV, one row per winner in draw order, with revoked rounds included.
 * Each row combines the stored round with values worked out from the whole history, such as the
 * status and the source round's number, so the same round can read differently after a later draw
 * or revocation.
 */
#include "raffle/CsvField.h"
#include "raffle/Raffle.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// Local wall-clock time of a stored moment, to the second.
QString localTimeText(double sinceReferenceDate) {
    // Stored times count from 2001 and Qt's from 1970, hence the offset. Floor also rounds down
    // before 1970: -0.5 becomes -1, where a plain cast would give 0.
    const double seconds = std::floor(sinceReferenceDate + json::unixTimeOfReferenceDate);
    return QDateTime::fromSecsSinceEpoch(qint64(seconds)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

QString Raffle::csv() const {
    QString text =
        QChar(0xFEFF) +
        QStringLiteral("轮次,开奖时间,奖项及奖品,中奖号码,开奖方式,号码来源,状态,关联轮次,对应原号,领取状态");
    for (qsizetype position = 0; position < rounds.size(); ++position) {
        const DrawRound& round = rounds.at(position);
        const QString time = localTimeText(round.date);
        QString sourcePosition;
        if (round.source) {
            const auto found = std::find_if(rounds.begin(), rounds.end(),
                                            [&](const DrawRound& other) { return other.id == *round.source; });
            // Round numbers start at 1, so a source at index 2 is shown as 3. The cell stays empty
            // when there is no source or its id is not found.
            if (found != rounds.end()) sourcePosition = QString::number(found - rounds.begin() + 1);
        }
        for (qsizetype index = 0; index < round.winners.size(); ++index) {
            const QString& winner = round.winners.at(index);
            // Originals pair with winners by position: originals A, B and winners C, D put B
            // beside D. The size check covers regular rounds, whose list is empty.
            const QString original =
                round.originals && index < round.originals->size() ? round.originals->at(index) : QString();
            const bool designated = round.designated && round.designated->contains(winner);
            // The order must match the ten header columns.
            const QStringList fields{
                QString::number(position + 1),
                time,
                round.label,
                winner,
                rawValue(round.action()),
                designated ? QStringLiteral("指定") : QStringLiteral("随机"),
                status(winner, round),
                sourcePosition,
                original,
                round.pickupLabel(winner),
            };
            // The break precedes each row, so the text does not end with one.
            text += QStringLiteral("\r\n");
            for (qsizetype field = 0; field < fields.size(); ++field) {
                if (field > 0) text += u',';
                text += csvField(fields.at(field));
            }
        }
    }
    return text;
}
