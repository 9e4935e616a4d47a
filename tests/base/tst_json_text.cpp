// The text written for a list of strings or a tree with spliced nodes is
// byte for byte the text the JSON library writes for the same value.

#include "base/Json.h"

#include <QtTest>

namespace {

// A roster of n numbered tickets, optionally prefixed: "001", "A区-0001" ….
QStringList numbered(int count, const QString& prefix = {}, int width = 3) {
    QStringList tickets;
    tickets.reserve(count);
    // The width is a minimum, not a limit: at width 3 the first ticket is "001" and number 1000 is
    // written in full as "1000", so long rosters mix lengths.
    for (int n = 1; n <= count; ++n) tickets << prefix + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    return tickets;
}

// One ticket for each control character, DEL and the two printable escapes.
QStringList controlTickets() {
    QStringList tickets;
    // The 7 on each side shows that an escape leaves its neighbours alone, as in "7", U+0000, "7"
    // for the first ticket.
    for (char16_t code = 0; code < 0x20; ++code) tickets << QStringLiteral("7") + QChar(code) + QStringLiteral("7");
    // JSON lets a slash stand bare or escaped, so the comparison holds the writer to the library's
    // choice.
    tickets << QString(QChar(0x7F)) << QStringLiteral("\"") << QStringLiteral("\\") << QStringLiteral("/");
    return tickets;
}

// Trees with an empty array where the list goes. Kept out of the test class:
// moc misreads raw strings holding a quote and "//".
const char betweenKeys[] = R"({"title":"抽奖","tickets":[],"rule":{"start":"1"},"advanced":false})";
// Two empty arrays, of which only "last" is spliced; "tickets" has to stay [].
const char firstAndLast[] = R"({"tickets":[],"n":1,"last":[]})";
const char inProjects[] = R"({"projects":[{"id":"a"},{"id":"b","raffle":{"tickets":[]}},{}],"selected":"b"})";
// 9007199254740993 is 2^53 + 1, which a double can't hold, so a writer that passed integers
// through double would change its last digit. The minus of -0.0 must survive too.
const char amongScalars[] = R"({"x":0.1,"y":-0.0,"z":1e300,"w":100.0,"n":-7,"big":9007199254740993,)"
                            R"("t":true,"f":false,"none":null,"list":[],"empty":{},"nested":[[],{}]})";
// Escaped twice, for C++ and for JSON: the parsed keys are a"b, c\d and e, newline, f.
const char escapedKeys[] = "{\"a\\\"b\":1,\"c\\\\d\":[],\"e\\nf\":{\"号码\\u0001\":\"值\\t\"},\"tickets\":[]}";
const char sameKeyElsewhere[] = R"({"reservations":{"tickets":[]},"tickets":[]})";
const char twoRosters[] = R"([{"tickets":[]},{"tickets":[]}])";

// Together the two halves encode U+1F389 (🎉); either one alone is invalid UTF-16.
const QChar highSurrogate(0xD83C);
const QChar lowSurrogate(0xDF89);

}  // namespace

class JsonTextTest : public QObject {
    Q_OBJECT
  private slots:
    void stringListIsTheLibrarysText_data() {
        QTest::addColumn<QStringList>("items");
        QTest::newRow("empty") << QStringList();
        QTest::newRow("one") << QStringList{QStringLiteral("001")};
        QTest::newRow("empty text") << QStringList{QString(), QString()};
        QTest::newRow("full-width digits") << QStringList{QStringLiteral("０１２"), QStringLiteral("１２３-００１")};
        QTest::newRow("Chinese prefix") << numbered(20, QStringLiteral("三桌-"));
        QTest::newRow("quotes and backslashes") << QStringList{QStringLiteral("a\"b"), QStringLiteral("\\"),
                                                               QStringLiteral("\\\""), QStringLiteral("\"\"")};
        QTest::newRow("control characters") << controlTickets();
        // A \x escape takes in every hex digit after it; here 桌 and the escaped quote end it.
        QTest::newRow("control characters beside Chinese")
            << QStringList{QStringLiteral("号\n码\t"), QStringLiteral("\x01桌"), QStringLiteral("桌\x1f\"")};
        QTest::newRow("non-BMP") << QStringList{QStringLiteral("🎉001"), QStringLiteral("𠀀"), QStringLiteral("a😀\"b")};
        // The last item holds both halves in the wrong order, so they form no pair.
        QTest::newRow("lone surrogates") << QStringList{QString(highSurrogate), QString(lowSurrogate),
                                                        QStringLiteral("1") + highSurrogate + QStringLiteral("\n"),
                                                        QString(lowSurrogate) + highSurrogate};
        // State carried over from one ticket to the next would wrongly join these halves into one
        // character.
        QTest::newRow("a pair split over two tickets") << QStringList{QString(highSurrogate), QString(lowSurrogate)};
        QTest::newRow("noncharacters and BOM")
            << QStringList{QString(QChar(0xFFFE)), QString(QChar(0xFFFF)), QString(QChar(0xFEFF))};
        // These fit in one byte as Latin-1 but take two in UTF-8, so copying them as single bytes
        // would give wrong text.
        QTest::newRow("Latin-1 above ASCII")
            << QStringList{QStringLiteral("é"), QString(QChar(0x80)), QString(QChar(0xFF))};
        QTest::newRow("one long ticket of escapes") << QStringList{QString(1000, QChar(0x01)), QString(300, '"')};
        QTest::newRow("50000") << numbered(50000);
        QStringList quoted = numbered(50000);
        for (QString& ticket : quoted) ticket = QLatin1Char('"') + ticket + QStringLiteral("\n");
        QTest::newRow("50000 each with escapes") << quoted;
        QTest::newRow("50000 prefixed") << numbered(50000, QStringLiteral("VIP-"), 5);
        QStringList mixed = numbered(50000, QStringLiteral("桌-"));
        // Index 17 held number 18, since numbering starts at 1. The other odd ticket is the very
        // last, so a check of only the first few tickets would miss both.
        mixed[17] = QStringLiteral("\"17\"");
        mixed[49999] = QStringLiteral("🎉");
        QTest::newRow("50000 with odd ones") << mixed;
    }
    void stringListIsTheLibrarysText() {
        QFETCH(QStringList, items);
        QCOMPARE(json::dumpStrings(items), json::dump(json::fromStrings(items)));
    }

