#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The six steps of the raffle panel, in the order the picker and the footer walk them.
const QStringList& raffleSteps();

namespace RaffleStep {
inline const QString design = QStringLiteral("背景与名称");
inline const QString roster = QStringLiteral("号码名单");
inline const QString mode = QStringLiteral("抽奖模式");
inline const QString settings = QStringLiteral("奖项设置");
inline const QString stage = QStringLiteral("正式抽奖");
inline const QString history = QStringLiteral("中奖名单");
}  // namespace RaffleStep

// The step before and after `tab`; none at either end (the wizard does not
// wrap) and for a text that is no step.
std::optional<QString> previousStep(const QString& tab);
std::optional<QString> nextStep(const QString& tab);

// The height the look designer gets from the height available to its step:
// what is left after its rows of controls, kept within 112...270.
int designHeight(int available);
