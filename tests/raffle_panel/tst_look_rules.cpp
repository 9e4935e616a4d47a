// The look designer's pure rules: the crop box and its drag, the contrast
// warning, the percentages, the phase a chosen layer asks for, the framing
// of a new photo and the sample show of the preview.
#include "raffle_panel/LookRules.h"
#include "raffle_panel/RaffleCropMap.h"

#include <QtTest>

namespace {

// Builds a framing for the rows below. Left out, x and y put the box in the middle of the spare
// room; 0 is the left or top end and 1 the right or bottom end. Fields not set here, softMargins
// among them, keep their defaults.
Framing framing(bool fit, double zoom, double x = 0.5, double y = 0.5) {
    Framing f;
    f.fit = fit;
    f.zoom = zoom;
    f.x = x;
    f.y = y;
    return f;
}

// designShow reads a whole project, so the raffle under test is wrapped in one that is otherwise
// default.
Project projectWith(const Raffle& raffle) {
    Project project;
    project.raffle = raffle;
    return project;
}

}  // namespace

// Most checks here are tables: a _data slot fills the rows and Qt Test runs the slot of the same
// name once per row. QFETCH finds a column by its name and its exact type, so renaming a column or
// changing its type must be done in both slots. The tests call plain functions on values and need
// no window, which is why the main at the end is the one without a GUI.
class TestLookRules : public QObject {
    Q_OBJECT
  private slots:
    void box_data();
    void box();
    void move_data();
    void move();
    void lowContrast_data();
    void lowContrast();
    void percent_data();
    void percent();
    void phaseFollowsLayer_data();
    void phaseFollowsLayer();
    void newPhotoFraming_data();
    void newPhotoFraming();
    void sampleNumbers_data();
    void sampleNumbers();
    void draftsReplaceTheStoredLook();
};

// Expected boxes are fractions of the photo, not pixels. Filled, a 4:3 photo shows (4/3) / (16/9)
// = 0.75 of its height, leaving 0.25 spare: y 0.5 puts half of that, 0.125, above the box, and y 1
// puts all of it there.
void TestLookRules::box_data() {
    QTest::addColumn<QSizeF>("source");
    QTest::addColumn<Framing>("frame");
    QTest::addColumn<QRectF>("expected");
    // A 4:3 photo on a 16:9 picture, filled: the full width, 3/4 of... the height 0.75.
    QTest::newRow("4:3 filled, centred") << QSizeF(4000, 3000) << framing(false, 1) << QRectF(0, 0.125, 1, 0.75);
    QTest::newRow("4:3 filled, bottom") << QSizeF(4000, 3000) << framing(false, 1, 0.5, 1) << QRectF(0, 0.25, 1, 0.75);
    // Fitted at zoom 1 the picture is wider than the photo, so the box stops at the photo's own
    // edges instead of reaching past them.
    QTest::newRow("4:3 whole") << QSizeF(4000, 3000) << framing(true, 1) << QRectF(0, 0, 1, 1);
    // At zoom 2 half the height shows. The picture is 16/9 of its height wide and the photo now 2
    // * 4/3, so 1.778 / 2.667 = 2/3 of the width shows. With x and y at 0 the box sits in the top
    // left corner.
    QTest::newRow("4:3 whole at 2x") << QSizeF(4000, 3000) << framing(true, 2, 0, 0)
                                     << QRectF(0, 0, 16.0 / 9 / (2 * 4.0 / 3), 0.5);
    QTest::newRow("same aspect filled") << QSizeF(1920, 1080) << framing(false, 1) << QRectF(0, 0, 1, 1);
    // Zoom 2 leaves half of each side spare. x 1 takes all of that, so the left edge is at 0.5; y
    // 0.5 takes half of it, so the top is at 0.25.
    QTest::newRow("same aspect at 2x, right")
        << QSizeF(1920, 1080) << framing(false, 2, 1, 0.5) << QRectF(0.5, 0.25, 0.5, 0.5);
    // The aspect is 0.5, so the full width shows and 0.5 / (16/9) = 0.28125 of the height. The
    // expected value is written as the same quotient to keep it exact.
    QTest::newRow("portrait filled") << QSizeF(1000, 2000) << framing(false, 1, 0.5, 0)
                                     << QRectF(0, 0, 1, 1.0 / (2 * 16.0 / 9));
}

