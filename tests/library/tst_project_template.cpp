/*
 * Checks how a project turns a cue into a target that can be shown, and how makeTemplate reduces a
 * finished project to one that can be filled in again. The projects are built in memory and none
 * of the paths they name is created by the tests. Results are compared field by field, except
 * where a whole clip or raffle is compared so that an unexpected leftover value also counts.
 */
#include "library/Project.h"

#include <QtTest>

class ProjectTemplateTest : public QObject {
    Q_OBJECT
  private slots:
    void cueTargets() {
        const Clip photo{.url = QUrl::fromLocalFile("/a/迎宾.jpg"), .section = Shelf::album};
        const Project project{.clips = {photo}};

        const Cue album{.clipID = photo.id, .name = "迎宾", .album = true};
        const std::optional<Target> shown = project.target(album);
        QVERIFY(shown);
        QCOMPARE(shown->project, project.id);
        QCOMPARE(shown->clip, photo);
        QCOMPARE(shown->cue, album);
        QVERIFY(shown->album && !shown->page);
        // Every lookup makes a target with a new id, so two targets for the same cue can't be
        // matched by id; compare their cue or clip instead.
        QVERIFY(shown->id != project.target(album)->id);

        // A cue without a clip id and a cue whose clip id is not among the project's clips both
        // give an empty optional.
        QVERIFY(!project.target(Cue{.name = "未指定"}));
        QVERIFY(!project.target(Cue{.clipID = QUuid::createUuid()}));

        // A raffle cue needs no material, even with a clip id, and never loops an album.
        const Cue raffle{.clipID = photo.id, .name = "抽奖", .album = true, .raffle = true};
        const std::optional<Target> draw = project.target(raffle);
        QVERIFY(draw);
        // The clip made for a raffle takes the id of the cue, not the id of the photo that clipID
        // points to.
        QCOMPARE(draw->clip, (Clip{.id = raffle.id, .url = QUrl::fromLocalFile("/现场抽奖")}));
        QCOMPARE(draw->clip.url.toLocalFile(), QStringLiteral("/现场抽奖"));
        QVERIFY(!draw->album);

        // The placeholder clip also borrows the cue's id. The album flag of the cue leaves no mark
        // on it: section stays unset.
        const Clip missing = missingMaterial(album);
        QCOMPARE(missing.id, album.id);
        QCOMPARE(missing.url.toLocalFile(), QStringLiteral("/待指定"));
        QCOMPARE(missing.placeholder, true);
        QCOMPARE(missing.layout, Placement{});
        QVERIFY(missing.end == EndMode::hold && missing.seconds == 5 && missing.start == 0 && !missing.section);
    }

    void templateKeepsShapeAndSettings() {
        const Clip photo{.section = Shelf::album};
        Raffle raffle;
        raffle.title = "我们的抽奖";
        raffle.ink = RaffleInk::mint;
        raffle.defaultTextColor = RaffleRGB{};
        raffle.textStyles = std::map<QString, RaffleTextStyle>{{"幸运奖", RaffleTextStyle{}}};
        raffle.batches = {{"一等奖", 3}};
        raffle.advanced = true;
        raffle.tickets = {"001", "002"};
        raffle.prizes = {DrawPrize{}};
        const Project project{
            .name = "张李婚礼",
            .clips = {photo},
            .wraps = false,
            .homeID = photo.id,
            .albumSeconds = 8,
            .blurFill = true,
            .raffle = raffle,
            .photoFit = PhotoFit::fill,
            .cues = QList<Cue>{{.clipID = photo.id, .name = "a", .note = "致辞", .shelf = Shelf::couple},
                               {.name = "b", .raffle = true},
                               {.name = "c", .end = EndMode::black, .album = true},
                               {.clipID = photo.id, .name = "d", .end = EndMode::advance, .shelf = Shelf::album}},
            .venue = "大厅",
            .ratio = 1.6,
            .safeInset = 4,
            .fallback = false,
        };

        const Project copy = project.makeTemplate();
        QVERIFY(copy.id != project.id);
        QCOMPARE(copy.name, QStringLiteral("新婚礼 · 模板"));
        // The home id has to go together with the clips, since it names one of them and would
        // otherwise point at nothing.
        QVERIFY(copy.clips.isEmpty() && !copy.homeID && !copy.venue);
        QCOMPARE(copy.wraps, false);
        QCOMPARE(copy.albumSeconds, 8.0);
        QCOMPARE(copy.blurFill, true);
        QCOMPARE(copy.photoFit, PhotoFit::fill);
        QCOMPARE(copy.ratio, 1.6);
        QCOMPARE(copy.safeInset, 4.0);
        QCOMPARE(copy.fallback, false);

        const QList<Cue> cues = copy.sequence();
        QCOMPARE(cues.size(), 4);
        // The number is the position in the whole list, counted from 1. The raffle takes position
        // 2 without showing it, so the next cue is 3. The shelf comes from the cue and not from
        // its clip: cue 1 uses a clip of the album section but is named after the couple shelf.
        const QStringList names{"环节 1 · " + title(Shelf::couple), "现场抽奖", "环节 3 · 待指定",
                                "环节 4 · " + title(Shelf::album)};
        for (qsizetype i = 0; i < cues.size(); ++i) {
            const Cue& made = cues[i];
            const Cue& from = project.cues->at(i);
            QCOMPARE(made.name, names[i]);
            QVERIFY(made.id != from.id && !made.clipID && made.note.isEmpty());
            QVERIFY(made.end == from.end && made.album == from.album && made.raffle == from.raffle);
            QCOMPARE(made.shelf, from.shelf);
        }

        QVERIFY(copy.raffle);
        // Starts from a default raffle and copies only what a template keeps, so the comparison
        // also proves that title, tickets and prizes went back to their defaults.
        Raffle look;
        look.ink = raffle.ink;
        look.defaultTextColor = raffle.defaultTextColor;
        look.textStyles = raffle.textStyles;
        look.batches = raffle.batches;
        look.advanced = true;
        QVERIFY(*copy.raffle == look);
    }

    void templateOfAnEmptyProject() {
        const Project copy = Project{.name = "x"}.makeTemplate();
        // The template gets an empty cue list even though its source had none at all, while unset
        // optional settings stay unset.
        QVERIFY(copy.cues && copy.cues->isEmpty());
        QVERIFY(!copy.raffle && !copy.albumSeconds && !copy.fallback);
        QCOMPARE(copy.wraps, true);
    }
};

QTEST_GUILESS_MAIN(ProjectTemplateTest)
#include "tst_project_template.moc"
