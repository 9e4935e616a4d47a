/*
 * Creates a uniquely named folder under the private temporary folder and deletes it in the
 * destructor. The private folder itself stays for later operations.
 */
#include "slides/WorkFolder.h"

#include "base/ShowError.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QUuid>

namespace {

ShowError unusable(const QString& path) {
    return ShowError(QStringLiteral("无法使用临时文件夹「%1」。").arg(path));
}

// The user's private temporary folder, made on first use.
QString privateTemp() {
    const QString path = privateTemporaryPath();
    if (makePrivateFolder(path).state != PrivateFolder::State::ready) throw unusable(path);
    return path;
}

}  // namespace

WorkFolder::WorkFolder() {
    path_ = QDir(privateTemp()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    // A throw here means the destructor never runs, as the object was not fully built.
    if (!QDir().mkpath(path_)) throw unusable(path_);
}

WorkFolder::~WorkFolder() {
    // Files needed afterwards must be copied out before this object goes out of scope.
    QDir(path_).removeRecursively();
}

QString WorkFolder::filePath(const QString& name) const {
    return QDir(path_).filePath(name);
}