// Each edge is compared with an absolute tolerance, because several expected values are 0, where a
// relative comparison such as qFuzzyCompare does not work. A failure prints the box that was
// computed.
void TestLookRules::box() {
    QFETCH(QSizeF, source);
    QFETCH(Framing, frame);
    QFETCH(QRectF, expected);
    const QRectF b = RaffleCropMap::box(source, 16.0 / 9, frame);
    QVERIFY2(std::abs(b.x() - expected.x()) < 1e-9 && std::abs(b.y() - expected.y()) < 1e-9 &&
                 std::abs(b.width() - expected.width()) < 1e-9 && std::abs(b.height() - expected.height()) < 1e-9,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height())));
}

void TestLookRules::move_data() {
    // A 1920x1080 photo at zoom 2 on a 16:9 picture: the box is half the photo each way.
    // The map is 200 x 112.5 points.
    QTest::addColumn<Framing>("frame");
    // start is where the button went down and location where the pointer is now, both in map
    // points. x and y are the framing expected back, as shares of the spare room: here 100 points
    // across and 56.25 down.
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("location");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Centred box spans 50...150 across and 28.125...84.375 down.
    QTest::newRow("inside keeps its offset")
        << framing(false, 2) << QPointF(60, 40) << QPointF(80, 40) << true << 0.7 << 0.5;
    // The press misses the box, so the box is centred on the pointer. Its left edge would be 20 -
    // 50 = -30, which is held at 0, and the top is held at 0 in the same way.
    QTest::newRow("outside centres the box")
        << framing(false, 2) << QPointF(20, 10) << QPointF(20, 10) << true << 0.0 << 0.0;
    // Once centred, the box keeps its middle under the pointer: at 150 the left edge is 100, the
    // far end, and at 56.25 the top is 28.125 of 56.25 spare, or 0.5.
    QTest::newRow("outside centres, then follows")
        << framing(false, 2) << QPointF(180, 100) << QPointF(150, 56.25) << true << 1.0 << 0.5;
    QTest::newRow("clamped right and down")
        << framing(false, 2) << QPointF(100, 56) << QPointF(400, 300) << true << 1.0 << 1.0;
    QTest::newRow("clamped left and up") << framing(false, 2) << QPointF(100, 56) << QPointF(-300, -200) << true << 0.0
                                         << 0.0;
    // The offset is counted from the frame given, here the top left corner, and not from the
    // centre: 20 points of 100 spare give 0.2.
    QTest::newRow("from the committed frame")
        << framing(false, 2, 0, 0) << QPointF(10, 10) << QPointF(30, 10) << true << 0.2 << 0.0;
    // With the whole photo in the box there is no spare room to take a share of, so no framing
    // comes back. The zeros only fill the columns; move() returns before it fetches them.
    QTest::newRow("whole photo reports nothing")
        << framing(false, 1) << QPointF(10, 10) << QPointF(90, 50) << false << 0.0 << 0.0;
    QTest::newRow("whole fitted reports nothing")
        << framing(true, 1) << QPointF(10, 10) << QPointF(90, 50) << false << 0.0 << 0.0;
}

// One call covers press and drag together: the frame passed in is the one at the press, and the
// whole distance from start to location is applied to it. Zoom and fit must come back unchanged,
// since a drag only moves the box.
void TestLookRules::move() {
    QFETCH(Framing, frame);
    QFETCH(QPointF, start);
    QFETCH(QPointF, location);
    QFETCH(bool, reported);
    const std::optional<Framing> moved =
        RaffleCropMap::move(QSizeF(1920, 1080), 16.0 / 9, frame, start, location, QSizeF(200, 112.5));
    QCOMPARE(moved.has_value(), reported);
    if (!reported) return;
    QFETCH(double, x);
    QFETCH(double, y);
    QVERIFY2(std::abs(moved->x - x) < 1e-9, qPrintable(QString::number(moved->x)));
    QVERIFY2(std::abs(moved->y - y) < 1e-9, qPrintable(QString::number(moved->y)));
    QCOMPARE(moved->zoom, frame.zoom);
    QCOMPARE(moved->fit, frame.fit);
}

// The expected verdicts treat honey, pink and mint as dark backdrops and plum as a light one. Pure
// blue counts as a dark colour because it adds little to luminance, so it warns on the first three
// and reads on plum.
void TestLookRules::lowContrast_data() {
    QTest::addColumn<RaffleInk>("ink");
    QTest::addColumn<RaffleRGB>("color");
    QTest::addColumn<bool>("warns");
    const RaffleRGB black{0, 0, 0}, white{1, 1, 1}, blue{0, 0, 1};
    QTest::newRow("black on honey") << RaffleInk::honey << black << true;
    QTest::newRow("white on plum") << RaffleInk::plum << white << true;
    QTest::newRow("white on honey") << RaffleInk::honey << white << false;
    QTest::newRow("black on plum") << RaffleInk::plum << black << false;
    QTest::newRow("blue on honey") << RaffleInk::honey << blue << true;
    QTest::newRow("blue on pink") << RaffleInk::pink << blue << true;
    QTest::newRow("blue on mint") << RaffleInk::mint << blue << true;
    QTest::newRow("blue on plum") << RaffleInk::plum << blue << false;
}

