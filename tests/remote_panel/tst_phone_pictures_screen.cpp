#include "PictureDesk.h"
#include "guest/Screenshot.h"
#include "relay/HeadlessBrowser.h"
#include "slides/ScriptedFrames.h"
#include "slides/SlidePlayback.h"
#include "web/WebTestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

namespace {

const QColor green(0, 192, 0), blue(0, 0, 255);
const QRect guestArea(1280, 0, 1920, 1080);  // where the session's GUEST monitor lies

// A counter in the middle of the page; every tap counts and turns the page blue, so the next
// picture differs from the last.
const QByteArray counterPage = R"(<html><body style="margin:0;height:3000px;background:#00c000">
<button id="b" style="position:fixed;left:25%;top:25%;width:50%;height:50%;font-size:60px"
 onclick="this.textContent=Number(this.textContent)+1;document.body.style.background='#0000ff'">0</button>
</body></html>)";

// The colour near the top left corner of a picture, where the page's background shows.
QColor corner(const QImage& picture) {
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 10, picture.height() / 10);
}

QImage decoded(const QJsonObject& picture) {
    return QImage::fromData(QByteArray::fromBase64(picture.value("body").toString().toLatin1()), "JPEG");
}

}  // namespace

// The phone's pictures in the two-monitor session with the real relay, the real page pool and the
// console window on OPERATOR and the guest window on GUEST: the scripted phone previews a web clip,
// taps it and takes it from its pictures, taps a slide button on a slide's picture, and the real page
// in headless Chromium shows a picture and forwards a tap on it.
class PhonePicturesScreenTest : public QObject {
    Q_OBJECT

    QString counted() {
        return rig->pageValue(counter, QStringLiteral("document.getElementById('b').textContent")).toString();
    }
    bool guestShows(QColor colour) {
        const QPoint inside = guestArea.topLeft() + QPoint(guestArea.width() / 10, guestArea.height() / 10);
        const bool shown = QTest::qWaitFor(
            [&] { return near(screenshot(QRect(inside, QSize(1, 1))).pixelColor(0, 0), colour, 16); }, 15000);
        if (!shown) qWarning() << "guest shows" << screenshot(QRect(inside, QSize(1, 1))).pixelColor(0, 0);
        return shown;
    }
  private slots:
    void initTestCase() {
        rig = std::make_unique<PictureDesk>();
        QVERIFY2(rig->relay.port() != 0, qPrintable(rig->relay.log()));
        rig->server.serve("/counter", counterPage);
        rig->server.serve("/other", "<html><body style='background:#c8a000'></body></html>");
        QVERIFY(QTest::qWaitForWindowExposed(rig->window.get()));
        QVERIFY(rig->project());
        desk = rig->desk.get();
        remote = rig->remote;
        counter = addToSelectedProject(*desk, Clip{.url = rig->server.url("/counter"), .section = Shelf::web});
    }
    void cleanupTestCase() { rig.reset(); }

    // A button on a slide's picture, tapped where the phone saw it, turns the page.
    void slideButtonOnThePicture() {
        QVERIFY(rig->pair());
        PicturePhone phone(rig->relay.socketUrl(), *remote);
        QVERIFY(phone.join());
        const QList<SlidePlan> plans{
            SlidePlan{.base = 0,
                      .buttons = {SlideButton{.id = "jump", .box = QRectF(0.5, 0.25, 0.25, 0.25), .page = 2}}},
            SlidePlan{.base = 1}, SlidePlan{.base = 2}};
        desk->interaction = std::make_shared<SlidePlayback>(std::make_shared<ScriptedFrames>(plans, rig->clock),
                                                            ScriptedFrames::frameOf(0), rig->clock);

        const QJsonObject picture = phone.picture(phone.count());
        QVERIFY(!picture.isEmpty());
        QCOMPARE(phone.visual().value("kind").toString(), QStringLiteral("ppt"));
        QVERIFY(picture.value("scope").toString().endsWith("-0"));
        QCOMPARE(std::max(decoded(picture).width(), decoded(picture).height()), 1200);

        // Beside the button first: refused with the sentence, nothing turns.
        QJsonObject state = phone.answer("slideTap", {{"id", picture.value("id")}, {"x", 0.2}, {"y", 0.8}});
        QCOMPARE(state.value("error").toString(), QStringLiteral("这里没有可用按钮，可打开热点提示"));
        // On the button's column with no y, or a y off the picture: no point of this picture at all.
        const QList<QJsonObject> offPicture{{{"x", 0.6}}, {{"x", 0.6}, {"y", 1.01}}, {{"x", 0.6}, {"y", -0.01}}};
        for (QJsonObject point : offPicture) {
            point.insert("id", picture.value("id"));
            state = phone.answer("slideTap", point);
            QCOMPARE(state.value("error").toString(), QStringLiteral("画面已变，请等新画面"));
        }
        QCOMPARE(desk->interaction()->targetIndex(), 0);
        state = phone.answer("slideTap", {{"id", picture.value("id")}, {"x", 0.6}, {"y", 0.4}});
        QVERIFY2(!state.contains("error"), qPrintable(state.value("error").toString()));
        QVERIFY(QTest::qWaitFor([&] { return desk->interaction()->index() == 2; }, 8000));
        QVERIFY(QTest::qWaitFor([&] { return phone.state().value("page").toInt() == 3; }, 8000));
        const QJsonObject turned = phone.picture(phone.count());
        QVERIFY(turned.value("scope").toString().endsWith("-2"));

        desk->interaction = std::shared_ptr<SlidePlayback>();
        remote->stop();
    }

