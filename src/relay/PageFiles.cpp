/*
 * Answers a parsed request from a fixed table of embedded files. respond() looks the path up,
 * loads the resource, and assembles status line, headers and body into one byte array for the
 * caller to send. A failed lookup or load falls through to the same assembly with the 404
 * defaults.
 */
#include "PageFiles.h"

#include "HttpHead.h"

#include <QFile>
#include <QRegularExpression>

namespace PageFiles {

namespace {

struct PageFile {
    const char* path;
    const char* resource;
    const char* type;
};

// Each row maps a request path to a Qt resource and its content type. A new page file needs a row
// here as well as its resource, or it answers 404.
const PageFile files[] = {
    {"/orvane-remote/", ":/orvane-remote/index.html", "text/html; charset=utf-8"},
    {"/orvane-remote/index.html", ":/orvane-remote/index.html", "text/html; charset=utf-8"},
    {"/orvane-remote/channel.js", ":/orvane-remote/channel.js", "text/javascript; charset=utf-8"},
    {"/orvane-remote/clock.js", ":/orvane-remote/clock.js", "text/javascript; charset=utf-8"},
    {"/orvane-remote/page.js", ":/orvane-remote/page.js", "text/javascript; charset=utf-8"},
    {"/orvane-remote/commands.js", ":/orvane-remote/commands.js", "text/javascript; charset=utf-8"},
    {"/orvane-remote/view.js", ":/orvane-remote/view.js", "text/javascript; charset=utf-8"},
    {"/orvane-remote/list.js", ":/orvane-remote/list.js", "text/javascript; charset=utf-8"},
    {"/orvane-remote/picture.js", ":/orvane-remote/picture.js", "text/javascript; charset=utf-8"},
    {"/orvane-remote/page.css", ":/orvane-remote/page.css", "text/css; charset=utf-8"},
};

// Compares the path byte for byte, with no percent-decoding or normalising, so a path spelled
// another way finds nothing.
const PageFile* find(const QByteArray& path) {
    for (const PageFile& file : files)
        if (path == file.path) return &file;
    return nullptr;
}

// Older browsers do not let 'self' cover wss:, so the relay's own secure origin is listed too, but only
// for a Host header that is a plain name or address with an optional port.
QByteArray contentPolicy(const QByteArray& host) {
    static const QRegularExpression plainHost(QStringLiteral(R"(^([A-Za-z0-9.-]+|\[[0-9A-Fa-f:.]+\])(:[0-9]{1,5})?$)"));
    QByteArray connect = "connect-src 'self'";
    if (plainHost.match(QString::fromLatin1(host)).hasMatch()) connect += " wss://" + host;
    return "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob: data:; " + connect +
           "; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

QByteArray statusLine(int status) {
    return status == 200 ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
}

}  // namespace

Response respond(const HttpHead& head) {
    Response response;
    const PageFile* file = (head.method == "GET" || head.method == "HEAD") ? find(head.path) : nullptr;
    QByteArray body = "not found\n";
    QByteArray type = "text/plain; charset=utf-8";
    if (file) {
        QFile resource(QString::fromLatin1(file->resource));
        // If the resource cannot be opened, status, body and type all keep their 404 values
        // together.
        if (resource.open(QIODevice::ReadOnly)) {
            response.status = 200;
            body = resource.readAll();
            type = file->type;
        }
    }
    QByteArray bytes = statusLine(response.status);
    bytes += "Content-Type: " + type + "\r\n";
    // Measured from the body even for HEAD, which gets the length but not the bytes.
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    bytes += "Cache-Control: no-store\r\n";
    if (response.status == 200) bytes += "Content-Security-Policy: " + contentPolicy(head.header("host")) + "\r\n";
    bytes += "Referrer-Policy: no-referrer\r\n";
    bytes += "X-Content-Type-Options: nosniff\r\n";
    bytes += "Connection: close\r\n\r\n";
    if (head.method != "HEAD") bytes += body;
    response.bytes = bytes;
    return response;
}

}  // namespace PageFiles
