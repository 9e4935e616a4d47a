// Web covers, relinking, the search for missing files and the diagnostics
// text, on a controller over fakes and real files in a temporary folder.
#include "controller/DeskRig.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QImageReader>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtTest>

namespace {

// Lets the pool finish and the GUI thread take what comes back.
void settle() {
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void writeFile(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

Clip clipAt(const QUrl& url, std::optional<Shelf> section = std::nullopt) {
    Clip clip;
    clip.url = url;
    clip.section = section;
    return clip;
}

const Clip* stored(const Desk& desk, const QUuid& id) {
    for (const Clip& clip : desk.project().clips)
        if (clip.id == id) return &clip;
    return nullptr;
}

}  // namespace

class TstDeskUpkeep : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void locateMissing_data() {
        QTest::addColumn<QString>("clipName");
        QTest::addColumn<QString>("shelf");     // empty: by its file
        QTest::addColumn<QString>("state");     // "", "live", "loading", "placeholder", "web"
        QTest::addColumn<QStringList>("tree");  // files under the chosen folder
        QTest::addColumn<bool>("relinked");
        QTest::newRow("unique") << "a.jpg"
                                << ""
                                << "" << QStringList{"x/a.jpg", "b.jpg"} << true;
        QTest::newRow("unique deep") << "a.jpg"
                                     << ""
                                     << "" << QStringList{"x/y/z/a.jpg"} << true;
        QTest::newRow("twice in the tree") << "a.jpg"
                                           << ""
                                           << "" << QStringList{"a.jpg", "x/y/a.jpg"} << false;
        QTest::newRow("case differs") << "A.jpg"
                                      << ""
                                      << "" << QStringList{"a.jpg"} << false;
        QTest::newRow("shelf refuses") << "a.mp4"
                                       << "album"
                                       << "" << QStringList{"a.mp4"} << false;
        QTest::newRow("hidden file") << "a.jpg"
                                     << ""
                                     << "" << QStringList{".a.jpg", "x/.hidden/a.jpg"} << false;
        QTest::newRow("inside a package") << "a.jpg"
                                          << ""
                                          << "" << QStringList{"deck.key/a.jpg"} << false;
        QTest::newRow("live") << "a.jpg"
                              << ""
                              << "live" << QStringList{"a.jpg"} << false;
        QTest::newRow("loading") << "a.jpg"
                                 << ""
                                 << "loading" << QStringList{"a.jpg"} << false;
        QTest::newRow("placeholder") << "a.mp4"
                                     << "cut"
                                     << "placeholder" << QStringList{"a.mp4"} << false;
        QTest::newRow("web address") << "a.jpg"
                                     << ""
                                     << "web" << QStringList{"a.jpg"} << false;
    }
    void locateMissing() {
        QFETCH(QString, clipName);
        QFETCH(QString, shelf);
        QFETCH(QString, state);
        QFETCH(QStringList, tree);
        QFETCH(bool, relinked);
        DeskRig rig;
        const QString folder = rig.dir.filePath(QStringLiteral("found"));
        for (const QString& name : tree) writeFile(folder + QLatin1Char('/') + name);
        const QUrl gone = state == QLatin1String("web") ? QUrl(QStringLiteral("https://example.org/") + clipName)
                                                        : QUrl::fromLocalFile(rig.dir.filePath("gone/" + clipName));
        Clip clip = clipAt(gone, shelf.isEmpty() ? std::nullopt : shelfFromRawValue(shelf));
        if (state == QLatin1String("placeholder")) clip.placeholder = true;
        rig.add(clip);
        if (state == QLatin1String("live")) makeLive(*rig.desk, clip);
        if (state == QLatin1String("loading")) rig.desk->pendingClip = clip.id;
        rig.dialogs->answers = {QList<QUrl>{QUrl::fromLocalFile(folder)}};
        rig.dialogs->alertAnswers = {0};

        rig.desk->locateMissing();
        QCOMPARE(rig.dialogs->shown.size(), 1);
        QCOMPARE(rig.dialogs->shown.first().title, QStringLiteral("只定位唯一同名、同类型文件"));
        QVERIFY(rig.dialogs->shown.first().folders && !rig.dialogs->shown.first().files);
        QTRY_VERIFY(rig.desk->message.get().has_value());

        const QUrl now = stored(*rig.desk, clip.id)->url;
        if (relinked) {
            QCOMPARE(now.toLocalFile(), folder + QLatin1Char('/') + tree.first());
            QCOMPARE(*rig.desk->message.get(), QStringLiteral("已处理同名文件，请重新开场检查。"));
            QCOMPARE(rig.dialogs->alerts.size(), 1);
            QCOMPARE(rig.dialogs->alerts.first().text, QStringLiteral("重新关联 1 个素材？"));
        } else {
            QCOMPARE(now, gone);
            QCOMPARE(*rig.desk->message.get(), QStringLiteral("没有可唯一匹配的缺失素材。"));
            QVERIFY(rig.dialogs->alerts.isEmpty());
        }
    }

    void locateMissingEndsInALinkLoop() {
        DeskRig rig;
        const QString folder = rig.dir.filePath(QStringLiteral("found"));
        writeFile(folder + QStringLiteral("/inner/a.jpg"));
        QVERIFY(QFile::link(folder, folder + QStringLiteral("/inner/loop")));
        QVERIFY(QFile::link(folder + QStringLiteral("/inner/a.jpg"), folder + QStringLiteral("/b.jpg")));
        const Clip a = rig.add(clipAt(QUrl::fromLocalFile(rig.dir.filePath("gone/a.jpg"))));
        const Clip b = rig.add(clipAt(QUrl::fromLocalFile(rig.dir.filePath("gone/b.jpg"))));
        rig.dialogs->answers = {QList<QUrl>{QUrl::fromLocalFile(folder)}};
        rig.dialogs->alertAnswers = {0};
        rig.desk->locateMissing();
        QTRY_VERIFY(rig.desk->message.get().has_value());
        // The file reached through the loop counts once; a link is no file of its own.
        QCOMPARE(stored(*rig.desk, a.id)->url.toLocalFile(), folder + QStringLiteral("/inner/a.jpg"));
        QCOMPARE(stored(*rig.desk, b.id)->url, b.url);
    }

    void locateMissingAsksForEightAndListsSix_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("关联") << 0;
        QTest::newRow("取消") << 1;
    }
    void locateMissingAsksForEightAndListsSix() {
        QFETCH(int, answer);
        DeskRig rig;
        const QString folder = rig.dir.filePath(QStringLiteral("found"));
        QList<Clip> clips;
        for (int i = 0; i < 8; ++i) {
            const QString name = QStringLiteral("p%1.jpg").arg(i);
            writeFile(folder + QLatin1Char('/') + name);
            clips.append(rig.add(clipAt(QUrl::fromLocalFile(rig.dir.filePath("gone/" + name)))));
        }
        rig.dialogs->answers = {QList<QUrl>{QUrl::fromLocalFile(folder)}};
        rig.dialogs->alertAnswers = {answer};
        rig.desk->locateMissing();
        QTRY_COMPARE(rig.dialogs->alerts.size(), 1);
        const Alert& alert = rig.dialogs->alerts.first();
        QCOMPARE(alert.text, QStringLiteral("重新关联 8 个素材？"));
        QCOMPARE(alert.informative, QStringLiteral("p0.jpg\np1.jpg\np2.jpg\np3.jpg\np4.jpg\np5.jpg"));
        QCOMPARE(alert.buttons, (QStringList{QStringLiteral("关联"), QStringLiteral("取消")}));
        for (const Clip& clip : clips) {
            const QUrl now = stored(*rig.desk, clip.id)->url;
            QCOMPARE(now == clip.url, answer == 1);
        }
        if (answer == 1) QVERIFY(!rig.desk->message.get().has_value());
    }

