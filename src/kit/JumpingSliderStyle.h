#pragma once

#include <QProxyStyle>

// The application's style for one slider, except that a left click on the
// track jumps to that point and takes hold there, as a drag to it would; the
// Fusion style would only step a page towards it.
class JumpingSliderStyle final : public QProxyStyle {
  public:
    explicit JumpingSliderStyle(QObject* owner);

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};
