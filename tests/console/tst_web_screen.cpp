#include "console/ConsoleWindow.h"
#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/SelectedProject.h"
#include "guest/Screenshot.h"
#include "guest/WebDeskRig.h"
#include "kit/SymbolText.h"
#include "platform/Preferences.h"
#include "web/PageServer.h"
#include "web/WebPagePool.h"
#include "web/WebTestMain.h"

#include <QAbstractButton>
#include <QProcess>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtEndian>

#include <cmath>

namespace {

const QColor green(0, 192, 0), blue(0, 0, 255), gold(200, 160, 0);
const QRect guestArea(1280, 0, 1920, 1080);

QByteArray filled(const char* colour, bool tone = false) {
    const QString audio = tone ? QStringLiteral("<audio src='/tone.wav' loop autoplay></audio>") : QString();
    return QStringLiteral("<html><body style='margin:0;background:%1'>%2</body></html>").arg(colour, audio).toUtf8();
}

// Ten seconds of a 440 Hz sine at half scale, 48 kHz mono, as a WAV file.
QByteArray toneWav() {
    const int rate = 48000, samples = rate * 10;
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(16000 * std::sin(2 * M_PI * 440 * i / rate)), data.data() + 2 * i);
    QByteArray head("RIFF");
    const auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    const auto u16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    head += u32(36 + data.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) +
            u16(16) + "data" + u32(data.size());
    return head + data;
}

// The loudness (RMS of 16-bit samples) of one second of main_out's monitor.
double hallLoudness() {
    QProcess record;
    record.start("parec", {"-d", "main_out.monitor", "--raw", "--format=s16le", "--rate=48000", "--channels=1"});
    if (!record.waitForStarted(5000)) return -1;
    QTest::qWait(1000);
    record.terminate();
    record.waitForFinished(3000);
    const QByteArray raw = record.readAllStandardOutput();
    const qsizetype count = raw.size() / 2;
    if (count == 0) return 0;
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const double sample = qFromLittleEndian<qint16>(raw.constData() + 2 * i);
        sum += sample * sample;
    }
    return std::sqrt(sum / double(count));
}

constexpr double silence = 200;  // well under the tone's 11300

QColor centre(const QImage& shot) {
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

}  // namespace

// The operator's run with a web page over the real screens of the headless
// session: the real console window and guest window, the real page pool and
// mirror, the GUEST monitor read back from the X server and the hall's sound
// from main_out.
class WebScreenTest final : public QObject {
    Q_OBJECT

    struct Rig {
        QWebEngineProfile profile;
        SystemClock clock;
        MemoryPreferences defaults;
        PageServer server;
        std::unique_ptr<Desk> desk;
        std::unique_ptr<ConsoleWindow> window;

        Rig() {
            profile.settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
            WebPagePool* pool = nullptr;
            desk = makeWebDesk(profile, clock, defaults, pool);
            window = std::make_unique<ConsoleWindow>(*desk);
            window->show();
        }
        ~Rig() {
            window.reset();
            desk.reset();
        }

        template <typename W = QWidget>
        W* find(const QString& name) const {
            W* found = window->findChild<W*>(name);
            if (!found) qWarning("no widget %s", qPrintable(name));
            return found;
        }
        bool guestShows(QColor colour) const {
            const bool shown = QTest::qWaitFor([&] { return near(centre(screenshot(guestArea)), colour, 12); }, 15000);
            if (!shown)
                qWarning() << "guest centre" << centre(screenshot(guestArea)) << "wanted" << colour << "message"
                           << desk->message.get().value_or(QString());
            return shown;
        }
        QString heading() const { return find<SymbolText>("monitorMode")->text(); }
        void script(QObject* page, const QString& source) const {
            WebPagePool::view(page)->page()->runJavaScript(source);
        }
        // Clicks the named button; false when it is hidden or disabled.
        bool click(const QString& name) const {
            auto* button = find<QAbstractButton>(name);
            if (!button || !button->isVisible() || !button->isEnabled()) return false;
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    };

