/*
 * Checks the ways a project or a raffle look is carried over: an installed copy, the previous
 * saved library, the draw journal and the saved text styling. Tests that need a controller build a
 * RaffleRig of their own, so settings, temporary folder and journal start fresh and no test
 * depends on another. Most follow one path: bring the desk to a state, ask for the copy, then
 * compare the project count, the selected project and the sentence for the operator. The two file
 * helpers beneath the journal, ensurePrivateFolder and writeDurably, are also tested directly on a
 * plain temporary folder.
 */
#include "base/ShowError.h"
#include "controller/PrivateFiles.h"
#include "controller/RaffleRig.h"

#include <QtTest>

#include <limits>

namespace {

// What the operator reads when restoreCopy or journalCopy is refused because a round still rolls.
const QString revealFirst = QStringLiteral("请先停止并揭晓本轮抽奖。");

qsizetype projectCount(Desk& desk) {
    return desk.library->projects.size();
}

// Permission bits of the path itself: lstat does not follow a link. If the call fails, the zeroed
// struct gives mode 0, which equals none of the modes expected here. The mask drops the file type
// and keeps the special bits, so a stray setgid or sticky bit shows up too.
mode_t modeOf(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

}  // namespace

// Slots whose names end in _data fill the table for the slot of the same name, which then runs
// once per row.
class DeskCopiesTest : public QObject {
    Q_OBJECT
  private slots:
    // --- Installing a copy ---------------------------------------------------------
    void aCopyGetsFreshIdsWithItsLinksPointingIntoIt() {
        RaffleRig r;
        Desk& desk = r.desk();
        const Clip kept = r.rig->add(Clip{.url = r.rig->file("a.jpg")});
        // An id that belongs to no clip. A link to it cannot be mapped to a clip of the copy and
        // has to come out empty, while a link to `kept` must follow that clip to its new id.
        const QUuid gone = QUuid::createUuid();
        desk.mutateProject([&](Project& p) {
            p.homeID = kept.id;
            p.cues = QList<Cue>{Cue{.clipID = kept.id, .name = "入场"}, Cue{.clipID = gone, .name = "旧片"}};
        });
        // Taken by value, because after installCopy the selected project is the copy and the
        // original's ids would be out of reach through project().
        const Project source = desk.project();
        desk.installCopy(source);
        const Project& copy = desk.project();
        QCOMPARE(projectCount(desk), 2);
        QVERIFY(copy.id != source.id);
        QVERIFY(copy.clips.first().id != kept.id);
        QCOMPARE(copy.homeID, std::optional(copy.clips.first().id));
        QCOMPARE(copy.cues->at(0).clipID, std::optional(copy.clips.first().id));
        QVERIFY(copy.cues->at(0).id != source.cues->at(0).id);
        QCOMPARE(copy.cues->at(1).clipID, std::nullopt);
        QCOMPARE(copy.raffle, source.raffle);

        // The home link obeys the same rule as the cues: when its clip is not in the project, the
        // copy has no home.
        Project homeless = source;
        homeless.homeID = gone;
        desk.installCopy(homeless);
        QCOMPARE(desk.project().homeID, std::nullopt);
    }

    void nothingIsInstalledWhileARoundRolls() {
        RaffleRig r;
        // Presenting without revealing leaves the round rolling, which is the state that must
        // block the copy.
        r.desk().presentRaffle(true);
        r.desk().installCopy(r.desk().project());
        QCOMPARE(projectCount(r.desk()), 1);
    }

    // --- The previous saved library ---------------------------------------------
    void theBackupGivesACopyOfTheSelectedProject() {
        RaffleRig r;
        r.desk().nameProject(QStringLiteral("王李婚礼"), false);
        r.desk().nameProject(QStringLiteral("王李婚礼 改"), false);  // the backup now holds the first name
        r.desk().restoreCopy();
        QCOMPARE(projectCount(r.desk()), 2);
        // The copy carries the name from one save back, not the current one, plus the suffix that
        // marks it as restored.
        QCOMPARE(r.desk().project().name, QStringLiteral("王李婚礼 · 恢复副本"));
    }

