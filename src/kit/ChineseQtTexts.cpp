#include "kit/ChineseQtTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QTranslator>

#include <optional>

#include <array>

namespace {

// What Qt 6.4's Chinese catalogue lacks: the file panel's kinds, whose
// context moved to QAbstractFileIconProvider after the catalogue was written.
class MissingQtTexts final : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        static const QHash<QByteArray, QString> kinds{
            {"Folder", QStringLiteral("文件夹")}, {"Drive", QStringLiteral("驱动器")},
            {"File", QStringLiteral("文件")},     {"%1 File", QStringLiteral("%1 文件")},
            {"Unknown", QStringLiteral("未知")},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        return kinds.value(QByteArray(source));
    }
};

}  // namespace

void useChineseLocale() {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // Qt reads the system locale from these variables once, on first use;
    // setting the default locale is such a use, so it comes after.
    constexpr std::array variables{"LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_MESSAGES", "LANG"};
    QList<std::optional<QByteArray>> saved;
    for (const char* name : variables) {
        saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qunsetenv(name);
    }
    qputenv("LC_ALL", chinese.name().toLatin1() + ".UTF-8");
    (void)QLocale::system();
    qunsetenv("LC_ALL");
    for (qsizetype i = 0; i < saved.size(); ++i)
        if (saved[i]) qputenv(variables[size_t(i)], *saved[i]);
    QLocale::setDefault(chinese);
}

bool installChineseQtTexts(QCoreApplication& app) {
    // "qt" is Qt's umbrella catalogue; it pulls in qtbase and the modules beside it.
    auto* texts = new QTranslator(&app);
    const bool loaded = texts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"),
                                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
    if (!loaded) {
        delete texts;
        return false;
    }
    return QCoreApplication::installTranslator(texts);
}
