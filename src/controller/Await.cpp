/*
 * Turns an exception into a sentence to show, unwrapping QUnhandledException recursively before
 * the handler for std::exception, its base, could catch it.
 */
#include "controller/Await.h"

QString failureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ShowError& show) {
        return show.message();
    } catch (const QUnhandledException& wrapped) {
        if (wrapped.exception()) return failureText(wrapped.exception());
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
    }
    return QStringLiteral("发生未知错误。");
}
