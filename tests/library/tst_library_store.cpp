/*
 * Exercises how a library is loaded from and saved to a preference store. Loading tries the main
 * value, then the backup, then an older list of file paths, and otherwise starts a fresh project.
 * Saving moves a replaced main value into the backup if it decodes and differs, and keeps it under
 * a key of its own if it does not decode. The tests use an in-memory store, or one backed by
 * QSettings where files and caches matter, and largely compare libraries by their encoded bytes.
 */
#include "library/LibraryState.h"
#include "library/LibraryStore.h"
#include "library/LibraryText.h"
#include "platform/Preferences.h"

#include <QtTest>

#include <cmath>

namespace {

// The state class holds its keys as Latin-1 text, while the preference stores are addressed by
// QString.
const QString storeKey = QString::fromLatin1(LibraryState::storeKey);
const QString backupKey = QString::fromLatin1(LibraryState::backupKey);
const QString legacyKey = QString::fromLatin1(LibraryState::legacyKey);

// Builds the smallest library that loads: one project with one clip, and a selection that names
// this project. Without that last part load would pass it over, as strayBytes shows.
LibraryState library(const QString& name) {
    const Project project{.name = name, .clips = {Clip{.url = QUrl::fromLocalFile("/show/" + name + ".jpg")}}};
    return LibraryState{.projects = {project}, .selected = project.id};
}

// The plain JSON encoding, used as the reference for whatever the store writes.
QByteArray bytesOf(const LibraryState& state) {
    return json::dump(state.toJson());
}

// Well-formed JSON, but with no project the selection cannot name one, so it is not usable as a
// library.
const char emptyLibrary[] = R"({"projects":[],"selected":"0B4C8E32-7D4F-4E0B-9C35-1F2A3B4C5D6E"})";

// A library that decodes but whose selection names none of its projects.
QByteArray strayBytes() {
    LibraryState state = library("stray");
    state.selected = QUuid::createUuid();
    return bytesOf(state);
}

// Counts from 1 and pads to at least three digits: 001, 300, 50000. The prefix goes in front, as
// in A-001.
QStringList numberedTickets(int count, const QString& prefix = {}) {
    QStringList tickets;
    tickets.reserve(count);
    for (int n = 1; n <= count; ++n) tickets << prefix + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    return tickets;
}

// A library of one project per roster; a project without a raffle where the roster is absent.
LibraryState withRosters(const QList<std::optional<QStringList>>& rosters) {
    LibraryState state;
    for (const std::optional<QStringList>& tickets : rosters) {
        // The clip is borrowed from library() because a clip needs a URL to be decoded again.
        Project project{.name = QStringLiteral("项目"), .clips = library("clip").projects.first().clips};
        if (tickets) {
            Raffle raffle;
            raffle.tickets = *tickets;
            // first() and last() need a ticket. An empty roster therefore still gives the project
            // a raffle, but one without designations or rounds.
            if (!tickets->isEmpty()) {
                // Designations and winners hold tickets too, under keys of their own.
                raffle.reservations = std::map<QString, QStringList>{{QStringLiteral("tickets"), {tickets->first()}}};
                DrawRound round;
                round.label = QStringLiteral("一等奖");
                // For a roster of one, the winner and the designated ticket are the same.
                round.winners = {tickets->last()};
                raffle.rounds.append(round);
            }
            project.raffle = raffle;
        }
        state.projects.append(project);
    }
    // Needs at least one entry in rosters, since first() must not be called on an empty list.
    state.selected = state.projects.first().id;
    return state;
}

// Checks a library that load built itself: one selected project with the default name and the
// given number of clips. A failed check returns only from here, and the calling test goes on.
void expectMigrated(const LibraryState& state, int clips) {
    QCOMPARE(state.projects.size(), 1);
    const Project& project = state.projects.first();
    QCOMPARE(project.name, QStringLiteral("我的项目"));
    QCOMPARE(project.clips.size(), clips);
    QCOMPARE(state.selected, project.id);
    QVERIFY(project.wraps);
    // Copies only id, name and clips, so equal JSON proves that the other encoded fields still
    // have their defaults.
    Project bare{.id = project.id, .name = project.name, .clips = project.clips};
    QCOMPARE(json::dump(project.toJson()), json::dump(bare.toJson()));  // no optional field set
}

}  // namespace

