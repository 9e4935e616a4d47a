#include "controller/EditRules.h"
#include "controller/NewClips.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>

Q_DECLARE_METATYPE(std::optional<double>)

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

QStringList ids(const QList<Clip>& clips, const QList<Clip>& named) {
    QStringList result;
    for (const Clip& clip : clips)
        for (qsizetype i = 0; i < named.size(); ++i)
            if (named[i].id == clip.id) result.append(QString::number(i));
    return result;
}

}  // namespace

class EditRulesTest : public QObject {
    Q_OBJECT
  private slots:
    void siteAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");  // empty: refused
        QTest::newRow("no scheme") << "  example.com/hall \n"
                                   << "https://example.com/hall";
        QTest::newRow("http") << "http://example.com"
                              << "http://example.com";
        QTest::newRow("https upper case") << "HTTPS://example.com/a"
                                          << "https://example.com/a";
        QTest::newRow("empty") << " \n "
                               << "";
        QTest::newRow("ftp") << "ftp://example.com/a"
                             << "";
        QTest::newRow("no host") << "https://"
                                 << "";
        QTest::newRow("no host, path only") << "https:///index.html"
                                            << "";
        QTest::newRow("user and password") << "https://guest:secret@example.com/"
                                           << "";
        QTest::newRow("user only") << "example.com@evil.com"
                                   << "";
        QTest::newRow("file url") << "file:///home/a/index.html"
                                  << "";
        QTest::newRow("unparseable") << "https://exa mple.com"
                                     << "";
    }
    void siteAddress() {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        const std::optional<Clip> clip = siteClip(QStringLiteral("  婚礼网站\n"), address);
        if (expected.isEmpty()) {
            QVERIFY(!clip);
            return;
        }
        QVERIFY(clip);
        QCOMPARE(clip->url.toString(), expected);
        QCOMPARE(clip->section, Shelf::web);
        QCOMPARE(clip->label, QStringLiteral("婚礼网站"));
        QVERIFY(!clip->includesWebFolder && !clip->placeholder);
    }

    void siteFolder() {
        QTemporaryDir both;
        QTemporaryDir htmOnly;
        QTemporaryDir none;
        for (const QString& path : {both.filePath("index.html"), both.filePath("index.htm"),
                                    htmOnly.filePath("index.htm"), none.filePath("page.html")}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(none.path()).mkdir("index.html"));  // a folder of that name is no page

        const std::optional<Clip> html = siteFolderClip(both.path());
        QVERIFY(html);
        QCOMPARE(html->url, QUrl::fromLocalFile(both.filePath("index.html")));
        const std::optional<Clip> htm = siteFolderClip(htmOnly.path());
        QVERIFY(htm);
        QCOMPARE(htm->url, QUrl::fromLocalFile(htmOnly.filePath("index.htm")));
        QCOMPARE(htm->label, QFileInfo(htmOnly.path()).fileName());
        QCOMPARE(htm->includesWebFolder, true);
        QCOMPARE(htm->section, Shelf::web);
        QVERIFY(!siteFolderClip(none.path()));
    }

    void placeholderCut() {
        const Clip first = cutPlaceholder();
        QCOMPARE(first.url.toLocalFile(), QStringLiteral("/待交付快剪.mp4"));
        QCOMPARE(first.section, Shelf::cut);
        QCOMPARE(first.label, QStringLiteral("婚礼快剪 · 待交片"));
        QCOMPARE(first.placeholder, true);
        QVERIFY(first.id != cutPlaceholder().id);
    }

    void albumSeconds_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<std::optional<double>>("stored");
        QTest::newRow("inside") << 8.5 << std::optional<double>(8.5);
        QTest::newRow("below one") << 0.2 << std::optional<double>(1);
        QTest::newRow("negative") << -3.0 << std::optional<double>(1);
        QTest::newRow("above an hour") << 7200.0 << std::optional<double>(3600);
        QTest::newRow("not a number") << notANumber << std::optional<double>();
        QTest::newRow("infinite") << infinity << std::optional<double>();
    }
    void albumSeconds() {
        QFETCH(double, seconds);
        QFETCH(std::optional<double>, stored);
        QCOMPARE(albumInterval(seconds), stored);
    }

    void finiteNumbers_data() {
        QTest::addColumn<Clip>("clip");
        QTest::addColumn<bool>("finite");
        QTest::newRow("plain") << (Clip{.volume = 0.5, .webZoom = 1.25}) << true;
        QTest::newRow("seconds") << (Clip{.seconds = notANumber}) << false;
        QTest::newRow("start") << (Clip{.start = infinity}) << false;
        QTest::newRow("placement") << (Clip{.layout = {.x = 0, .y = notANumber}}) << false;
        QTest::newRow("volume") << (Clip{.volume = notANumber}) << false;
        QTest::newRow("web zoom") << (Clip{.webZoom = -infinity}) << false;
    }
    void finiteNumbers() {
        QFETCH(Clip, clip);
        QFETCH(bool, finite);
        QCOMPARE(hasFiniteNumbers(clip), finite);
    }

    void moveOnShelf_data() {
        QTest::addColumn<int>("moved");  // index of the photo in the shelf
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("order");  // empty: unchanged
        // The project's clips: photo 0, video 1, photo 2, photo 3, video 4, photo 5.
        QTest::newRow("first -1") << 0 << -1 << QStringList();
        QTest::newRow("last +1") << 3 << 1 << QStringList();
        QTest::newRow("past the end") << 1 << 5 << QStringList();
        QTest::newRow("first +1 jumps a video") << 0 << 1 << QStringList{"2", "1", "0", "3", "4", "5"};
        QTest::newRow("+2 keeps the one between") << 0 << 2 << QStringList{"3", "1", "2", "0", "4", "5"};
        QTest::newRow("last -1") << 3 << -1 << QStringList{"0", "1", "2", "5", "4", "3"};
    }
    void moveOnShelf() {
        QFETCH(int, moved);
        QFETCH(int, offset);
        QFETCH(QStringList, order);
        const QList<Clip> named{Clip{.section = Shelf::album}, Clip{.section = Shelf::video},
                                Clip{.section = Shelf::album}, Clip{.section = Shelf::album},
                                Clip{.section = Shelf::video}, Clip{.section = Shelf::album}};
        const Project project{.clips = named};
        const QList<Clip> shelf = project.items(Shelf::album);
        QList<Clip> clips = named;
        QCOMPARE(exchangeOnShelf(clips, shelf, shelf[moved].id, offset), !order.isEmpty());
        const QStringList unchanged{"0", "1", "2", "3", "4", "5"};
        QCOMPARE(ids(clips, named), order.isEmpty() ? unchanged : order);
        QVERIFY(!exchangeOnShelf(clips, shelf, QUuid::createUuid(), 1));
    }

    void projectNames() {
        const std::optional<Project> made = newProject(QStringLiteral("  王陈婚礼 \n"));
        QVERIFY(made);
        QCOMPARE(made->name, QStringLiteral("王陈婚礼"));
        QVERIFY(made->clips.isEmpty() && made->wraps);
        QVERIFY(!made->homeID && !made->albumSeconds && !made->blurFill && !made->raffle && !made->photoFit);
        QVERIFY(!made->cues && !made->venue && !made->ratio && !made->safeInset && !made->fallback);
        QVERIFY(!newProject(QStringLiteral(" \t\n ")));
    }
};

QTEST_GUILESS_MAIN(EditRulesTest)
#include "tst_edit_rules.moc"