  private slots:
    void checkConfirmWithdrawAndConfirmAgain();
};

void WebScreenTest::checkConfirmWithdrawAndConfirmAgain() {
    Rig rig;
    rig.server.serve("/green", filled("#00c000", true));
    rig.server.serve("/gold", filled("#c8a000"));
    rig.server.serve("/blue", filled("#0000ff"));
    rig.server.serve("/tone.wav", PageServer::Reply{.body = toneWav(), .type = "audio/wav"});
    Desk& desk = *rig.desk;
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    QVERIFY(rig.click("projectionButton"));
    QTRY_VERIFY_WITH_TIMEOUT(desk.output && !desk.preparingScreen, 10000);
    const Clip clip = addToSelectedProject(desk, Clip{.url = rig.server.url("/green"), .section = Shelf::web});

    // The card on standby, then its cut: the check opens, the guests still see black.
    desk.queue(Target{.project = desk.project().id, .clip = clip});
    QTRY_VERIFY(rig.find<QAbstractButton>("takeCut")->isVisible());
    QVERIFY(rig.click("takeCut"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.window->findChild<QWidget*>("webCheck"), 5000);
    auto* confirm = rig.window->findChild<QAbstractButton*>("webCheckConfirm");
    QTRY_VERIFY_WITH_TIMEOUT(confirm->isEnabled(), 20000);
    QVERIFY(rig.guestShows(Qt::black));
    QVERIFY(!desk.liveID.get());

    // Confirmed: the page's colours on the guest screen, silent.
    QTest::mouseClick(confirm, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(desk.liveID.get() == clip.id && desk.webAllowed, 20000);
    QVERIFY(rig.guestShows(green));
    QTRY_COMPARE(rig.heading(), QStringLiteral("已指定宾客页"));
    QVERIFY(hallLoudness() < silence);

    // "启用媒体": the page's tone in the hall.
    QVERIFY(rig.click("webSound"));
    QTRY_COMPARE(rig.find<QAbstractButton>("webSound")->text(), QStringLiteral("暂停媒体"));
    // The engine's sound output starts within a moment, one second measured at a time.
    QVERIFY2(QTest::qWaitFor([] { return hallLoudness() > 3000; }, 8000), "the tone did not reach main_out");

    // The page opens a window: withdrawn, black and silent, and sound cannot come back.
    QObject* main = desk.webPages.pageFor(clip.id);
    rig.script(main, QStringLiteral("window.open('%1')").arg(rig.server.url("/gold").toString()));
    QTRY_COMPARE_WITH_TIMEOUT(desk.message.get(), std::optional(QStringLiteral("网页窗口已变更，请确认宾客页。")),
                              15000);
    QVERIFY(rig.guestShows(Qt::black));
    QVERIFY(hallLoudness() < silence);
    QTRY_VERIFY(!rig.find<QAbstractButton>("webSound")->isEnabled());
    desk.changeWebSound(true);
    QVERIFY(desk.webMuted);
    QVERIFY(hallLoudness() < silence);

    // Confirmed again from the heading once the window has loaded: its mirror on the guest screen.
    QTRY_VERIFY_WITH_TIMEOUT(desk.webPages.ready(desk.guestPage->data()), 15000);
    QTRY_COMPARE(rig.heading(), QStringLiteral("网页仅本机"));
    QVERIFY(rig.click("confirmGuestPage"));
    QVERIFY(desk.webAllowed);
    QVERIFY(rig.guestShows(gold));

    // The console back on the clip's own page: the window live for the guests, and in the sidebar.
    QVERIFY(rig.click("webPagePicker.no"));
    QVERIFY(!desk.operatingGuest);
    QVERIFY(rig.guestShows(gold));
    QTRY_VERIFY(rig.find<QWidget>("guestPreviewMirror")->isVisible());
    const auto previewShows = [&](QColor colour) {
        auto* preview = rig.find<QWidget>("guestPreviewMirror");
        const QRect area(preview->mapToGlobal(QPoint(0, 0)), preview->size());
        return QTest::qWaitFor([&] { return near(centre(screenshot(area)), colour, 16); }, 10000);
    };
    QVERIFY(previewShows(gold));

    // The window navigates by itself: black, the sentence, and the heading asks again.
    rig.script(desk.guestPage->data(), QStringLiteral("location.href = '%1'").arg(rig.server.url("/blue").toString()));
    QTRY_COMPARE_WITH_TIMEOUT(desk.message.get(), std::optional(QStringLiteral("页面跳转，已暂停展示，请重新确认。")),
                              15000);
    QVERIFY(rig.guestShows(Qt::black));
    QTRY_COMPARE(rig.heading(), QStringLiteral("网页仅本机"));

    // The console takes the window again and confirms it: the new page on the guest screen.
    QVERIFY(rig.click("webPagePicker.yes"));
    QTRY_VERIFY_WITH_TIMEOUT(desk.webPages.ready(desk.guestPage->data()), 15000);
    QVERIFY(rig.click("confirmGuestPage"));
    QVERIFY(rig.guestShows(blue));
    QTRY_COMPARE(rig.heading(), QStringLiteral("已指定宾客页"));
}

WEB_TEST_MAIN(WebScreenTest)
#include "tst_web_screen.moc"