    void restoringNeedsABackupOfThisProjectAndNoRoll() {
        RaffleRig r;
        r.desk().nameProject(QStringLiteral("第二场"), true);  // created by this save: not in the backup
        r.desk().restoreCopy();
        QCOMPARE(r.desk().message.get(), QStringLiteral("本场还没有可用的上一份存档。"));
        QCOMPARE(projectCount(r.desk()), 2);

        // Renamed twice so that a backup holding this project exists and the refusal can only come
        // from the roll. This rig is destroyed before `r`, so TMPDIR goes back to the folder of
        // `r` first and then to its value from before the test.
        RaffleRig rolling;
        rolling.desk().nameProject(QStringLiteral("甲"), false);
        rolling.desk().nameProject(QStringLiteral("乙"), false);
        rolling.desk().presentRaffle(true);
        rolling.desk().restoreCopy();
        QCOMPARE(rolling.desk().message.get(), revealFirst);
        QCOMPARE(projectCount(rolling.desk()), 1);
    }

    // --- The draw journal ----------------------------------------------------------
    void theJournalGivesACopyOfTheProjectAsDrawn() {
        RaffleRig r;
        const DrawRound round = r.drawRound();
        // Renamed after the draw, so the library has moved on from the state at the reveal. The
        // winners are compared with the round as it was returned then.
        r.desk().nameProject(QStringLiteral("改名之后"), false);
        r.desk().journalCopy();
        QCOMPARE(projectCount(r.desk()), 2);
        QVERIFY(r.desk().project().name.endsWith(QStringLiteral(" · 开奖存档")));
        QCOMPARE(r.desk().project().raffle->rounds.first().winners, round.winners);
    }

    void withoutAJournalNothingIsCopiedButTheFolderIsMade() {
        RaffleRig r;
        r.desk().journalCopy();
        QCOMPARE(r.desk().message.get(), QStringLiteral("本场暂无可读取的开奖存档。"));
        // Asking for a copy prepares the private folder even when there is nothing in it to read.
        QVERIFY(QFileInfo(r.journalFolder()).isDir());
        QCOMPARE(modeOf(r.journalFolder()), mode_t(0700));

        // JSON cut off in the middle: the file opens but does not parse. That has to end like a
        // missing journal, with a sentence and no new project.
        QFile broken(r.journalFile());
        broken.open(QIODevice::WriteOnly);
        broken.write("{\"id\":");
        broken.close();
        r.desk().journalCopy();
        QCOMPARE(r.desk().message.get(), QStringLiteral("本场暂无可读取的开奖存档。"));
        QCOMPARE(projectCount(r.desk()), 1);
    }

    void journalCopyIsRefusedAloudWhileARoundRolls() {
        RaffleRig r;
        // A finished round first, so that a journal exists and the refusal is due to the second
        // round that rolls.
        r.drawRound();
        r.desk().presentRaffle(true);
        r.desk().journalCopy();
        QCOMPARE(r.desk().message.get(), revealFirst);
        QCOMPARE(projectCount(r.desk()), 1);
    }

