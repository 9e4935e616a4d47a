/*
 * Runs FolderAssets::files on a real folder tree and compares the outcome as paths relative to the
 * temporary root. Folders are replaced in place by the files that suit the shelf, while links,
 * single files and addresses pass through as they are. The tree is built once for all tests; the
 * unreadable folder is added by the one test that needs it.
 */
#include "library/FolderAssets.h"

#include <QtTest>

#include <unistd.h>

namespace {

// The files stay empty, so what a shelf takes here can rest only on names and folder structure,
// not on contents.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QUrl file(const QString& path) {
    return QUrl::fromLocalFile(path);
}

}  // namespace

class FolderAssetsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString root;

    QString at(const QString& relative) const { return root + '/' + relative; }

    // Cuts the root and its slash off local paths by length, without comparing, so each local URL
    // must lie below root. Other URLs are kept whole.
    QStringList relative(const QList<QUrl>& urls) const {
        QStringList paths;
        for (const QUrl& url : urls)
            paths << (url.isLocalFile() ? url.toLocalFile().remove(0, root.size() + 1) : url.toString());
        return paths;
    }

  private slots:
    // drop/
    //   10.jpg 2.jpg 1.JPG clip.mp4 .cover.jpg .hidden/inner.jpg sub/3.jpg
    //   link.jpg -> 2.jpg   linked -> sub   deck.key/{slide.jpg,index.apxl}
    void initTestCase() {
        QVERIFY(dir.isValid());
        root = dir.path();
        for (const char* name :
             {"drop/10.jpg", "drop/2.jpg", "drop/1.JPG", "drop/clip.mp4", "drop/.cover.jpg", "drop/.hidden/inner.jpg",
              "drop/sub/3.jpg", "drop/deck.key/slide.jpg", "drop/deck.key/index.apxl", "single.mov"})
            touch(at(name));
        // The target comes first and the new link second.
        QVERIFY(QFile::link(at("drop/2.jpg"), at("drop/link.jpg")));
        QVERIFY(QFile::link(at("drop/sub"), at("drop/linked")));
    }

    void folderContentsInFinderOrder_data() {
        QTest::addColumn<int>("shelf");
        QTest::addColumn<QStringList>("expected");
        // 2 before 10 shows that digits are compared as numbers, and 1.JPG that the case of the
        // suffix does not matter. The slide inside deck.key is absent: a package met on the way
        // down is not entered, even for the album.
        QTest::newRow("album: images, hidden and links left out")
            << int(Shelf::album) << QStringList{"drop/1.JPG", "drop/2.jpg", "drop/10.jpg", "drop/sub/3.jpg"};
        QTest::newRow("video") << int(Shelf::video) << QStringList{"drop/clip.mp4"};
        QTest::newRow("slides: the package as one item") << int(Shelf::slides) << QStringList{"drop/deck.key"};
        QTest::newRow("web: nothing") << int(Shelf::web) << QStringList{};
    }
    void folderContentsInFinderOrder() {
        QFETCH(int, shelf);
        QFETCH(QStringList, expected);
        QCOMPARE(relative(FolderAssets::files({file(at("drop"))}, Shelf(shelf))), expected);
    }

    void itemsThatAreNotExpandedPassThroughInPlace() {
        // The folder "sub" is expanded where it stood, between single.mov and missing.jpg. Items
        // named directly are not filtered: a video and a file that does not exist both pass on the
        // album, and 3.jpg appears twice because duplicates are not merged.
        const QList<QUrl> dropped{
            QUrl("https://example.com/a.png"), file(at("drop/link.jpg")), file(at("single.mov")), file(at("drop/sub")),
            file(at("missing.jpg")),           file(at("drop/sub/3.jpg"))};
        QCOMPARE(relative(FolderAssets::files(dropped, Shelf::album)),
                 (QStringList{"https://example.com/a.png", "drop/link.jpg", "single.mov", "drop/sub/3.jpg",
                              "missing.jpg", "drop/sub/3.jpg"}));
        // A dropped link to a folder is not followed either.
        QCOMPARE(relative(FolderAssets::files({file(at("drop/linked"))}, Shelf::album)), QStringList{"drop/linked"});
    }

    // The same folder gives one item for slides, but for the album it is opened and index.apxl is
    // left out.
    void aPackageIsTakenWholeOnlyByItsShelf() {
        QCOMPARE(relative(FolderAssets::files({file(at("drop/deck.key"))}, Shelf::slides)),
                 QStringList{"drop/deck.key"});
        // Dropped on the album, the deck is an ordinary folder.
        QCOMPARE(relative(FolderAssets::files({file(at("drop/deck.key"))}, Shelf::album)),
                 QStringList{"drop/deck.key/slide.jpg"});
    }

    void anUnreadableFolderContributesNothing() {
        // Permission bits do not stop root, so the folder would be readable and the test would
        // fail for no reason.
        if (geteuid() == 0) QSKIP("root reads every folder");
        touch(at("locked/a.jpg"));
        QFile::setPermissions(at("locked"), QFileDevice::Permissions());
        // The readable folder comes second, which shows that a failure on one item does not end
        // the work on the rest.
        const QList<QUrl> result = FolderAssets::files({file(at("locked")), file(at("drop/sub"))}, Shelf::album);
        // Restored before the comparison, because a failed QCOMPARE returns at once and the
        // temporary folder could then not be cleaned up.
        QFile::setPermissions(at("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(relative(result), QStringList{"drop/sub/3.jpg"});
    }
};

QTEST_GUILESS_MAIN(FolderAssetsTest)
#include "tst_folder_assets.moc"
