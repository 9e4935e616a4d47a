/*
 * Turns a failed load's network code into one Chinese sentence, trying a fixed table first, then
 * the certificate range, then the engine's own text, and last the bare number.
 */
#include "web/WebErrorText.h"

#include <QHash>

namespace {

struct Known {
    const char* name;
    QString sentence;
};

// Built on the first call and kept for the run, so iterators into it stay valid. The pool reports
// its own time limit as -7 with no engine text, so that row supplies the whole message.
const QHash<int, Known>& knownCodes() {
    static const QHash<int, Known> codes{
        {-2, {"ERR_FAILED", QStringLiteral("请求失败")}},
        {-6, {"ERR_FILE_NOT_FOUND", QStringLiteral("找不到文件")}},
        {-7, {"ERR_TIMED_OUT", QStringLiteral("等待超时")}},
        {-10, {"ERR_ACCESS_DENIED", QStringLiteral("没有读取权限")}},
        {-20, {"ERR_BLOCKED_BY_CLIENT", QStringLiteral("不允许读取素材文件夹以外的文件")}},
        {-100, {"ERR_CONNECTION_CLOSED", QStringLiteral("服务器关闭了连接")}},
        {-101, {"ERR_CONNECTION_RESET", QStringLiteral("连接被重置")}},
        {-102, {"ERR_CONNECTION_REFUSED", QStringLiteral("无法连接到服务器")}},
        {-105, {"ERR_NAME_NOT_RESOLVED", QStringLiteral("找不到服务器")}},
        {-106, {"ERR_INTERNET_DISCONNECTED", QStringLiteral("网络未连接")}},
        {-107, {"ERR_SSL_PROTOCOL_ERROR", QStringLiteral("安全连接失败")}},
        {-109, {"ERR_ADDRESS_UNREACHABLE", QStringLiteral("无法访问服务器地址")}},
        {-118, {"ERR_CONNECTION_TIMED_OUT", QStringLiteral("连接超时")}},
        {-200, {"ERR_CERT_COMMON_NAME_INVALID", QStringLiteral("网站证书与地址不符")}},
        {-201, {"ERR_CERT_DATE_INVALID", QStringLiteral("网站证书已过期或尚未生效")}},
        {-202, {"ERR_CERT_AUTHORITY_INVALID", QStringLiteral("网站证书不受信任")}},
        {-300, {"ERR_INVALID_URL", QStringLiteral("网址无效")}},
        {-310, {"ERR_TOO_MANY_REDIRECTS", QStringLiteral("重定向次数过多")}},
        {-324, {"ERR_EMPTY_RESPONSE", QStringLiteral("服务器没有返回内容")}},
    };
    return codes;
}

}  // namespace

QString webErrorText(int code, const QString& engineText) {
    const auto known = knownCodes().constFind(code);
    if (known != knownCodes().constEnd())
        return QStringLiteral("%1（net::%2）").arg(known->sentence, QLatin1String(known->name));
    // Only codes the table lacks get here: -207 gives "网站证书无效（错误 -207）", and the engine's text is
    // left out.
    if (code <= -200 && code > -300) return QStringLiteral("网站证书无效（错误 %1）").arg(code);
    // Text of spaces alone counts as none: -137 then reads "无法打开网页（错误 -137）".
    const QString detail = engineText.trimmed().isEmpty() ? QStringLiteral("错误 %1").arg(code) : engineText.trimmed();
    return QStringLiteral("无法打开网页（%1）").arg(detail);
}
