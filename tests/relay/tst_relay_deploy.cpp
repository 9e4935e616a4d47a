/*
 * Puts the shipped deployment files to work with the real tools. The systemd unit is checked by
 * systemd-analyze, and its own flags then start a relay. For nginx, one temporary folder takes a
 * certificate, the rewritten site, a main configuration and the logs, and the steps build on each
 * other: the relay's port goes into the site, nginx checks the result, starts, serves the page
 * over TLS and carries a linked host and phone. A tool that cannot be started fails its test.
 */
#include <QtTest>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTemporaryDir>

#include "ToolRun.h"
#include "relay/RelayPeer.h"
#include "relay/RelayProcess.h"

#include <unistd.h>

#include <algorithm>

namespace {

// DEPLOY_DIR has to be a string literal set by the build, since it is joined to the slash at
// compile time.
QString deployFile(const QString& name) {
    return QStringLiteral(DEPLOY_DIR "/") + name;
}

// A file that cannot be opened reads as empty text, so a missing unit or site shows up in the
// callers' contains() checks and not here.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The count is taken in UTF-8 bytes, not characters, so a partly accepted write returns false even
// for text beyond ASCII.
bool writeText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// A port nothing listens on right now, for a program that takes a fixed one.
quint16 freePort() {
    // Port 0 lets the system pick. The probe stops listening when it is destroyed on return, which
    // is what allows nginx to bind the number.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The shipped site with this test's ports, certificate and log folder in place of the real ones.
QString localSite(const QString& site, const QString& folder, quint16 tlsPort, quint16 plainPort, quint16 relayPort) {
    QString text = site;
    // The IPv6 listeners are removed, not rewritten: left in, they would still bind the shipped
    // ports.
    text.replace(QRegularExpression(QStringLiteral("listen \\[::\\]:\\d+( ssl)?;")), QString());
    // A literal that is not found changes nothing and reports nothing, so these strings must
    // follow the site's exact wording.
    text.replace(QStringLiteral("listen 443 ssl;"), QStringLiteral("listen 127.0.0.1:%1 ssl;").arg(tlsPort));
    text.replace(QStringLiteral("listen 80;"), QStringLiteral("listen 127.0.0.1:%1;").arg(plainPort));
    // The whitespace required after the name keeps this pattern off the ssl_certificate_key line.
    text.replace(QRegularExpression(QStringLiteral("ssl_certificate\\s+\\S+;")),
                 QStringLiteral("ssl_certificate %1/cert.pem;").arg(folder));
    text.replace(QRegularExpression(QStringLiteral("ssl_certificate_key\\s+\\S+;")),
                 QStringLiteral("ssl_certificate_key %1/key.pem;").arg(folder));
    text.replace(QStringLiteral("/var/log/nginx/"), folder + QLatin1Char('/'));
    text.replace(QStringLiteral("127.0.0.1:8787"), QStringLiteral("127.0.0.1:%1").arg(relayPort));
    return text;
}

// Each path set here lies in the test's folder, so nginx needs no system directories. With "daemon
// off" the process QProcess started is the nginx master itself, so its process id is the right one
// to signal.
QString nginxMain(const QString& folder) {
    QString text;
    if (::geteuid() == 0) text += QStringLiteral("user root;\n");  // the private folder is root's alone
    text += QStringLiteral(
                "worker_processes 1;\ndaemon off;\npid %1/nginx.pid;\nerror_log %1/error.log;\n"
                "events { worker_connections 128; }\n"
                "http {\n  access_log %1/access.log;\n  client_body_temp_path %1/body;\n  proxy_temp_path %1/proxy;\n"
                "  fastcgi_temp_path %1/fastcgi;\n  uwsgi_temp_path %1/uwsgi;\n  scgi_temp_path %1/scgi;\n"
                "  include %1/site.conf;\n}\n")
                .arg(folder);
    return text;
}

}  // namespace

class RelayDeployTest : public QObject {
    Q_OBJECT
  private slots:
    void unitVerifies() {
        QTemporaryDir folder;
        QString unit = readText(deployFile(QStringLiteral("talvik-orvane-relay.service")));
        QVERIFY(unit.contains(QLatin1String("DynamicUser=yes")) &&
                unit.contains(QLatin1String("ProtectSystem=strict")) &&
                unit.contains(QLatin1String("NoNewPrivileges=yes")));
        // The unit names the installed program; verify it against the one just built.
        unit.replace(QStringLiteral("/usr/local/bin/talvik-orvane-relay"), QStringLiteral(RELAY_PROGRAM));
        // The copy keeps the unit's file name: systemd reads the unit type from the suffix, and
        // the search through the complaints looks for the name.
        const QString path = folder.filePath(QStringLiteral("talvik-orvane-relay.service"));
        QVERIFY(writeText(path, unit));
        QProcess verify;
        verify.start(QStringLiteral("systemd-analyze"), {QStringLiteral("verify"), path});
        QVERIFY(verify.waitForFinished(60000));
        const QString complaints = QString::fromUtf8(verify.readAllStandardError() + verify.readAllStandardOutput());
        // Exit code 0 alone is not enough, because verify can print warnings and still succeed.
        // Complaints that do not mention this unit are let through, since they may concern the
        // machine's other units.
        QVERIFY2(verify.exitCode() == 0 && !complaints.contains(QLatin1String("talvik-orvane-relay")),
                 qPrintable(complaints));

        // The unit's own flags start the relay on loopback (the port moved to a free one).
        static const QRegularExpression execStart(QStringLiteral("ExecStart=\\S+ (.*)"));
        // The pattern skips the program path, which must hold no space, and captures the rest of
        // the line: "ExecStart=/p --port 9 -x" gives "--port", "9" and "-x". Quoted arguments
        // would be split at their spaces.
        QStringList flags = execStart.match(unit).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY(flags.contains(QLatin1String("127.0.0.1")));
        // A later --port wins over RelayProcess's free one: drop the unit's, which may be taken on this machine.
        const qsizetype port = flags.indexOf(QLatin1String("--port"));
        // Takes out the flag and its value. The minimum covers a flag at the very end: at index 4
        // of 5 entries it removes 1 and stays inside the list.
        if (port >= 0) flags.remove(port, qMin<qsizetype>(2, flags.size() - port));
        RelayProcess relay(flags);
        QVERIFY2(relay.port() != 0, qPrintable(relay.log()));
    }