class LibraryStoreTest : public QObject {
    Q_OBJECT
  private slots:
    void loading_data() {
        // An invalid QVariant stands for a key that is not set, which differs from a key holding
        // empty or damaged data.
        QTest::addColumn<QVariant>("main");
        QTest::addColumn<QVariant>("backup");
        QTest::addColumn<QString>("expected");  // the name of the project loaded, or "migrated"
        const QVariant none;
        const QVariant mainBytes = bytesOf(library("main"));
        const QVariant backupBytes = bytesOf(library("backup"));
        QTest::newRow("empty store") << none << none << "migrated";
        QTest::newRow("main") << mainBytes << backupBytes << "main";
        // The text breaks off after the colon, so the JSON parser refuses it.
        QTest::newRow("undecodable main") << QVariant(QByteArray("{\"projects\":")) << backupBytes << "backup";
        // Changing the case of one word spoils a single clip, and the whole main value is then
        // given up for the backup instead of losing just that clip. The row needs "hold" to occur
        // in the encoded text; otherwise main would load.
        QTest::newRow("one bad clip in main")
            << QVariant(mainBytes.toByteArray().replace("\"hold\"", "\"Hold\"")) << backupBytes << "backup";
        QTest::newRow("main selects nothing") << QVariant(strayBytes()) << backupBytes << "backup";
        // The stray library is not repaired by choosing one of its projects; load goes on past
        // both values and starts anew.
        QTest::newRow("main selects nothing, backup unusable")
            << QVariant(strayBytes()) << QVariant(QByteArray("garbage")) << "migrated";
        QTest::newRow("no projects at all") << QVariant(QByteArray(emptyLibrary)) << none << "migrated";
        // The text itself would decode, but only a byte array is accepted as the stored type.
        QTest::newRow("main stored as text, not data")
            << QVariant(QString::fromUtf8(mainBytes.toByteArray())) << backupBytes << "backup";
    }
    void loading() {
        QFETCH(QVariant, main);
        QFETCH(QVariant, backup);
        QFETCH(QString, expected);
        MemoryPreferences store;
        if (main.isValid()) store.setValue(storeKey, main);
        if (backup.isValid()) store.setValue(backupKey, backup);
        const LibraryState state = LibraryState::load(store);
        if (expected == "migrated")
            expectMigrated(state, 0);
        else
            QCOMPARE(state.projects.first().name, expected);
        // Loading writes nothing.
        QCOMPARE(store.value(storeKey), main);
        // An unset key reads back as an invalid QVariant, so this also shows that no backup was
        // created. Only the main and backup keys are covered: load does put unreadable bytes under
        // a separate key, as aTruncatedLibraryIsKeptAndReported checks.
        QCOMPARE(store.value(backupKey), backup);
    }

    void legacyList_data() {
        QTest::addColumn<QVariant>("legacy");
        QTest::addColumn<int>("clips");
        QTest::newRow("list of strings") << QVariant(QStringList{"/old/迎宾.jpg", "/old/快剪.mov"}) << 2;
        QTest::newRow("variant list of strings") << QVariant(QVariantList{"/old/迎宾.jpg", "/old/快剪.mov"}) << 2;
        QTest::newRow("one path read back as text") << QVariant(QStringLiteral("/old/迎宾.jpg")) << 1;
        // One entry that is no string voids the whole list; the valid path beside it is not
        // rescued, hence 0 clips and not 1.
        QTest::newRow("list holding a number") << QVariant(QVariantList{"/old/迎宾.jpg", 3}) << 0;
        QTest::newRow("not a list") << QVariant(true) << 0;
    }
    void legacyList() {
        QFETCH(QVariant, legacy);
        QFETCH(int, clips);
        MemoryPreferences store;
        // A main value that cannot be read, with no backup, is what sends load on to the legacy
        // list.
        store.setValue(storeKey, QByteArray("not json"));
        store.setValue(legacyKey, legacy);
        const LibraryState state = LibraryState::load(store);
        expectMigrated(state, clips);
        // The order of the list is kept, and the shelf follows from the file suffix: .jpg is an
        // image, .mov a video.
        if (clips == 2) {
            const Clip& image = state.projects.first().clips.at(0);
            const Clip& video = state.projects.first().clips.at(1);
            QCOMPARE(image.url, QUrl::fromLocalFile("/old/迎宾.jpg"));
            QCOMPARE(image.shelf(), Shelf::image);
            QCOMPARE(video.shelf(), Shelf::video);
            // Apart from id and URL the migrated clip equals a default one, so migration sets no
            // other encoded field.
            QCOMPARE(json::dump(image.toJson()), json::dump(Clip{.id = image.id, .url = image.url}.toJson()));
        }
        QCOMPARE(store.value(legacyKey), legacy);
    }

