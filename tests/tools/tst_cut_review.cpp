/*
 * Checks the review a delivered film must pass before it replaces a clip's file, and the swap back
 * to the earlier version. A CutPanel waits on the manual clock, examines the film and ends with a
 * sentence, and a stamp exists only after a pass. Adopting then compares the present state with
 * what was reviewed, updates the clip and keeps the former one in the desk's lastCut, from which
 * rollback() takes it. Tests must advance the clock and then wait for the verdict, since the
 * examination itself takes real time.
 */
#include "EditorFiles.h"
#include "controller/DeskRig.h"
#include "controller/NewClips.h"
#include "library/ClockText.h"
#include "tools/CutChecks.h"
#include "tools/CutPanel.h"

#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

using namespace editor_files;

namespace {

const QString changedSince = QStringLiteral("文件或项目已更改，请重新选择。");
// Three different refusals share this sentence, so the tests using it also check that nothing was
// changed.
const QString noRollback = QStringLiteral("上版路径相同或正在播放，无法回退。");

// Zeroes the payload of the file's sample box: the header still reads, no frame decodes.
bool zeroSamples(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    // A box starts with four bytes of size, followed by its four-letter name. The size is
    // therefore read from just before the match, and a result under 4 covers both "not found" (-1)
    // and a match with no room for a size.
    const qsizetype box = bytes.indexOf("mdat");
    if (box < 4) return false;
    // The size is big-endian: 00 00 01 00 is 256. Going through uchar keeps bytes above 127 from
    // turning negative.
    const quint32 size = quint32(uchar(bytes[box - 4])) << 24 | quint32(uchar(bytes[box - 3])) << 16 |
                         quint32(uchar(bytes[box - 2])) << 8 | quint32(uchar(bytes[box - 1]));
    // The size counts from the box's start and includes its eight header bytes. With the name at
    // 44 and a size of 256, the box runs from 40 to 295, and bytes 48 to 295 are zeroed.
    for (qsizetype at = box + 4; at < box - 4 + qsizetype(size) && at < bytes.size(); ++at) bytes[at] = 0;
    // Reading left the position at the end; without going back the bytes would be added instead of
    // replaced.
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

// Changes the size of an existing film, which stands for a copy still running or a file touched
// after its review.
void append(const QUrl& url, const QByteArray& bytes) {
    QFile file(url.toLocalFile());
    file.open(QIODevice::Append);
    file.write(bytes);
}

}  // namespace

// The review of a delivered quick cut on the manual clock, with films made by
// ffmpeg, and the swap between the adopted and the earlier version.
class CutReviewTest : public QObject {
    Q_OBJECT

    struct Rig : DeskRig {
        std::unique_ptr<CutPanel> panel;
        // The clip as it was first added. It does not follow later changes, so tests read the
        // present state with stored().
        Clip cut = add(cutPlaceholder());

        // Opens the review of `candidate` for the quick-cut clip and lets its second pass.
        CutPanel& review(const QUrl& candidate) {
            // Reviews the clip as it is stored now, so a second review starts from the version
            // adopted before it.
            panel = std::make_unique<CutPanel>(*desk, CutReview(projectID(), stored(cut.id), candidate));
            panel->show();
            clock.advance(CutPanel::settleSeconds);
            return *panel;
        }
        // Waits for the review's verdict.
        bool finished() {
            // True means that a verdict is there, not that it is good: any text other than the
            // checking sentence ends the wait. Callers look at stamp() to tell a pass from a
            // failure.
            return QTest::qWaitFor(
                [&] { return panel->description() != QStringLiteral("正在确认文件大小稳定并检查首、中、尾帧…"); },
                20000);
        }
        Clip stored(const QUuid& id) const {
            for (const Clip& clip : desk->project().clips)
                if (clip.id == id) return clip;
            return {};
        }
        QUrl film(const QString& name, double seconds = 1, bool sound = false) {
            return editor_files::film(QDir(dir.path()), name, seconds, sound);
        }
        // Adopts `candidate` after a passed review.
        bool adopt(const QUrl& candidate) {
            review(candidate);
            if (!finished() || !panel->stamp()) return false;
            QTest::mouseClick(panel->findChild<QPushButton*>("cutAdopt"), Qt::LeftButton);
            // The panel stays open when it refuses an adoption for a changed file or project, so a
            // hidden panel is the sign that it let the click through. It also closes when the desk
            // turns the update down.
            return !panel->isVisible();
        }
    };

