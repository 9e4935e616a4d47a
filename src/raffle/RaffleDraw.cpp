/*
 * Works out the current award, decides which numbers may win it, and carries out designations and
 * draws. A draw runs in two stages: plan() checks the request and fixes award, pool and count
 * without changing anything, then draw() takes designated numbers first, fills up at random and
 * appends the round. Booked numbers and remaining units are recomputed from the rounds each time,
 * so a revocation takes effect without further bookkeeping. Award keys link designations to draws.
 */
#include "raffle/DrawError.h"
#include "raffle/FairShuffle.h"
#include "raffle/Raffle.h"

#include <algorithm>
#include <limits>

namespace {

const QString chooseAPrize = QStringLiteral("请选择奖品");

QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

[[noreturn]] void refuse(const char16_t* reason) {
    throw DrawError(QString::fromUtf16(reason));
}

// The result points into the list, so it is valid only until the list changes.
const DrawRound* findRound(const QList<DrawRound>& rounds, const std::optional<QUuid>& id) {
    if (!id) return nullptr;
    const auto found =
        std::find_if(rounds.begin(), rounds.end(), [&](const DrawRound& round) { return round.id == *id; });
    return found == rounds.end() ? nullptr : &*found;
}

QStringList designatedFor(const std::optional<std::map<QString, QStringList>>& reservations, const QString& key) {
    if (!reservations) return {};
    const auto entry = reservations->find(key);
    return entry == reservations->end() ? QStringList() : entry->second;
}

}  // namespace

std::optional<DrawPrize> Raffle::prize() const {
    if (!chosen) return std::nullopt;
    const auto found =
        std::find_if(prizes.begin(), prizes.end(), [&](const DrawPrize& prize) { return prize.id == *chosen; });
    if (found == prizes.end()) return std::nullopt;
    return *found;
}

QString Raffle::label() const {
    if (!advanced) return tier;
    const std::optional<DrawPrize> current = prize();
    // Without an existing chosen prize this is a prompt, not an award; batch() and quota() are
    // then 0, so plan() refuses before the text can reach a round.
    return current ? current->label() : chooseAPrize;
}

qint64 Raffle::batch() const {
    qint64 perRound = 0;
    if (!advanced) {
        const auto entry = batches.find(tier);
        // A tier with no setting draws one winner per round. Only the upper limit is applied
        // below; a stored zero or negative number is caught by the count check in plan().
        perRound = entry == batches.end() ? 1 : entry->second;
    } else if (const std::optional<DrawPrize> current = prize()) {
        perRound = current->batch;
    }
    return std::min(perRound, maxBatch);
}

qint64 Raffle::quota() const {
    // The simple mode has no stock, and the largest value drops out of the minimum taken in
    // plan().
    if (!advanced) return std::numeric_limits<qint64>::max();
    const std::optional<DrawPrize> current = prize();
    return current ? remaining(*current) : 0;
}

qint64 Raffle::remaining(const DrawPrize& prize) const {
    qint64 given = 0;
    // Counting active winners makes a redraw neutral. With a total of 5, a round of 3 and one
    // winner redrawn, 2 + 1 units are given and 2 remain. A total lowered below the units given
    // yields 0.
    for (const DrawRound& round : rounds)
        if (round.isLive() && round.prizeID == prize.id) given += active(round).size();
    return prize.total > given ? prize.total - given : 0;
}

// Must produce the same text as key() does in plan() and draw(); otherwise designations would be
// stored under one key and looked up under another.
QString Raffle::awardKey() const {
    if (advanced && chosen) return uuidText(*chosen);
    return key(label(), std::nullopt);
}

QString Raffle::key(const QString& label, const std::optional<QUuid>& prizeID) {
    return prizeID ? uuidText(*prizeID) : QStringLiteral("tier:") + label;
}

// Replaced winners stay booked and cannot be drawn again, while revoking a round frees its
// numbers.
QSet<QString> Raffle::booked() const {
    QSet<QString> numbers;
    for (const DrawRound& round : rounds)
        if (round.isLive())
            for (const QString& winner : round.winners) numbers.insert(winner);
    return numbers;
}

QStringList Raffle::available() const {
    // Taken numbers and numbers already offered are both excluded, so a roster
    // stored with a repeated number gives it no second chance to win.
    QSet<QString> excluded = booked();
    QStringList numbers;
    numbers.reserve(tickets.size());
    for (const QString& ticket : tickets) {
        if (excluded.contains(ticket)) continue;
        excluded.insert(ticket);
        numbers << ticket;
    }
    return numbers;
}

QStringList Raffle::candidates(const QString& awardKey) const {
    QSet<QString> elsewhere;
    // A number designated both for this award and for another is left out too.
    if (reservations)
        for (const auto& [key, numbers] : *reservations)
            if (key != awardKey) elsewhere.unite(QSet<QString>(numbers.begin(), numbers.end()));
    QStringList numbers = available();
    if (!elsewhere.isEmpty()) numbers.removeIf([&](const QString& number) { return elsewhere.contains(number); });
    return numbers;
}

