/*
 * Pins the JSON form of clips, projects and the library: which keys are written and in what order,
 * the exact bytes of the values, and which input is accepted or refused. Records go out through
 * toJson and json::dump and come back through json::parse and fromJson. A failure is thrown as an
 * exception and passes from a clip through its project to the library, so there is no partly
 * decoded result. The tests share only the constants and helper functions at the top.
 */
#include "library/LibraryState.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Returns the keys in iteration order. The tests expect id, url, layout and so on, which is not
// alphabetical, so they hold only while Json keeps keys in the order they were added.
QStringList keysOf(const Json& object) {
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.append(QString::fromStdString(it.key()));
    return keys;
}

// Kept out of the test class: moc misreads raw strings holding a quote and "//".
const char storedUrl[] = R"("url":"file:///%E5%A9%9A%E7%A4%BC/%E7%AC%AC%E4%B8%80%20%E6%AE%B5.mov")";
// The cover bytes of everyFieldClip in base64: ff d8 00 gives /9gA, "jpe" gives anBl and the last
// "g" gives Zw==. The slash at the front must be written without a backslash.
const char storedCover[] = R"("cover":"/9gAanBlZw==")";
const char storedLabel[] = R"("label":"快剪 \"终版\"/v2")";
// In a raw string the backslashes stay, so the parser really sees the escaped form of a slash that
// JSON allows.
const char escapedSlashes[] = R"("file:\/\/\/show\/b.png")";

Json parsed(const char* text) {
    return json::parse(QByteArray(text));
}

// A clip JSON with every required field, to be spoiled one field at a time.
Json validClip() {
    // No optional key is present, so a row that adds one tests that key alone.
    return parsed(R"({"id":"0B4C8E32-7D4F-4E0B-9C35-1F2A3B4C5D6E","url":"file:///show/a.jpg",)"
                  R"("layout":{"x":0,"y":0,"width":100,"height":100},"end":"hold","seconds":5,"start":0})");
}

// Sets every field except the id, which is left to its default; a test that needs a known id sets
// its own. The cover needs the explicit length 7 because its third byte is zero, where a plain C
// string would end.
Clip everyFieldClip() {
    return Clip{
        .url = QUrl::fromLocalFile(QStringLiteral("/婚礼/第一 段.mov")),
        .layout = {.x = -2.5, .y = 3, .width = 80, .height = 90.25},
        .end = EndMode::advance,
        .seconds = 12.5,
        .start = 1.25,
        .section = Shelf::cut,
        .label = QStringLiteral("快剪 \"终版\"/v2"),
        .placeholder = true,
        .muted = false,
        .volume = 0.6,
        .includesWebFolder = false,
        .webZoom = 1.25,
        .cover = QByteArray("\xff\xd8\x00jpeg", 7),
        .framingMode = PhotoFit::fill,
    };
}

}  // namespace

class RecordsTest : public QObject {
    Q_OBJECT
  private slots:
    void minimalRecordsWriteOnlyTheirRequiredKeys() {
        const Json clip = Clip{.url = QUrl::fromLocalFile("/show/a.jpg")}.toJson();
        // An optional field that is unset is left out, not written as null.
        QCOMPARE(keysOf(clip), (QStringList{"id", "url", "layout", "end", "seconds", "start"}));
        // Compared as text to pin the number format too: a whole double keeps its decimal point,
        // 100.0 and not 100.
        QCOMPARE(json::dump(clip["layout"]), QByteArray(R"({"x":0.0,"y":0.0,"width":100.0,"height":100.0})"));
        QCOMPARE(clip["end"], Json("hold"));
        QCOMPARE(clip["seconds"], Json(5.0));
        QCOMPARE(clip["start"], Json(0.0));

        const Json project = Project{.name = QStringLiteral("婚礼")}.toJson();
        // Clips and wraps are required, so they are written even when they hold their default
        // values.
        QCOMPARE(keysOf(project), (QStringList{"id", "name", "clips", "wraps"}));
        QCOMPARE(project["clips"], Json::array());
        QCOMPARE(project["wraps"], Json(true));
    }

    void everyFieldIsWrittenInDeclarationOrder() {
        const Json clip = everyFieldClip().toJson();
        QCOMPARE(keysOf(clip),
                 (QStringList{"id", "url", "layout", "end", "seconds", "start", "section", "label", "placeholder",
                              "muted", "volume", "includesWebFolder", "webZoom", "cover", "framingMode"}));
        Project project{.name = "p",
                        .clips = {everyFieldClip()},
                        .homeID = QUuid::createUuid(),
                        .albumSeconds = 4,
                        .blurFill = true,
                        .raffle = Raffle(),
                        .photoFit = PhotoFit::fit,
                        .cues = QList<Cue>{},
                        .venue = QStringLiteral("宴会厅"),
                        .ratio = 1.6,
                        .safeInset = 3,
                        .fallback = false};
        // Whether a key is written depends on the field being set, not on its value: the empty cue
        // list and the false fallback both appear.
        QCOMPARE(keysOf(project.toJson()),
                 (QStringList{"id", "name", "clips", "wraps", "homeID", "albumSeconds", "blurFill", "raffle",
                              "photoFit", "cues", "venue", "ratio", "safeInset", "fallback"}));
    }

