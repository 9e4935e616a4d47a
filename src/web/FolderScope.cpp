/*
 * Blocks each request whose URL insideFolder() does not place in the folder; others pass
 * untouched.
 */
#include "web/FolderScope.h"

#include "web/WebRules.h"

FolderScope::FolderScope(QString folder, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), folder_(std::move(folder)) {}

void FolderScope::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!insideFolder(info.requestUrl(), folder_)) info.block(true);
}
