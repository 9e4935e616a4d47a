#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

// A place in the console kept for a part that is built later: named so it is
// found, painted as the surface it stands on, with an optional note.
class Placeholder final : public QWidget {
    Q_OBJECT
  public:
    Placeholder(const QString& objectName, const QString& note, QWidget* parent = nullptr);
};

// A sheet kept for a tool that is built later: it opens and closes like the
// real one, so the console's routing is complete.
class PlaceholderSheet final : public QDialog {
    Q_OBJECT
  public:
    PlaceholderSheet(const QString& objectName, const QString& title, QWidget* parent);
};