    void aSingleLegacyPathReadsBackAsText() {
        // The text store writes a one-element list as a bare value; written
        // here by hand, since QSettings caches what it wrote within a process.
        QTemporaryDir dir;
        QFile file(dir.filePath("prefs.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[General]\norvane.filePaths.v1=/old/迎宾.jpg\n").toUtf8());
        file.close();
        SettingsPreferences store(file.fileName());
        const LibraryState state = LibraryState::load(store);
        expectMigrated(state, 1);
        QCOMPARE(state.projects.first().clips.first().url, QUrl::fromLocalFile("/old/迎宾.jpg"));
    }

    // Nothing is stored by the migration itself, so until a save each load builds the project and
    // its clips again with new ids. Ids from an unsaved migration must not be relied on later.
    void eachMigrationIsNew() {
        MemoryPreferences store;
        store.setValue(legacyKey, QStringList{"/old/a.jpg"});
        const LibraryState first = LibraryState::load(store);
        const LibraryState second = LibraryState::load(store);
        QVERIFY(first.selected != second.selected);
        QVERIFY(first.projects.first().clips.first().id != second.projects.first().clips.first().id);
    }

    void savingKeepsTheLastDifferentReadableLibraryAsBackup() {
        MemoryPreferences store;
        const LibraryState one = library("one");
        const LibraryState two = library("two");
        // save returns an error text or nothing, so the negation means success.
        QVERIFY(!one.save(store));
        QCOMPARE(store.value(storeKey).toByteArray(), bytesOf(one));
        // There was no earlier main value, so there is nothing to back up.
        QVERIFY(!store.value(backupKey).isValid());

        // Replaces "one" by "two", and the replaced bytes move to the backup.
        QVERIFY(!two.save(store));
        QCOMPARE(store.value(backupKey).toByteArray(), bytesOf(one));
        QVERIFY(!two.save(store));  // the same library again leaves the backup alone
        QCOMPARE(store.value(backupKey).toByteArray(), bytesOf(one));
        QCOMPARE(LibraryState::load(store).projects.first().name, QStringLiteral("two"));
    }

    void aDamagedMainValueIsNeverCopiedOverTheBackup() {
        MemoryPreferences store;
        const QByteArray backup = bytesOf(library("backup"));
        store.setValue(storeKey, QByteArray("{broken"));
        store.setValue(backupKey, backup);
        QCOMPARE(LibraryState::load(store).projects.first().name, QStringLiteral("backup"));
        // The broken bytes are what this save replaces. Copying them over would destroy the only
        // readable older library, so the backup has to stay as it was.
        QVERIFY(!library("new").save(store));
        QCOMPARE(LibraryState::load(store).projects.first().name, QStringLiteral("new"));
        QCOMPARE(store.value(backupKey).toByteArray(), backup);
    }

