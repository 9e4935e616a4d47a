/*
 * Gives the left button to jumping on a slider's track and no button to paging, and leaves other
 * hints to the proxied style.
 */
#include "kit/JumpingSliderStyle.h"

JumpingSliderStyle::JumpingSliderStyle(QObject* owner) {
    setParent(owner);
}

int JumpingSliderStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const {
    if (hint == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    if (hint == SH_Slider_PageSetButtons) return Qt::NoButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
