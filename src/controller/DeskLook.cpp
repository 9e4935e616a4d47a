// The raffle look kept in the preferences store: the text styling of the
// selected project's raffle, without its photo, roster or rounds.
#include "controller/Desk.h"

#include "platform/Preferences.h"

namespace {

constexpr const char* lookKey = "raffle.look22";

}  // namespace

void Desk::saveLook() {
    const Raffle look = project().makeTemplate().raffle.value_or(Raffle());
    QByteArray bytes;
    try {
        bytes = json::dump(look.toJson());
    } catch (const JsonEncodingError&) {
        // The look saved before stays usable.
        message = QStringLiteral("文字样式未能保存（有无效的数值），之前保存的样式仍然保留。");
        return;
    }
    defaults.setValue(QString::fromLatin1(lookKey), bytes);
    defaults.sync();
    message = QStringLiteral("已保存文字样式，不含背景照片或号码。");
}

void Desk::applyLook() {
    const QVariant stored = defaults.value(QString::fromLatin1(lookKey));
    std::optional<Raffle> look;
    if (stored.typeId() == QMetaType::QByteArray) {
        try {
            look = Raffle::fromJson(json::parse(stored.toByteArray()));
        } catch (const std::exception&) {
        }
    }
    if (!look) {
        message = QStringLiteral("请先保存样式。");
        return;
    }
    updateRaffle([&](Raffle& raffle) {
        raffle.textStyles = look->textStyles;
        raffle.ink = look->ink;
        raffle.defaultTextColor = look->defaultTextColor;
    });
}
