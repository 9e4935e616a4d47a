#pragma once

class QCoreApplication;

// Qt's own panels and buttons (the file panel, the colour panel, standard
// buttons, text field menus) speak Chinese whatever the system's language,
// as every other text the operator reads does. False when Qt's Chinese
// catalogue is not installed; those panels then stay in English.
bool installChineseQtTexts(QCoreApplication& app);
