#pragma once

#include "controller/RaffleRig.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/RaffleSteps.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QtTest>

// The real raffle panel over a controller of fakes (RaffleRig), shown
// offscreen. Widgets are found by their object names.
struct PanelRig : RaffleRig {
    std::unique_ptr<RafflePanel> panel;

    explicit PanelRig(int tickets = 30, qint64 perRound = 3) : RaffleRig(tickets, perRound) {}
    ~PanelRig() { panel.reset(); }

    ScriptedDialogs& dialogs() { return *rig->dialogs; }
    QUuid projectID() { return desk().project().id; }

    // Builds the panel (again) over the controller as it stands.
    RafflePanel& open(const QString& tab = {}) {
        panel.reset();
        panel = std::make_unique<RafflePanel>(desk());
        panel->resize(900, 760);
        static_cast<QWidget*>(panel.get())->show();  // RafflePanel::show() is the raffle show
        if (!tab.isEmpty()) panel->change([&](RafflePanelState& state) { state.tab = tab; });
        settle();
        return *panel;
    }

    // The panel redraws once at the end of the turn, or a frame after the
    // guest's raffle show changed.
    void settle() {
        QTest::qWait(25);
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }

    template <typename W = QWidget>
    W* find(const QString& name, QWidget* within = nullptr) {
        W* found = (within ? within : static_cast<QWidget*>(panel.get()))->findChild<W*>(name);
        if (!found) qWarning("no widget %s", qPrintable(name));
        return found;
    }
    bool shown(const QString& name) {
        QWidget* widget = find(name);
        return widget && widget->isVisibleTo(panel.get());
    }
    bool enabled(const QString& name, QWidget* within = nullptr) {
        QWidget* widget = find(name, within);
        return widget && widget->isEnabled();
    }
    QString text(const QString& name, QWidget* within = nullptr) {
        QWidget* root = within ? within : panel.get();
        if (auto* label = root->findChild<QLabel*>(name)) return label->text();
        if (auto* button = root->findChild<QAbstractButton*>(name)) return button->text();
        return {};
    }
    void click(const QString& name, QWidget* within = nullptr) {
        auto* button = find<QAbstractButton>(name, within);
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        button->click();
        settle();
    }

    // Writes the raffle as given, outside any panel.
    void setRaffle(const std::function<void(Raffle&)>& edit) {
        desk().mutateProject([&](Project& project) {
            Raffle raffle = project.raffle.value_or(Raffle());
            edit(raffle);
            project.raffle = raffle;
        });
    }
};
