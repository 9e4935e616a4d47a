/*
 * Quotes text as one CSV field, with an apostrophe before a formula start: =1+1 becomes "'=1+1".
 */
#include "raffle/CsvField.h"

QString csvField(const QString& text) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r\n");
    QString field = text;
    if (!field.isEmpty() && formulaStarts.contains(field.front())) field.prepend(u'\'');
    field.replace(u'"', QStringLiteral("\"\""));
    return u'"' + field + u'"';
}
