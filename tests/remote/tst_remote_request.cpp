/*
 * Checks what Request::decode accepts and refuses, judging by the returned optional alone. The
 * JSON texts stand in constants and two tables; decodes_data() flattens both tables into one set
 * of rows, and decodes() judges a row by whether a request came back and, if so, by its seq.
 * Separate slots cover the optional members and the nesting depth. The slots share no state, so
 * they can run alone or in any order.
 */
#include <QtTest>

#include "base/Json.h"
#include "remote/Request.h"

// The JSON texts live outside the test class: moc misreads raw strings inside a Q_OBJECT body.
namespace {

// No check reads "extra": the decoder has to pass over a member it does not know and still return
// the request.
const char everyField[] =
    R"({"seq":12,"stamp":"s1","action":"webTap","id":"c1","n":3,"vision":true,"seen":"p9","x":0.25,"y":4,"extra":[1]})";
const char nullOptionals[] =
    R"({"seq":1,"stamp":"s","action":"ping","id":null,"n":null,"vision":null,"seen":null,"x":null,"y":null})";

struct Readable {
    const char* name;
    const char* json;
    qint64 seq;
};
// 9223372036854775807 is 2^63 - 1, the top of qint64. A detour through double would round it to
// 2^63, which no longer fits, so this row holds the decoder to exact integers.
const Readable readable[] = {
    {"minimal", R"({"seq":1,"stamp":"s","action":"ping"})", 1},
    {"seq 7.0 is integral", R"({"seq":7.0,"stamp":"s","action":"ping"})", 7},
    {"largest seq", R"({"seq":9223372036854775807,"stamp":"s","action":"ping"})", std::numeric_limits<qint64>::max()},
    {"negative seq", R"({"seq":-4,"stamp":"s","action":"ping"})", -4},
    {"unicode stamp", R"({"seq":2,"stamp":"\u5a5a","action":"ping"})", 2},
};

struct Unreadable {
    const char* name;
    const char* json;
};
// Optional members are refused here for a wrong type, though null is accepted for them above. The
// UTF-8 row is an ordinary literal because a raw string would keep \xff as four characters instead
// of one byte.
const Unreadable unreadable[] = {
    {"seq missing", R"({"stamp":"s","action":"ping"})"},
    {"stamp missing", R"({"seq":1,"action":"ping"})"},
    {"action missing", R"({"seq":1,"stamp":"s"})"},
    {"seq null", R"({"seq":null,"stamp":"s","action":"ping"})"},
    {"stamp null", R"({"seq":1,"stamp":null,"action":"ping"})"},
    {"action null", R"({"seq":1,"stamp":"s","action":null})"},
    {"seq 1.5", R"({"seq":1.5,"stamp":"s","action":"ping"})"},
    {"seq 2^63", R"({"seq":9223372036854775808,"stamp":"s","action":"ping"})"},
    {"seq 2^63 as float", R"({"seq":9.223372036854775808e18,"stamp":"s","action":"ping"})"},
    {"seq as text", R"({"seq":"1","stamp":"s","action":"ping"})"},
    {"seq true", R"({"seq":true,"stamp":"s","action":"ping"})"},
    {"stamp a number", R"({"seq":1,"stamp":5,"action":"ping"})"},
    {"action an array", R"({"seq":1,"stamp":"s","action":["ping"]})"},
    {"id a number", R"({"seq":1,"stamp":"s","action":"go","id":4})"},
    {"n 2.5", R"({"seq":1,"stamp":"s","action":"page","n":2.5})"},
    {"n as text", R"({"seq":1,"stamp":"s","action":"page","n":"2"})"},
    {"vision 1", R"({"seq":1,"stamp":"s","action":"ping","vision":1})"},
    {"seen false", R"({"seq":1,"stamp":"s","action":"ping","seen":false})"},
    {"x as text", R"({"seq":1,"stamp":"s","action":"webTap","x":"0.5"})"},
    {"y an object", R"({"seq":1,"stamp":"s","action":"webTap","y":{}})"},
    {"an array", R"([{"seq":1,"stamp":"s","action":"ping"}])"},
    {"not JSON", "seq=1"},
    {"cut short", R"({"seq":1,"stamp":"s","action":"pi)"},
    {"invalid UTF-8", "{\"seq\":1,\"stamp\":\"\xff\",\"action\":\"ping\"}"},
};

}  // namespace

class RequestTest : public QObject {
    Q_OBJECT
  private slots:
    void readsEveryField() {
        const auto request = Request::decode(everyField);
        QVERIFY(request);
        QCOMPARE(request->seq, 12);
        QCOMPARE(request->stamp, QStringLiteral("s1"));
        QCOMPARE(request->action, QStringLiteral("webTap"));
        QCOMPARE(request->id, QStringLiteral("c1"));
        QCOMPARE(request->n, 3);
        QCOMPARE(request->vision, true);
        QCOMPARE(request->seen, QStringLiteral("p9"));
        QCOMPARE(request->x, 0.25);
        QCOMPARE(request->y, 4.0);
    }

    void nullOptionalsAreAbsent() {
        const auto request = Request::decode(nullOptionals);
        QVERIFY(request);
        QVERIFY(!request->id && !request->n && !request->vision && !request->seen && !request->x && !request->y);
    }

    // A request carrying a member nested past the depth limit is refused
    // whole; at the limit it is read.
    void deepRequestsAreRefused_data() {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("isReadable");
        // The enclosing object takes one level itself, so depthLimit - 1 arrays inside it reach
        // the limit exactly and one more exceeds it.
        QTest::newRow("at the limit") << json::depthLimit - 1 << true;
        QTest::newRow("one past") << json::depthLimit << false;
        // A parser that recursed without a limit could run out of stack on this text.
        QTest::newRow("10^6 arrays") << 1000000 << false;
    }
    void deepRequestsAreRefused() {
        QFETCH(int, depth);
        QFETCH(bool, isReadable);
        const QByteArray text =
            "{\"seq\":1,\"stamp\":\"s\",\"action\":\"ping\",\"extra\":" + QByteArray("[").repeated(depth) +
            QByteArray("]").repeated(depth) + "}";
        QCOMPARE(Request::decode(text).has_value(), isReadable);
    }

    void decodes_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("isReadable");
        QTest::addColumn<qint64>("seq");
        for (const Readable& row : readable) QTest::newRow(row.name) << QByteArray(row.json) << true << row.seq;
        // QTest matches a value's type with its column, hence qint64(0) and not a bare 0. The
        // number goes unread, as no request comes back.
        for (const Unreadable& row : unreadable) QTest::newRow(row.name) << QByteArray(row.json) << false << qint64(0);
    }
    void decodes() {
        QFETCH(QByteArray, json);
        QFETCH(bool, isReadable);
        QFETCH(qint64, seq);
        const auto request = Request::decode(json);
        QCOMPARE(request.has_value(), isReadable);
        if (request) QCOMPARE(request->seq, seq);
    }
};

QTEST_GUILESS_MAIN(RequestTest)
#include "tst_remote_request.moc"
