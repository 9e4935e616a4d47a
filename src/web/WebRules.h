#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The pool's decisions that need no web engine, each tested alone.

// What a page's request for a new window gets.
enum class PopupVerdict {
    refuse,         // silently: the window stays closed
    refuseAndTell,  // the address needs another program; the operator is told
    openBlank,      // a window without an address, filled by the opener's script
    open,           // a window at a page address
};

struct PopupRequest {
    bool targetFrame = false;          // the link opens inside an existing frame
    bool hasOwner = false;             // the opener belongs to a clip
    bool ownerLiveOrReviewed = false;  // that clip is live or under review
    std::optional<QUrl> url;           // the window's address; none without one
    QUrl openerUrl;                    // where the opener is now
};

PopupVerdict popupVerdict(const PopupRequest& request);

// Whether a page at `origin` may follow a link to `target` here: web pages,
// local pages from local pages, and the addresses pages make for themselves
// (about, data, blob). Anything else (mail, phone, other programs' schemes)
// would hand the address to the desktop, which may start a program.
bool followsLink(const QUrl& target, const QUrl& origin);

// What the operator hears of a refused link.
inline const QString externalLinkText = QStringLiteral("这个链接需要在外部应用中打开。");

// The mirror's snapshot width in pixels: at least 640, at most 2560.
int mirrorWidth(double pixelWidth);

// Whether a local request stays inside `folder` (an absolute path); requests
// that are not local files are not the folder's business.
bool insideFolder(const QUrl& request, const QString& folder);
