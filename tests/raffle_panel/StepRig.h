#pragma once

#include "controller/RaffleRig.h"
#include "raffle_panel/RaffleStepView.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// One step of the raffle panel shown alone over a controller with a roster of
// `tickets` numbers (001 …), driven by object names.
template <typename View>
struct StepRig : RaffleRig {
    std::unique_ptr<View> view;

    explicit StepRig(int tickets = 30, qint64 perRound = 3) : RaffleRig(tickets, perRound) {}

    template <typename... Args>
    View& open(Args&&... args) {
        view = std::make_unique<View>(desk(), std::forward<Args>(args)...);
        view->resize(600, 500);
        view->show();
        view->refresh();
        return *view;
    }
    template <typename W = QWidget>
    W* find(const QString& name) {
        W* found = view->template findChild<W*>(name);
        if (!found) qFatal("no %s named %s", W::staticMetaObject.className(), qPrintable(name));
        return found;
    }
    QString text(const QString& name) { return find<QLabel>(name)->text(); }
    QPushButton* button(const QString& name) { return find<QPushButton>(name); }
    void click(const QString& name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // The refresh the panel gives its current step once per turn.
    void settle() {
        QCoreApplication::processEvents();
        view->refresh();
    }

    // Another project's round rolling, set on the controller directly (selecting
    // another project is refused while one rolls).
    void rollElsewhere() {
        RaffleShow show;
        show.project = QUuid::createUuid();
        show.phase = RaffleShow::Phase::rolling;
        desk().raffleShow = show;
        settle();
    }
};

// Clicks the row of `ticket` in a list view, with `modifiers` (Ctrl adds, Shift extends).
inline void clickRow(QAbstractItemView* list, const QString& ticket, Qt::KeyboardModifiers modifiers = {}) {
    const QModelIndexList found =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, ticket, 1, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(ticket));
    list->scrollTo(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(found.first()).center());
}
