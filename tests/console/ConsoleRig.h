#pragma once

#include "console/Console.h"
#include "controller/DeskRig.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QtTest>

// The real console over a controller of fakes, shown offscreen. Widgets are
// found by their object names, as an operator finds them by their place.
struct ConsoleRig : DeskRig {
    std::unique_ptr<Console> console;

    // `before` sets the controller's state the console first shows; `realSlides`
    // replaces the fake slide decks.
    explicit ConsoleRig(const std::function<void(ConsoleRig&)>& before = {},
                        std::unique_ptr<SlideDecks> realSlides = {})
        : DeskRig({}, {}, {}, std::move(realSlides)) {
        if (before) before(*this);
        console = std::make_unique<Console>(*desk, nullptr);
        console->resize(1160, 790);
        console->show();
    }
    ~ConsoleRig() { console.reset(); }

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

    // A clip of the selected project put live, as a commit leaves it.
    Clip goLive(Clip clip) {
        add(clip);
        desk->liveProjectID = projectID();
        desk->liveID = clip.id;
        return clip;
    }
    // A second project, selected or not.
    QUuid addProject(const QString& name, bool select) {
        Project other{.name = name};
        desk->library.modify([&](LibraryState& state) {
            state.projects.append(other);
            if (select) state.selected = other.id;
        });
        return other.id;
    }
};
