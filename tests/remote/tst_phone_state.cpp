/*
 * Checks what a desk tells a paired phone, from short text helpers up to whole state messages. A
 * test builds a PhoneRig, sets fields on its desk or remote directly, then asks the remote for its
 * result: state() for the message, context() for the fingerprint, scheduleFrame() for a picture
 * capture. Most expected messages are built as a full idle message overlaid with the few keys a
 * row changes. The remote keeps memory between calls, such as the last list sent and the cached
 * draw count, so the order of calls inside a test matters. Time comes from the rig's clock, which
 * tests move by hand.
 */
#include "remote/ListWindow.h"
#include "remote/PhoneRig.h"
#include "remote/PhoneText.h"

#include <QJsonArray>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The picture scope of the slide at rest: the playback's revision and page.
QString slideScope(PhoneRig& rig) {
    // Reads the playback that is on the desk now, so a row must set desk().interaction before
    // calling this; without slides there is nothing to dereference.
    const auto& slides = rig.desk().interaction();
    return slides->revision().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral("-") +
           QString::number(slides->index());
}


using Patch = std::function<QJsonObject(PhoneRig&)>;

QString id(const QUuid& uuid) {
    // QUuid writes lowercase hex, while the messages carry uppercase ids. String comparison is
    // case-sensitive, so expected ids need the same conversion.
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

// The state message of a desk where nothing happens.
QJsonObject idle(PhoneRig& rig) {
    // The project name is read when this runs, so call it after the row has prepared the desk. A
    // key listed here is expected in each row's message unless the row's patch gives it another
    // value.
    return {
        {"type", "state"},
        {"stamp", "s"},
        {"project", phoneCut(rig.desk().project().name)},
        {"black", false},
        {"screen", "本机预演"},
        {"paused", false},
        {"ended", false},
        {"album", false},
        {"playable", false},
        {"home", false},
        {"position", 0},
        {"duration", 0},
        {"busy", false},
        {"sound", false},
        {"muted", false},
        {"title", "等待点播"},
        {"kind", "控台"},
        {"active", ""},
        {"canDraw", false},
        // Without a web target the caption is still the web label; the phone shows none for no kind.
        {"visual", QJsonObject{{"kind", ""}, {"scope", ""}, {"label", "等待网页加载"}}},
    };
}

// The patch wins on a shared key and adds keys the base lacks, but it cannot remove one. Nested
// objects are replaced whole, not merged, which is why rows that change "visual" spell out its
// kind, scope and label together.
QJsonObject merged(QJsonObject base, const QJsonObject& patch) {
    for (auto it = patch.begin(); it != patch.end(); ++it) base.insert(it.key(), it.value());
    return base;
}

// `count` copies of `piece`.
QString repeated(const QString& piece, int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// The string holds eight UTF-16 units, as both people lie outside the basic plane. Units, scalars
// and characters thus give three different counts (8, 6, 1), so a cut that counted the wrong one
// would fail the rows below.
const QString couple = QString::fromUtf8("\U0001F469\u200D\u2764\uFE0F\u200D\U0001F468");  // six scalars, one character
const QString accented = QStringLiteral("e\u0301");                                        // two scalars, one character

// A video live at 3 s of 12.5 s; alone in the project, it is also the next item.
Clip liveVideo(PhoneRig& rig) {
    // Returns the clip so that rows can build the "active" id from it. Rows change paused, ended
    // or the times afterwards, on top of the finite 3 and 12.5 set here.
    const Clip video = rig.add(QStringLiteral("film.mp4"));
    makeLive(rig.desk(), video);
    rig.desk().duration = 12.5;
    rig.desk().savedPosition = 3;
    return video;
}

// A message without a list yields an empty object, and its rows an empty array, so callers check
// the row count before they index.
QJsonObject listOf(const QJsonObject& message) {
    return message.value("list").toObject();
}

}  // namespace

// QTest columns carry values by their meta type, so Patch needs this declaration to serve as one.
// The macro specialises a Qt template and has to stand outside any namespace.
Q_DECLARE_METATYPE(Patch)

class PhoneStateTest : public QObject {
    Q_OBJECT
  private slots:
    // Two limits apply together, 70 characters and 90 scalars, and the one reached first decides.
    // Plain text reaches the character limit; joined or accented text reaches the scalar limit
    // long before.
    void textCut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cut");
        QTest::newRow("short") << QStringLiteral("王府 · 宴会厅") << QStringLiteral("王府 · 宴会厅");
        QTest::newRow("70 characters") << repeated("喜", 70) << repeated("喜", 70);
        QTest::newRow("71 characters") << repeated("喜", 71) << repeated("喜", 70);
        // Seventy of these would be 420 scalars, so the scalar limit decides: 90 / 6 = 15 whole
        // emoji.
        QTest::newRow("joined emoji stop at 90 scalars") << repeated(couple, 80) << repeated(couple, 15);
        QTest::newRow("combining marks stop at 90 scalars") << repeated(accented, 80) << repeated(accented, 45);
        // Fourteen emoji use 14 * 6 = 84 scalars, which leaves room for six of the ten letters.
        // The result is only 20 characters long, well below 70.
        QTest::newRow("a scalar cut inside a character")
            << repeated(couple, 14) + repeated("a", 10) << repeated(couple, 14) + repeated("a", 6);
        QTest::newRow("empty") << QString() << QString();
    }
    void textCut() {
        QFETCH(QString, text);
        QFETCH(QString, cut);
        QCOMPARE(phoneCut(text), cut);
    }

    void listWindow_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // A page holds at most 30 entries. An offset inside the list is kept even when it is no
        // multiple of 30, so 5 of 100 gives 5 to 35. An offset at or past the end falls back to
        // the last multiple of 30 that still has entries: 60 for 61 entries.
        QTest::newRow("61 at 90: the last page") << 61 << 90 << 60 << 61;
        QTest::newRow("61 at 30") << 61 << 30 << 30 << 60;
        QTest::newRow("100 at 5: kept as asked") << 100 << 5 << 5 << 35;
        QTest::newRow("empty at 90") << 0 << 90 << 0 << 0;
        // An offset equal to the total already counts as past the end. The expected page is the
        // last one with entries, 30 to 60, and not an empty window at 60.
        QTest::newRow("60 at 60: past the end") << 60 << 60 << 30 << 60;
        QTest::newRow("1 at 1000000") << 1 << 1000000 << 0 << 1;
    }
    void listWindow() {
        QFETCH(int, total);
        QFETCH(int, offset);
        QFETCH(int, start);
        QFETCH(int, end);
        // The extra parentheses keep the preprocessor from splitting the braces at their comma
        // into two macro arguments.
        QCOMPARE(ListWindow::of(total, offset), (ListWindow{start, end}));
    }

    // Golden state messages: each row prepares the desk and gives what differs from an idle desk.
    void stateMessage_data() {
        // The raffle flag goes to the rig's constructor, so it has to be a column of its own: by
        // the time a row's patch function runs, the rig exists. Those functions run in
        // stateMessage(), each on a fresh rig, and not while this table is filled.
        QTest::addColumn<bool>("raffle");
        QTest::addColumn<Patch>("prepare");
        QTest::newRow("idle") << false << Patch([](PhoneRig&) { return QJsonObject(); });
        QTest::newRow("photo live, standby of this project") << false << Patch([](PhoneRig& rig) {
            const Clip photo = rig.add(QStringLiteral("入场.jpg"));
            const Clip next = rig.add(QStringLiteral("誓词.png"));
            makeLive(rig.desk(), photo);
            // The "stage" entry carries the target's own id, not the clip's, so the target is kept
            // in a variable and used both on the desk and in the expected message.
            const Target staged{.project = rig.desk().project().id, .clip = next};
            rig.desk().staged = staged;
            return QJsonObject{{"title", "入场"},
                               {"kind", "其他图片"},
                               {"active", "c" + id(photo.id)},
                               {"end", "停留画面"},
                               {"stage", QJsonObject{{"name", "誓词"}, {"id", id(staged.id)}, {"ok", true}}},
                               {"next", "誓词"}};
        });
        QTest::newRow("standby of another project") << false << Patch([](PhoneRig& rig) {
            const Clip photo = rig.add(QStringLiteral("入场.jpg"));
            // The random project id matches no open project. The empty patch therefore expects
            // neither "stage" nor "next", although the clip itself belongs to this project.
            rig.desk().staged = Target{.project = QUuid::createUuid(), .clip = photo};
            return QJsonObject();
        });
        QTest::newRow("paused video") << false << Patch([](PhoneRig& rig) {
            const Clip video = liveVideo(rig);
            rig.desk().paused = true;
            return QJsonObject{{"title", "film"},   {"kind", "其他视频"}, {"active", "c" + id(video.id)},
                               {"end", "停留画面"}, {"paused", true},     {"position", 3},
                               {"duration", 12.5},  {"next", "film"}};
        });
        QTest::newRow("ended video") << false << Patch([](PhoneRig& rig) {
            const Clip video = liveVideo(rig);
            // Only ended is set here, yet the message is expected to say paused as well: a video
            // that has run out also counts as paused for the phone.
            rig.desk().ended = true;
            return QJsonObject{{"title", "film"},   {"kind", "其他视频"}, {"active", "c" + id(video.id)},
                               {"end", "停留画面"}, {"paused", true},     {"ended", true},
                               {"position", 3},     {"duration", 12.5},   {"next", "film"}};
        });
        QTest::newRow("not finite position and duration") << false << Patch([](PhoneRig& rig) {
            const Clip video = liveVideo(rig);
            // JSON has no NaN or infinity. The patch leaves out position and duration, so the
            // zeros of the idle message are what the row expects in their place.
            rig.desk().savedPosition = std::numeric_limits<double>::quiet_NaN();
            rig.desk().duration = std::numeric_limits<double>::infinity();
            return QJsonObject{{"title", "film"},
                               {"kind", "其他视频"},
                               {"active", "c" + id(video.id)},
                               {"end", "停留画面"},
                               {"next", "film"}};
        });
        // A running album is the one case in this table that expects "playable" to be true, and
        // its "end" text names the loop where other live clips say that the picture stays.
        QTest::newRow("album") << false << Patch([](PhoneRig& rig) {
            const Clip photo = rig.add(QStringLiteral("海边.jpg"), Shelf::album);
            makeLive(rig.desk(), photo);
            rig.desk().still = whitePicture();
            rig.desk().albumRunning = true;
            return QJsonObject{{"title", "海边"},   {"kind", "婚纱照"}, {"active", "c" + id(photo.id)},
                               {"end", "相册循环"}, {"album", true},    {"playable", true},
                               {"next", "海边"}};
        });
        QTest::newRow("slides at rest") << false << Patch([](PhoneRig& rig) {
            // No clip is live here, so title and kind stay those of the idle desk; the slides show
            // only in the page keys and in "visual".
            rig.desk().interaction = scriptedPlayback(3, rig.clock());
            return QJsonObject{{"page", 1},
                               {"pages", 3},
                               {"buttons", QJsonArray()},
                               {"turning", false},
                               {"visual", QJsonObject{{"kind", "ppt"}, {"scope", slideScope(rig)}, {"label", "幻灯片"}}}};
        });
        QTest::newRow("slides at rest with buttons") << false << Patch([](PhoneRig& rig) {
            deckWithButtons(rig);
            // The "n" of a button is its index, the number remoteButton() takes: the next row
            // presses n = 1, the one that starts the wheel.
            const QJsonArray buttons{
                QJsonObject{{"n", 0}, {"rect", QJsonArray{0.5, 0.25, 0.25, 0.125}}, {"name", "跳至第 3 页"}},
                QJsonObject{{"n", 1}, {"rect", QJsonArray{0, 0, 0.25, 0.5}}, {"name", "启动转盘"}}};
            return QJsonObject{{"page", 1},
                               {"pages", 3},
                               {"buttons", buttons},
                               {"turning", false},
                               {"visual", QJsonObject{{"kind", "ppt"}, {"scope", slideScope(rig)}, {"label", "幻灯片"}}}};
        });
        QTest::newRow("slides with a spinning wheel") << false << Patch([](PhoneRig& rig) {
            // While the wheel spins, the usual buttons give way to a single stop entry. Its n is
            // -1, outside the range of real indexes, and it has no "rect".
            deckWithButtons(rig)->remoteButton(1);
            return QJsonObject{{"page", 1},
                               {"pages", 3},
                               {"buttons", QJsonArray{QJsonObject{{"n", -1}, {"name", "停止转盘"}}}},
                               {"turning", false},
                               {"visual", QJsonObject{{"kind", "ppt"}, {"scope", slideScope(rig)}, {"label", "幻灯片"}}}};
        });
        QTest::newRow("slides mid-turn") << false << Patch([](PhoneRig& rig) {
            auto frames = std::make_shared<ScriptedFrames>(3, rig.clock());
            // The delay has to be set before go(2), so that the turn is still waiting for its
            // frame when the state is read. Until the frame arrives the page stays 1, and the
            // scope is empty since no slide is at rest.
            frames->delayAll(1);
            auto slides = std::make_shared<SlidePlayback>(frames, ScriptedFrames::frameOf(0), rig.clock());
            slides->go(2);
            rig.desk().interaction = slides;
            return QJsonObject{{"page", 1},
                               {"pages", 3},
                               {"buttons", QJsonArray()},
                               {"turning", true},
                               {"visual", QJsonObject{{"kind", "ppt"}, {"scope", ""}, {"label", "幻灯片"}}}};
        });
        QTest::newRow("raffle ready") << true << Patch([](PhoneRig& rig) {
            rig.desk().presentRaffle(false);
            const QString award = rig.desk().project().raffle->label();
            return QJsonObject{{"canDraw", true}, {"award", award},     {"count", 3},
                               {"title", award},  {"kind", "现场抽奖"}, {"phase", "ready"}};
        });
        QTest::newRow("raffle rolling: the show's count") << true << Patch([](PhoneRig& rig) {
            rig.desk().presentRaffle(true);
            // The show must exist before it is modified, as the function dereferences the
            // optional. Its 2 differs from the planned count of 3, so the row tells which of the
            // two the message uses.
            rig.desk().raffleShow.modify([](std::optional<RaffleShow>& show) { show->count = 2; });
            const QString award = rig.desk().project().raffle->label();
            return QJsonObject{{"canDraw", true}, {"award", award},     {"count", 2},
                               {"title", award},  {"kind", "现场抽奖"}, {"phase", "rolling"}};
        });
        QTest::newRow("raffle result of 13 winners") << true << Patch([](PhoneRig& rig) {
            const QUuid round = QUuid::createUuid();
            RaffleShow show{.project = rig.desk().project().id,
                            .label = QStringLiteral("一等奖"),
                            .phase = RaffleShow::Phase::result,
                            .roundID = round};
            // The show holds 13 numbers, 101 to 113, but only the first 12 are expected in the
            // message. Numbers 101 and 102 have a receipt label; for 103 to 112 the lookup gives
            // an empty status.
            QJsonArray winners;
            for (int n = 1; n <= 13; ++n) {
                const QString number = QString::number(100 + n);
                show.numbers << number;
                if (n == 1) show.receiptLabels.insert(number, QStringLiteral("已领取"));
                if (n == 2) show.receiptLabels.insert(number, QStringLiteral("未领取"));
                if (n <= 12)
                    winners.append(QJsonObject{{"name", number}, {"status", show.receiptLabels.value(number)}});
            }
            rig.desk().raffleShow = show;
            // Two labels appear side by side: "award" comes from the project's raffle, "title"
            // from the show being presented.
            return QJsonObject{{"canDraw", true},    {"award", rig.desk().project().raffle->label()},
                               {"count", 3},         {"title", "一等奖"},
                               {"kind", "现场抽奖"}, {"phase", "result"},
                               {"round", id(round)}, {"winners", winners}};
        });
        QTest::newRow("a project name of 80 joined emoji") << false << Patch([](PhoneRig& rig) {
            rig.desk().mutateProject([](Project& project) { project.name = repeated(couple, 80); });
            // Spelled out although idle() would cut the name too: idle() uses phoneCut itself, so
            // the literal 15 emoji keep the expectation independent of it.
            return QJsonObject{{"project", repeated(couple, 15)}};
        });
        QTest::newRow("a live title of combining marks") << false << Patch([](PhoneRig& rig) {
            Clip photo = rig.add(QStringLiteral("a.jpg"));
            photo.label = repeated(accented, 80);
            // The label is stored in the project before the clip goes live, since both "title" and
            // "next" are expected to show it, each cut to 90 / 2 = 45 characters.
            rig.desk().update(photo, rig.desk().project().id);
            makeLive(rig.desk(), photo);
            return QJsonObject{{"title", repeated(accented, 45)},
                               {"kind", "其他图片"},
                               {"active", "c" + id(photo.id)},
                               {"end", "停留画面"},
                               {"next", repeated(accented, 45)}};
        });
    }
    void stateMessage() {
        QFETCH(bool, raffle);
        QFETCH(Patch, prepare);
        PhoneRig rig(raffle);
        // The desk is prepared in a statement of its own because the arguments of one call have no
        // fixed order of evaluation, and both the state and idle() read what the row has set.
        const QJsonObject patch = prepare(rig);
        QVERIFY(sameMessage(rig.settledState(), merged(idle(rig), patch)));
    }

    void commandOutcomeJoinsTheState() {
        PhoneRig rig;
        const QJsonObject message = rig.remote.state("s", 7, QStringLiteral("未知操作"));
        QCOMPARE(message.value("ack").toInteger(), 7);
        QCOMPARE(message.value("error").toString(), QStringLiteral("未知操作"));
    }

    // The list page goes out when its signature changes: library, category or offset.
    void listPageOnlyWhenItChanges() {
        PhoneRig rig;
        // The first call sends the list and remembers its signature, so each later call is
        // compared with the one before it. Reordering these steps changes what they check.
        QVERIFY(rig.remote.state("a").contains("list"));
        QVERIFY(!rig.remote.state("b").contains("list"));
        rig.add(QStringLiteral("a.jpg"));
        QVERIFY(rig.remote.state("c").contains("list"));
        rig.remote.offset = 30;
        QVERIFY(rig.remote.state("d").contains("list"));
        // Nothing on the desk has changed, but without a remembered signature the list goes out
        // once more, and then falls quiet again.
        rig.remote.lastList.clear();
        QVERIFY(rig.remote.state("e").contains("list"));
        QVERIFY(!rig.remote.state("f").contains("list"));
    }

    void listPaging_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("rows");
        QTest::newRow("61 at 90") << 61 << 90 << 60 << 1;
        QTest::newRow("61 at 30") << 61 << 30 << 30 << 30;
        QTest::newRow("100 at 5") << 100 << 5 << 5 << 30;
        QTest::newRow("0 at 90") << 0 << 90 << 0 << 0;
        QTest::newRow("10 at 1000000") << 10 << 1000000 << 0 << 10;
    }
    void listPaging() {
        QFETCH(int, entries);
        PhoneRig rig;
        const QUrl photo = rig.rig().file(QStringLiteral("p.jpg"));
        QList<Clip> clips;
        rig.desk().mutateProject([&](Project& project) {
            // All clips share one file and are told apart by label, which is their index. The list
            // is copied inside the change so that the ids compared below are the stored ones.
            for (int n = 0; n < entries; ++n)
                project.clips << Clip{.url = photo, .section = Shelf::album, .label = QString::number(n)};
            clips = project.clips;
        });
        rig.remote.category = QStringLiteral("album");
        QFETCH(int, offset);
        QFETCH(int, start);
        QFETCH(int, rows);
        rig.remote.offset = offset;
        const QJsonObject list = listOf(rig.remote.state("s"));
        const QJsonArray page = list.value("rows").toArray();
        QCOMPARE(list.value("category").toString(), QStringLiteral("album"));
        QCOMPARE(list.value("start").toInt(), start);
        QCOMPARE(list.value("total").toInt(), entries);
        QCOMPARE(page.size(), rows);
        // With the contains() check in the loop, this makes the allowed set exactly the ids on the
        // page shown; an entry of another page is not in it.
        QCOMPARE(rig.remote.allowed.size(), page.size());
        for (int row = 0; row < page.size(); ++row) {
            // For 61 entries at offset 90, start is 60 and the single row must be clip 60, named
            // "60".
            const QJsonObject expected{{"id", "c" + id(clips[start + row].id)},
                                       {"name", QString::number(start + row)},
                                       {"kind", "婚纱照"},
                                       {"ok", true}};
            QCOMPARE(page[row].toObject(), expected);
            QVERIFY(rig.remote.allowed.contains(expected.value("id").toString()));
        }
    }

    // The running order: a cue without material, a raffle cue and a cue of a placeholder film.
    void runningOrderRows() {
        PhoneRig rig;
        const Clip film =
            rig.rig().add(Clip{.url = rig.rig().file("cut.mp4"), .section = Shelf::cut, .placeholder = true});
        // With neither clip nor raffle this cue has nothing to play, so its row gets an empty id.
        // The raffle cue needs no clip to be usable.
        const Cue empty{.name = QStringLiteral("证婚")};
        const Cue draw{.name = QStringLiteral("现场抽奖"), .raffle = true};
        const Cue cut{.clipID = film.id, .name = QStringLiteral("快剪")};
        rig.desk().saveCues({empty, draw, cut});
        const QJsonArray page = listOf(rig.remote.state("s")).value("rows").toArray();
        QCOMPARE(page.size(), 3);
        QCOMPARE(page[0].toObject(), (QJsonObject{{"id", ""}, {"name", "证婚"}, {"kind", "待指定"}, {"ok", false}}));
        QCOMPARE(page[1].toObject(),
                 (QJsonObject{{"id", "q" + id(draw.id)}, {"name", "现场抽奖"}, {"kind", "抽奖"}, {"ok", true}}));
        QCOMPARE(page[2].toObject(),
                 (QJsonObject{{"id", "q" + id(cut.id)}, {"name", "快剪"}, {"kind", "婚礼快剪"}, {"ok", false}}));
        // The placeholder cue stays in the allowed set although its row says ok is false. Only the
        // cue without an id is left out.
        QCOMPARE(rig.remote.allowed, (QSet<QString>{"q" + id(draw.id), "q" + id(cut.id)}));
    }

    // Web rows: titled by host, or as a local page; usable only while the phone takes web pages.
    void webRows() {
        PhoneRig rig;
        const Clip local = rig.rig().add(Clip{.url = rig.rig().file("index.html"), .section = Shelf::web});
        const Clip site = rig.rig().add(Clip{.url = QUrl("https://photos.example.com/album"), .section = Shelf::web});
        rig.remote.category = QStringLiteral("web");
        QJsonArray page = listOf(rig.remote.state("s")).value("rows").toArray();
        QCOMPARE(
            page[0].toObject(),
            (QJsonObject{{"id", "c" + id(local.id)}, {"name", "网页 · 本地页面"}, {"kind", "网页"}, {"ok", false}}));
        QCOMPARE(page[1].toObject().value("name").toString(), QStringLiteral("网页 · photos.example.com"));
        rig.remote.online = true;
        rig.remote.wantsWebClient = true;
        // Forces the second message to carry a list, so the check does not depend on whether the
        // two flags are part of the list's signature.
        rig.remote.lastList.clear();
        page = listOf(rig.remote.state("t")).value("rows").toArray();
        QVERIFY(page[0].toObject().value("ok").toBool());
        QVERIFY(page[1].toObject().value("ok").toBool());
    }

    // The planned count is worked out once per library revision.
    void plannedCountFollowsTheLibrary() {
        PhoneRig rig(true);
        QCOMPARE(rig.remote.state("a").value("count").toInt(), 3);
        // A copy, taken before the raffle changes. The revision stored with the count is what
        // tells a later call whether the count still holds.
        const auto cached = rig.remote.cachedDraw;
        QCOMPARE(cached->first, rig.desk().remoteRevision);
        // Changes the batch of the current tier. The next state can show 5 only if this moves the
        // library revision and so outdates the cached 3.
        rig.desk().updateRaffle([](Raffle& raffle) { raffle.batches[raffle.tier] = 5; });
        QCOMPARE(rig.remote.state("b").value("count").toInt(), 5);
        PhoneRig empty(true, 0);
        QCOMPARE(empty.remote.state("c").value("count").toInt(), 0);
    }

    // Every value of the fingerprint changes it.
    void fingerprintFollowsTheShow() {
        PhoneRig rig(true);
        QString before = rig.remote.context();
        // Compares with the fingerprint after the previous step, not with the first one, so each
        // step must change it by itself. The steps build on each other: the slide turn needs the
        // slides set just before it. On failure the warning names the step.
        const auto changes = [&](const char* what, const std::function<void()>& change) {
            change();
            const QString after = rig.remote.context();
            if (after == before) qWarning() << what << "left the fingerprint as it was";
            const bool changed = after != before;
            before = after;
            return changed;
        };
        QVERIFY(changes("generation", [&] { rig.remote.generation = QUuid::createUuid(); }));
        QVERIFY(changes("library", [&] { rig.add("a.jpg"); }));
        QVERIFY(changes("blackout", [&] { rig.desk().isBlackedOut = true; }));
        QVERIFY(changes("standby", [&] { rig.desk().staged = Target{.project = rig.desk().project().id}; }));
        QVERIFY(changes("sound check", [&] { rig.desk().checkingSound = true; }));
        QVERIFY(changes("slides", [&] { rig.desk().interaction = scriptedPlayback(3, rig.clock()); }));
        QVERIFY(changes("slide turn", [&] { rig.desk().interaction()->go(1); }));
        QVERIFY(changes("slide press", [&] { deckWithButtons(rig)->remoteButton(1); }));
        QVERIFY(changes("raffle", [&] { rig.desk().presentRaffle(false); }));
        QVERIFY(changes("raffle time", [&] {
            // The same raffle is presented again a quarter of a second later, so the time of
            // presentation is what differs.
            rig.clock().advance(0.25);
            rig.desk().presentRaffle(false);
        }));
        QVERIFY(changes("screen", [&] {
            rig.desk().activeScreen = GuestScreen{.name = QStringLiteral("HDMI-1"), .frame = QRectF(0, 0, 1920, 1080)};
        }));
    }

    // When a picture is due: the phone's pace, its quiet, and the controller's busy states.
    void pictureDue_data() {
        QTest::addColumn<std::function<void(PhoneRig&)>>("setup");
        QTest::addColumn<bool>("due");
        using Setup = std::function<void(PhoneRig&)>;
        // Puts the phone in the state of having been sent picture "a" the given number of seconds
        // ago. An empty `seen` means that it has not confirmed that picture. The age is taken from
        // the rig's clock, so no real waiting is needed.
        const auto latest = [](PhoneRig& rig, const QString& seen, double age) {
            rig.remote.latest = QStringLiteral("a");
            rig.remote.seen = seen;
            rig.remote.lastSent = rig.clock().now() - age;
        };
        QTest::newRow("nothing pictured yet") << Setup([](PhoneRig&) {}) << true;
        // Each function is wrapped in Setup because the column takes exactly that type; a bare
        // lambda has a type of its own.
        QTest::newRow("a still slide seen") << Setup([=](PhoneRig& rig) { latest(rig, "a", 1); }) << false;
        QTest::newRow("a moving slide seen") << Setup([=](PhoneRig& rig) {
            latest(rig, "a", 1);
            rig.remote.refresh = true;
        }) << true;
        QTest::newRow("not seen for 2.4 s") << Setup([=](PhoneRig& rig) { latest(rig, "", 2.4); }) << false;
        // An unconfirmed picture is sent again once 2.5 s have passed, with the limit itself
        // included; at 2.4 s the desk still waits.
        QTest::newRow("not seen for 2.5 s") << Setup([=](PhoneRig& rig) { latest(rig, "", 2.5); }) << true;
        QTest::newRow("a new scope forgets the last picture") << Setup([=](PhoneRig& rig) {
            latest(rig, "a", 1);
            // The test stores the current scope before the setup runs, so this makes it differ.
            // The confirmed picture of a second ago then no longer holds back a new one.
            rig.remote.lastScope = QStringLiteral("old");
        }) << true;
        QTest::newRow("phone quiet for 3 s") << Setup([](PhoneRig& rig) { rig.remote.connected -= 3; }) << false;
        QTest::newRow("no pictures asked") << Setup([](PhoneRig& rig) { rig.remote.wantsVision = false; }) << false;
        QTest::newRow("a web action runs") << Setup([](PhoneRig& rig) { rig.remote.acting = true; }) << false;
        QTest::newRow("a take is prepared") << Setup([](PhoneRig& rig) { rig.desk().taking = true; }) << false;
        QTest::newRow("the operator's own web check") << Setup([](PhoneRig& rig) {
            rig.desk().inspection = Target{.project = rig.desk().project().id, .clip = rig.add("看.jpg")};
        }) << false;
        QTest::newRow("a page turn in flight") << Setup([](PhoneRig& rig) {
            auto frames = std::make_shared<ScriptedFrames>(3, rig.clock());
            frames->delayAll(1);
            auto slides = std::make_shared<SlidePlayback>(frames, ScriptedFrames::frameOf(0), rig.clock());
            // The turn also replaces the playback whose scope the test has stored, yet no picture
            // is due while the page is still on its way.
            slides->go(2);
            rig.desk().interaction = slides;
        }) << false;
    }
    void pictureDue() {
        QFETCH(std::function<void(PhoneRig&)>, setup);
        QFETCH(bool, due);
        PhoneRig rig;
        // Moves the clock off its start so that the rows can place events a few seconds in the
        // past.
        rig.clock().advance(10);
        rig.desk().interaction = scriptedPlayback(3, rig.clock());
        rig.remote.online = true;
        rig.remote.wantsVision = true;
        rig.remote.connected = rig.clock().now();
        rig.remote.lastScope = rig.remote.scope();
        // Runs after the baseline, which by itself makes a picture due, so a row only has to state
        // what it changes. A setup placed earlier would be overwritten.
        setup(rig);
        rig.remote.scheduleFrame();
        // scheduleFrame() returns nothing to check here; a capture held by the remote is the sign
        // that it started one.
        QCOMPARE(rig.remote.capture.has_value(), due);
    }
};

// Runs the tests under a QCoreApplication, so they need no display. Code used here must therefore
// do without types that need a GUI application, such as QPixmap.
QTEST_GUILESS_MAIN(PhoneStateTest)
#include "tst_phone_state.moc"
