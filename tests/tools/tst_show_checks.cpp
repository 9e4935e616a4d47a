// The pre-show check over real files: movies made by ffmpeg, a PDF from
// QPdfWriter, pictures good and broken, through the controller's real movie
// store and thumbnails; screens, sound and the deck conversion are fakes.
#include "controller/DeskRig.h"
#include "controller/MovieMaker.h"
#include "tools/ShowChecks.h"

#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QtTest>

namespace {

constexpr int runTimeout = 20000;  // ms; movies are loaded and decoded for real

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Writes a PDF with one number on each page. The writer starts with a page already open, so
// newPage runs from the second one on: 12 pages take 11 calls.
void writePdf(const QString& path, int pages) {
    QPdfWriter writer(path);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) writer.newPage();
        painter.drawText(100, 100, QString::number(page + 1));
    }
}

// Zeroes the sample data of an mp4: the file still reads as a movie of its
// length, but no frame decodes.
void zeroSamples(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Finds the type field of the media data box. The box starts four bytes earlier with its
    // big-endian size, which counts the 8-byte header too.
    const qsizetype box = bytes.indexOf("mdat");
    // Rejects a missing box, where indexOf gives -1, and makes sure the four size bytes can be
    // read in front of the type.
    QVERIFY(box >= 4);
    const quint32 size = qFromBigEndian<quint32>(bytes.constData() + box - 4);
    // Clears the payload and keeps the header, so the file's structure stays readable. With the
    // type at offset 104 and a size of 1000, the box runs from 100 to 1099 and bytes 108 to 1099
    // are zeroed.
    for (qsizetype i = box + 4; i < box - 4 + qsizetype(size); ++i) bytes[i] = 0;
    // readAll left the position at the end, so without this the changed bytes would be appended
    // after the old ones.
    file.seek(0);
    file.write(bytes);
}

struct CheckRig : DeskRig {
    using DeskRig::DeskRig;
    // Members of this struct are destroyed before the DeskRig base, so the window goes while the
    // controller still exists.
    QWidget window;
    QPointer<ShowChecks> sheet;
    // Clips passed to the sheet's callback by its row buttons, in the order of the clicks.
    QList<Clip> handed;

    // Creates the sheet without showing it. The run does not wait for the sheet to be shown, so
    // most tests just wait for done().
    ShowChecks& open() {
        sheet = new ShowChecks(
            *desk, [this](const Clip& clip) { handed.append(clip); }, &window);
        return *sheet;
    }
    QString path(const QString& name) const { return dir.filePath(name); }
};

// Lets the pool finish each step and the GUI thread take what comes back.
void settle() {
    // A finished pool job may post to the GUI thread, which may start another job, so the two are
    // drained in turn several times. This serves tests that expect nothing to happen and so have
    // no condition to wait for.
    for (int i = 0; i < 6; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
}

const CheckLine& lastRow(const ShowChecks& sheet) {
    return sheet.rows().last();
}

}  // namespace