    void valuesTakeTheirStoredForm() {
        Clip clip = everyFieldClip();
        // Given in lower case on purpose, because the stored form must be upper case.
        clip.id = QUuid::fromString(QStringLiteral("0b4c8e32-7d4f-4e0b-9c35-1f2a3b4c5d6e"));
        const QByteArray bytes = json::dump(clip.toJson());
        QVERIFY(bytes.contains(R"("id":"0B4C8E32-7D4F-4E0B-9C35-1F2A3B4C5D6E")"));
        QVERIFY(bytes.contains(storedUrl));
        QVERIFY(bytes.contains(storedCover));
        // Chinese text goes out as UTF-8, not as \u escapes.
        QVERIFY(bytes.contains(storedLabel));
        // The output is compact: no space after a colon or comma between keys, and no line breaks.
        QVERIFY(!bytes.contains("\": ") && !bytes.contains(", \"") && !bytes.contains('\n'));
    }

    void roundTripGivesTheSameBytes() {
        // The sum 0.1 + 0.2 is 0.30000000000000004 as a double, which needs 17 digits in text. The
        // note holds a line break, which has to be escaped inside a JSON string.
        Project project{.name = QStringLiteral("张三 & 李四"),
                        .clips = {everyFieldClip(), Clip{.url = QUrl("https://example.com/vote?id=3")}},
                        .albumSeconds = 0.1 + 0.2,
                        .cues = QList<Cue>{Cue{.name = QStringLiteral("开场"), .note = "欢迎\n来宾"}}};
        const LibraryState library{.projects = {project, Project{.name = "二"}}, .selected = project.id};
        const QByteArray bytes = json::dump(library.toJson());
        const LibraryState back = LibraryState::fromJson(json::parse(bytes));
        QCOMPARE(json::dump(back.toJson()), bytes);
        // Equal bytes alone would not show a field that was never written, since it would be
        // missing both times; comparing the clip itself does.
        QVERIFY(back.projects.first().clips.first() == project.clips.first());
        // Encoding the same library again gives the same bytes, so toJson adds nothing that
        // changes from call to call.
        QCOMPARE(json::dump(library.toJson()), bytes);
    }