  private slots:
    void initTestCase() { QVERIFY(QStandardPaths::findExecutable("ffmpeg").size()); }
    // Runs after each test and data row, so the Chinese default locale of one row does not reach
    // the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void passedReviewShowsThreeFramesLengthSoundAndDate_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China);
    }
    void passedReviewShowsThreeFramesLengthSoundAndDate() {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        Rig rig;
        const QUrl candidate = rig.film("婚礼快剪.mp4", 2, true);
        CutPanel& panel = rig.review(candidate);
        QVERIFY(rig.finished());
        QCOMPARE(panel.frames().size(), 3);
        QVERIFY(panel.findChild<QWidget*>("cutFrame2"));
        // Built with the default locale set above, so the expected date changes with the row just
        // as the panel's must.
        const QString date =
            QLocale().toString(QFileInfo(candidate.toLocalFile()).lastModified(), QLocale::ShortFormat);
        QCOMPARE(panel.description(), clockText(2) + QStringLiteral(" · 有声轨 · 修改于 ") + date);
        QVERIFY(panel.stamp());
        QVERIFY(panel.findChild<QPushButton*>("cutAdopt")->isEnabled());
    }

    // Does not use review(), which would let the whole pause pass at once. At 0.9 s the check must
    // still be waiting, and the missing 0.1 s lets it go on.
    void pauseRunsOnTheClock() {
        Rig rig;
        rig.panel = std::make_unique<CutPanel>(*rig.desk, CutReview(rig.projectID(), rig.cut, rig.film("a.mp4")));
        rig.panel->show();
        rig.clock.advance(0.9);
        // Gives events real time to run, so a check started too early would have a chance to show
        // itself.
        QTest::qWait(50);
        QCOMPARE(rig.panel->description(), QStringLiteral("正在确认文件大小稳定并检查首、中、尾帧…"));
        QVERIFY(!rig.panel->findChild<QPushButton*>("cutAdopt")->isEnabled());
        rig.clock.advance(0.1);
        QVERIFY(rig.finished());
        QVERIFY(rig.panel->stamp());
    }

    // `frames` is the number of pictures shown beside the failure.
    void failedReviewsSayWhy_data() {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<int>("frames");
        QTest::newRow("still copying") << "growing"
                                       << "文件仍在传输，请传完后再选。" << 0;
        QTest::newRow("missing") << "missing"
                                 << "无法读取文件。" << 0;
        QTest::newRow("text named .mp4") << "text"
                                         << "视频无法播放，请检查文件或编码。" << 0;
        QTest::newRow("zeroed samples") << "zeroed"
                                        << "无法读取视频画面。" << 0;
        // The opening frame is shown; the middle one cannot be decoded.
        QTest::newRow("damaged from 0.7 s") << "damaged"
                                            << "画面抽查未通过。" << 1;
    }
    void failedReviewsSayWhy() {
        QFETCH(QString, material);
        QFETCH(QString, sentence);
        QFETCH(int, frames);
        Rig rig;
        const QDir dir(rig.dir.path());
        QUrl candidate;
        if (material == "missing") candidate = QUrl::fromLocalFile(dir.filePath("gone.mp4"));
        if (material == "text") candidate = text(dir, "fake.mp4");
        if (material == "growing" || material == "zeroed") candidate = rig.film("cut.mp4");
        if (material == "zeroed") QVERIFY(zeroSamples(candidate.toLocalFile()));
        if (material == "damaged") {
            candidate = QUrl::fromLocalFile(dir.filePath("damaged.mp4"));
            // The first picture is taken at 0 s, before the damage at 0.7 s, and the middle one of
            // this 2 s film at 1 s, after it. One frame is therefore shown before the check fails.
            QVERIFY(media_files::damagedCopy(rig.film("whole.mp4", 2).toLocalFile(), candidate.toLocalFile(), 0.7));
        }

        rig.panel = std::make_unique<CutPanel>(*rig.desk, CutReview(rig.projectID(), rig.cut, candidate));
        rig.panel->show();
        // The file has to grow after the panel has opened and before the pause ends, which is why
        // review() is not used here.
        if (material == "growing") append(candidate, "more");
        rig.clock.advance(CutPanel::settleSeconds);
        QVERIFY(rig.finished());
        QCOMPARE(rig.panel->description(), sentence);
        QCOMPARE(rig.panel->frames().size(), frames);
        QVERIFY(!rig.panel->stamp());
        QVERIFY(!rig.panel->findChild<QPushButton*>("cutAdopt")->isEnabled());
    }