void Raffle::designate(const QSet<QString>& picked) {
    if (advanced && !prize()) refuse(u"请先选择具体奖品。");
    const QString currentKey = awardKey();
    const QStringList free = candidates(currentKey);
    // An empty selection passes and stores an empty list, which clears this award's designations.
    if (!picked.isEmpty() && !QSet<QString>(free.begin(), free.end()).contains(picked))
        refuse(u"部分号码已中奖或已被其他奖项指定。");
    // The limit is the remaining units, not the batch, so designations may span several rounds.
    if (picked.size() > quota()) refuse(u"指定号码数量超过该奖品的剩余份数。");
    // A set has no order; walking the free numbers stores them in roster order, which draw() later
    // follows.
    QStringList ordered;
    for (const QString& number : free)
        if (picked.contains(number)) ordered << number;
    // The first write comes after all checks, so a refusal leaves the raffle unchanged.
    if (!reservations) reservations.emplace();
    (*reservations)[currentKey] = ordered;
}

DrawPlan Raffle::plan(const DrawRequest& request) const {
    if (request.kind == RoundKind::regular) {
        DrawPlan plan{.label = label(), .id = advanced ? chosen : std::nullopt, .pool = {}, .count = 0};
        plan.pool = candidates(key(plan.label, plan.id));
        // A regular round shrinks to what is possible: 40 numbers, a batch of 5 and 3 units left
        // give 3 winners. Redraws and extra draws below refuse instead of shrinking.
        plan.count = std::min({qint64(plan.pool.size()), batch(), quota()});
        if (plan.count <= 0) refuse(u"当前奖项没有可用号码或剩余份数。");
        return plan;
    }

    const QString notValid = QStringLiteral("请选择同一轮中仍有效的中奖号码。");
    const DrawRound* source = findRound(rounds, request.source);
    if (!source) throw DrawError(notValid);
    const QSet<QString> named(request.tickets.begin(), request.tickets.end());
    // A set smaller than the list means the request names a ticket twice.
    if (request.tickets.isEmpty() || named.size() != request.tickets.size()) throw DrawError(notValid);
    // A revoked source has no active winners, so it fails the next check.
    const QStringList valid = active(*source);
    if (!QSet<QString>(valid.begin(), valid.end()).contains(named)) throw DrawError(notValid);
    const qint64 wanted = request.tickets.size();
    if (wanted > maxBatch) refuse(u"每轮最多抽取 12 份。");
    // The status must match exactly, so the longer text for a supplemented winner is refused as
    // well. Changing the wording in status() requires changing it here. An unrecorded pickup state
    // passes, as it is not equal to true.
    for (const QString& ticket : request.tickets)
        if (source->received(ticket) == true || status(ticket, *source) != QStringLiteral("有效"))
            refuse(u"已领取、已重抽或已补抽的号码不能再次处理。");
    // Stricter than the check above: an extra draw needs a known false, so an unrecorded state is
    // refused too.
    if (request.kind == RoundKind::extra)
        for (const QString& ticket : request.tickets)
            if (source->received(ticket) != false) refuse(u"请先核对原轮次的领取状态。");

    // A redraw only moves units from the replaced winners; an extra draw spends new ones.
    qint64 prizeLimit = std::numeric_limits<qint64>::max();
    if (request.kind == RoundKind::extra && source->prizeID) {
        // The prize may have left the list since the round was drawn.
        const auto found = std::find_if(prizes.begin(), prizes.end(),
                                        [&](const DrawPrize& prize) { return prize.id == *source->prizeID; });
        if (found == prizes.end()) refuse(u"找不到本轮对应的奖品。");
        prizeLimit = remaining(*found);
    }
    // Label and prize come from the source round, not from the award currently selected.
    DrawPlan plan{.label = source->label, .id = source->prizeID, .pool = {}, .count = wanted};
    plan.pool = candidates(key(plan.label, plan.id));
    if (plan.pool.size() < wanted || prizeLimit < wanted) refuse(u"可抽号码或奖品余量不足，请减少选中的号码。");
    return plan;
}

DrawRound Raffle::draw(const DrawRequest& request, RandomSource& random) {
    // Throws on refusal, before anything is changed.
    const DrawPlan planned = plan(request);

    // Designated numbers of the award win first, in stored order, each once.
    QStringList designatedWinners;
    QStringList rest = planned.pool;
    const QStringList reserved = designatedFor(reservations, key(planned.label, planned.id));
    if (!reserved.isEmpty()) {
        QSet<QString> open(planned.pool.begin(), planned.pool.end());
        // With pool 1, 2, 3, 4, designated 3, 9, 2 and a count of 3, the winners start with 3, 2;
        // 9 is skipped as not in the pool, and one more is drawn from 1, 4. Removing from the set
        // both tests a number and prevents its second use.
        for (const QString& number : reserved) {
            if (designatedWinners.size() == planned.count) break;
            if (open.remove(number)) designatedWinners << number;
        }
        rest.removeIf([&](const QString& number) { return !open.contains(number); });
    }
    // The plan's pool holds at least count numbers, so rest has enough left for first() below.
    const qsizetype randomCount = planned.count - designatedWinners.size();
    shuffleFront(rest, randomCount, random);

    DrawRound round;
    round.label = planned.label;
    round.prizeID = planned.id;
    // In a redraw or extra draw this order also decides which original each winner is paired with
    // in the CSV.
    round.winners = designatedWinners + rest.first(randomCount);
    round.kind = request.kind;
    round.source = request.source;
    round.originals = request.tickets;
    round.designated = designatedWinners;
    // Makes received() answer false, not unknown, until a pickup is recorded.
    round.tracksPickup = true;
    rounds.append(round);
    return round;
}