class TstShowChecks : public QObject {
    Q_OBJECT
  private slots:
    // Points the standard paths at test locations, away from the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void emptyProjectGivesTheThreeOpeningRows_data() {
        QTest::addColumn<bool>("screen");
        QTest::addColumn<bool>("output");
        QTest::addColumn<QString>("screenDetail");
        QTest::addColumn<int>("screenLevel");
        QTest::addColumn<QString>("soundDetail");
        QTest::addColumn<int>("soundLevel");
        // Level 0 is in order, 1 asks for a person's confirmation and 2 is a fault. A connected
        // sound output still gets 1, because someone has to listen to it.
        QTest::newRow("no screen, no output")
            << false << false << "尚未投屏，请确认扩展屏和画幅" << 1 << "未连接 · 请在调音台试听" << 2;
        QTest::newRow("screen and output") << true << true << "大屏" << 0 << "MainOut · 请在调音台试听" << 1;
    }
    void emptyProjectGivesTheThreeOpeningRows() {
        QFETCH(bool, screen);
        QFETCH(bool, output);
        // The rig's fake comes with a route, so only the row without an output has to remove it.
        CheckRig rig({}, {}, [output](FakeSoundOutputs& sound) {
            if (!output) sound.route.reset();
        });
        if (screen) rig.desk->activeScreen = GuestScreen{QStringLiteral("大屏"), QRectF(0, 0, 1920, 1080)};
        ShowChecks& sheet = rig.open();
        QTRY_VERIFY(sheet.done());
        QCOMPARE(sheet.rows().size(), 3);
        QCOMPARE(sheet.rows()[0].title, QStringLiteral("宾客大屏"));
        QTEST(sheet.rows()[0].detail, "screenDetail");
        QTEST(sheet.rows()[0].level, "screenLevel");
        QCOMPARE(sheet.rows()[1].title, QStringLiteral("音频输出"));
        QTEST(sheet.rows()[1].detail, "soundDetail");
        QTEST(sheet.rows()[1].level, "soundLevel");
        QCOMPARE(sheet.rows()[2].title, QStringLiteral("备用主画面"));
        QCOMPARE(sheet.rows()[2].detail, QStringLiteral("请在图片上右键指定主画面"));
        QCOMPARE(sheet.rows()[2].level, 1);
        // isVisibleTo asks whether the bar would show if the sheet did. The sheet is never shown
        // here, so isVisible would be false in either case and prove nothing.
        QVERIFY(!sheet.findChild<QWidget*>(QStringLiteral("progress"))->isVisibleTo(&sheet));
    }

    void cuesHomeAndBackground() {
        CheckRig rig;
        const Clip photo =
            rig.add(Clip{.url = QUrl::fromLocalFile(rig.path("photo.jpg")), .label = QStringLiteral("合影")});
        // The picture has to exist before the sheet opens, because the check reads the file
        // itself. Adding the clip earlier, without a file, does no harm.
        QVERIFY(QImage(whitePicture()).save(rig.path("photo.jpg")));
        rig.desk->setHome(photo);
        // Carries a random clip ID that matches no clip in the project, which makes it the one cue
        // to be reported.
        Cue dangling{.clipID = QUuid::createUuid(), .name = QStringLiteral("敬酒")};
        rig.desk->saveCues({Cue{.name = QStringLiteral("抽奖"), .raffle = true}, Cue::made(photo), dangling});
        rig.desk->mutateProject([&](Project& project) {
            project.raffle = Raffle{};
            // No file of this name is written, so the background has to come up as moved.
            project.raffle->background = QUrl::fromLocalFile(rig.path("moved.jpg"));
        });
        ShowChecks& sheet = rig.open();
        QTRY_VERIFY(sheet.done());
        QStringList seen;
        for (const CheckLine& line : sheet.rows())
            seen << line.title + "|" + line.detail + "|" + QString::number(line.level);
        // Skips the screen and sound rows. What follows fixes the order: main picture, cues,
        // raffle background, then clips. The raffle cue and the correctly linked photo cue add no
        // rows of their own.
        QCOMPARE(seen.mid(2), (QStringList{"备用主画面|合影|0", "敬酒|流程缺少关联素材|2",
                                           "抽奖背景|图片已移动，请重新指定|2", "合影|其他图片|0"}));
        // Row 3 is the cue with the unknown clip, so there is no clip for a button to hand over.
        QVERIFY(!sheet.rows()[3].clip);
    }

    // The kind chooses the fixture that clips() builds, and part of the choice goes by prefix:
    // names starting with "pdf" or "deck" make a PDF, and those starting with "muted" mute the
    // clip. A new kind must not fall under one of these prefixes by accident.
    void clips_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("button");
        QTest::newRow("placeholder") << "placeholder"
                                     << "快剪未交片" << 1 << "交片";
        QTest::newRow("missing file") << "missing"
                                      << "文件缺失，请重新定位" << 2 << "定位";
        QTest::newRow("web address") << "web"
                                     << "请登录并确认宾客页面" << 1 << "待播";
        QTest::newRow("missing local page") << "missing page"
                                            << "文件缺失，请重新定位" << 2 << "定位";
        QTest::newRow("12-page pdf") << "pdf"
                                     << "12 页 · 跳转 0 · 页内动作 0 · 静态翻页" << 0 << "试点";
        QTest::newRow("deck with buttons") << "deck"
                                           << "2 页 · 跳转 1 · 页内动作 0 · 请试点" << 1 << "试点";
        QTest::newRow("deck that fails") << "deck fails"
                                         << "无法打开幻灯片。" << 2 << "试点";
        QTest::newRow("tone") << "tone"
                              << "首帧正常 · 00:02 · 有声轨 · 停留画面" << 0 << "设置";
        QTest::newRow("silent") << "silent"
                                << "首帧正常 · 00:02 · 无声轨 · 停留画面" << 0 << "设置";
        QTest::newRow("muted") << "muted"
                               << "首帧正常 · 00:02 · 已静音 · 自动下一条" << 0 << "设置";
        // This kind is muted as well, but a missing sound track is reported ahead of muting. It
        // also keeps the default end mode, since only the exact name "muted" switches to
        // advancing.
        QTest::newRow("muted and silent") << "muted silent"
                                          << "首帧正常 · 00:02 · 无声轨 · 停留画面" << 0 << "设置";
        // Here no picture can be read from the film at all. The next row's film does prepare and
        // fails only at the clip's start time, so the two give different sentences.
        QTest::newRow("zeroed samples") << "zeroed"
                                        << "无法读取视频画面。" << 2 << "设置";
        QTest::newRow("damaged where it starts") << "damaged"
                                                 << "无法解码首帧" << 2 << "设置";
        QTest::newRow("picture") << "picture"
                                 << "婚纱照" << 0 << "设置";
        QTest::newRow("garbage jpg") << "garbage"
                                     << "图片解码失败" << 2 << "设置";
    }
    void clips() {
        QFETCH(QString, kind);
        CheckRig rig;
        Clip clip;
        if (kind == "placeholder") {
            // The file is never written, yet the row must say that the cut is not delivered, not
            // that a file is missing.
            clip = Clip{.url = QUrl::fromLocalFile(rig.path("cut.mp4")), .section = Shelf::cut, .placeholder = true};
        } else if (kind == "missing") {
            clip = Clip{.url = QUrl::fromLocalFile(rig.path("gone.jpg"))};
        } else if (kind == "web") {
            clip = Clip{.url = QUrl(QStringLiteral("https://example.org/")), .section = Shelf::web};
        } else if (kind == "missing page") {
            // A local page on the web shelf is looked for on disk, unlike the web address above,
            // which only asks for confirmation.
            clip = Clip{.url = QUrl::fromLocalFile(rig.path("site/index.html")), .section = Shelf::web};
        } else if (kind.startsWith("pdf") || kind.startsWith("deck")) {
            writePdf(rig.path("deck.pdf"), kind == "pdf" ? 12 : 2);
            clip = Clip{.url = QUrl::fromLocalFile(rig.path("deck.pdf")), .section = Shelf::slides};
        } else if (kind == "picture") {
            QVERIFY(whitePicture().save(rig.path("photo.jpg")));
            clip = Clip{.url = QUrl::fromLocalFile(rig.path("photo.jpg")), .section = Shelf::album};
        } else if (kind == "garbage") {
            // The file exists, so this clip has to fail at decoding and not as a missing file.
            writeBytes(rig.path("broken.jpg"), QByteArray(8192, '\x33'));
            clip = Clip{.url = QUrl::fromLocalFile(rig.path("broken.jpg"))};
        } else {
            // The remaining kinds, "silent", "muted silent" and "damaged", get a film without a
            // sound track.
            const bool tone = kind == "tone" || kind == "muted" || kind == "zeroed";
            QVERIFY(makeMovie(rig.path("film.mp4"), QStringLiteral("red"), 2, tone));
            if (kind == "zeroed") zeroSamples(rig.path("film.mp4"));
            clip = Clip{.url = QUrl::fromLocalFile(rig.path("film.mp4"))};
            if (kind == "damaged") {
                // Its opening reads, so it prepares; from 0.7 s on nothing decodes.
                QVERIFY(media_files::damagedCopy(rig.path("film.mp4"), rig.path("damaged.mp4"), 0.7));
                // The start at 1.2 s lies beyond the 0.7 s where the damage begins and within the
                // 2 s film, so the clip's first frame is one that cannot be decoded.
                clip = Clip{.url = QUrl::fromLocalFile(rig.path("damaged.mp4")), .start = 1.2};
            }
            if (kind.startsWith("muted")) clip.muted = true;
            if (kind == "muted") clip.end = EndMode::advance;
        }
        rig.add(clip);
        ShowChecks& sheet = rig.open();
        if (kind.startsWith("pdf") || kind.startsWith("deck")) {
            // The fake keeps a conversion pending until the test finishes it, so wait until the
            // sheet has asked for this one.
            QTRY_VERIFY(rig.slides->converting.contains(clip.url));
            // The plain PDF passes no slide plans, so its count of 12 has to come from the
            // document itself. The deck below passes two plans, one holding a jump, and gets 2
            // pages, 1 jump and level 1.
            PreparedSlides prepared{.pdf = clip.url};
            if (kind == "deck") {
                SlidePlan jumps;
                jumps.buttons = {SlideButton{.page = 1}};
                prepared.pages = QList<SlidePlan>{jumps, SlidePlan{}};
            }
            if (kind == "deck fails")
                rig.slides->finishConversion(clip.url, QStringLiteral("无法打开幻灯片。"));
            else
                rig.slides->finishConversion(clip.url, prepared);
        }
        QTRY_VERIFY_WITH_TIMEOUT(sheet.done(), runTimeout);
        // The three opening rows plus one for the clip under test.
        QCOMPARE(sheet.rows().size(), 4);
        const CheckLine& row = lastRow(sheet);
        QCOMPARE(row.title, clip.title());
        QTEST(row.detail, "detail");
        QTEST(row.level, "level");
        QCOMPARE(row.clip, std::optional(clip));
        QTEST(buttonTitle(row), "button");
    }

    void recheckDuringAConversionDropsTheOldRun() {
        CheckRig rig;
        writePdf(rig.path("deck.pdf"), 3);
        const Clip deck = rig.add(Clip{.url = QUrl::fromLocalFile(rig.path("deck.pdf")), .section = Shelf::slides});
        rig.add(Clip{.url = QUrl(QStringLiteral("https://example.org/")), .section = Shelf::web});
        ShowChecks& sheet = rig.open();
        QTRY_VERIFY(rig.slides->converting.contains(deck.url));
        // Row IDs are made anew for each run, so the first row's ID tells the old run from the new
        // one.
        const QUuid oldFirst = sheet.rows().first().id;
        QTest::mouseClick(sheet.findChild<QPushButton*>(QStringLiteral("recheck")), Qt::LeftButton);
        // The recheck goes back to the three opening rows at once, before any event is processed.
        QCOMPARE(sheet.rows().size(), 3);
        const QUuid newFirst = sheet.rows().first().id;
        QVERIFY(newFirst != oldFirst);
        // The new run reaches the deck and waits on the same conversion.
        settle();
        // The second run joins the pending conversion and does not start another.
        QCOMPARE(rig.slides->conversions, 1);
        // The web clip needs no conversion but still waits behind the deck, which keeps the rows
        // in project order.
        QCOMPARE(sheet.rows().size(), 3);
        rig.slides->finishConversion(deck.url, PreparedSlides{.pdf = deck.url});
        QTRY_VERIFY(sheet.done());
        // Three opening rows, the deck and the web clip. Had the old run also taken the result,
        // its rows would appear here as well.
        QCOMPARE(sheet.rows().size(), 5);
        QCOMPARE(sheet.rows().first().id, newFirst);
        QCOMPARE(sheet.rows()[3].detail, QStringLiteral("3 页 · 跳转 0 · 页内动作 0 · 静态翻页"));
        QCOMPARE(sheet.rows()[4].detail, QStringLiteral("请登录并确认宾客页面"));
        QCOMPARE(rig.slides->conversions, 1);
    }

    void closingMidRunEndsIt() {
        CheckRig rig;
        writePdf(rig.path("deck.pdf"), 3);
        const Clip deck = rig.add(Clip{.url = QUrl::fromLocalFile(rig.path("deck.pdf")), .section = Shelf::slides});
        ShowChecks& sheet = rig.open();
        int changes = 0;
        // Connected once the opening rows are in place, so it counts later changes only and has to
        // stay at zero.
        connect(&sheet, &ShowChecks::rowsChanged, &sheet, [&changes] { ++changes; });
        QTRY_VERIFY(rig.slides->converting.contains(deck.url));
        const QList<CheckLine> before = sheet.rows();
        // Closes before the conversion is finished. The result then arrives at a sheet whose run
        // has ended and must add nothing.
        sheet.reject();
        rig.slides->finishConversion(deck.url, PreparedSlides{.pdf = deck.url});
        settle();
        QCOMPARE(changes, 0);
        QCOMPARE(sheet.rows().size(), before.size());
        // An ended run is not a completed one, so done() stays false.
        QVERIFY(!sheet.done());
    }

    void rowsArriveOneAtATimeAndTheButtonHandsTheClip() {
        CheckRig rig;
        const Clip first = rig.add(Clip{.url = QUrl(QStringLiteral("https://a.example.org/")), .section = Shelf::web});
        rig.add(Clip{.url = QUrl::fromLocalFile(rig.path("gone.jpg"))});
        rig.add(Clip{.url = QUrl::fromLocalFile(rig.path("cut.mp4")), .section = Shelf::cut, .placeholder = true});
        QList<int> counts;
        QStringList summaries;
        rig.sheet = new ShowChecks(
            *rig.desk, [&rig](const Clip& clip) { rig.handed.append(clip); }, &rig.window);
        ShowChecks& sheet = *rig.sheet;
        auto* summary = sheet.findChild<QLabel*>(QStringLiteral("summary"));
        // Connected before the event loop runs again, so no clip row can arrive unseen. The label
        // is read inside the signal, which requires the summary to be up to date by the time
        // rowsChanged is emitted.
        connect(&sheet, &ShowChecks::rowsChanged, &sheet, [&] {
            counts.append(int(sheet.rows().size()));
            summaries.append(summary->text());
        });
        // Shown here, unlike in the other tests, because the sheet's size and visibility are
        // checked below.
        sheet.open();
        QTRY_VERIFY(sheet.done());
        QCOMPARE(sheet.size(), ShowChecks::sheetSize);
        // One signal for each clip row after the three opening ones, then a last one at the end of
        // the run with no new row.
        QCOMPARE(counts, (QList<int>{4, 5, 6, 6}));
        const QString tail = QStringLiteral("   ·   只检查文件和设备状态，请另试听调音台与网页");
        // Screen, sound and main picture each ask for confirmation, and the web clip makes four.
        // Later the missing file adds the one fault and the undelivered cut the fifth
        // confirmation.
        QCOMPARE(summaries.first(), QStringLiteral("0 项异常   ·   4 项待确认") + tail);
        QCOMPARE(summaries.last(), QStringLiteral("1 项异常   ·   5 项待确认") + tail);
        const QList<QWidget*> rows = sheet.findChildren<QWidget*>(QStringLiteral("checkRow"));
        QCOMPARE(rows.size(), 6);
        const QList<QPushButton*> buttons = sheet.findChildren<QPushButton*>(QStringLiteral("rowButton"));
        // The opening rows have no button, so six rows carry three, in the order of the clips.
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons[0]->text(), QStringLiteral("待播"));
        QCOMPARE(buttons[1]->text(), QStringLiteral("定位"));
        QCOMPARE(buttons[2]->text(), QStringLiteral("交片"));
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QCOMPARE(rig.handed.size(), 1);
        QCOMPARE(rig.handed.first().id, first.id);
        // The sheet neither closes itself nor changes the controller.
        QVERIFY(sheet.isVisible());
    }
};

QTEST_MAIN(TstShowChecks)
#include "tst_show_checks.moc"
