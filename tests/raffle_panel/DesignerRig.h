#pragma once

#include "controller/RaffleRig.h"
#include "raffle_panel/LookEdits.h"
#include "raffle_panel/MouseDrag.h"
#include "raffle_panel/RafflePanel.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// A controller over fakes with a raffle, the real raffle panel on its first
// step, and photos of a chosen shape written as files.
struct DesignerRig {
    RaffleRig raffle;
    RafflePanel panel{raffle.desk()};
    QTemporaryDir photos;

    explicit DesignerRig(int tickets = 30, qint64 perRound = 3) : raffle(tickets, perRound) {
        panel.resize(1000, 900);
        panel.show();
        settle();
    }
    static void settle() { QCoreApplication::processEvents(); }
    const RafflePanelState& state() const { return panel.state(); }

    Desk& desk() { return raffle.desk(); }
    Raffle stored() { return desk().project().raffle.value_or(Raffle()); }
    // Writes to disk so far (each store of the library syncs once).
    int writes() { return raffle.rig->defaults.syncs; }

    QUrl photo(const QString& name, QSize size, QColor colour = QColor(40, 120, 200)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = photos.filePath(name);
        image.save(path);
        return QUrl::fromLocalFile(path);
    }
    QUrl junk(const QString& name) {
        const QString path = photos.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("not a picture");
        return QUrl::fromLocalFile(path);
    }
};
