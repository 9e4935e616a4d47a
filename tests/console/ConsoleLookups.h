#pragma once

#include "console/Console.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QtTest>

#include <memory>

// A real console shown offscreen, its widgets found by their object names, as
// an operator finds them by their place. The rigs that build a console over
// their controller share these.
struct ConsoleLookups {
    std::unique_ptr<Console> console;

    // The console redraws once at the end of the turn.
    void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    template <typename W = QWidget>
    W* find(const QString& name) {
        W* found = console->findChild<W*>(name);
        if (!found) qWarning("no widget %s", qPrintable(name));
        return found;
    }
    bool shown(const QString& name) {
        QWidget* widget = find(name);
        return widget && widget->isVisibleTo(console.get());
    }
    QString text(const QString& name) {
        if (auto* label = console->findChild<QLabel*>(name)) return label->text();
        if (auto* button = console->findChild<QAbstractButton*>(name)) return button->text();
        return {};
    }
    QAction* action(const QString& menu, const QString& name) {
        auto* holder = find<QMenu>(menu);
        return holder ? holder->findChild<QAction*>(name) : nullptr;
    }
    QStringList titles(const QString& menu) {
        QStringList all;
        if (auto* holder = find<QMenu>(menu))
            for (QAction* item : holder->actions()) all << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return all;
    }
};
