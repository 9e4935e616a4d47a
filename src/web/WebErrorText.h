#pragma once

#include <QString>

// A failed load told in Chinese with the engine's code between full-width
// parentheses: "无法连接到服务器（net::ERR_CONNECTION_REFUSED）". `engineText`
// is the engine's own description, used for codes this table does not know.
QString webErrorText(int code, const QString& engineText);

// The engine's network code for a load that ran past its time limit.
inline constexpr int timedOutCode = -7;
