/*
 * Keeps a page's media in one of two states by three means at once: the engine's mute, a script
 * for documents still to come, and a call into the document already there. The script pauses what
 * plays, remembers it, and passes the state down from frame to frame by postMessage. The state is
 * also kept as a property on the page, which isSuspended() reads back.
 */
#include "web/MediaGate.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

const QString scriptName = QStringLiteral("orvane-media-gate");
const char* suspendedProperty = "orvaneMediaSuspended";

// Every frame gets the gate at its creation, in the gate's current state; a
// frame passes a change on to its child frames.
QString gateSource(bool suspended) {
    return QStringLiteral(R"JS(
(function () {
    if (window.__orvaneGate) return;
    let suspended = %1;
    const held = new Set();
    const media = () => document.querySelectorAll('audio, video');
    function set(state) {
        suspended = state;
        if (suspended) {
            media().forEach(m => { if (!m.paused) { held.add(m); m.pause(); } });
        } else {
            held.forEach(m => { const p = m.play(); if (p) p.catch(() => {}); });
            held.clear();
        }
        for (let i = 0; i < window.frames.length; ++i) window.frames[i].postMessage({ orvaneGate: state }, '*');
    }
    document.addEventListener('play', event => {
        if (suspended && event.target instanceof HTMLMediaElement) { held.add(event.target); event.target.pause(); }
    }, true);
    window.addEventListener('message', event => {
        if (event.source === window.parent && event.data && typeof event.data.orvaneGate === 'boolean')
            set(event.data.orvaneGate);
    });
    window.__orvaneGate = set;
})();
)JS")
        .arg(suspended ? QStringLiteral("true") : QStringLiteral("false"));
}

void placeScript(QWebEnginePage& page, bool suspended) {
    QWebEngineScriptCollection& scripts = page.scripts();
    // The gate that runs first in a document sets window.__orvaneGate and later ones return at
    // once, so an old copy left here could win with its outdated state.
    for (const QWebEngineScript& old : scripts.find(scriptName)) scripts.remove(old);
    QWebEngineScript gate;
    gate.setName(scriptName);
    gate.setSourceCode(gateSource(suspended));
    gate.setInjectionPoint(QWebEngineScript::DocumentCreation);
    gate.setRunsOnSubFrames(true);
    // setSuspended() must call in this same world, since window.__orvaneGate does not exist in the
    // others.
    gate.setWorldId(QWebEngineScript::ApplicationWorld);
    scripts.insert(gate);
}

}  // namespace

void MediaGate::install(QWebEnginePage& page) {
    placeScript(page, true);
    page.setAudioMuted(true);
    page.setProperty(suspendedProperty, true);
}

void MediaGate::setSuspended(QWebEnginePage& page, bool suspended) {
    page.setAudioMuted(suspended);
    page.setProperty(suspendedProperty, suspended);
    // New documents start from this script; the call below reaches only the main frame's present
    // document, whose gate tells the child frames. The && makes it do nothing where no gate has
    // run.
    placeScript(page, suspended);
    page.runJavaScript(QStringLiteral("window.__orvaneGate && window.__orvaneGate(%1)")
                           .arg(suspended ? QStringLiteral("true") : QStringLiteral("false")),
                       QWebEngineScript::ApplicationWorld);
}

bool MediaGate::isSuspended(const QWebEnginePage& page) {
    return page.property(suspendedProperty).toBool();
}