    // The phone previews the web clip (the computer's web check opens on it), taps its button on the
    // picture and confirms the take: the page reaches GUEST.
    void webPreviewTapAndTake() {
        QVERIFY(rig->pair());
        PicturePhone phone(rig->relay.socketUrl(), *remote);
        QVERIFY(phone.join());
        QJsonObject state = phone.answer("list", {{"id", "web"}, {"n", 0}});
        const QJsonArray rows = state.value("list").toObject().value("rows").toArray();
        QCOMPARE(rows.size(), 1);
        state = phone.answer("queue", {{"id", rows[0].toObject().value("id")}});
        QVERIFY2(!state.contains("error"), qPrintable(state.value("error").toString()));
        QVERIFY(QTest::qWaitFor([&] { return rig->window->findChild<QWidget*>("webCheck"); }, 8000));
        QVERIFY(remote->preview());

        const QJsonObject first = phone.picture(phone.count());
        QVERIFY(!first.isEmpty());
        QCOMPARE(phone.visual().value("kind").toString(), QStringLiteral("web"));
        QVERIFY(phone.visual().value("label").toString().startsWith(QStringLiteral("预览 · ")));
        QVERIFY(near(corner(decoded(first)), green, 24));
        QCOMPARE(counted(), QStringLiteral("0"));

        state = phone.answer("webTap", {{"id", first.value("id")}, {"x", 0.5}, {"y", 0.5}});
        QVERIFY2(!state.contains("error"), qPrintable(state.value("error").toString()));
        QVERIFY(QTest::qWaitFor([&] { return counted() == QStringLiteral("1"); }, 5000));
        // The same picture is spent: the desk forgot it with the tap.
        state = phone.answer("webTap", {{"id", first.value("id")}, {"x", 0.5}, {"y", 0.5}});
        QCOMPARE(state.value("error").toString(), QStringLiteral("网页已变，请等画面更新再点"));

        QJsonObject next;
        QVERIFY(QTest::qWaitFor(
            [&] {
                next = phone.picture(phone.count());
                return near(corner(decoded(next)), blue, 24);
            },
            15000));
        QVERIFY(next.value("id") != first.value("id"));
        QVERIFY(next.value("body") != first.value("body"));

        // The take names the grant the stage card carries, on the picture just reported as seen.
        QVERIFY(QTest::qWaitFor([&] { return remote->seen == phone.seen; }, 5000));
        const QJsonObject stage = phone.state().value("stage").toObject();
        QVERIFY(stage.value("name").toString().startsWith(QStringLiteral("核对后切出 · ")));
        QCOMPARE(stage.value("id").toString(), phone.visual().value("scope").toString().left(36));
        state = phone.answer("take", {{"id", stage.value("id")}});
        QVERIFY2(!state.contains("error"), qPrintable(state.value("error").toString()));
        QVERIFY(QTest::qWaitFor([&] { return desk->liveID.get() == counter.id && desk->webAllowed; }, 20000));
        QVERIFY(guestShows(blue));
        QVERIFY(QTest::qWaitFor([&] { return !rig->window->findChild<QWidget*>("webCheck"); }, 5000));
        remote->stop();
    }

