/*
 * Turns a slide's buttons into what the phone shows: a label picked from what the button does, and
 * a JSON object with its position, box and name. The entry that stops a spin goes through the same
 * JSON path but has no box.
 */
#include "slides/PhoneButton.h"

#include <algorithm>

Json PhoneButton::toJson() const {
    Json object = Json::object();
    object["n"] = n;
    if (rect)
        object["rect"] = Json::array({json::fromDouble(rect->x()), json::fromDouble(rect->y()),
                                      json::fromDouble(rect->width()), json::fromDouble(rect->height())});
    object["name"] = json::fromString(name);
    return object;
}

QString PhoneButton::label(const SlideButton& button, int position) {
    // Pages count from 0 here and from 1 on the phone: page 4 reads "跳至第 5 页". A page jump wins
    // over the button's actions.
    if (button.page) return QStringLiteral("跳至第 %1 页").arg(*button.page + 1);
    // One spin among several actions is enough for the wheel label.
    const bool spins = std::any_of(button.actions.begin(), button.actions.end(),
                                   [](const SlideAction& action) { return action.kind == u"spin"; });
    if (spins) return QStringLiteral("启动转盘");
    return QStringLiteral("触发动画 %1").arg(position + 1);
}

PhoneButton PhoneButton::stop() {
    return PhoneButton{.n = stopSpin, .rect = std::nullopt, .name = QStringLiteral("停止转盘")};
}

Json phoneButtonsJson(const QList<PhoneButton>& buttons) {
    return json::arrayOf(buttons, [](const PhoneButton& button) { return button.toJson(); });
}