    // A truncated write is kept byte for byte under a key of its own by the
    // save that replaces it, and the operator is told which library came up.
    void aTruncatedLibraryIsKeptAndReported_data() {
        QTest::addColumn<bool>("withBackup");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("backup loaded") << true << QStringLiteral("资料库数据无法读取，已载入备份；原数据已另存。");
        QTest::newRow("new library") << false << QStringLiteral("资料库数据无法读取，已新建资料库；原数据已另存。");
    }
    void aTruncatedLibraryIsKeptAndReported() {
        QFETCH(bool, withBackup);
        QFETCH(QString, sentence);
        QTemporaryDir dir;
        const QByteArray whole = bytesOf(library("wedding"));
        // Half of a JSON object lacks its closing brace and cannot decode.
        const QByteArray truncated = whole.left(whole.size() / 2);
        {
            // The writer lives in its own scope and is synced, so that the damaged bytes are on
            // disk before the store under test opens the file.
            SettingsPreferences prefs(dir.filePath("prefs.conf"));
            prefs.setValue(storeKey, truncated);
            if (withBackup) prefs.setValue(backupKey, bytesOf(library("backup")));
            QVERIFY(prefs.sync());
        }
        SettingsPreferences prefs(dir.filePath("prefs.conf"));
        std::optional<QString> unreadable;
        const LibraryState loaded = LibraryState::load(prefs, &unreadable);
        QCOMPARE(unreadable, std::optional(sentence));
        QCOMPARE(loaded.projects.first().name, withBackup ? QStringLiteral("backup") : QStringLiteral("我的项目"));
        // Kept on disk by the load itself, before any save: the sentence is already true.
        const QString kept = LibraryState::unreadableKey(truncated);
        // The key is computed from the damaged bytes, so they can be found again without load
        // saying where it put them.
        QCOMPARE(SettingsPreferences(dir.filePath("prefs.conf")).value(kept).toByteArray(), truncated);

        QVERIFY(!loaded.save(prefs));
        QVERIFY(!library("later").save(prefs));  // a second save leaves the kept bytes alone
        QCOMPARE(SettingsPreferences(dir.filePath("prefs.conf")).value(kept).toByteArray(), truncated);
        // Once replaced, the library loads without a word.
        unreadable = std::nullopt;
        // The main value now decodes, so the text stays unset. It was cleared beforehand because
        // the earlier load had filled it.
        QCOMPARE(LibraryState::load(prefs, &unreadable).projects.first().name, QStringLiteral("later"));
        QVERIFY(!unreadable);
    }

    // A store that cannot be written at load never hears that the bytes are safe.
    void aDamagedLibraryThatCannotBeKeptIsToldSo() {
        MemoryPreferences store;
        store.setValue(storeKey, QByteArray("{\"projects\":["));
        // Makes the in-memory store report a failed write, which has to change the sentence from
        // "kept" to "could not be kept".
        store.failSync = true;
        std::optional<QString> unreadable;
        LibraryState::load(store, &unreadable);
        QCOMPARE(
            unreadable,
            std::optional(QStringLiteral("资料库数据无法读取，已新建资料库；原数据未能另存，请检查磁盘空间与权限。")));
    }

