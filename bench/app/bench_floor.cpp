// The bare-toolkit floors of the from-the-click benchmark: the least that Qt
// 6.4 itself needs on this session, measured by bench_from_click exactly as it
// measures the application. One mode a run:
//   window                 a window shown (exec → visible)
//   button                 a button on OPERATOR repainting a full-screen widget on GUEST
//   video FILE             a prerolled QMediaPlayer + QVideoWidget on GUEST, played by a button
//   video-sound FILE       the same with a QAudioOutput
// It prints "ready X Y" (the button's centre on the X screen) once it can be
// clicked, and again after each "reset" line on its standard input.
#include <QApplication>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QVideoWidget>

#include <cstdio>
#include <unistd.h>

namespace {

QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name) return screen;
    return QGuiApplication::primaryScreen();
}

class Fill final : public QWidget {
  public:
    QColor colour;
    explicit Fill(QColor c) : colour(c) { setAttribute(Qt::WA_OpaquePaintEvent); }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

void ready(QWidget* button) {
    const QPoint centre = button->mapToGlobal(button->rect().center());
    std::printf("ready %d %d\n", centre.x(), centre.y());
    std::fflush(stdout);
}

QWidget* onScreen(QWidget* widget, const QString& screen, QRect within) {
    widget->setWindowFlag(Qt::FramelessWindowHint);
    widget->setGeometry(within.translated(screenNamed(screen)->geometry().topLeft()));
    widget->show();
    return widget;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QRect guest = screenNamed(QStringLiteral("GUEST"))->geometry();
    const QRect fullGuest(QPoint(0, 0), guest.size());

    if (mode == QLatin1String("window")) {
        onScreen(new Fill(QColor(40, 120, 200)), QStringLiteral("OPERATOR"), QRect(60, 0, 1160, 790));
        return app.exec();
    }

    auto* button = new QPushButton(QStringLiteral("切到大屏"));
    onScreen(button, QStringLiteral("OPERATOR"), QRect(100, 100, 200, 60));
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    std::function<void()> reset;
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char line[64];
        if (read(STDIN_FILENO, line, sizeof line) <= 0) {
            QCoreApplication::quit();
            return;
        }
        if (reset) reset();
    });

    if (mode == QLatin1String("button")) {
        auto* fill = new Fill(QColor(200, 60, 60));
        onScreen(fill, QStringLiteral("GUEST"), fullGuest);
        QObject::connect(button, &QPushButton::clicked, [fill] {
            fill->colour = fill->colour == QColor(200, 60, 60) ? QColor(60, 60, 200) : QColor(200, 60, 60);
            fill->repaint();
        });
        reset = [button] { ready(button); };
        ready(button);
        return app.exec();
    }

    if ((mode != QLatin1String("video") && mode != QLatin1String("video-sound")) || argc < 3) return 2;
    QMediaPlayer player;
    QAudioOutput sound;
    if (mode == QLatin1String("video-sound")) player.setAudioOutput(&sound);
    auto* video = new QVideoWidget;
    onScreen(video, QStringLiteral("GUEST"), fullGuest);
    player.setVideoOutput(video);
    // The item before the video: a cover over it, gone at the click.
    auto* cover = new Fill(QColor(200, 60, 60));
    onScreen(cover, QStringLiteral("GUEST"), fullGuest);
    bool loaded = false;
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, [&](QMediaPlayer::MediaStatus status) {
        if (status != QMediaPlayer::LoadedMedia || std::exchange(loaded, true)) return;
        player.pause();  // prerolled: the first frame decoded and waiting
        ready(button);
    });
    QObject::connect(button, &QPushButton::clicked, [&] {
        cover->hide();
        player.play();
    });
    reset = [&] {
        player.pause();
        player.setPosition(0);
        cover->show();
        cover->raise();
        ready(button);
    };
    player.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[2])));
    return app.exec();
}
