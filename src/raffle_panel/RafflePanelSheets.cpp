// The raffle panel's sheets and its revoke alert: which one is wanted, what
// each is given, and what their saves do. One sheet at a time, window-modal;
// a wanted sheet waits until the one on screen has closed.
#include "raffle_panel/RafflePanel.h"

#include "base/ShowError.h"
#include "controller/Desk.h"
#include "platform/Dialogs.h"
#include "raffle/DrawError.h"
#include "raffle_panel/EnlargedCanvas.h"
#include "raffle_panel/GeneratorSheet.h"
#include "raffle_panel/PrizeForm.h"
#include "raffle_panel/RafflePractice.h"
#include "raffle_panel/RaffleSteps.h"
#include "raffle_panel/TicketSelection.h"

namespace {

const QString revealRoundFirst = QStringLiteral("请先停止并揭晓本轮抽奖。");
const QString anotherWeddingDraws = QStringLiteral("另一场婚礼正在抽奖，揭晓后才能保存奖品。");
const QString revokeNotJournaled = QStringLiteral("撤销已登记，备用存档写入失败。");

QString idText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces);
}

// The title of the selection for a round: its award and what is left of its prize.
QString roundTitle(const Raffle& raffle, const DrawRound& round) {
    for (const DrawPrize& prize : raffle.prizes)
        if (round.prizeID == prize.id) return round.label + QStringLiteral(" · 余 %1 份").arg(raffle.remaining(prize));
    return round.label + QStringLiteral(" · 简单模式");
}

// The winners a redraw or an extra draw may name: valid, not yet collected, plainly "有效".
QStringList adjustableWinners(const Raffle& raffle, const DrawRound& round) {
    QStringList rows;
    for (const QString& ticket : raffle.active(round))
        if (round.received(ticket) != true && raffle.status(ticket, round) == QStringLiteral("有效"))
            rows.append(ticket);
    return rows;
}

// The designated numbers of the current award that it may still draw.
QSet<QString> designatedAmong(const Raffle& raffle, const QStringList& rows) {
    QSet<QString> chosen;
    if (!raffle.reservations) return chosen;
    const auto stored = raffle.reservations->find(raffle.awardKey());
    if (stored == raffle.reservations->end()) return chosen;
    const QSet<QString> offered(rows.begin(), rows.end());
    for (const QString& ticket : stored->second)
        if (offered.contains(ticket)) chosen.insert(ticket);
    return chosen;
}

}  // namespace

void RafflePanel::routeSheets() {
    const auto flag = [](bool on) { return on ? QStringLiteral("on") : QString(); };
    sheet_.show(
        {
            {QStringLiteral("rehearsal"), flag(state_.rehearsal),
             [this] { change([](RafflePanelState& s) { s.rehearsal = false; }); }},
            {QStringLiteral("enlargedCanvas"), flag(state_.fullscreenCanvas),
             [this] {
                 change([](RafflePanelState& s) {
                     s.fullscreenCanvas = false;
                     s.draftStyle = std::nullopt;
                 });
             }},
            {QStringLiteral("ticketGenerator"), flag(state_.generating),
             [this] { change([](RafflePanelState& s) { s.generating = false; }); }},
            {QStringLiteral("prizeForm"), state_.editing ? idText(state_.editing->id) : QString(),
             [this] { change([](RafflePanelState& s) { s.editing = std::nullopt; }); }},
            {QStringLiteral("presetSelection"), flag(state_.preset),
             [this] { change([](RafflePanelState& s) { s.preset = false; }); }},
            {QStringLiteral("roundSelection"), state_.adjusting ? idText(state_.adjusting->id) : QString(),
             [this] { change([](RafflePanelState& s) { s.adjusting = std::nullopt; }); }},
        },
        [this](const QString& kind) { return makeSheet(kind); });
    // The alert waits for the sheets too; it runs after this refresh, not inside it.
    if (!sheet_.dialog() && state_.undo) QMetaObject::invokeMethod(this, &RafflePanel::askRevoke, Qt::QueuedConnection);
}