    void readableLibrariesLoadWithoutAWord_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("none") << QVariant();
        QTest::newRow("readable") << QVariant(bytesOf(library("one")));
        // This value decodes and is merely unusable, so load moves on without reporting damage.
        QTest::newRow("selecting nothing") << QVariant(strayBytes());
    }
    void readableLibrariesLoadWithoutAWord() {
        QFETCH(QVariant, stored);
        MemoryPreferences store;
        if (stored.isValid()) store.setValue(storeKey, stored);
        std::optional<QString> unreadable;
        LibraryState::load(store, &unreadable);
        QVERIFY(!unreadable);
    }

    // For the backup only decoding counts, not whether the selection names a project. Load would
    // pass this value over, yet it holds a whole library and is worth keeping.
    void aStrayMainValueIsReadableEnoughToBeBackedUp() {
        MemoryPreferences store;
        const QByteArray stray = strayBytes();
        store.setValue(storeKey, stray);
        QVERIFY(!library("new").save(store));
        QCOMPARE(store.value(backupKey).toByteArray(), stray);
    }

    void aLibraryThatCannotBeEncodedIsReportedAndWritesNothing() {
        MemoryPreferences store;
        const LibraryState good = library("good");
        QVERIFY(!good.save(store));
        LibraryState bad = library("bad");
        // JSON has no form for NaN, so this one field makes the whole library impossible to
        // encode.
        bad.projects.first().clips.first().seconds = std::nan("");
        const std::optional<QString> failure = bad.save(store);
        QVERIFY(failure && !failure->isEmpty());
        // Encoding has to come before any write: the old main value is untouched and has not been
        // moved to the backup either.
        QCOMPARE(store.value(storeKey).toByteArray(), bytesOf(good));
        QVERIFY(!store.value(backupKey).isValid());
    }

    // The store writes rosters straight from their lists: the bytes are the
    // library's JSON text all the same, which older versions read.
    void encodedIsTheLibrarysText_data() {
        QTest::addColumn<LibraryState>("state");
        // Full-width digits, characters that JSON must escape, control characters, an emoji made
        // of two code units, half of such a pair, and an empty ticket. The lone half has no valid
        // UTF-8 form, so the direct writer must treat it just as the plain encoder does.
        const QStringList odd = {QStringLiteral("０１２"),  QStringLiteral("a\"b\\c"), QStringLiteral("\x01\n\t\x1f"),
                                 QStringLiteral("🎉桌-001"), QString(QChar(0xD83C)),    QString()};
        QTest::newRow("no raffle") << withRosters({std::nullopt});
        QTest::newRow("empty roster") << withRosters({QStringList()});
        QTest::newRow("one ticket") << withRosters({QStringList{QStringLiteral("001")}});
        QTest::newRow("odd tickets") << withRosters({odd});
        QTest::newRow("50000 tickets") << withRosters({numberedTickets(50000)});
        // Mixes a missing raffle between two rosters, so tickets written into the wrong project
        // would show up as a difference in the bytes.
        QTest::newRow("three projects, one without a raffle")
            << withRosters({numberedTickets(300, QStringLiteral("A-")), std::nullopt, odd});
        QTest::newRow("rosters after an empty one") << withRosters({QStringList(), numberedTickets(50000), odd});
    }
    void encodedIsTheLibrarysText() {
        QFETCH(LibraryState, state);
        // encoded gives no value when a library cannot be stored, hence the comparison with an
        // optional.
        QCOMPARE(LibraryStore::encoded(state), std::optional(bytesOf(state)));
        // A project's own text, as the draw journal writes it.
        for (const Project& project : state.projects) QCOMPARE(projectText(project), json::dump(project.toJson()));
    }

    void aNumberThatCannotBeStoredBesideARosterIsRefused() {
        LibraryState state = withRosters({numberedTickets(100)});
        // The NaN sits in a draw round, next to the roster that is written directly. The quick way
        // for rosters must not let the rest of the project skip its check.
        state.projects.first().raffle->rounds.first().date = std::nan("");
        QVERIFY(!LibraryStore::encoded(state));
    }

    void aStoreThatCannotBeWrittenIsReported() {
        MemoryPreferences store;
        store.failSync = true;
        const std::optional<QString> failure = library("one").save(store);
        QVERIFY(failure && !failure->isEmpty());

        QTemporaryDir dir;
        // A plain file stands where the path needs a folder, so prefs.conf cannot be created below
        // it, whatever rights the user has.
        QFile blocker(dir.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        SettingsPreferences unwritable(blocker.fileName() + "/prefs.conf");
        // No negation here: a returned text means that the save failed, which is what is expected.
        QVERIFY(library("one").save(unwritable));
    }

    // The store decodes nothing it wrote itself, yet whatever another writer
    // puts under the key between two saves is judged by its own bytes: a
    // damaged value is kept under its key and the backup stays, a readable
    // one becomes the backup.
    void anotherWritersValueBetweenSavesIsKept_data() {
        QTest::addColumn<QString>("writer");  // "memory", "same process", "other process"
        QTest::addColumn<bool>("damaged");
        for (const QString writer : {"memory", "same process", "other process"}) {
            // The writer and the state of its value are crossed, which gives six rows.
            QTest::addRow("%s, damaged", qPrintable(writer)) << writer << true;
            QTest::addRow("%s, readable", qPrintable(writer)) << writer << false;
        }
    }
    void anotherWritersValueBetweenSavesIsKept() {
        QFETCH(QString, writer);
        QFETCH(bool, damaged);
        QTemporaryDir dir;
        const QString file = dir.filePath("prefs.conf");
        MemoryPreferences memory;
        SettingsPreferences settings(file);
        // Refers to one of the two stores without copying it; the cast gives both branches the
        // common base type.
        Preferences& prefs = writer == "memory" ? static_cast<Preferences&>(memory) : settings;
        // One store object serves all the saves, because the case under test is a value that
        // changes behind the back of a store that remembers its own last write.
        LibraryStore store(prefs);
        const LibraryState one = library("one");
        QVERIFY(!store.save(one));
        QVERIFY(!store.save(library("two")));  // "one" is the backup, "two" the bytes it wrote
        const QByteArray backup = bytesOf(one);
        QCOMPARE(prefs.value(backupKey).toByteArray(), backup);

        const QByteArray other = bytesOf(library("other"));
        // Without its last nine bytes the JSON object stays open and no longer decodes.
        const QByteArray foreign = damaged ? other.chopped(9) : other;
        if (writer == "memory") {
            memory.setValue(storeKey, foreign);
        } else if (writer == "same process") {
            // QSettings objects for the same file share their data within a process, so the store
            // sees this value without any step of its own.
            SettingsPreferences other(file);
            other.setValue(storeKey, foreign);
            QVERIFY(other.sync());
        } else {
            // Through a second path to the file, QSettings shares no cache with
            // the store, as with another process; the store sees the change at
            // its next write to disk (here a preference of its own).
            QVERIFY(QFile::link(file, dir.filePath("link.conf")));
            SettingsPreferences other(dir.filePath("link.conf"));
            other.setValue(storeKey, foreign);
            QVERIFY(other.sync());
            settings.setValue("orvane.other", true);
            QVERIFY(settings.sync());
        }
        // Confirms the starting point: the store's own preferences already show the foreign value,
        // so the next save really replaces it.
        QCOMPARE(prefs.value(storeKey).toByteArray(), foreign);

        QVERIFY(!store.save(library("three")));
        const QString kept = LibraryState::unreadableKey(foreign);
        // A readable value must not be kept a second time. The key is then unset, and its invalid
        // QVariant turns into an empty byte array.
        QCOMPARE(prefs.value(kept).toByteArray(), damaged ? foreign : QByteArray());
        // After damage the backup is still "one"; otherwise the foreign library takes its place.
        // "two" is in neither case the backup, since the other writer had already overwritten it.
        QCOMPARE(prefs.value(backupKey).toByteArray(), damaged ? backup : foreign);
        QCOMPARE(LibraryState::load(prefs).projects.first().name, QStringLiteral("three"));
        if (writer != "memory") {
            // Reads through another object on the same file, to show that the outcome does not
            // live only in the store's own preferences object.
            SettingsPreferences reread(file);
            QCOMPARE(reread.value(kept).toByteArray(), damaged ? foreign : QByteArray());
            QCOMPARE(reread.value(backupKey).toByteArray(), damaged ? backup : foreign);
        }
    }

    // Bytes the store wrote itself that do not decode (a clip without a URL
    // encodes but never decodes) are kept as damaged bytes are, never made the backup.
    void ownBytesThatDoNotDecodeAreNeverTheBackup() {
        MemoryPreferences prefs;
        LibraryStore store(prefs);
        const LibraryState one = library("one");
        QVERIFY(!store.save(one));
        LibraryState broken = library("broken");
        broken.projects.first().clips.append(Clip{});
        const QByteArray brokenBytes = bytesOf(broken);
        // Replaces "one", which decodes and becomes the backup. The next save then replaces the
        // broken bytes; they go under their own key, and "one" remains the backup.
        QVERIFY(!store.save(broken));
        QVERIFY(!store.save(library("three")));
        QCOMPARE(prefs.value(LibraryState::unreadableKey(brokenBytes)).toByteArray(), brokenBytes);
        QCOMPARE(prefs.value(backupKey).toByteArray(), bytesOf(one));
    }

    void aSavedLibraryRereadsFromDisk() {
        QTemporaryDir dir;
        // Non-ASCII text and "&" have to survive both the JSON encoding and the escaping of the
        // settings file.
        Project project{.name = QStringLiteral("张三 & 李四"), .venue = QStringLiteral("宴会厅"), .fallback = false};
        project.clips.append(Clip{.url = QUrl("https://example.com/vote"), .section = Shelf::web});
        const LibraryState state{.projects = {project}, .selected = project.id};
        {
            // The scope ends the writer before its file is copied, so the copy holds what was
            // saved.
            SettingsPreferences prefs(dir.filePath("prefs.conf"));
            QVERIFY(!state.save(prefs));
        }
        // A copy under a new name is read from disk, not from QSettings' cache.
        QVERIFY(QFile::copy(dir.filePath("prefs.conf"), dir.filePath("copy.conf")));
        SettingsPreferences copy(dir.filePath("copy.conf"));
        const LibraryState back = LibraryState::load(copy);
        // Equal bytes cover all encoded fields at once, including ids and the selection.
        QCOMPARE(bytesOf(back), bytesOf(state));
    }
};

QTEST_GUILESS_MAIN(LibraryStoreTest)
#include "tst_library_store.moc"
