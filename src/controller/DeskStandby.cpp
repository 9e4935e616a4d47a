// The parts of standby and cut that the take engine relies on: whether a
// project may go on the guest screen, and the resume point.
#include "controller/Desk.h"

#include "controller/StandbyRules.h"

#include "platform/Preferences.h"

namespace {

constexpr const char* resumeKey = "resume22";

}  // namespace

bool Desk::canTake(const QUuid& projectID) {
    const std::optional<QString> refusal = takeRefusal(isDrawing(), liveProjectID, projectID, authorizedProject);
    if (refusal) message = *refusal;
    return !refusal;
}

void Desk::remember() {
    if (!liveProjectID) return;
    const ResumePoint point = resumePointOf(
        *liveProjectID, liveID, activeCue, interaction.get() ? std::optional(interaction.get()->index()) : std::nullopt,
        raffleShow.get() ? raffleShow->value().roundID : std::nullopt);
    try {
        defaults.setValue(resumeKey, json::dump(point.toJson()));
    } catch (const JsonEncodingError&) {
        // The previous point stays.
    }
}