    void locateMissingGivesUpWhenAnotherProjectIsSelected() {
        DeskRig rig;
        const QString folder = rig.dir.filePath(QStringLiteral("found"));
        writeFile(folder + QStringLiteral("/a.jpg"));
        const Clip clip = rig.add(clipAt(QUrl::fromLocalFile(rig.dir.filePath("gone/a.jpg"))));
        const QUuid first = rig.projectID();
        rig.dialogs->answers = {QList<QUrl>{QUrl::fromLocalFile(folder)}};
        rig.dialogs->alertAnswers = {0};
        // The scan waits behind a task that holds the one worker until the other project is selected.
        QThreadPool& pool = *QThreadPool::globalInstance();
        const int workers = pool.maxThreadCount();
        pool.setMaxThreadCount(1);
        QSemaphore hold;
        pool.start([&hold] { hold.acquire(); });
        rig.desk->locateMissing();
        rig.desk->nameProject(QStringLiteral("另一场"), true);
        QVERIFY(rig.projectID() != first);
        hold.release();
        settle();
        pool.setMaxThreadCount(workers);
        QVERIFY(rig.dialogs->alerts.isEmpty());
        QVERIFY(!rig.desk->message.get().has_value());
        rig.desk->select(first);
        QCOMPARE(stored(*rig.desk, clip.id)->url, clip.url);
    }

