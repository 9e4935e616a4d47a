/*
 * Fills pa_sink_info structures by hand and checks the name and port that describeSink reads from
 * them, without a connection to a sound server. A sink with a name yields a DefaultSink, whose
 * port stays unset when none is active; a sink without a name yields nothing.
 */
#include "media/DefaultSinkWatch.h"

#include <pulse/pulseaudio.h>

#include <QtTest>

// The port a sink plays through, read from the server's description of it:
// what tells headphones from the speakers of one sound card. The headless
// session's null sinks have no ports, so the descriptions are made here.
class SinkPortTest : public QObject {
    Q_OBJECT

  private slots:
    void thePortIsTheActiveOne_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArrayList>("ports");
        QTest::addColumn<int>("active");  // -1: none
        QTest::addColumn<QByteArray>("port");
        const QByteArray analog = "alsa_output.pci-0000_00_1f.3.analog-stereo";
        const QByteArrayList jack{"analog-output-speaker", "analog-output-headphones"};
        QTest::newRow("speakers") << analog << jack << 0 << QByteArray("analog-output-speaker");
        QTest::newRow("headphones plugged in") << analog << jack << 1 << QByteArray("analog-output-headphones");
        QTest::newRow("an HDMI connector") << QByteArray("alsa_output.pci-0000_00_1f.3.hdmi-stereo")
                                           << QByteArrayList{"hdmi-output-0"} << 0 << QByteArray("hdmi-output-0");
        QTest::newRow("no ports, as a null sink") << QByteArray("main_out") << QByteArrayList{} << -1 << QByteArray();
        QTest::newRow("ports but none active") << analog << jack << -1 << QByteArray();
    }
    void thePortIsTheActiveOne() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArrayList, ports);
        QFETCH(int, active);
        QFETCH(QByteArray, port);
        // Gets its full size at once, because list keeps pointers to its elements: growing it
        // later could move them and leave those pointers dangling.
        std::vector<pa_sink_port_info> described(size_t(ports.size()));
        std::vector<pa_sink_port_info*> list;
        for (int i = 0; i < ports.size(); ++i) {
            // The name is borrowed from ports, which therefore has to stay alive and unchanged
            // until describeSink has run.
            described[size_t(i)].name = ports[i].constData();
            list.push_back(&described[size_t(i)]);
        }
        // The braces set all fields to zero, so those not filled in below are null or 0 and not
        // random.
        pa_sink_info info{};
        info.name = name.constData();
        info.n_ports = uint32_t(ports.size());
        info.ports = list.data();
        // -1 must not be used as an index; it becomes a null pointer, the library's way of saying
        // that no port is active.
        info.active_port = active < 0 ? nullptr : list[size_t(active)];

        const std::optional<DefaultSink> sink = describeSink(info);
        QVERIFY(sink);
        QCOMPARE(sink->name, name);
        // An empty port in the table stands for no port, so it is turned into nullopt and not
        // compared as an empty name.
        QCOMPARE(sink->port, port.isEmpty() ? std::nullopt : std::optional(port));
    }

    void aSinkWithoutANameIsNone() {
        // Zero-initialised, so the name is a null pointer, and describeSink must check it before
        // reading.
        pa_sink_info info{};
        QVERIFY(!describeSink(info));
    }
};

QTEST_GUILESS_MAIN(SinkPortTest)
#include "tst_sink_port.moc"
