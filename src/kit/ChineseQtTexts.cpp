#include "kit/ChineseQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installChineseQtTexts(QCoreApplication& app) {
    // "qt" is Qt's umbrella catalogue; it pulls in qtbase and the modules beside it.
    auto* texts = new QTranslator(&app);
    const bool loaded = texts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"),
                                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded) {
        delete texts;
        return false;
    }
    return QCoreApplication::installTranslator(texts);
}
