#pragma once

#include "raffle/Framing.h"
#include "raffle_panel/RaffleStepView.h"

#include <QUrl>
#include <QUuid>

#include <functional>

class ColorWell;
class Desk;
class RafflePanel;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedLayout;
class QToolButton;
class RaffleCropMap;
class RaffleScreen;
class TextLayerControls;

// The raffle panel's first step: the title, the colour preset or default
// text colour, the background photo framed on its crop map, and a live
// preview of the guest raffle screen in any phase whose text layers can be
// dragged, with the text-layer box below. Edits go to the project through
// the controller; a drag, the zoom slider and the typed title are drafts
// until they end, so each gesture stores once.
class LookDesigner final : public DesignStepView {
    Q_OBJECT
  public:
    LookDesigner(RafflePanel& panel, QWidget* parent = nullptr);
    ~LookDesigner() override;

    // The height of the photo box and the preview, in points.
    void setDesignHeight(int height) override;
    void refresh() override;

    // The open panel for an image; a confirmed file becomes the background.
    void pickerBackground();
    // Decodes the photo off the GUI thread and installs it, with the framing
    // its shape asks for, while the project is the same and no round rolls.
    void setBackground(const QUrl& url);

  protected:
    // The panel going out of sight ends the typing: the title is stored.
    void hideEvent(QHideEvent* event) override;

  private:
    QWidget* titleRow();
    QWidget* framingRow();
    QWidget* workArea();
    // Stores the typed title while the panel's project is still selected.
    void endTyping();
    void chooseFraming(bool fit);
    void storeFraming(const std::function<void(Framing&)>& change);

    RafflePanel& panel_;
    Desk& desk_;
    QUuid project_;  // the panel's project
    int height_ = 191;
    int backgroundToken_ = 0;  // the latest decode; earlier answers are dropped
    bool zooming_ = false;     // the zoom slider is held

    QLineEdit* title_ = nullptr;
    QComboBox* palette_ = nullptr;
    ColorWell* defaultColor_ = nullptr;
    QWidget* workArea_ = nullptr;  // the drop zone
    QWidget* framing_ = nullptr;
    QPushButton* fill_ = nullptr;
    QPushButton* fit_ = nullptr;
    QCheckBox* softMargins_ = nullptr;
    QWidget* zoomControls_ = nullptr;
    QSlider* zoom_ = nullptr;
    QLabel* zoomValue_ = nullptr;
    QToolButton* backgroundMenu_ = nullptr;
    QWidget* photoBox_ = nullptr;
    QStackedLayout* photoStack_ = nullptr;
    RaffleCropMap* cropMap_ = nullptr;
    QToolButton* pick_ = nullptr;
    QLabel* cropHint_ = nullptr;
    QButtonGroup* phases_ = nullptr;
    RaffleScreen* preview_ = nullptr;
    TextLayerControls* textControls_ = nullptr;
};
