/*
 * Checks how slide plans are written to JSON and read back, using one sample plan with every field
 * filled. Some tests compare the written text or values, while others change a fresh JSON copy of
 * the sample and read it again. Reading is lenient about unknown keys, a missing page and the
 * order of hidden shapes, but a missing required key or a wrong type must raise JsonDecodingError.
 * The tests reach into the sample by index, so reordering its buttons or actions breaks them.
 */
#include "slides/SlidePlan.h"

#include <QtTest>

namespace {

// The first button has a page and no actions, the second the reverse, so both kinds of button are
// covered. The second action leaves delay, dx and dy at their defaults.
SlidePlan samplePlan() {
    return SlidePlan{
        .captions = {SlideCaption{.cover = "7", .box = QRectF(0.1, 0.2, 0.3, 0.4), .text = "新人入场"}},
        .base = 2,
        .layers = {SlideLayer{
            .id = "5", .box = QRectF(0.5, 0.25, 0.25, 0.5), .center = QPointF(0.625, 0.5), .black = 3}},
        .buttons =
            {SlideButton{.id = "9", .box = QRectF(0, 0, 0.125, 0.25), .page = 4, .actions = {}},
             SlideButton{
                 .id = "10",
                 .box = QRectF(0.75, 0.75, 0.25, 0.25),
                 .page = std::nullopt,
                 .actions = {SlideAction{
                                 .kind = "move", .target = "5", .seconds = 1.5, .delay = 0.25, .dx = 0.125, .dy = -0.5},
                             SlideAction{.kind = "wipe(down)", .target = "7", .seconds = 0.5}}}},
        .initiallyHidden = {"5", "11", "3"},
        .limited = true,
    };
}

// Outside the class: moc misreads raw strings.
const QByteArray wipeAction = R"j({"kind":"wipe(down)","target":"7","seconds":0.5,"delay":0.0,"dx":0.0,"dy":0.0})j";

// Builds a new value on each call, so a test may change its copy without touching another's.
Json planJson() {
    return samplePlan().toJson();
}

}  // namespace

// The stored form of slide plans: "pages.json".
class SlidePlansTest : public QObject {
    Q_OBJECT

  private slots:
    void roundTrip() {
        // The default plan stands beside the full one to show that empty lists survive the trip
        // too.
        const QList<SlidePlan> plans{samplePlan(), SlidePlan{}};
        QCOMPARE(decodePlans(encodePlans(plans)), plans);
    }

    void shapesOfTheFields() {
        const Json plan = planJson();
        // A box is stored as position, then size. The second pair is width and height, not the
        // opposite corner, which would be [0.75,0.75] here.
        QCOMPARE(QByteArray::fromStdString(plan["layers"][0]["box"].dump()), QByteArray("[[0.5,0.25],[0.25,0.5]]"));
        QCOMPARE(QByteArray::fromStdString(plan["layers"][0]["center"].dump()), QByteArray("[0.625,0.5]"));
        QVERIFY(plan["initiallyHidden"].is_array());
        // Only the size is compared, because a QSet has no fixed order and the array may come out
        // differently from run to run.
        QCOMPARE(plan["initiallyHidden"].size(), size_t(3));
        QCOMPARE(plan["buttons"][0]["page"], Json(4));
        QVERIFY(!plan["buttons"][1].contains("page"));  // a trigger button leaves the key out
        // Comparing the text also fixes the order of the keys and shows that fields left at zero
        // are still written, as 0.0.
        QCOMPARE(QByteArray::fromStdString(plan["buttons"][1]["actions"][1].dump()), wipeAction);
    }

    void hiddenShapesInAnyOrder() {
        Json plan = planJson();
        plan["initiallyHidden"] = Json::array({"3", "5", "11"});
        QCOMPARE(SlidePlan::fromJson(plan).initiallyHidden, QSet<QString>({"11", "3", "5"}));
    }

