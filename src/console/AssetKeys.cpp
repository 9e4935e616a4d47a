/*
 * An event filter on the whole application turns key presses into calls of one handler. The
 * constructor installs it and the destructor takes it out again. In between, eventFilter runs each
 * event through a chain of tests, and the handler's answer decides whether delivery stops.
 */
#include "console/AssetKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

AssetKeys::AssetKeys(QWidget& owner, Handler handle) : QObject(&owner), owner_(&owner), handle_(std::move(handle)) {
    qApp->installEventFilter(this);
}

AssetKeys::~AssetKeys() {
    qApp->removeEventFilter(this);
}

// Climbs from the focus to its ancestors, since the focus may sit on an inner child of the input
// rather than on the input itself.
bool AssetKeys::typingInto(const QWidget* focus) {
    for (const QWidget* at = focus; at; at = at->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(at) || qobject_cast<const QTextEdit*>(at) ||
            qobject_cast<const QPlainTextEdit*>(at) || qobject_cast<const QAbstractSpinBox*>(at))
            return true;
        if (const auto* combo = qobject_cast<const QComboBox*>(at); combo && combo->isEditable()) return true;
        // Matched by class name, so this file needs no web engine header.
        if (QString::fromLatin1(at->metaObject()->className()).startsWith(QLatin1String("QWebEngine"))) return true;
    }
    return false;
}

bool AssetKeys::eventFilter(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !owner_ || !handle_) return false;
    QWidget* window = owner_->window();
    if (!owner_->isVisible() || QApplication::activeWindow() != window) return false;
    // A sheet over the console has the keys.
    for (const QDialog* sheet : window->findChildren<QDialog*>())
        if (sheet->isVisible()) return false;
    const auto* target = qobject_cast<const QWidget*>(receiver);
    // Qt hands a press to the QWindow object before the widget; without the cast test the handler
    // would run for both.
    if (!target || target->window() != window) return false;
    if (typingInto(QApplication::focusWidget())) return false;
    // A press passed on travels up to the parents and comes by again; the
    // handler changes nothing when it does not take a press.
    return handle_(static_cast<const QKeyEvent&>(*event));
}