    void shortFilmTakesItsLastFrameAtTheStart() {
        // The last picture is taken 0.55 s before the end, but not before 0: 10 gives 9.45, while
        // 0.4 would give -0.15 and becomes 0.
        QCOMPARE(checkedFrameTimes(0.4), (QList<double>{0, 0.2, 0}));
        QCOMPARE(checkedFrameTimes(10), (QList<double>{0, 5, 9.45}));
        Rig rig;
        CutPanel& panel = rig.review(rig.film("short.mp4", 0.4));
        QVERIFY(rig.finished());
        QVERIFY(panel.stamp());
        QCOMPARE(panel.frames().size(), 3);
        QCOMPARE(panel.frames()[2], panel.frames()[0]);
        // The test picture moves, so a different middle frame shows that it was really taken at
        // another time.
        QVERIFY(panel.frames()[1] != panel.frames()[0]);
    }

    void adoptionReplacesTheFileAndKeepsTheEarlierVersion() {
        Rig rig;
        const Clip placeholder = rig.cut;
        const QUrl candidate = rig.film("v1.mp4");
        QVERIFY(rig.adopt(candidate));
        const Clip adopted = rig.stored(placeholder.id);
        QCOMPARE(adopted.url, candidate);
        QCOMPARE(adopted.placeholder, false);
        QVERIFY(!adopted.label);
        QCOMPARE(adopted.title(), QStringLiteral("v1"));
        // The expected clip is the placeholder with three fields changed, so a change to any other
        // field fails too.
        Clip expected = placeholder;
        expected.url = candidate;
        expected.placeholder = false;
        expected.label.reset();
        QCOMPARE(adopted, expected);
        QCOMPARE(rig.desk->lastCut->value(placeholder.id), placeholder);
    }