void TestLookRules::lowContrast() {
    QFETCH(RaffleInk, ink);
    QFETCH(RaffleRGB, color);
    QFETCH(bool, warns);
    // Only the award layer gets a colour, so the same show also serves to check a layer that has
    // none.
    RaffleShow show;
    show.ink = ink;
    RaffleTextStyle style;
    style.color = color;
    show.textStyles[rawValue(RaffleTextPart::award)] = style;
    // The leading :: is needed: inside this class the plain name means the test slot, which hides
    // the free function.
    QCOMPARE(::lowContrast(show, RaffleTextPart::award), warns);
    // The layer without a colour of its own follows the preset's, which always reads.
    QCOMPARE(::lowContrast(show, RaffleTextPart::title), false);
}

void TestLookRules::percent_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1.0 << "100%";
    QTest::newRow("0.5") << 0.5 << "50%";
    QTest::newRow("-0.35") << -0.35 << "-35%";
    QTest::newRow("0") << 0.0 << "0%";
    // 0.125 is exact in binary, so 12.5 is a true tie and the row pins the rounding: 13, where
    // rounding half to even would give 12. The next row checks the same for a negative value.
    QTest::newRow("half up") << 0.125 << "13%";
    QTest::newRow("half away from zero") << -0.125 << "-13%";
    QTest::newRow("1.5") << 1.5 << "150%";
}

void TestLookRules::percent() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(percentText(value), text);
}

// Reminders are only seen in the result, so that layer asks for it from each phase. Numbers and
// caption are also seen while rolling, so only the ready phase is left for the result. Title and
// award keep the phase they find.
void TestLookRules::phaseFollowsLayer_data() {
    using Phase = RaffleShow::Phase;
    QTest::addColumn<RaffleTextPart>("part");
    QTest::addColumn<Phase>("before");
    QTest::addColumn<Phase>("after");
    const std::pair<Phase, const char*> phases[] = {
        {Phase::ready, "ready"}, {Phase::rolling, "rolling"}, {Phase::result, "result"}};
    for (const auto& [phase, name] : phases) {
        // The phase name goes into the row's name, so the rows of each pass can be told apart and
        // run one by one.
        QTest::addRow("reminders at %s", name) << RaffleTextPart::reminders << phase << Phase::result;
        const Phase shown = phase == Phase::ready ? Phase::result : phase;
        QTest::addRow("numbers at %s", name) << RaffleTextPart::numbers << phase << shown;
        QTest::addRow("caption at %s", name) << RaffleTextPart::caption << phase << shown;
        QTest::addRow("title at %s", name) << RaffleTextPart::title << phase << phase;
        QTest::addRow("award at %s", name) << RaffleTextPart::award << phase << phase;
    }
}

void TestLookRules::phaseFollowsLayer() {
    QFETCH(RaffleTextPart, part);
    QFETCH(RaffleShow::Phase, before);
    QFETCH(RaffleShow::Phase, after);
    QCOMPARE(phaseShowing(part, before), after);
}

// Only a photo taller than it is wide starts fitted; the square row pins the border case, which is
// filled.
void TestLookRules::newPhotoFraming_data() {
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<bool>("fit");
    QTest::newRow("portrait") << QSize(3000, 4000) << true;
    QTest::newRow("landscape") << QSize(4000, 3000) << false;
    QTest::newRow("square") << QSize(2000, 2000) << false;
}

void TestLookRules::newPhotoFraming() {
    QFETCH(QSize, photo);
    QFETCH(bool, fit);
    const Framing f = framingFor(photo);
    QCOMPARE(f.fit, fit);
    // softMargins is optional, so this asks that it is set and true; an unset value would fail.
    QCOMPARE(f.softMargins, std::optional<bool>(true));
    QCOMPARE(f.zoom, 1.0);
    QCOMPARE(f.x, 0.5);
    QCOMPARE(f.y, 0.5);
}

