#pragma once

class QCoreApplication;

// Dates and numbers in Chinese whatever the machine's locale (Debian's
// default is C.UTF-8): the application's default locale, and the system
// locale Qt's own panels read (the file panel's dates). Call before the
// application object exists; the environment is left as it was, so the
// programs started later keep the machine's locale.
void useChineseLocale();

// Qt's own panels and buttons (the file panel, the colour panel, standard
// buttons, text field menus) speak Chinese whatever the system's language,
// as every other text the operator reads does: Qt's catalogue, and our own
// words for the few texts it lacks. False when Qt's Chinese catalogue is not
// installed; those panels then stay in English.
bool installChineseQtTexts(QCoreApplication& app);
