#include "guest/PictureStandIns.h"

#include "controller/RaffleShow.h"
#include "controller/SlideDecks.h"
#include "guest/PositionedImage.h"
#include "raffle_screen/RaffleScreen.h"
#include "slides/SlidePlayback.h"

#include <QWidget>

namespace {

QWidget* black(QWidget* parent) {
    auto* view = new QWidget(parent);
    view->setAttribute(Qt::WA_NoSystemBackground);  // the picture's own black shows through
    return view;
}

}  // namespace

RaffleScreen* makeRaffleScreen(Clock& clock, const RaffleShow& show, QWidget* parent) {
    return new RaffleScreen(clock, show, std::nullopt, {}, parent);
}

QWidget* makeWebPicture(WebContent, QObject*, const Placement&, QWidget* parent) {
    return black(parent);
}

QWidget* makeInteractivePicture(SlidePlayback& playback, const Placement& placement, bool, QWidget* parent) {
    auto* page = new PositionedImage(parent);
    page->setPicture(playback.frame().base, placement, false, false);
    QObject::connect(&playback, &SlidePlayback::frameChanged, page, [page, &playback, placement] {
        page->setPicture(playback.frame().base, placement, false, false);
    });
    return page;
}
