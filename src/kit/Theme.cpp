/*
 * Holds the colours, fonts and style sheets that the widgets draw on, and installs them on the
 * application. apply() sets the application's font, and font() starts from that font, so text
 * styles asked for before apply() lack the chosen Chinese family. Colours go to widgets in two
 * ways: through palettes as QColor, and through css() as text in style sheets.
 */
#include "kit/Theme.h"

#include "media/Accent.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

namespace Theme {

QColor accent() {
    return QColor::fromRgbF(0.5f, 0.82f, 0.81f);
}
QColor deskBase() {
    return QColor::fromRgbF(0.068f, 0.081f, 0.100f);
}
QColor deskPanel() {
    return QColor::fromRgbF(0.097f, 0.115f, 0.140f);
}
QColor deskRaised() {
    return QColor::fromRgbF(0.133f, 0.151f, 0.179f);
}
// White at low opacity, so the line lightens whatever surface it lies on.
QColor hairline() {
    return QColor::fromRgbF(1, 1, 1, 0.095f);
}
QColor warning() {
    return QColor(255, 159, 10);
}
QColor secondaryText() {
    return QColor::fromRgbF(1, 1, 1, 0.55f);
}
// Scales the opacity instead of setting it, so a translucent colour fades further: secondaryText()
// goes from 0.55 to about 0.19.
QColor dimmed(QColor colour) {
    colour.setAlphaF(colour.alphaF() * 0.35f);
    return colour;
}

namespace {

// The first installed family that covers Chinese; the Sans face reads best small.
QString chineseFamily() {
    const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    // The order of this list decides, not that of the installed families.
    for (const QString& wanted : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC")})
        if (families.contains(wanted)) return wanted;
    // Without either face the first family listed for Simplified Chinese is taken; an empty result
    // tells apply() to keep the family it has.
    return families.isEmpty() ? QString() : families.front();
}

// The numbers are used as pixel sizes by font(), so they do not scale with the screen's point
// size.
int pointSize(TextStyle style) {
    switch (style) {
        case TextStyle::headline:
        case TextStyle::body:
            return 13;
        case TextStyle::callout:
            return 12;
        case TextStyle::caption:
            return 10;
    }
    // Reached only by a value outside the enumerators, which is given the body size.
    return 13;
}

}  // namespace

QFont font(TextStyle style, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(pointSize(style));
    // Normal is also the default argument, so a headline asked for with Normal comes out as
    // DemiBold; any other weight is kept as given.
    font.setWeight(style == TextStyle::headline && weight == QFont::Normal ? QFont::DemiBold : weight);
    return font;
}

QFont digits(TextStyle style) {
    QFont digits = font(style);
    // Replaces the family list taken over from font(), while size and weight stay. The hint below
    // steers the choice towards a monospaced face when neither family is installed.
    digits.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("DejaVu Sans Mono")});
    digits.setStyleHint(QFont::Monospace);
    return digits;
}

void paintSurface(QWidget* widget, const QColor& colour) {
    // A plain child widget does not fill its background by default, so the palette colour alone
    // would not show.
    widget->setAutoFillBackground(true);
    QPalette surface = widget->palette();
    surface.setColor(QPalette::Window, colour);
    widget->setPalette(surface);
}

QString segmentStyle() {
    // The places are numbered by argument, and %4, the dark text on a lit segment, is used twice.
    // The rule for checked and disabled comes last and names both states, so a locked picker still
    // shows its choice, in a dimmed accent.
    return QStringLiteral(
               "QPushButton{background:%1;color:white;border:1px solid %2;padding:0 6px;}"
               "QPushButton:checked{background:%3;color:%4;}"
               "QPushButton:disabled{background:%5;color:%6;}"
               "QPushButton:checked:disabled{background:%7;color:%4;}")
        .arg(css(deskRaised()), css(hairline()), css(accent()), css(deskBase()), css(deskPanel()),
             css(dimmed(Qt::white)), css(dimmed(accent())));
}

// Red, green and blue are written as 0 to 255 but alpha as a fraction with three decimals:
// hairline() becomes "rgba(255,255,255,0.095)".
QString css(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

void apply(QApplication& app) {
    // The application takes ownership of the style.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont base = font(TextStyle::body);
    // Only the family is replaced, and only when one was found; the body size and weight hold
    // either way.
    if (const QString family = chineseFamily(); !family.isEmpty()) base.setFamilies({family});
    app.setFont(base);

    QPalette palette;
    palette.setColor(QPalette::Window, deskBase());
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, deskPanel());
    palette.setColor(QPalette::AlternateBase, deskRaised());
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, deskRaised());
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Highlight, accent());
    palette.setColor(QPalette::HighlightedText, deskBase());
    palette.setColor(QPalette::ToolTipBase, deskRaised());
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, secondaryText());
    palette.setColor(QPalette::Link, accent());
    // The calls above without a group set a colour for all groups, so the disabled shades must
    // come after them or they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor::fromRgbF(1, 1, 1, 0.3f));
    app.setPalette(palette);
    // Covers what the palette does not shape: thin scroll bars without arrow buttons, and the
    // borders of menus and tooltips. %2 and %3 serve both menus and tooltips.
    app.setStyleSheet(QStringLiteral("QScrollBar:vertical{background:transparent;width:8px;margin:0;}"
                                     "QScrollBar::handle:vertical{background:%1;border-radius:4px;min-height:24px;}"
                                     "QScrollBar::add-line,QScrollBar::sub-line{height:0;width:0;}"
                                     "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}"
                                     "QMenu{background:%2;border:1px solid %3;}"
                                     "QMenu::item:selected{background:%4;color:%5;}"
                                     "QToolTip{background:%2;color:white;border:1px solid %3;}")
                          .arg(css(QColor::fromRgbF(1, 1, 1, 0.18f)), css(deskRaised()), css(hairline()), css(accent()),
                               css(deskBase())));
}

}  // namespace Theme
