/*
 * Checks the functions that edit a running order and the word shown for how a cue plays. The edits
 * take a list and return a changed copy, so one source list serves several checks. Cues are found
 * by id, while the tests compare names because these show the order at a glance.
 */
#include "console/CueListEdits.h"

#include <QtTest>

namespace {

// Sets only the names; the tests depend on each Cue having an id of its own.
QList<Cue> named(const QStringList& names) {
    QList<Cue> cues;
    for (const QString& name : names) cues.append(Cue{.name = name});
    return cues;
}
QStringList names(const QList<Cue>& cues) {
    QStringList all;
    for (const Cue& cue : cues) all << cue.name;
    return all;
}

}  // namespace

class CueListEditsTest : public QObject {
    Q_OBJECT
  private slots:
    void moving_data() {
        QTest::addColumn<QStringList>("dragged");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QStringList>("wanted");
        // The destination is a gap counted in the list before the move. Gap 3 lies between c and
        // d, so a lands there although removing it shifts the others up.
        QTest::newRow("down in front of d") << QStringList{"a"} << 3 << QStringList{"b", "c", "a", "d"};
        QTest::newRow("up to the top") << QStringList{"d"} << 0 << QStringList{"d", "a", "b", "c"};
        QTest::newRow("past the last row") << QStringList{"b"} << 4 << QStringList{"a", "c", "d", "b"};
        QTest::newRow("onto itself") << QStringList{"b"} << 1 << QStringList{"a", "b", "c", "d"};
        // Gap 2 keeps b in front and c behind; a and d go between them in list order, not in the
        // order they were dragged.
        QTest::newRow("two keep their order") << QStringList{"d", "a"} << 2 << QStringList{"b", "a", "d", "c"};
    }
    void moving() {
        QFETCH(QStringList, dragged);
        QFETCH(int, destination);
        QFETCH(QStringList, wanted);
        const QList<Cue> cues = named({"a", "b", "c", "d"});
        QSet<QUuid> ids;
        for (const Cue& cue : cues)
            if (dragged.contains(cue.name)) ids.insert(cue.id);
        QCOMPARE(names(moved(cues, ids, destination)), wanted);
    }

    void duplicateRemoveAndReplace() {
        const QList<Cue> cues = named({"a", "b", "c"});
        const QList<Cue> twice = withDuplicate(cues, cues[1].id);
        QCOMPARE(names(twice), (QStringList{"a", "b", "b", "c"}));
        QVERIFY(twice[2].id != cues[1].id);
        // Giving the copy the original's id makes the two equal, so the id is the only difference.
        Cue sameButId = twice[2];
        sameButId.id = cues[1].id;
        QCOMPARE(sameButId, cues[1]);
        // An id that is not in the list changes nothing.
        QCOMPARE(names(withDuplicate(cues, QUuid::createUuid())), names(cues));

        QCOMPARE(names(without(cues, cues[0].id)), (QStringList{"b", "c"}));

        Cue edited = cues[2];
        edited.name = "z";
        QCOMPARE(names(replaced(cues, edited)), (QStringList{"a", "b", "z"}));
        // Replacing a cue that has been removed does not bring it back.
        QCOMPARE(names(replaced(without(cues, edited.id), edited)), (QStringList{"a", "b"}));

        const QList<Cue> raffle = withRaffleCue(cues);
        QCOMPARE(raffle.size(), 4);
        QCOMPARE(raffle.last().name, QStringLiteral("现场抽奖"));
        QVERIFY(raffle.last().raffle && !raffle.last().clipID && !raffle.last().shelf && !raffle.last().album);
    }

    void modeWords() {
        const Clip photo{.url = QUrl::fromLocalFile("/m/a.jpg"), .end = EndMode::black, .section = Shelf::album};
        const Clip cut{.url = QUrl::fromLocalFile("/m/cut.mp4"), .section = Shelf::cut, .placeholder = true};
        const Clip page{.url = QUrl("https://example.org"), .section = Shelf::web};
        const Clip movie{.url = QUrl::fromLocalFile("/m/b.mp4"), .section = Shelf::video};
        const Project project{.clips = {photo, cut, page, movie}};
        QCOMPARE(cueModeWord(project, Cue{}), QStringLiteral("待指定"));
        QCOMPARE(cueModeWord(project, Cue{.clipID = QUuid::createUuid()}), QStringLiteral("待指定"));
        QCOMPARE(cueModeWord(project, Cue::made(cut)), QStringLiteral("待交片"));
        // The clip ends in black, but playing as an album takes precedence. With album switched
        // off below, the ending decides the word.
        QCOMPARE(cueModeWord(project, Cue::made(photo)), QStringLiteral("相册循环"));
        // A raffle cue has no clip either, yet it is not reported as unassigned.
        QCOMPARE(cueModeWord(project, withRaffleCue({}).first()), QStringLiteral("手动切换"));
        QCOMPARE(cueModeWord(project, Cue::made(page)), QStringLiteral("手动切换"));
        Cue still = Cue::made(photo);
        still.album = false;
        QCOMPARE(cueModeWord(project, still), QStringLiteral("播完黑屏"));
        Cue film = Cue::made(movie);
        film.end = EndMode::advance;
        QCOMPARE(cueModeWord(project, film), QStringLiteral("自动下一条"));
    }
};

QTEST_GUILESS_MAIN(CueListEditsTest)
#include "tst_cue_list_edits.moc"