    // The tree holds an empty array where the list goes; spliced, it gives
    // the text of the tree holding the list.
    void splicedTreeIsTheWholeTreesText_data() {
        QTest::addColumn<QByteArray>("shape");
        QTest::addColumn<QString>("path");
        // An empty JSON Pointer names the whole document, so the root itself is the spliced node.
        QTest::newRow("at the root") << QByteArray("[]") << QString();
        QTest::newRow("between keys") << QByteArray(betweenKeys) << QStringLiteral("/tickets");
        QTest::newRow("first and last key") << QByteArray(firstAndLast) << QStringLiteral("/last");
        QTest::newRow("in an array of objects")
            << QByteArray(inProjects) << QStringLiteral("/projects/1/raffle/tickets");
        QTest::newRow("numbers, booleans and null around it") << QByteArray(amongScalars) << QStringLiteral("/list");
        // JSON Pointer gives only ~ and / a special form, so the backslash stands in the path as
        // it is.
        QTest::newRow("keys that need escapes") << QByteArray(escapedKeys) << QStringLiteral("/c\\d");
        QTest::newRow("a key named like the list elsewhere")
            << QByteArray(sameKeyElsewhere) << QStringLiteral("/tickets");
    }
    void splicedTreeIsTheWholeTreesText() {
        QFETCH(QByteArray, shape);
        QFETCH(QString, path);
        const QStringList items = {QStringLiteral("001"), QStringLiteral("桌\"2\""), QStringLiteral("🎉\n")};
        const Json::json_pointer pointer(path.toStdString());
        Json whole = json::parse(shape);
        // Replaces the empty array in this tree only; bare is parsed separately and keeps its own.
        whole[pointer] = json::fromStrings(items);
        const Json bare = json::parse(shape);
        // A splice names its node by address, so it fits only this very tree: bare must stay alive
        // and unchanged until dump has run, and a copy would have other addresses. As bare is
        // const, the lookup can't create a node, so the path must name an existing one.
        const json::Splices splices{{&bare[pointer], json::dumpStrings(items)}};
        QCOMPARE(json::dump(bare, splices), json::dump(whole));
        // With no splices the text must equal the plain dump.
        QCOMPARE(json::dump(bare, {}), json::dump(bare));
    }

    void twoSplicesInOneTree() {
        const QStringList first = {QStringLiteral("1")};
        const QStringList second = {QStringLiteral("2"), QStringLiteral("3")};
        Json whole = json::parse(twoRosters);
        // Copied before the lists go in, so bare keeps both arrays empty.
        const Json bare = whole;
        whole[0]["tickets"] = json::fromStrings(first);
        whole[1]["tickets"] = json::fromStrings(second);
        // The lists differ in content and length, so swapping them or using one twice would show.
        const json::Splices splices{{&bare[0]["tickets"], json::dumpStrings(first)},
                                    {&bare[1]["tickets"], json::dumpStrings(second)}};
        QCOMPARE(json::dump(bare, splices), json::dump(whole));
    }

    // Text that is no UTF-8 fails the spliced text as it fails the whole.
    void invalidTextElsewhereStillFails() {
        Json bare = Json::object();
        // The bytes FF and FE never occur in UTF-8, and they sit outside the spliced node, so the
        // splice can't hide them.
        bare["name"] = std::string("\xff\xfe");
        bare["tickets"] = Json::array();
        QVERIFY_THROWS_EXCEPTION(Json::exception, json::dump(bare));
        // Both keys exist by now, so this lookup adds nothing and the address stays good for the
        // dump below.
        const json::Splices splices{{&bare["tickets"], json::dumpStrings({QStringLiteral("1")})}};
        QVERIFY_THROWS_EXCEPTION(Json::exception, json::dump(bare, splices));
    }
};

QTEST_GUILESS_MAIN(JsonTextTest)
#include "tst_json_text.moc"
