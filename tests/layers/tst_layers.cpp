// Every folder under src/ is one layer of layers.txt; a file includes only its
// own folder and the folders below its own in that list.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The folders of the table, from the ground up.
QStringList readLayers(const QString& tablePath) {
    QFile file(tablePath);
    // An unreadable table gives an empty list, the same as a table without layers; the test on the
    // real tree rejects an empty list before it goes on.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList layers;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
        // Only the first word of a line counts, so "kit  shared widgets" gives "kit" and the rest
        // can serve as a remark.
        layers << trimmed.section(QRegularExpression("\\s+"), 0, 0);
    }
    return layers;
}

// One line per breach: the file, the include and why it may not.
QStringList breaches(const QString& srcRoot, const QStringList& layers) {
    // A folder's index in layers is its level, with 0 as the ground. An include is allowed when
    // its level is not above the including file's own.
    QStringList found;
    const QDir root(srcRoot);
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!layers.contains(folder)) found << QStringLiteral("src/%1: a folder that is no layer").arg(folder);

    // Only quoted includes match, so <vector> is passed over; the first capture is the path
    // between the quotes.
    static const QRegularExpression include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    QDirIterator it(srcRoot, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        // The first path part names the layer, so a file deeper down, such as high/sub/X.h, still
        // belongs to "high". For a file directly in src this is the file's own name, which
        // normally gives level -1.
        const QString own = relative.section('/', 0, 0);
        const qsizetype ownLevel = layers.indexOf(own);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // A file that cannot be read counts as a breach, so it cannot pass unchecked.
            found << QStringLiteral("src/%1: unreadable").arg(relative);
            continue;
        }
        int number = 0;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
            ++number;
            const auto match = include.match(line);
            if (!match.hasMatch()) continue;
            const QString target = match.captured(1);
            if (!target.contains('/')) continue;  // beside the file itself
            const QString folder = target.section('/', 0, 0);
            const qsizetype level = layers.indexOf(folder);
            // Includes within one folder are fine even when that folder is no layer; the folder
            // itself was already reported above.
            if (folder == own) continue;
            // indexOf gives -1 for an unknown folder on either side, and both count as breaches.
            // With {low, high}, low including high is 1 > 0 and is reported, while high including
            // low is 0 > 1 and is not.
            if (level < 0 || ownLevel < 0 || level > ownLevel)
                found << QStringLiteral("src/%1:%2 includes \"%3\", which is not below %4")
                             .arg(relative)
                             .arg(number)
                             .arg(target, own);
        }
    }
    return found;
}

void write(const QString& path, const QByteArray& text) {
    // Opening a file for writing does not create its folders, so they are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

class LayersTest : public QObject {
    Q_OBJECT
  private slots:
    void theCheckSeesUpwardAndUnknownIncludes() {
        QTemporaryDir dir;
        const QString src = dir.filePath("src");
        write(src + "/low/Low.h", "#pragma once\n#include \"high/High.h\"\n");
        write(src + "/high/High.h", "#pragma once\n#include \"low/Low.h\"\n#include \"Beside.h\"\n");
        write(src + "/high/Other.cpp", "#include \"nowhere/X.h\"\n#include <vector>\n");
        write(src + "/stray/S.h", "");
        const QStringList found = breaches(src, {"low", "high"});
        // The exact count matters: the downward include of low/Low.h, the plain "Beside.h" and
        // <vector> must add nothing to the three expected breaches.
        QCOMPARE(found.size(), 3);
        QVERIFY(found.contains("src/stray: a folder that is no layer"));
        QVERIFY(found.contains("src/low/Low.h:2 includes \"high/High.h\", which is not below low"));
        QVERIFY(found.contains("src/high/Other.cpp:1 includes \"nowhere/X.h\", which is not below high"));
    }

    void everyIncludeUnderSrcFollowsTheLayers() {
        const QString src = QStringLiteral(ORVANE_SOURCE_DIR "/src");
        const QStringList layers = readLayers(src + "/layers.txt");
        // Without this check an empty table would be reported as a long list of stray folders,
        // hiding the real cause.
        QVERIFY2(!layers.isEmpty(), "src/layers.txt lists no layer");
        const QStringList found = breaches(src, layers);
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    }
};

QTEST_GUILESS_MAIN(LayersTest)
#include "tst_layers.moc"