    void decoding_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("value");  // JSON text; empty removes the key
        // The same expectation is used twice, for the clip alone and for a library that contains
        // it.
        QTest::addColumn<bool>("decodes");
        // Null counts as absent for an optional field; the row "null required" shows that a
        // required field refuses it.
        QTest::newRow("null optional") << "volume" << QByteArray("null") << true;
        QTest::newRow("integer for a double") << "seconds" << QByteArray("8") << true;
        QTest::newRow("lower-case UUID") << "id" << QByteArray(R"("0b4c8e32-7d4f-4e0b-9c35-1f2a3b4c5d6e")") << true;
        QTest::newRow("escaped slash in URL") << "url" << QByteArray(escapedSlashes) << true;
        QTest::newRow("unknown key") << "extra" << QByteArray("[1]") << true;
        // Raw values of enums are matched with their case, and an unknown one is an error instead
        // of falling back to a default.
        QTest::newRow("Hold with capital H") << "end" << QByteArray(R"("Hold")") << false;
        QTest::newRow("unknown shelf") << "section" << QByteArray(R"("photos")") << false;
        QTest::newRow("unknown framing") << "framingMode" << QByteArray(R"("stretch")") << false;
        QTest::newRow("missing start") << "start" << QByteArray() << false;
        QTest::newRow("missing seconds") << "seconds" << QByteArray() << false;
        QTest::newRow("null required") << "seconds" << QByteArray("null") << false;
        QTest::newRow("string for a double") << "seconds" << QByteArray(R"("5")") << false;
        // Numbers convert among themselves, as the integer 8 for a double does, but a number is
        // not taken as true or false.
        QTest::newRow("number for a boolean") << "muted" << QByteArray("1") << false;
        QTest::newRow("bad UUID") << "id" << QByteArray(R"("not-a-uuid")") << false;
        QTest::newRow("bad base64") << "cover" << QByteArray(R"("%%%")") << false;
        // The height is missing. An error inside the nested object fails the clip around it.
        QTest::newRow("bad layout") << "layout" << QByteArray(R"({"x":0,"y":0,"width":100})") << false;
    }
    void decoding() {
        QFETCH(QString, field);
        QFETCH(QByteArray, value);
        QFETCH(bool, decodes);
        Json clip = validClip();
        if (value.isEmpty())
            clip.erase(field.toStdString());
        else
            clip[field.toStdString()] = json::parse(value);

        // A flag is used because the expected result changes from row to row. Only
        // JsonDecodingError is caught, so another type of exception fails the test.
        bool clipDecoded = true;
        try {
            const Clip decoded = Clip::fromJson(clip);
            if (field == "volume") QVERIFY(!decoded.volume);
            // Only the row with the integer 8 gets here for this field; the other seconds rows
            // throw in fromJson first.
            if (field == "seconds") QCOMPARE(decoded.seconds, 8.0);
        } catch (const JsonDecodingError&) {
            clipDecoded = false;
        }
        QCOMPARE(clipDecoded, decodes);

        // One bad clip fails its project and so the whole library.
        Json project = Project{.name = "p", .clips = {Clip{.url = QUrl("file:///x.jpg")}}}.toJson();
        // Added after a clip that decodes, so the result of the library depends on this row's clip
        // alone.
        project["clips"].push_back(clip);
        const Json library = {{"projects", Json::array({project})}, {"selected", project["id"]}};
        bool libraryDecoded = true;
        try {
            LibraryState::fromJson(library);
        } catch (const JsonDecodingError&) {
            libraryDecoded = false;
        }
        QCOMPARE(libraryDecoded, decodes);
    }

    void cuesAbsentAndEmptyReadAlikeButAreStoredApart() {
        Json project = Project{.name = "p"}.toJson();
        const Project absent = Project::fromJson(project);
        project["cues"] = Json::array();
        const Project empty = Project::fromJson(project);
        QVERIFY(!absent.cues);
        QVERIFY(empty.cues && empty.cues->isEmpty());
        // sequence() hides the difference between no list and an empty list; code that must tell
        // them apart has to look at cues itself.
        QVERIFY(absent.sequence().isEmpty() && empty.sequence().isEmpty());
        // The difference survives being stored again: an absent list stays absent and an empty one
        // is written as [].
        QVERIFY(!absent.toJson().contains("cues"));
        QCOMPARE(empty.toJson()["cues"], Json::array());
    }

    void raffleTravelsNestedInItsProject() {
        Raffle raffle;
        raffle.tickets = {"001", "002"};
        const Project project{.name = "p", .raffle = raffle};
        const Json stored = project.toJson();
        QCOMPARE(stored["raffle"], raffle.toJson());
        QVERIFY(Project::fromJson(stored).raffle == raffle);
        QVERIFY(!Project::fromJson(Project{.name = "p"}.toJson()).raffle);

        Json spoiled = stored;
        // The title must be a string. The error from the nested raffle comes out of
        // Project::fromJson, and the raffle is not quietly dropped.
        spoiled["raffle"]["title"] = 5;
        QVERIFY_THROWS_EXCEPTION(JsonDecodingError, Project::fromJson(spoiled));
    }

    void aNonFiniteNumberFailsTheWholeEncoding_data() {
        QTest::addColumn<double>("number");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    }
    void aNonFiniteNumberFailsTheWholeEncoding() {
        QFETCH(double, number);
        Project project{.name = "p", .clips = {Clip{.url = QUrl("file:///a.jpg"), .seconds = number}}};
        // JSON has no way to write NaN or infinity, so toJson throws before any text is made. The
        // same must hold for a number deep inside a library and for an optional field of the
        // project.
        QVERIFY_THROWS_EXCEPTION(JsonEncodingError, project.clips.first().toJson());
        const LibraryState library{.projects = {project}, .selected = project.id};
        QVERIFY_THROWS_EXCEPTION(JsonEncodingError, library.toJson());
        Project optionalNumber{.name = "p", .safeInset = number};
        QVERIFY_THROWS_EXCEPTION(JsonEncodingError, optionalNumber.toJson());
    }

    void clipEquality() {
        const Clip clip = everyFieldClip();
        Clip otherCover = clip;
        // Same length and same first two bytes, with only the third changed from 00 to 01, so the
        // comparison has to look at the contents past the zero byte.
        otherCover.cover = QByteArray("\xff\xd8\x01jpeg", 7);
        QVERIFY(clip == clip);
        QVERIFY(!(clip == otherCover));
        Clip otherId = clip;
        otherId.id = QUuid::createUuid();
        QVERIFY(!(clip == otherId));
        Clip noCover = clip;
        noCover.cover.reset();
        QVERIFY(!(clip == noCover));
        Clip notANumber = clip;
        notANumber.start = std::nan("");
        // NaN is not equal to itself, so a clip holding one is not even equal to itself.
        QVERIFY(!(notANumber == notANumber));
    }

    void endModes() {
        QStringList raws, titles;
        for (EndMode mode : allEndModes) {
            raws << rawValue(mode);
            titles << title(mode);
            // Each raw value must lead back to its own mode, or a stored clip would come back with
            // a different ending.
            QCOMPARE(endModeFromRawValue(rawValue(mode)), mode);
        }
        // Also pins the order of allEndModes, since both lists are filled in that order.
        QCOMPARE(raws, (QStringList{"hold", "repeatOne", "black", "advance", "home"}));
        QCOMPARE(titles, (QStringList{"停留画面", "单个循环", "播完黑屏", "自动下一条", "回主画面"}));
        QVERIFY(!endModeFromRawValue("repeatone"));
    }
};

QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
