/*
 * Turns the operator's typed rule into a list of ticket texts, and converts the rule to and from
 * JSON. numbers() first parses and checks the typed texts, then walks upward from the start
 * number, jumping over blocks that share an excluded digit but stopping at kept exceptions. Both
 * modes use the same walk: a range is bounded by its last number, a count by how many tickets have
 * been gathered. Bad input and an empty, short or oversized result end in a DrawError.
 */
#include "raffle/TicketRule.h"

#include "raffle/DrawError.h"
#include "raffle/TicketText.h"

#include <algorithm>
#include <vector>

namespace {

std::optional<qint64> readTicketNumber(const QString& text) {
    const std::optional<qint64> value = parseWholeNumber(text);
    if (!value || *value < 0 || *value > TicketRule::maximum) return std::nullopt;
    return value;
}

// The position of the first excluded digit from the left, counted as the
// number of digits to its right; nullopt when the number has none.
std::optional<int> digitsRightOfFirstExcluded(qint64 number, const std::set<qint64>& skipped) {
    // These are the digits of the bare number, without the ticket's zero padding: excluding 0
    // still lets 7 through as 007. For 1405 with 4 excluded the result is 2.
    const QString digits = QString::number(number);
    for (qsizetype index = 0; index < digits.size(); ++index)
        if (skipped.count(digits.at(index).unicode() - u'0')) return int(digits.size() - index - 1);
    return std::nullopt;
}

qint64 powerOfTen(int exponent) {
    qint64 power = 1;
    while (exponent-- > 0) power *= 10;
    return power;
}

}  // namespace

QStringList TicketRule::numbers() const {
    const std::optional<qint64> first = readTicketNumber(start);
    if (!first) throw DrawError(QStringLiteral("起始号须在 0 到 99999999 之间。"));

    qint64 upperBound = maximum;
    qint64 target = limit + 1;  // a range stops one past the limit instead of walking to its end
    if (byCount) {
        const std::optional<qint64> wanted = parseWholeNumber(count);
        if (!wanted || *wanted < 1 || *wanted > limit)
            throw DrawError(QStringLiteral("生成数量须在 1 到 50000 之间。"));
        target = *wanted;
    } else {
        const std::optional<qint64> last = parseWholeNumber(end);
        if (!last || *last < *first || *last > maximum)
            throw DrawError(QStringLiteral("截止号须大于或等于起始号，最大为 99999999。"));
        upperBound = *last;
    }

    std::vector<qint64> kept;
    for (const QString& piece : splitNumberList(exceptions)) {
        const std::optional<qint64> value = readTicketNumber(piece);
        if (!value) throw DrawError(QStringLiteral("保留号请填写数字，多个号码用逗号或空格隔开。"));
        // A kept number outside the bounds is ignored rather than refused. In count mode the upper
        // bound is still maximum.
        if (*value >= *first && *value <= upperBound) kept.push_back(*value);
    }
    // The walk moves a single index forward through this list, so it must be ascending.
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());

    const QString trimmedPrefix = prefix.trimmed();
    QStringList tickets;
    // Both modes leave upperBound at or above the first number, so this is at least 1; taking the
    // smaller bound avoids reserving for a huge range.
    tickets.reserve(qsizetype(std::min<qint64>(target, upperBound - *first + 1)));
    qint64 number = *first;
    std::size_t nextKept = 0;
    while (number <= upperBound && tickets.size() < target) {
        while (nextKept < kept.size() && kept[nextKept] < number) ++nextKept;
        const bool isKept = nextKept < kept.size() && kept[nextKept] == number;
        if (!skipped.empty() && !isKept) {
            if (const std::optional<int> right = digitsRightOfFirstExcluded(number, skipped)) {
                // Skip the whole block that shares the excluded digit, but never past a kept number.
                const qint64 block = powerOfTen(*right);
                // With 4 excluded, 40 gives a block of 10 and jumps to 50. If 44 is kept, the walk
                // lands on 44 instead, adds it, and then jumps from 45 to 50.
                number = (number / block + 1) * block;
                // The kept number at this index is above the current one, so the walk still moves
                // forward.
                if (nextKept < kept.size()) number = std::min(number, kept[nextKept]);
                continue;
            }
        }
        tickets << ticketText(trimmedPrefix, number);
        ++number;
    }

    // Only a range can get here with too many: its target is 50001, while a count's target is at
    // most 50000.
    if (tickets.size() > limit) throw DrawError(QStringLiteral("本次超过 50000 个号码，请缩小范围。"));
    // Tested before the empty check, so a count that finds nothing is reported as a shortage.
    if (byCount && tickets.size() < target) throw DrawError(QStringLiteral("当前排除规则下，剩余号码不足指定数量。"));
    if (tickets.isEmpty()) throw DrawError(QStringLiteral("这个范围内没有符合规则的号码。"));
    return tickets;
}

Json TicketRule::toJson() const {
    Json object = Json::object();
    object["prefix"] = json::fromString(prefix);
    object["start"] = json::fromString(start);
    object["end"] = json::fromString(end);
    object["count"] = json::fromString(count);
    object["byCount"] = byCount;
    object["skipped"] = json::arrayOf(skipped, [](qint64 digit) { return Json(digit); });
    object["exceptions"] = json::fromString(exceptions);
    return object;
}

// The typed texts are not validated here, so a rule that numbers() would refuse can still be
// loaded. Repeated digits collapse in the set.
TicketRule TicketRule::fromJson(const Json& value) {
    const QList<qint64> digits = json::listOf<qint64>(json::required(value, "skipped"), json::toInteger);
    return TicketRule{
        .prefix = json::toString(json::required(value, "prefix")),
        .start = json::toString(json::required(value, "start")),
        .end = json::toString(json::required(value, "end")),
        .count = json::toString(json::required(value, "count")),
        .byCount = json::toBool(json::required(value, "byCount")),
        .skipped = std::set<qint64>(digits.begin(), digits.end()),
        .exceptions = json::toString(json::required(value, "exceptions")),
    };
}
