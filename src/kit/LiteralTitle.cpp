/*
 * Doubles each "&": "Q&A" becomes "Q&&A" and is shown as "Q&A".
 */
#include "kit/LiteralTitle.h"

QString literalTitle(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
