#pragma once

#include <QByteArray>

struct HttpHead;

// The phone page under "/orvane-remote/", served from the program's own resources. Only the files in
// the page's table exist; every other path (".." included) is 404, and nothing is read from disk.
namespace PageFiles {

inline constexpr char prefix[] = "/orvane-remote/";

struct Response {
    int status = 404;
    QByteArray bytes;  // head and, except for HEAD, body
};

// The whole response to a request: a GET or HEAD of a page file, or 404. The page's content policy
// names the relay's wss: origin from the request's Host header when that is a plain host[:port].
Response respond(const HttpHead& head);

}  // namespace PageFiles