    void relinkChangesOnlyTheFileOfTheClipAsStoredNow() {
        DeskRig rig;
        const Clip row = rig.add(clipAt(QUrl::fromLocalFile(rig.dir.filePath("gone/a.jpg"))));
        Clip edited = row;
        edited.label = QStringLiteral("新人入场");
        edited.seconds = 9;
        QVERIFY(rig.desk->update(edited, rig.projectID()));
        const QUrl chosen = rig.file(QStringLiteral("again.jpg"));
        rig.dialogs->answers = {QList<QUrl>{chosen}};
        rig.desk->relink(row);  // the value a check row took before the edit
        const Clip* now = stored(*rig.desk, row.id);
        QCOMPARE(now->url, chosen);
        QCOMPARE(now->label, edited.label);
        QCOMPARE(now->seconds, 9.0);
        QCOMPARE(rig.dialogs->shown.first().types, types(Shelf::image));
    }

    // The panel opens where the file was, or where the nearest part of its path
    // still is, and names the types it offers.
    void relinkOpensWhereTheFileWas_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("shelf");
        QTest::addColumn<QString>("typeName");
        QTest::newRow("its folder") << "厅/a.mp4"
                                    << "厅" << int(Shelf::video) << "视频";
        QTest::newRow("nearest parent") << "厅/gone/deeper/a.jpg"
                                        << "厅" << int(Shelf::album) << "图片";
    }
    void relinkOpensWhereTheFileWas() {
        QFETCH(QString, file);
        QFETCH(QString, folder);
        QFETCH(int, shelf);
        QFETCH(QString, typeName);
        DeskRig rig;
        QVERIFY(QDir(rig.dir.path()).mkpath(folder));
        const Clip row = rig.add(clipAt(QUrl::fromLocalFile(rig.dir.filePath(file)), Shelf(shelf)));
        rig.desk->relink(row);
        QCOMPARE(rig.dialogs->shown.size(), 1);
        QCOMPARE(rig.dialogs->shown.first().folder, rig.dir.filePath(folder));
        QCOMPARE(rig.dialogs->shown.first().typeName, typeName);
    }

    void relinkRefusesWhatTheShelfRefuses() {
        DeskRig rig;
        const Clip row = rig.add(clipAt(QUrl::fromLocalFile(rig.dir.filePath("gone/a.jpg")), Shelf::album));
        rig.dialogs->answers = {QList<QUrl>{rig.file(QStringLiteral("film.mp4"))}};
        rig.desk->relink(row);
        QCOMPARE(stored(*rig.desk, row.id)->url, row.url);
        QVERIFY(!rig.desk->message.get().has_value());
    }

    void relinkOfAClipGoneMeanwhileChangesNothing() {
        DeskRig rig;
        const Clip row = clipAt(QUrl::fromLocalFile(rig.dir.filePath("gone/a.jpg")));
        rig.dialogs->answers = {QList<QUrl>{rig.file(QStringLiteral("again.jpg"))}};
        rig.desk->relink(row);
        QVERIFY(rig.desk->project().clips.isEmpty());
        QVERIFY(!rig.desk->message.get().has_value());
    }

    void pickCoverKeepsTheCoverOnAnUndecodableFile() {
        DeskRig rig;
        Clip web = clipAt(QUrl(QStringLiteral("https://example.org/")), Shelf::web);
        web.cover = QByteArray("old cover");
        rig.add(web);
        const QString garbage = rig.dir.filePath(QStringLiteral("garbage.jpg"));
        writeFile(garbage, QByteArray(4096, '\x5a'));
        rig.dialogs->answers = {QList<QUrl>{QUrl::fromLocalFile(garbage)}};
        rig.desk->pickCover(web);
        settle();
        QCOMPARE(stored(*rig.desk, web.id)->cover, web.cover);
    }

    void pickCoverStoresASmallJpeg() {
        DeskRig rig;
        const Clip opened = rig.add(clipAt(QUrl(QStringLiteral("https://example.org/")), Shelf::web));
        Clip web = opened;
        web.label = QStringLiteral("改过的名字");  // an edit while the panel was open
        QVERIFY(rig.desk->update(web, rig.projectID()));
        QImage big(2000, 1200, QImage::Format_RGB32);
        big.fill(Qt::darkCyan);
        const QString path = rig.dir.filePath(QStringLiteral("big.png"));
        QVERIFY(big.save(path));
        rig.dialogs->answers = {QList<QUrl>{QUrl::fromLocalFile(path)}};
        rig.desk->pickCover(opened);
        QTRY_VERIFY(stored(*rig.desk, web.id)->cover.has_value());
        QByteArray bytes = *stored(*rig.desk, web.id)->cover;
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QSize size = reader.size();
        QCOMPARE(std::max(size.width(), size.height()), 520);
        QCOMPARE(stored(*rig.desk, web.id)->label, web.label);
    }

    void diagnosticsHoldNothingPersonal() {
        const QString mark = QStringLiteral("Qzx7");
        DeskRig rig({}, {}, [&](FakeSoundOutputs& sound) {
            sound.route = SoundRoute{QAudioDevice(), mark + "uid", std::nullopt, mark + "声卡"};
        });
        Desk& desk = *rig.desk;
        const QString folder = rig.dir.filePath(mark + QStringLiteral("文件夹"));
        desk.mutateProject([&](Project& project) {
            project.name = mark + QStringLiteral("婚礼");
            project.venue = mark + QStringLiteral("厅");
            Raffle raffle;
            raffle.title = mark + QStringLiteral("抽奖");
            raffle.tickets = {mark + QStringLiteral("001")};
            raffle.background = QUrl::fromLocalFile(folder + "/" + mark + ".jpg");
            DrawPrize prize;
            prize.name = mark + QStringLiteral("奖品");
            raffle.prizes = {prize};
            DrawRound round;
            round.label = mark + QStringLiteral("一等奖");
            round.winners = {mark + QStringLiteral("001")};
            raffle.rounds = {round};
            project.raffle = raffle;
        });
        Clip photo = clipAt(QUrl::fromLocalFile(folder + "/" + mark + ".jpg"), Shelf::album);
        photo.label = mark + QStringLiteral("标签");
        rig.add(photo);
        rig.add(clipAt(QUrl(QStringLiteral("https://%1.example.org/x").arg(mark)), Shelf::web));
        rig.add(clipAt(QUrl(QStringLiteral("https://user@%1host.example.org/").arg(mark)), Shelf::web));
        desk.activeScreen = GuestScreen{mark + QStringLiteral("屏"), QRectF(0, 0, 2000, 1000)};
        ProjectorDisplay display;
        display.name = mark + QStringLiteral("投影");
        display.identity = mark;
        desk.projectorTargets = QList<ProjectorDisplay>{display};
        makeLive(desk, photo);

        const QString text = desk.diagnosticsText();
        QVERIFY2(!text.contains(mark, Qt::CaseInsensitive), qPrintable(text));
        for (const QString& personal : {QDir::homePath(), qEnvironmentVariable("USER"), QHostInfo::localHostName(),
                                        QStringLiteral("://"), QStringLiteral("@")})
            if (!personal.isEmpty()) QVERIFY2(!text.contains(personal), qPrintable(personal));
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 6);
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
        QCOMPARE(lines[0], QStringLiteral("TalvikOrvane 0.26"));
        QCOMPARE(lines[1], QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion());
        QCOMPARE(lines[2], QStringLiteral("外屏数 1 · 投屏 true · 比例 2.0"));
        QCOMPARE(lines[3], QStringLiteral("音频可用 true · 等待确认 false · 仅画面 false"));
        QCOMPARE(lines[4], QStringLiteral("当前类型 album · 播放器状态 0"));
        QCOMPARE(lines[5], QStringLiteral("婚礼快剪 0 / 婚纱照 1 / 婚庆 Logo 0 / 新人 Logo 0 / 其他图片 0 / "
                                          "其他视频 0 / 婚礼 PPT 0 / 网页 2"));
    }

    void diagnosticsWithoutAScreen() {
        DeskRig rig({}, {}, [](FakeSoundOutputs& sound) { sound.route.reset(); });
        QCoreApplication::setApplicationVersion(QStringLiteral("3.4"));
        const QStringList lines = rig.desk->diagnosticsText().split(QLatin1Char('\n'));
        QCoreApplication::setApplicationVersion(QString());
        QCOMPARE(lines[0], QStringLiteral("TalvikOrvane 3.4"));
        QCOMPARE(lines[2], QStringLiteral("外屏数 0 · 投屏 false · 比例 1.7777777777777777"));
        QCOMPARE(lines[3], QStringLiteral("音频可用 false · 等待确认 false · 仅画面 false"));
        QCOMPARE(lines[4], QStringLiteral("当前类型 idle · 播放器状态 0"));
    }

    void diagnosticsAreSavedWhereChosen() {
        DeskRig rig;
        const QString path = rig.dir.filePath(QStringLiteral("诊断.txt"));
        rig.dialogs->saveAnswers = {QUrl::fromLocalFile(path)};
        rig.desk->diagnostics();
        QCOMPARE(rig.dialogs->saves.first().name, QStringLiteral("Orvane-诊断.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), rig.desk->diagnosticsText());
        QCOMPARE(*rig.desk->message.get(), QStringLiteral("诊断已保存，不含网页地址、文件路径或名单。"));

        rig.dialogs->saveAnswers = {QUrl::fromLocalFile(rig.dir.filePath(QStringLiteral("no/such/folder/d.txt")))};
        rig.desk->diagnostics();
        QCOMPARE(*rig.desk->message.get(), QStringLiteral("无法保存「d.txt」（文件或文件夹不存在）。"));
    }
};

QTEST_GUILESS_MAIN(TstDeskUpkeep)
#include "tst_desk_upkeep.moc"
