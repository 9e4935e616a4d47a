// A project written by the export and opened by the import, through the
// controller's operations and their panels, as the operator does it.
#include "controller/DeskRig.h"
#include "packages/PackageFixture.h"

#include <QtTest>

namespace {

// Runs the export the operator chose and waits for its message.
void exportTo(DeskRig& rig, bool execution, const QUrl& target) {
    // Replaces answers left from before and clears the old message, so what a test reads
    // afterwards belongs to this export. A failed check in here ends only this function; the
    // calling test goes on.
    rig.desk->message = std::nullopt;
    rig.dialogs->saveAnswers = {target};
    rig.desk->exportShow(execution);
    // The note is there as soon as exportShow returns. Without this check, the wait for its end
    // could pass for an export that never began.
    QCOMPARE(rig.desk->progressNote.get(), std::optional(QStringLiteral("正在复制项目素材…")));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.desk->progressNote.get(), 10000);
}

// A finished round for both kinds of export: the execution package has to drop it, the full backup
// to keep it.
DrawRound drawnRound() {
    DrawRound round;
    round.label = QStringLiteral("幸运奖");
    round.winners = {QStringLiteral("2")};
    return round;
}

}  // namespace

// The flag given to exportShow chooses the kind of package: true makes the execution package,
// without rounds and reservations, false the full backup with both.
class PackageRoundTrip : public QObject {
    Q_OBJECT
  private slots:
    void executionPackageWithChineseNamesOpensAsANewProject() {
        PackageFixture files;
        files.write("素材/婚礼快剪 · 终版.mp4", "film");
        files.write("素材/照片#1 ?%（修）.jpg", "photo");
        files.write("网页 素材/首页.html", "<html></html>");
        files.write("网页 素材/图/花.png", "png");
        files.write("素材/讲稿.pptx", "pptx");
        files.write("素材/背景.jpg", "background");
        DeskRig rig;
        rig.slideCache = files.cache();
        // Asks the cache where the deck's PDF belongs and puts one there, so the deck counts as
        // converted. The export can then pack that PDF, and the import can seed the cache for the
        // deck's new path.
        const QString converted = files.cache()(files.url("素材/讲稿.pptx"))->toLocalFile();
        files.write(converted.mid(files.dir.path().size() + 1), PackageFixture::onePagePdf());

        // The order of these calls fixes the indexes checked after the import: film 0, photo 1,
        // site 2, deck 3. The returned clips carry the ids that the home clip and the cues refer
        // to.
        const Clip film = rig.add(Clip{.url = files.url("素材/婚礼快剪 · 终版.mp4"), .section = Shelf::cut});
        const Clip photo = rig.add(Clip{.url = files.url("素材/照片#1 ?%（修）.jpg"), .section = Shelf::album});
        const Clip site =
            rig.add(Clip{.url = files.url("网页 素材/首页.html"), .section = Shelf::web, .includesWebFolder = true});
        const Clip deck = rig.add(Clip{.url = files.url("素材/讲稿.pptx"), .section = Shelf::slides});
        rig.desk->mutateProject([&](Project& p) {
            // A slash can't be part of a file name, so the panel has to suggest "林-周 婚礼-投屏项目",
            // while the project keeps its name with the slash.
            p.name = QStringLiteral("林/周 婚礼");
            p.homeID = photo.id;
            p.cues = QList<Cue>{Cue::made(film), Cue::made(deck), Cue{.name = QStringLiteral("抽奖"), .raffle = true}};
            p.raffle = Raffle{};
            p.raffle->tickets = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
            p.raffle->rounds = {drawnRound()};
            p.raffle->reservations = std::map<QString, QStringList>{{QStringLiteral("tier:幸运奖"), {"3"}}};
            p.raffle->background = files.url("素材/背景.jpg");
        });
        const Project original = rig.desk->project();

        exportTo(rig, true, files.url("out/林-周 婚礼-投屏项目"));
        QCOMPARE(rig.dialogs->saves.last().name, QStringLiteral("林-周 婚礼-投屏项目"));
        QCOMPARE(rig.dialogs->saves.last().title, QStringLiteral("执行包 · 含名单，移除开奖记录和指定号码"));
        QCOMPARE(*rig.desk->message.get(), QStringLiteral("项目已打包到「林-周 婚礼-投屏项目」。"));
        QCOMPARE(rig.desk->project().toJson(), original.toJson());  // the library is untouched

        // The export's message is still there and would satisfy the wait below before the import
        // is done.
        rig.desk->message = std::nullopt;
        rig.dialogs->answers = {QList<QUrl>{files.url("out/林-周 婚礼-投屏项目")}};
        rig.desk->importShow();
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->message.get().has_value(), 10000);
        QCOMPARE(*rig.desk->message.get(), QStringLiteral("已打开项目。素材从所选文件夹读取。"));
        // The import selects what it opened, so project() no longer returns the original.
        const Project made = rig.desk->project();
        QCOMPARE(rig.desk->library->projects.size(), 2);
        QVERIFY(made.id != original.id);
        QCOMPARE(made.name, original.name);
        for (int i = 0; i < made.clips.size(); ++i) {
            QVERIFY(made.clips[i].id != original.clips[i].id);
            // The clips have to play from the package; a path into the source folders would still
            // work here, but not on another machine.
            QVERIFY(made.clips[i].url.toLocalFile().startsWith(files.path("out/林-周 婚礼-投屏项目/Media/")));
        }
        // A file that can't be opened gives "missing", so it can't be taken for an empty one.
        const auto bytes = [](const QUrl& url) {
            QFile file(url.toLocalFile());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
        };
        QCOMPARE(bytes(made.clips[0].url), QByteArray("film"));
        QCOMPARE(made.clips[1].url.fileName(), QStringLiteral("照片#1 ?%（修）.jpg"));
        QCOMPARE(bytes(made.clips[1].url), QByteArray("photo"));
        QCOMPARE(bytes(made.clips[2].url), QByteArray("<html></html>"));
        // The page's picture is no clip of its own. It is found by the relative address the page
        // would use, so the folder's layout has to survive.
        QCOMPARE(bytes(made.clips[2].url.resolved(QUrl(QStringLiteral("图/花.png")))), QByteArray("png"));
        QCOMPARE(made.homeID, std::optional(made.clips[1].id));
        QCOMPARE((*made.cues)[0].clipID, std::optional(made.clips[0].id));
        // The second cue follows the deck to its new id at index 3, though it is second in the
        // running order.
        QCOMPARE((*made.cues)[1].clipID, std::optional(made.clips[3].id));
        QVERIFY((*made.cues)[0].id != (*original.cues)[0].id);
        QCOMPARE(made.raffle->tickets, original.raffle->tickets);
        QVERIFY(made.raffle->rounds.isEmpty());
        QCOMPARE(made.raffle->reservations, std::nullopt);
        QCOMPARE(bytes(*made.raffle->background), QByteArray("background"));
        // The deck plays from the cache without converting again.
        QCOMPARE(bytes(*files.cache()(made.clips[3].url)), PackageFixture::onePagePdf());
    }

    // Reads project.json from the written folder instead of importing it, because an import gives
    // new ids. The file has to equal the project in the library, ids included.
    void aFullBackupKeepsTheDrawHistory() {
        PackageFixture files;
        DeskRig rig;
        rig.desk->mutateProject([](Project& p) {
            p.raffle = Raffle{};
            p.raffle->rounds = {drawnRound()};
            p.raffle->reservations = std::map<QString, QStringList>{{QStringLiteral("tier:幸运奖"), {"3"}}};
        });
        exportTo(rig, false, files.url("full"));
        QCOMPARE(rig.dialogs->saves.last().title, QStringLiteral("完整备份 · 含抽奖记录和指定号码"));
        const Project written = Project::fromJson(json::parse(files.read("full/project.json")));
        QCOMPARE(written.toJson(), rig.desk->project().toJson());
    }

    void exportIgnoresASecondCallAndACancelledPanel() {
        PackageFixture files;
        files.write("a.jpg", "photo");
        DeskRig rig;
        rig.add(Clip{.url = files.url("a.jpg")});
        rig.desk->exportShow(false);  // the panel is cancelled
        QCOMPARE(rig.dialogs->saves.size(), 1);
        QVERIFY(!rig.desk->progressNote.get());
        QVERIFY(!rig.desk->message.get());

        // Two answers are queued, so a second call that was not ignored would have a target and
        // would write "two".
        rig.dialogs->saveAnswers = {files.url("one"), files.url("two")};
        rig.desk->exportShow(false);
        rig.desk->exportShow(false);  // ignored while the first one writes
        // One panel from the cancelled call and one from the export; the ignored call showed none.
        QCOMPARE(rig.dialogs->saves.size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.desk->progressNote.get(), 10000);
        QVERIFY(QFileInfo::exists(files.path("one/project.json")));
        QVERIFY(!QFileInfo::exists(files.path("two")));
    }

    // The clip's file was never written. The export names it by its title, without the extension,
    // and leaves nothing at the target.
    void aFailedExportSaysWhy() {
        PackageFixture files;
        DeskRig rig;
        rig.add(Clip{.url = files.url("gone.mp4")});
        exportTo(rig, false, files.url("pkg"));
        QCOMPARE(*rig.desk->message.get(), QStringLiteral("打包中止：找不到「gone」。"));
        QVERIFY(!QFileInfo::exists(files.path("pkg")));
    }
};

QTEST_GUILESS_MAIN(PackageRoundTrip)
#include "tst_package_round_trip.moc"
