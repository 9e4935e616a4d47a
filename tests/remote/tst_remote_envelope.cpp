/*
 * Seals, opens and frames remote messages against fixed inputs, with no socket or page involved. A
 * message passes through seal to a binary box and through frame to text; unframe and open undo the
 * two steps, each giving an empty optional when it refuses its input. One constant key, link tag
 * and message feed the round trip and the damage table, so a refusal there comes from the one
 * thing its row changes.
 */
#include <QtTest>

#include "remote/EnvelopeVector.h"
#include "remote/RemoteEnvelope.h"

using namespace RemoteEnvelope;

namespace {

const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
const QString tag = QStringLiteral("1f0c7e52-8a3b-4d9e-b6a1-0c2d3e4f5a6b");
const QByteArray message = R"({"type":"state","stamp":"abc","title":"婚礼快剪"})";

QByteArray deskData(const QString& linkTag = tag) {
    return authenticatedData(deskLabel, linkTag);
}

QByteArray sealedBox() {
    return *seal(key, deskData(), message);
}

}  // namespace

class EnvelopeTest : public QObject {
    Q_OBJECT
  private slots:
    void sealsAndOpensInTheCombinedLayout() {
        const QByteArray box = sealedBox();
        QCOMPARE(box.size(), message.size() + 28);
        QCOMPARE(open(key, deskData(), box), message);
        // A fresh nonce every time: the same message never seals to the same box.
        QVERIFY(sealedBox().left(nonceBytes) != box.left(nonceBytes));
        QCOMPARE(unframe(frame(box)), box);
    }

    // Calls no seal: a layout change made alike in seal and open would still pass the round trip,
    // but fails on this fixed frame.
    void opensTheOutsideVector() {
        const auto box = unframe(QString::fromLatin1(EnvelopeVector::frame));
        QVERIFY(box);
        const auto plain = open(QByteArray::fromHex(EnvelopeVector::keyHex),
                                authenticatedData(deskLabel, QString::fromLatin1(EnvelopeVector::tag)), *box);
        QCOMPARE(plain, QByteArray(EnvelopeVector::plain));
    }

    void emptyMessageHasTheMinimumBox() {
        const auto box = seal(key, deskData(), QByteArray());
        QVERIFY(box);
        QCOMPARE(box->size(), 28);
        // An opened empty message is an optional holding zero bytes, which differs from the empty
        // optional of a refusal.
        QCOMPARE(open(key, deskData(), *box), QByteArray(""));
    }

    void refusesEveryDamagedBox_data() {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QByteArray>("openKey");
        QTest::addColumn<QByteArray>("data");
        const QByteArray box = sealedBox();
        // Works on a copy, so later rows still start from the intact box. XOR with 1 always
        // changes the byte, whatever the random nonce made it.
        const auto flipped = [&](qsizetype at) {
            QByteArray changed = box;
            changed[at] = char(changed[at] ^ 0x01);
            return changed;
        };
        QTest::newRow("nonce byte") << flipped(3) << key << deskData();
        QTest::newRow("ciphertext byte") << flipped(nonceBytes + 5) << key << deskData();
        QTest::newRow("tag byte") << flipped(box.size() - 1) << key << deskData();
        QTest::newRow("byte cut") << box.chopped(1) << key << deskData();
        QTest::newRow("byte added") << box + 'x' << key << deskData();
        QTest::newRow("27 bytes") << box.left(27) << key << deskData();
        // Long enough to be the box of an empty message, so length alone can't refuse it: the
        // authentication has to fail.
        QTest::newRow("28 bytes of a longer box") << box.left(28) << key << deskData();
        QTest::newRow("wrong key") << box << QByteArray(16, '\x07') << deskData();
        QTest::newRow("short key") << box << key.left(15) << deskData();
        QTest::newRow("phone label (an echo)") << box << key << authenticatedData(phoneLabel, tag);
        // The box and key are intact; only the link tag in the authenticated data differs, which
        // ties a box to one link.
        QTest::newRow("older link tag") << box << key << deskData("2a0c7e52-8a3b-4d9e-b6a1-0c2d3e4f5a6b");
        QTest::newRow("no tag") << box << key << QByteArray(deskLabel);
    }
    void refusesEveryDamagedBox() {
        QFETCH(QByteArray, box);
        QFETCH(QByteArray, openKey);
        QFETCH(QByteArray, data);
        QVERIFY(!open(openKey, data, box));
    }

    void framesOnlyCanonicalBase64_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // 73 bytes of 0xfb: base64 "+/v7…+w==", with both characters that differ in the URL-safe alphabet.
        const QByteArray box(73, char(0xfb));
        const QString canonical = frame(box);
        QVERIFY(canonical.endsWith(QLatin1String("+w==")));
        QTest::newRow("canonical") << canonical << true;
        QTest::newRow("no leading !") << canonical.mid(1) << false;
        QTest::newRow("line break") << QString(canonical).insert(40, QLatin1Char('\n')) << false;
        QTest::newRow("trailing line break") << canonical + QLatin1Char('\n') << false;
        QTest::newRow("space") << QString(canonical).insert(20, QLatin1Char(' ')) << false;
        QTest::newRow("unpadded") << canonical.chopped(2) << false;
        // Replaces a character instead of inserting one, so the length stays right and only the
        // character itself can be refused.
        QTest::newRow("non-ASCII") << QString(canonical).replace(10, 1, QStringLiteral("é")) << false;
        // This encoding keeps the "==" by default, leaving the alphabet as the only difference.
        QTest::newRow("URL-safe alphabet")
            << QLatin1Char('!') + QString::fromLatin1(box.toBase64(QByteArray::Base64UrlEncoding)) << false;
        // "+w==" and "+x==" decode to the same byte; only the canonical text is an envelope.
        QTest::newRow("stray trailing bits") << canonical.chopped(3) + QLatin1String("x==") << false;
        // Canonical text, refused for its size alone: 28 bytes is the smallest box, as the next
        // row shows. No key is involved, so unframe accepts those 28 bytes though open would
        // refuse them.
        QTest::newRow("27 bytes") << frame(box.left(27)) << false;
        QTest::newRow("28 bytes") << frame(box.left(28)) << true;
        QTest::newRow("empty") << QStringLiteral("!") << false;
    }
    void framesOnlyCanonicalBase64() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(unframe(text).has_value(), accepted);
    }
};

QTEST_GUILESS_MAIN(EnvelopeTest)
#include "tst_remote_envelope.moc"
