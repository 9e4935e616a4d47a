// The depth scan that every JSON read passes first: it counts only real
// nesting (not brackets inside strings), stops at the limit exactly, and a
// text over it is refused before the parser builds anything.
#include "base/Json.h"

#include <QtTest>

namespace {

QByteArray nested(int depth, const QByteArray& open = "[", const QByteArray& close = "]") {
    return open.repeated(depth) + close.repeated(depth);
}

bool within(const QByteArray& text) {
    return json::withinDepthLimit(text.constBegin(), text.constEnd());
}

}  // namespace

class JsonDepthTest : public QObject {
    Q_OBJECT
  private slots:
    void scan_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        const int limit = json::depthLimit;
        QTest::newRow("arrays at the limit") << nested(limit) << true;
        QTest::newRow("arrays one past") << nested(limit + 1) << false;
        QTest::newRow("objects one past") << nested(limit + 1, "{\"a\":", "}") << false;
        QTest::newRow("mixed one past") << QByteArray("{\"a\":") + nested(limit) + "}" << false;
        QTest::newRow("siblings do not add up") << QByteArray("[") + nested(limit - 1).repeated(50) + "]" << true;
        const QByteArray brackets = QByteArray("[").repeated(limit * 4);
        QTest::newRow("brackets inside a string") << QByteArray("[\"") + brackets + "\"]" << true;
        QTest::newRow("escaped quote keeps the string open") << QByteArray("[\"\\\"") + brackets + "\"]" << true;
        QTest::newRow("escaped backslash closes the string") << QByteArray("[\"\\\\\"") + brackets + "\"]" << false;
        QTest::newRow("cut short inside a string") << QByteArray("[\"\\") << true;
    }
    void scan() {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        QCOMPARE(within(text), accepted);
    }

    // A million levels would overflow the stack of whatever copies, compares
    // or writes the value; parse refuses it with its own error.
    void parseRefusesDeepTextWithItsOwnError_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("10^5 objects") << QByteArray("{\"name\":\"x\",\"a\":") + nested(100000, "{\"a\":", "}") + "}";
        QTest::newRow("10^6 arrays") << nested(1000000);
    }
    void parseRefusesDeepTextWithItsOwnError() {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(JsonTooDeepError, json::parse(text));
        QCOMPARE(json::parse(nested(json::depthLimit)), json::parse(nested(json::depthLimit)));
    }
};

QTEST_GUILESS_MAIN(JsonDepthTest)
#include "tst_json_depth.moc"