    // A missing page and a null page both read as no page. A whole number written as 2.0 is
    // accepted as 2, unlike the 2.5 given for the base further down.
    void triggerButtons() {
        Json button = planJson()["buttons"][0];
        button.erase("page");
        QCOMPARE(SlideButton::fromJson(button).page, std::nullopt);
        button["page"] = nullptr;
        QCOMPARE(SlideButton::fromJson(button).page, std::nullopt);
        button["page"] = 2.0;
        QCOMPARE(SlideButton::fromJson(button).page, 2);
    }

    // Adds a key at the top and another inside a button, since each level is read by its own type.
    void unknownKeysAreIgnored() {
        Json plan = planJson();
        plan["extra"] = "x";
        plan["buttons"][0]["note"] = 1;
        QCOMPARE(SlidePlan::fromJson(plan), samplePlan());
    }

    // Each row breaks one spot, named by a JSON pointer. The action rows go to button 1 because
    // button 0 has no actions, and the button rows leave out "page" because it is optional.
    void brokenPlansFailToRead_data() {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("replacement");  // empty: remove the key
        for (const char* key : {"captions", "base", "layers", "buttons", "initiallyHidden", "limited"})
            QTest::addRow("no %s", key) << QStringLiteral("/%1").arg(key) << QString();
        for (const char* key : {"kind", "target", "seconds", "delay", "dx", "dy"})
            QTest::addRow("action without %s", key) << QStringLiteral("/buttons/1/actions/0/%1").arg(key) << QString();
        for (const char* key : {"id", "box", "actions"})
            QTest::addRow("button without %s", key) << QStringLiteral("/buttons/0/%1").arg(key) << QString();
        for (const char* key : {"id", "box", "center", "black"})
            QTest::addRow("layer without %s", key) << QStringLiteral("/layers/0/%1").arg(key) << QString();
        for (const char* key : {"cover", "box", "text"})
            QTest::addRow("caption without %s", key) << QStringLiteral("/captions/0/%1").arg(key) << QString();
        QTest::newRow("limited as number") << "/limited"
                                           << "1";
        QTest::newRow("base not whole") << "/base"
                                        << "2.5";
        QTest::newRow("page as text") << "/buttons/0/page"
                                      << "\"4\"";
        QTest::newRow("box of three") << "/layers/0/box"
                                      << "[[0,0],[1,1],[2,2]]";
        QTest::newRow("point of one") << "/layers/0/center"
                                      << "[0.5]";
        QTest::newRow("id as number") << "/layers/0/id"
                                      << "5";
        QTest::newRow("hidden not a list") << "/initiallyHidden"
                                           << "\"5\"";
    }
    void brokenPlansFailToRead() {
        QFETCH(QString, pointer);
        QFETCH(QString, replacement);
        Json plan = planJson();
        const Json::json_pointer at(pointer.toStdString());
        // A key can only be erased from the object that holds it, so the pointer is split:
        // "/layers/0/box" becomes the parent "/layers/0" and the key "box". For "/limited" the
        // parent is the plan itself.
        if (replacement.isEmpty())
            plan[at.parent_pointer()].erase(at.back());
        else
            plan[at] = Json::parse(replacement.toStdString());
        QVERIFY_THROWS_EXCEPTION(JsonDecodingError, SlidePlan::fromJson(plan));
        // The same fault must also surface when the plan is an element of a stored list, rather
        // than the plan being skipped.
        QVERIFY_THROWS_EXCEPTION(JsonDecodingError, decodePlans(QByteArray::fromStdString(Json::array({plan}).dump())));
    }

    // The first input is valid JSON of the wrong kind, the second is cut off in the middle.
    // Callers get the same exception type for both.
    void notAList() {
        QVERIFY_THROWS_EXCEPTION(JsonDecodingError, decodePlans("{}"));
        QVERIFY_THROWS_EXCEPTION(JsonDecodingError, decodePlans("[{"));
    }
};

QTEST_GUILESS_MAIN(SlidePlansTest)
#include "tst_slide_plans.moc"