    // The real page shows the live page's picture, forwards a tap and a scroll on it, shows why it
    // has none, and takes a previewed page from its picture.
    void realPageShowsTapsAndTakes() {
        if (desk->liveID.get() != counter.id) desk->play(counter, desk->project().id, PlayOptions{.approved = true});
        QVERIFY(QTest::qWaitFor([&] { return desk->liveID.get() == counter.id && desk->webAllowed && !desk->taking; },
                                20000));
        QVERIFY(rig->pair());
        HeadlessBrowser browser;
        QVERIFY2(browser.started(), qPrintable(browser.startError()));
        browser.emulatePhone(390, 844);
        QVERIFY(browser.load(QUrl(remote->pairingURL()), QStringLiteral("!!window.orvaneChannel")));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return browser.evaluate(QStringLiteral("!!orvanePictures.shown && pictureImage.complete &&"
                                                       " pictureImage.naturalWidth === 1200")) == QJsonValue(true);
            },
            15000));
        QCOMPARE(browser.evaluate(QStringLiteral("pictureLabel.textContent")).toString(),
                 QStringLiteral("在播 · 网页"));
        QVERIFY(QTest::qWaitFor([&] { return remote->seen == browser.evaluate("orvanePictures.shown.id").toString(); },
                                5000));

        // The screenshot: the picture's corner is the page's background, its middle the button.
        const QJsonObject box = browser
                                    .evaluate(QStringLiteral("(() => { pictureImage.scrollIntoView({block: 'center'});"
                                                             " const r = pictureImage.getBoundingClientRect();"
                                                             " return {x: r.x, y: r.y, w: r.width, h: r.height}; })()"))
                                    .toObject();
        QVERIFY(box.value("w").toDouble() > 100);
        const QImage shot = QImage::fromData(browser.screenshot(), "PNG");
        QVERIFY(!shot.isNull());
        const double scale = shot.width() / 390.0;
        const auto at = [&](double fx, double fy) {
            return shot.pixelColor(int((box.value("x").toDouble() + fx * box.value("w").toDouble()) * scale),
                                   int((box.value("y").toDouble() + fy * box.value("h").toDouble()) * scale));
        };
        const QColor background = counted() == QStringLiteral("0") ? green : blue;  // blue once tapped
        QVERIFY2(near(at(0.1, 0.1), background, 32), qPrintable(at(0.1, 0.1).name()));
        QVERIFY2(!near(at(0.5, 0.5), background, 32), qPrintable(at(0.5, 0.5).name()));
        const auto keep = [&](const QString& name) {
            QFile file(QDir::current().filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(browser.screenshot()) > 0);
        };
        keep(QStringLiteral("phone-picture.png"));
        // In landscape the picture keeps within the page's width and height.
        browser.emulatePhone(844, 390);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return browser.evaluate(QStringLiteral("document.documentElement.scrollWidth <= innerWidth &&"
                                                       " pictureImage.getBoundingClientRect().height <= innerHeight")) ==
                       QJsonValue(true);
            },
            3000));
        keep(QStringLiteral("phone-picture-landscape.png"));
        browser.emulatePhone(390, 844);

        const QString before = counted();
        QVERIFY(browser.tap(QStringLiteral("#pictureImage")));
        QVERIFY(QTest::qWaitFor([&] { return counted() == QString::number(before.toInt() + 1); }, 8000));
        const auto delivered = [&] {
            return QTest::qWaitFor(
                [&] {
                    return browser.evaluate(QStringLiteral("feedback.textContent")).toString() ==
                           QStringLiteral("已送达");
                },
                5000);
        };
        QVERIFY(delivered());

        // "下滑" on the next picture scrolls the page.
        const QString tapped = browser.evaluate(QStringLiteral("orvanePictures.shown.id")).toString();
        QVERIFY(QTest::qWaitFor(
            [&] { return browser.evaluate(QStringLiteral("orvanePictures.shown.id")).toString() != tapped; }, 8000));
        // A picture that the desk made before it scrolled arrives while the answer is awaited: the
        // desk forgot it with the scroll, so the page must not take it.
        const QString stale(32, QLatin1Char('f'));
        QCOMPARE(
            browser.evaluate(QStringLiteral("(() => { const before = orvanePictures.received;"
                                            " document.querySelector(\"#pictureScroll button[data-step='1']\").click();"
                                            " const made = Object.assign({type: 'picture'}, before, {id: '%1'});"
                                            " orvaneChannel.dispatchEvent(new CustomEvent('message', {detail: made}));"
                                            " return orvanePictures.received === before; })()")
                                 .arg(stale)),
            QJsonValue(true));
        QVERIFY2(
            QTest::qWaitFor([&] { return rig->pageValue(counter, QStringLiteral("scrollY")).toDouble() > 0; }, 8000),
            qPrintable(browser.evaluate(QStringLiteral("feedback.textContent")).toString()));
        QVERIFY(delivered());

        // A visible password field holds the pictures back: the caption says why, no picture shows.
        rig->pageValue(counter, QStringLiteral("document.body.insertAdjacentHTML('beforeend', '<input id=\"pw\""
                                               " type=\"password\" style=\"position:fixed;left:0;top:0\">'); true"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return browser.evaluate(QStringLiteral("pictureLabel.textContent")).toString() ==
                       QStringLiteral("私密或受限页面");
            },
            8000));
        QCOMPARE(browser.evaluate(QStringLiteral("orvanePictures.shown === null && pictureImage.hidden")),
                 QJsonValue(true));
        // The picture box says why no picture comes, and so does a web take greyed meanwhile.
        const QString held = QStringLiteral("私密或受限页面不发送画面，请在电脑上操作");
        QCOMPARE(browser.evaluate(QStringLiteral("pictureWaiting.textContent")).toString(), held);
        QCOMPARE(browser.evaluate(QStringLiteral("(() => { const was = orvanePictures.webTake;"
                                                 " orvanePictures.webTake = true; orvanePictures.markTake();"
                                                 " const seen = [take.disabled, takeHint.hidden, takeHint.textContent];"
                                                 " orvanePictures.webTake = was; return seen; })()")),
                 QJsonValue(QJsonArray{true, false, held}));
        QVERIFY(remote->seen.isEmpty() || !remote->shots.contains(remote->seen));
        rig->pageValue(counter, QStringLiteral("document.getElementById('pw').remove(); true"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return browser.evaluate(QStringLiteral("!!orvanePictures.shown && pictureLabel.textContent"))
                           .toString() == QStringLiteral("在播 · 网页");
            },
            10000));
        QCOMPARE(browser.evaluate(QStringLiteral("pictureWaiting.textContent")).toString(),
                 QStringLiteral("等待画面…"));

        // The operator's own web check of another page takes the page from the phone: its picture goes
        // at once, and comes back once the check is closed.
        const Clip other = addToSelectedProject(*desk, Clip{.url = rig->server.url("/other"), .section = Shelf::web});
        desk->inspection = Target{.project = desk->project().id, .clip = other};
        QVERIFY(QTest::qWaitFor([&] { return browser.evaluate(QStringLiteral("picture.hidden")) == QJsonValue(true); },
                                5000));
        QCOMPARE(browser.evaluate(QStringLiteral("orvanePictures.shown === null")), QJsonValue(true));
        desk->inspection = std::nullopt;
        QVERIFY(QTest::qWaitFor(
            [&] {
                return browser.evaluate(QStringLiteral("!!orvanePictures.shown && !picture.hidden")) ==
                       QJsonValue(true);
            },
            10000));

        // The other page chosen from the list opens as a preview; "切出" on its card, once its
        // picture shows, puts it on GUEST.
        QTest::qWait(600);  // past the page's double-tap guard
        QVERIFY(browser.tap(QStringLiteral("#categories button[data-category='web']")));
        const QString row =
            QStringLiteral("#rows button[data-fields*='%1']").arg(other.id.toString(QUuid::WithoutBraces).toUpper());
        QVERIFY(QTest::qWaitFor([&] { return browser.tap(row); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return remote->preview().has_value(); }, 8000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return browser.evaluate(
                           QStringLiteral("stageName.textContent.startsWith('核对后切出 · ') && !take.disabled &&"
                                          " !!orvanePictures.shown && pictureLabel.textContent === '预览 · 网页'")) ==
                       QJsonValue(true);
            },
            10000));
        keep(QStringLiteral("phone-picture-take.png"));
        QVERIFY(browser.tap(QStringLiteral("#take")));
        QVERIFY(QTest::qWaitFor([&] { return desk->liveID.get() == other.id && desk->webAllowed; }, 20000));
        QVERIFY(delivered());
        QVERIFY(guestShows(QColor(0xc8, 0xa0, 0x00)));
        remote->stop();
    }

  private:
    std::unique_ptr<PictureDesk> rig;
    Desk* desk = nullptr;
    PhoneRemote* remote = nullptr;
    Clip counter;
};

WEB_TEST_MAIN(PhonePicturesScreenTest)
#include "tst_phone_pictures_screen.moc"