// The sample numbers are padded to three digits, 520-001 to 520-024, and stand in when the roster
// is empty. Pending numbers are expected in the result phase only.
void TestLookRules::sampleNumbers_data() {
    QTest::addColumn<int>("tickets");
    QTest::addColumn<qint64>("batch");
    QTest::addColumn<RaffleShow::Phase>("phase");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("pending");
    QStringList samples;
    for (int n = 1; n <= 24; ++n) samples << QStringLiteral("520-%1").arg(n, 3, 10, QLatin1Char('0'));
    QStringList roster;
    // The slot below builds the same T1, T2... list from the ticket count, so the two patterns
    // must stay alike.
    for (int n = 1; n <= 500; ++n) roster << QStringLiteral("T%1").arg(n);
    QTest::newRow("empty roster rolls the samples")
        << 0 << qint64(3) << RaffleShow::Phase::rolling << samples << QStringList();
    QTest::newRow("batch of 3 shows three winners as reminders")
        << 0 << qint64(3) << RaffleShow::Phase::result << samples.mid(0, 3) << samples.mid(0, 3);
    QTest::newRow("500 tickets roll through the first 80")
        << 500 << qint64(3) << RaffleShow::Phase::rolling << roster.mid(0, 80) << QStringList();
    QTest::newRow("batch 0 shows one") << 500 << qint64(0) << RaffleShow::Phase::result << roster.mid(0, 1)
                                       << roster.mid(0, 1);
    QTest::newRow("standby shows no numbers")
        << 500 << qint64(3) << RaffleShow::Phase::ready << QStringList() << QStringList();
}

void TestLookRules::sampleNumbers() {
    QFETCH(int, tickets);
    QFETCH(qint64, batch);
    QFETCH(RaffleShow::Phase, phase);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, pending);
    Raffle raffle;
    QStringList roster;
    for (int n = 1; n <= tickets; ++n) roster << QStringLiteral("T%1").arg(n);
    raffle.addTickets(roster);
    if (batch == 0) {
        // Advanced mode without a chosen prize draws nothing per round.
        raffle.advanced = true;
    } else {
        // The batch is stored per tier, so it has to go under the tier the raffle is on.
        raffle.batches[raffle.tier] = batch;
    }
    LookDraft draft;
    draft.previewPhase = phase;
    draft.previewTime = 42;
    const RaffleShow show = designShow(projectWith(raffle), QImage(), draft);
    QCOMPARE(show.phase, phase);
    QCOMPARE(show.time, 42.0);
    QCOMPARE(show.numbers, numbers);
    QCOMPARE(show.pending, pending);
    // Count is the size of the round, not of the list that rolls by: 500 tickets rolling with a
    // batch of 3 show 80 numbers and count 3. In the result it equals the winners shown, at least
    // one.
    if (phase != RaffleShow::Phase::ready)
        QCOMPARE(show.count, qint64(phase == RaffleShow::Phase::result ? numbers.size() : std::max<qint64>(batch, 1)));
}

// The same project is drawn twice, first with an empty draft and then with a filled one, so each
// difference comes from the draft alone.
void TestLookRules::draftsReplaceTheStoredLook() {
    Raffle raffle;
    raffle.title = QStringLiteral("周年庆");
    raffle.framing = framing(false, 2, 0.1, 0.9);
    RaffleTextStyle stored;
    stored.scale = 1.2;
    raffle.textStyles = std::map<QString, RaffleTextStyle>{{rawValue(RaffleTextPart::award), stored}};
    const Project project = projectWith(raffle);

    LookDraft draft;
    RaffleShow show = designShow(project, QImage(), draft);
    QCOMPARE(show.title, QStringLiteral("周年庆"));
    QCOMPARE(show.framing, *raffle.framing);
    QCOMPARE(show.style(RaffleTextPart::award), stored);

    // Only x is set. The later comparison takes the whole style, so the draft must replace the
    // stored one, scale 1.2 included, and not be merged with it.
    RaffleTextStyle dragged;
    dragged.x = 0.3;
    // draftStyle does not say which layer it belongs to; textPart does, so the two are set
    // together.
    draft.textPart = RaffleTextPart::award;
    draft.draftStyle = dragged;
    draft.transientFrame = framing(false, 2, 0.6, 0.4);
    draft.draftTitle = QStringLiteral("   ");
    show = designShow(project, QImage(), draft);
    QCOMPARE(show.style(RaffleTextPart::award), dragged);
    QCOMPARE(show.framing, *draft.transientFrame);
    // A blank title draws the default, as the stored one would.
    QCOMPARE(show.title, QStringLiteral("婚礼幸运抽奖"));
}

QTEST_GUILESS_MAIN(TestLookRules)
#include "tst_look_rules.moc"
