#pragma once

class QColor;
class QToolButton;

// Gives a text button that opens a menu a chevron after its text in the text's colour, in place of
// the style's small menu arrow, which reads as a full stop beside Chinese text.
void showMenuChevron(QToolButton& button, const QColor& colour);