    void adoptionRefusesWhatChangedSinceTheReview_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("file touched") << "touch";
        QTest::newRow("end mode changed") << "end";
        QTest::newRow("clip live") << "live";
    }
    // The film passes first and the change comes after it, so the refusal can only come from the
    // check made at the click.
    void adoptionRefusesWhatChangedSinceTheReview() {
        QFETCH(QString, change);
        Rig rig;
        const QUrl candidate = rig.film("v1.mp4");
        CutPanel& panel = rig.review(candidate);
        QVERIFY(rig.finished() && panel.stamp());
        if (change == "touch") append(candidate, "x");
        if (change == "end") rig.desk->setEndMode(EndMode::black, rig.cut.id, rig.projectID());
        if (change == "live") makeLive(*rig.desk, rig.cut);
        // Taken after the change, so the comparison below sees just what the click did.
        const QList<Clip> before = rig.desk->project().clips;

        QTest::mouseClick(panel.findChild<QPushButton*>("cutAdopt"), Qt::LeftButton);
        QCOMPARE(panel.description(), changedSince);
        QVERIFY(panel.isVisible());
        QCOMPARE(rig.desk->project().clips, before);
        QVERIFY(rig.desk->lastCut->isEmpty());
    }

    // The clip is first given the film as its own file. Adopting it again has no earlier film to
    // go back to, so lastCut stays empty, while the label goes and the placeholder mark is set to
    // false rather than removed.
    void adoptingTheClipsOwnFileOnlyClearsTheLabel() {
        Rig rig;
        const QUrl own = rig.film("own.mp4");
        Clip clip = rig.cut;
        clip.url = own;
        QVERIFY(rig.desk->update(clip, rig.projectID()));
        QVERIFY(rig.adopt(own));
        const Clip adopted = rig.stored(clip.id);
        QCOMPARE(adopted.url, own);
        QVERIFY(!adopted.label);
        QVERIFY(adopted.placeholder.has_value() && !*adopted.placeholder);
        QVERIFY(rig.desk->lastCut->isEmpty());
    }

    // A rollback exchanges the stored clip and the kept one. After the first, the placeholder is
    // stored and the adopted film kept; the second turns this round again.
    void twoRollbacksEndOnTheAdoptedVersion() {
        Rig rig;
        const Clip placeholder = rig.cut;
        const QUrl candidate = rig.film("v1.mp4");
        QVERIFY(rig.adopt(candidate));
        const Clip adopted = rig.stored(placeholder.id);

        rig.desk->rollback(rig.desk->lastCut->value(placeholder.id));
        QCOMPARE(rig.stored(placeholder.id), placeholder);
        QCOMPARE(rig.desk->lastCut->value(placeholder.id), adopted);
        QCOMPARE(rig.stored(placeholder.id).label, QStringLiteral("婚礼快剪 · 待交片"));

        rig.desk->rollback(rig.desk->lastCut->value(placeholder.id));
        QCOMPARE(rig.stored(placeholder.id), adopted);
        QCOMPARE(rig.desk->lastCut->value(placeholder.id), placeholder);
        QVERIFY(!rig.desk->message.get());
    }

    void rollbackRefusals_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("clip live") << "live" << noRollback;
        QTest::newRow("same file") << "same" << noRollback;
        QTest::newRow("not in the project") << "gone" << noRollback;
        QTest::newRow("clip loading") << "loading"
                                      << "在播或加载中的素材不能替换。";
    }
    void rollbackRefusals() {
        QFETCH(QString, situation);
        QFETCH(QString, sentence);
        Rig rig;
        const Clip placeholder = rig.cut;
        QVERIFY(rig.adopt(rig.film("v1.mp4")));
        // A copy, so the changes to it below leave the kept version in lastCut alone.
        Clip previous = rig.desk->lastCut->value(placeholder.id);
        if (situation == "live") makeLive(*rig.desk, placeholder);
        if (situation == "same") previous.url = rig.stored(placeholder.id).url;
        if (situation == "gone") previous.id = QUuid::createUuid();
        // Marks the clip as being loaded; this is turned down with a sentence of its own.
        if (situation == "loading") rig.desk->pendingClip = placeholder.id;
        const QList<Clip> before = rig.desk->project().clips;
        const QMap<QUuid, Clip> kept = rig.desk->lastCut;

        rig.desk->rollback(previous);
        QCOMPARE(rig.desk->message.get(), sentence);
        QCOMPARE(rig.desk->project().clips, before);
        QCOMPARE(rig.desk->lastCut.get(), kept);
    }

    // A clip that is being loaded refuses the update: the version kept for the
    // way back must stay the earlier film, not the unchanged current one.
    void adoptionRefusedWhileLoadingKeepsTheEarlierVersion() {
        Rig rig;
        const Clip placeholder = rig.cut;
        QVERIFY(rig.adopt(rig.film("v1.mp4")));
        const Clip first = rig.stored(placeholder.id);

        CutPanel& panel = rig.review(rig.film("v2.mp4"));
        QVERIFY(rig.finished() && panel.stamp());
        // Set after the review has passed, so that the refusal comes from the update and not from
        // the review.
        rig.desk->pendingClip = placeholder.id;
        QTest::mouseClick(panel.findChild<QPushButton*>("cutAdopt"), Qt::LeftButton);
        // Here the panel closes and the desk's message gives the reason, unlike a film that
        // changed since its review, where the panel stays open.
        QVERIFY(!panel.isVisible());
        QCOMPARE(rig.desk->message.get(), QStringLiteral("在播或加载中的素材不能替换。"));
        QCOMPARE(rig.stored(placeholder.id), first);
        QCOMPARE(rig.desk->lastCut->value(placeholder.id), placeholder);
    }
};

// Builds the application object and runs the private slots in the order they are declared, once
// for each data row where there are any.
QTEST_MAIN(CutReviewTest)
#include "tst_cut_review.moc"
