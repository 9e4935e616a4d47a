/*
 * Puts a failure's cause into Chinese through one table, looked up either by errno value or, for a
 * file device, by comparing the text it kept. Either lookup falls back to the system's or Qt's own
 * text.
 */
#include "base/SystemErrorText.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace {

struct Cause {
    int error;
    const char16_t* text;
    const char* qtText = nullptr;  // Qt writes a few causes in English itself, whatever the locale
};

// Disk full, rights, missing, read-only, too large, busy, and their near kin.
constexpr Cause causes[] = {
    {ENOSPC, u"磁盘空间不足", "No space left on device"},
    {EDQUOT, u"超出磁盘配额"},
    {EACCES, u"没有访问权限", "Permission denied"},
    {EPERM, u"操作不被允许"},
    {ENOENT, u"文件或文件夹不存在", "No such file or directory"},
    {ENOTDIR, u"路径中有一级不是文件夹"},
    {EROFS, u"磁盘为只读"},
    {EFBIG, u"文件太大"},
    {ENAMETOOLONG, u"文件名太长"},
    {EBUSY, u"设备或文件正忙"},
    {ETXTBSY, u"文件正被使用"},
    {EEXIST, u"已有同名文件"},
    {EISDIR, u"这是一个文件夹"},
    {ENOTEMPTY, u"文件夹不是空的"},
    {EXDEV, u"不能跨磁盘移动"},
    {EMFILE, u"打开的文件太多", "Too many open files"},
    {ENFILE, u"打开的文件太多"},
    {EIO, u"磁盘读写出错"},
};

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

QString systemErrorText(int error) {
    for (const Cause& cause : causes)
        if (cause.error == error) return QString::fromUtf16(cause.text);
    return systemText(error);
}

QString fileErrorText(const QFileDevice& file) {
    const QString shown = file.errorString();
    // The table is searched backwards: each code is turned into the system's text again, so a
    // match needs the same locale as when the call failed. An entry without qtText can match only
    // in this way.
    for (const Cause& cause : causes)
        if (shown == systemText(cause.error) || (cause.qtText && shown == QLatin1String(cause.qtText)))
            return QString::fromUtf16(cause.text);
    return shown;
}