    void nginxSiteCarriesPageAndSocket() {
        QTemporaryDir folder;
        const QString dir = folder.path();
        // The certificate signs itself, so the same file can serve as the clients' CA further
        // down. The IP entry in subjectAltName is needed because the clients connect to an
        // address, not a name.
        QVERIFY(runTool(QStringLiteral("openssl"),
                        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                         "-keyout", dir + "/key.pem", "-out", dir + "/cert.pem", "-days", "1", "-subj", "/CN=127.0.0.1",
                         "-addext", "subjectAltName=IP:127.0.0.1"})
                    .succeeded);
        RelayProcess relay;
        QVERIFY(relay.port() != 0);
        const quint16 tlsPort = freePort();
        const QString site = readText(deployFile(QStringLiteral("nginx/talvik-orvane-relay.conf")));
        // The websocket upgrade needs HTTP/1.1 between nginx and the relay, and X-Real-IP lets the
        // relay tell clients apart behind the one proxy address.
        QVERIFY(site.contains(QLatin1String("proxy_http_version 1.1")) && site.contains(QLatin1String("X-Real-IP")));
        QVERIFY(writeText(dir + "/site.conf", localSite(site, dir, tlsPort, freePort(), relay.port())));
        QVERIFY(writeText(dir + "/nginx.conf", nginxMain(dir)));
        const QStringList where{QStringLiteral("-p"), dir, QStringLiteral("-c"), dir + "/nginx.conf"};
        QProcess check;
        // With -t nginx only tests the configuration, so a mistake fails here with its message and
        // not as a connection timeout later.
        check.start(QStringLiteral("nginx"), QStringList{QStringLiteral("-t")} + where);
        QVERIFY(check.waitForFinished(30000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());

        QProcess nginx;
        nginx.start(QStringLiteral("nginx"), where);
        QVERIFY(nginx.waitForStarted());
        // Set up right after the start because a failing QVERIFY returns from the function at
        // once. SIGTERM lets the master stop its worker; a plain kill would end only the master.
        const auto stopNginx = qScopeGuard([&] {
            ::kill(pid_t(nginx.processId()), SIGTERM);
            if (!nginx.waitForFinished(5000)) nginx.kill();
        });
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         // A started process does not listen yet, so connections are tried for up
                         // to ten seconds; on failure the error log is printed.
                         QTcpSocket probe;
                         probe.connectToHost(QHostAddress::LocalHost, tlsPort);
                         return probe.waitForConnected(200);
                     },
                     10000),
                 qPrintable(readText(dir + "/error.log")));

        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // This replaces the system's CA list, so the handshake succeeds only with the certificate
        // made above.
        tls.setCaCertificates(QSslCertificate::fromPath(dir + "/cert.pem"));
        const QString origin = QStringLiteral("127.0.0.1:%1").arg(tlsPort);

        // The page over https: no redirect, the marker, and the relay's wss: origin in its policy.
        QNetworkAccessManager network;
        QNetworkRequest pageRequest(QUrl(QStringLiteral("https://%1/orvane-remote/").arg(origin)));
        pageRequest.setSslConfiguration(tls);
        // With redirects left unfollowed, one would show its own status here and not the 200 of
        // the page it leads to.
        pageRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* page = network.get(pageRequest);
        QVERIFY(QTest::qWaitFor([&] { return page->isFinished(); }, 10000));
        QCOMPARE(page->error(), QNetworkReply::NoError);
        QCOMPARE(page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(page->readAll().contains("talvik-orvane-v1"));
        // The origin includes the port nginx listens on, so a policy with the bare host or the
        // relay's own port would fail.
        QVERIFY(page->rawHeader("Content-Security-Policy").contains(("wss://" + origin).toLatin1()));
        QCOMPARE(page->rawHeader("Cache-Control"), QByteArray("no-store"));
        page->deleteLater();

        // One room through the proxy, and the round trip of a phone frame echoed by the desk.
        const QUrl socketUrl(QStringLiteral("wss://%1/pellora-remote/ws").arg(origin));
        Pairing pairing;
        // The host has to come first: a phone that names a room nobody opened is refused.
        auto host = joined(socketUrl, pairing.hostHello(true), tls);
        QCOMPARE(host->opName(0), QStringLiteral("ready"));
        auto phone = joined(socketUrl, pairing.phoneHello(QString(32, QLatin1Char('c'))), tls);
        QCOMPARE(phone->opName(0), QStringLiteral("linked"));
        QCOMPARE(host->opName(1), QStringLiteral("linked"));
        QList<double> trips;
        for (int i = 0; i < 15; ++i) {
            const int before = phone->frames.size();
            QElapsedTimer timer;
            timer.start();
            phone->send(QStringLiteral("!cGluZw=="));
            // The host already holds "ready" and "linked", so round i ends with 2 + i + 1 frames,
            // 3 for the first round.
            QVERIFY(host->waitFrames(2 + i + 1));
            host->send(host->frames.last());
            QVERIFY(phone->waitFrames(before + 1));
            trips.append(timer.nsecsElapsed() / 1e6);
            QTest::qWait(60);  // within the phone's frame rate
        }
        std::sort(trips.begin(), trips.end());
        // Of 15 sorted trips, index 7 is the middle one, so a single slow trip does not move the
        // figure.
        qInfo("round trip through nginx and the relay: median %.2f ms", trips.at(trips.size() / 2));

        // Neither nginx nor the relay ever saw more than the page's path.
        QTRY_VERIFY(
            readText(dir + "/talvik-orvane-relay.access.log").contains(QLatin1String("GET /orvane-remote/ HTTP/1.1")));
        QVERIFY(relay.log().contains(QLatin1String("GET /orvane-remote/ 200")));
    }
};

QTEST_GUILESS_MAIN(RelayDeployTest)
#include "tst_relay_deploy.moc"