    void theJournalIsAPrivateFileInAPrivateFolder() {
        RaffleRig r;
        r.drawRound();
        QCOMPARE(modeOf(r.journalFile()), mode_t(0600));
        QCOMPARE(modeOf(r.journalFolder()), mode_t(0700));
        // The folder above the journal folder must be closed to others as well.
        QCOMPARE(modeOf(QFileInfo(r.journalFolder()).absolutePath()), mode_t(0700));
        QCOMPARE(r.desk().journalURL(r.desk().project().id), QUrl::fromLocalFile(r.journalFile()));
        // No temporary file is left beside it.
        QCOMPARE(QDir(r.journalFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void aFolderOthersMayEnterIsRefused_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("open to others") << false;
        QTest::newRow("a link planted in its place") << true;
    }
    void aFolderOthersMayEnterIsRefused() {
        QFETCH(bool, link);
        QTemporaryDir dir;
        const QString folder = dir.filePath("journal");
        if (link) {
            // The link's target is open to its owner only, so a check that followed the link would
            // find nothing wrong. The refusal has to come from the link itself.
            QDir().mkpath(dir.filePath("elsewhere"));
            QFile::setPermissions(dir.filePath("elsewhere"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::link(dir.filePath("elsewhere"), folder);
        } else {
            // The mode is set explicitly after creation, because the one mkpath gives depends on
            // the umask of the process.
            QDir().mkpath(folder);
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        }
        QVERIFY_THROWS_EXCEPTION(ShowError, ensurePrivateFolder(folder));
    }

    void aDurableWriteReplacesTheWholeFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.json");
        // The first text is longer on purpose. Writing the second over it in place without
        // truncating would leave "secondversion, longer".
        writeDurably(path, "first version, longer");
        writeDurably(path, "second");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("second"));
        QCOMPARE(modeOf(path), mode_t(0600));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // --- The raffle look -----------------------------------------------------------
    void aSavedLookCarriesOnlyTheStyling() {
        RaffleRig r;
        Desk& desk = r.desk();
        const RaffleTextStyle style{.color = RaffleRGB{1, 0, 0}, .opacity = 0.5};
        desk.setRafflePalette(RaffleInk::mint, RaffleRGB{0.2, 0.3, 0.4});
        desk.setRaffleTextStyle(style, RaffleTextPart::award);
        desk.saveLook();
        QCOMPARE(desk.message.get(), QStringLiteral("已保存文字样式，不含背景照片或号码。"));

        // Creates and selects a second project, so the look is applied to a project other than the
        // one it was saved from.
        desk.nameProject(QStringLiteral("另一场"), true);
        desk.updateRaffle([&](Raffle& raffle) {
            raffle.title = QStringLiteral("另一场抽奖");
            raffle.background = r.rig->file("bg.jpg");
        });
        const Raffle before = *desk.project().raffle;
        desk.applyLook();
        const Raffle& after = *desk.project().raffle;
        QCOMPARE(after.ink, std::optional(RaffleInk::mint));
        QCOMPARE(after.textStyles->at("award"), style);
        QCOMPARE(after.defaultTextColor, std::optional(RaffleRGB{0.2, 0.3, 0.4}));
        // The expected raffle is the old one with just the three styling fields taken over.
        // Equality with the result then shows that no other field compared by Raffle has changed.
        Raffle restyled = before;
        restyled.ink = after.ink;
        restyled.textStyles = after.textStyles;
        restyled.defaultTextColor = after.defaultTextColor;
        QCOMPARE(after, restyled);  // title, photo, roster and rounds untouched
    }

    void aLookFromAProjectWithoutARaffleClearsTheStyling() {
        RaffleRig r;
        Desk& desk = r.desk();
        desk.setRafflePalette(RaffleInk::plum, RaffleRGB{0.5, 0.5, 0.5});
        desk.nameProject(QStringLiteral("空白"), true);
        // The new project has no raffle, so the saved look is empty. Applying an empty look clears
        // existing styling instead of leaving it alone.
        desk.saveLook();
        desk.select(desk.library->projects.first().id);
        desk.applyLook();
        QVERIFY(!desk.project().raffle->ink);
        QVERIFY(!desk.project().raffle->defaultTextColor);
        QVERIFY(!desk.project().raffle->textStyles);
    }

    void applyingNeedsAReadableLook_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("none") << QVariant();
        QTest::newRow("not JSON") << QVariant(QByteArray("{"));
        // The text would parse as JSON, but it is stored as a string where bytes are expected, and
        // that alone makes it unreadable as a look.
        QTest::newRow("text, not data") << QVariant(QStringLiteral("{}"));
    }
    void applyingNeedsAReadableLook() {
        QFETCH(QVariant, stored);
        RaffleRig r;
        // An invalid QVariant stands for nothing stored, so the key is left out altogether in that
        // row.
        if (stored.isValid()) r.rig->defaults.setValue("raffle.look22", stored);
        const Raffle before = r.raffle();
        r.desk().applyLook();
        QCOMPARE(r.desk().message.get(), QStringLiteral("请先保存样式。"));
        QCOMPARE(r.raffle(), before);
    }

    void aLookThatCannotBeEncodedKeepsTheSavedOne() {
        RaffleRig r;
        Desk& desk = r.desk();
        desk.setRafflePalette(RaffleInk::pink, std::nullopt);
        desk.saveLook();
        const QVariant saved = r.rig->defaults.value("raffle.look22");
        // Edits refuse numbers that are not finite; a library read from elsewhere might hold one.
        desk.library.modify([](LibraryState& state) {
            // Written straight into the library, since the desk's own edit methods would refuse
            // the value before saveLook could meet it.
            state.projects.first().raffle->textStyles = std::map<QString, RaffleTextStyle>{
                {"title", RaffleTextStyle{.color = std::nullopt, .opacity = std::numeric_limits<double>::quiet_NaN()}}};
        });
        desk.saveLook();
        QCOMPARE(r.rig->defaults.value("raffle.look22"), saved);
        QCOMPARE(desk.message.get(), QStringLiteral("文字样式未能保存（有无效的数值），之前保存的样式仍然保留。"));
    }
};

// Runs the tests with a core application, without a GUI. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(DeskCopiesTest)
#include "tst_desk_copies.moc"
