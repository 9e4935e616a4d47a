#pragma once

#include <QColor>
#include <QFont>

class QApplication;
class QWidget;

// The console's colours and text styles; every region paints with these.
namespace Theme {

QColor accent();      // control tint, highlights, live marks, filled labels
QColor deskBase();    // the window behind every region
QColor deskPanel();   // panel surfaces
QColor deskRaised();  // raised surfaces: labels, strips, keys, the standby bar
QColor hairline();    // thin borders and separators
QColor warning();     // blackout, lost screen, the last seconds
QColor secondaryText();
// `colour` as a control that takes no click now shows it.
QColor dimmed(QColor colour);

// Text styles, in points as the window's logical pixels.
enum class TextStyle { headline, body, callout, caption };
QFont font(TextStyle style, QFont::Weight weight = QFont::Normal);

// A text style with digits of one width, for clocks that tick.
QFont digits(TextStyle style);

// Fills `widget`'s background with `colour` (a region's surface).
void paintSurface(QWidget* widget, const QColor& colour);

// "#rrggbb" or "rgba(...)" for style sheets.
QString css(const QColor& color);

// The style sheet of a segmented picker's buttons: the chosen segment lit in
// the accent, so the current choice reads at a glance.
QString segmentStyle();

// The dark look for the whole application, whatever the system's setting,
// with a font that carries Chinese.
void apply(QApplication& app);

}  // namespace Theme
