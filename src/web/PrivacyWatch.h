#pragma once

#include <QString>

class QWebEnginePage;

// Lets the phone's page probe see private fields in every frame of a page and
// inside closed shadow roots. Two scripts go into every frame at its creation:
//
// - In a script world of our own, `window.__orvanePrivacy`: `check(px, py)`
//   tells whether this frame shows a private field (its document, its open
//   shadow roots, and the closed ones below) or whether the point (CSS pixels,
//   or none) lies on an untappable element inside a closed root; in the top
//   frame `ask()` sends a new round of that question to every frame below it
//   (nested ones too, whatever their origin) by postMessage and gives their
//   number, and `frames()` gives the round's state so far: "private" once any
//   frame says so, "clear" once all have answered, else "waiting". After a
//   check, `closedSeen()` describes the visible fingerprinted elements inside
//   closed roots, so that a change there changes the page's fingerprint.
// - In the page's own world, a wrapper of attachShadow that keeps each closed
//   root as it is made, since nothing else can reach one later. Our world asks
//   it by a cancelable DOM event on the window, which it cancels when a closed
//   root shows a private field or the asked point lands on an untappable
//   element inside one, and answers what the closed roots show by a second
//   event.
//
// This keeps ordinary pages' login and card forms off the phone; a hostile
// page can get past it. The page's world is shared with the wrapper: the page
// can replace the DOM methods the wrapper calls, swallow or cancel the
// question (cancelling only makes it private), make a closed root through a
// pristine attachShadow taken from a fresh frame before our script runs in
// it, or write its shadow roots declaratively in HTML, which the wrapper
// never sees. A frame may answer for itself (a page's script there can send
// answers too, though a "private" answer is never taken back by a later
// "clear" one), and fields that are no input of a private type (drawn on a
// canvas, masked text) are not recognised anywhere.
namespace PrivacyWatch {

// Inputs whose contents stay off the phone when visible.
extern const QString privateFields;
// Elements a phone tap may not land on (a tap there types or picks on the computer).
extern const QString untappable;
// Elements whose state makes the page's fingerprint: what a tap may act on.
extern const QString fingerprinted;
// A script line defining `visible(e)`: whether an element shows in its frame's viewport, whose
// size the surrounding script holds in W and H.
extern const QString visibleTest;

// Puts both scripts into a new page, for all its frames.
void install(QWebEnginePage& page);

}  // namespace PrivacyWatch