QDialog* RafflePanel::makeSheet(const QString& kind) {
    const Raffle current = raffle();
    if (kind == QStringLiteral("enlargedCanvas")) return new EnlargedCanvas(*this, this);
    if (kind == QStringLiteral("ticketGenerator")) return makeGeneratorSheet(*this, this);
    if (kind == QStringLiteral("prizeForm"))
        return new PrizeForm(
            *state_.editing, [this](const DrawPrize& prize) { savePrize(prize); }, this);
    if (kind == QStringLiteral("presetSelection")) {
        const QStringList rows = current.candidates(current.awardKey());
        return new TicketSelection(
            QStringLiteral("内定中奖号码 · ") + current.label(), rows, designatedAmong(current, rows),
            TicketSelection::Purpose::preset,
            [this](const QSet<QString>& chosen, RoundKind) { saveDesignation(chosen); }, desk_.dialogs(), this);
    }
    if (kind == QStringLiteral("roundSelection")) {
        const DrawRound round = *state_.adjusting;
        return new TicketSelection(
            roundTitle(current, round), adjustableWinners(current, round), {}, TicketSelection::Purpose::adjust,
            [this, round](const QSet<QString>& chosen, RoundKind kind) { adjustRound(round, chosen, kind); },
            desk_.dialogs(), this);
    }
    return new RafflePractice(desk_.clock(), desk_.motion(), desk_.project(), desk_.outputAspect(), this);
}

void RafflePanel::savePrize(const DrawPrize& prize) {
    // The controller drops raffle edits while any round rolls: the form keeps the edit and says why.
    if (desk_.isDrawing())
        throw DrawError(desk_.raffleShow->value().project == desk_.project().id ? revealRoundFirst
                                                                                : anotherWeddingDraws);
    desk_.updateRaffle([&](Raffle& raffle) {
        const auto same = std::find_if(raffle.prizes.begin(), raffle.prizes.end(),
                                       [&](const DrawPrize& stored) { return stored.id == prize.id; });
        if (same != raffle.prizes.end())
            *same = prize;
        else
            raffle.prizes.append(prize);
        raffle.chosen = prize.id;
    });
}

void RafflePanel::saveDesignation(const QSet<QString>& chosen) {
    // The project write does not look at a rolling round, and the reveal's
    // fresh plan would make these numbers win the award that rolls now.
    if (desk_.isDrawing()) throw DrawError(revealRoundFirst);
    Raffle designated = raffle();
    designated.designate(chosen);
    desk_.mutateProject([&](Project& project) { project.raffle = designated; });
}

void RafflePanel::adjustRound(const DrawRound& round, const QSet<QString>& chosen, RoundKind kind) {
    QStringList tickets;
    for (const QString& winner : round.winners)
        if (chosen.contains(winner)) tickets.append(winner);
    const DrawRequest request{.kind = kind, .source = round.id, .tickets = tickets};
    raffle().plan(request);  // a refusal goes back to the sheet
    desk_.presentRaffle(true, request);
    change([](RafflePanelState& state) { state.tab = RaffleStep::stage; });
}

void RafflePanel::askRevoke() {
    if (!state_.undo || sheet_.dialog()) return;
    state_.undo = false;
    Dialogs* dialogs = desk_.dialogs();
    if (!dialogs) return;
    const std::optional<int> answer = dialogs->alert(Alert{
        .title = QStringLiteral("撤销最近一轮开奖？"),
        .text = QStringLiteral("撤销最近一轮开奖？"),
        .informative =
            QStringLiteral("这一轮保留记录并标记为已撤销，仍在名单里的号码将恢复可抽，相应奖品份数也会退回。"),
        // The destructive choice is never the default: Return keeps the round.
        .buttons = {QStringLiteral("取消"), QStringLiteral("撤销本轮")},
    });
    if (answer == 1) revokeLastRound();
    scheduleRefresh();
}

void RafflePanel::revokeLastRound() {
    const Raffle before = raffle();
    desk_.updateRaffle([](Raffle& raffle) { raffle.revokeLast(); });
    if (raffle() == before) return;
    if (projectShow()) desk_.presentRaffle(false, DrawRequest());
    // The journal is what a restore after a crash reads: without this write it
    // would bring the revoked winners back as valid. Written after the standby
    // cut, which clears the message.
    try {
        desk_.journal(desk_.project());
    } catch (const ShowError&) {
        desk_.message = revokeNotJournaled;
    }
}
