#pragma once

#include <QString>

class QLabel;
class QWidget;

// The bold title at the head of a preparation sheet.
QLabel* sheetTitle(const QString& text, QWidget* parent);
