/*
 * Builds two scripts from shared selectors and puts them into the frames of a page. The one in the
 * page's world remembers closed shadow roots; the one in the application world searches the
 * document and its open roots itself, then asks the other by a DOM event. A caller uses check()
 * and then closedSeen() for one frame, or ask() and then frames() repeatedly while answers arrive
 * by postMessage. The C++ side holds no state: a round and its answers live in the top frame's
 * script.
 */
#include "web/PrivacyWatch.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace PrivacyWatch {

// The selectors are pasted between double quotes in the scripts, so they must hold no double quote
// and no line break. The last one matches by prefix, for example autocomplete=cc-number.
const QString privateFields =
    QStringLiteral("input[type=password],input[autocomplete=one-time-code],input[autocomplete^=cc-]");
// Looks only at the element's box: one that is covered or transparent still counts as visible.
// With W = 800, a box starting at 800 is outside and one starting at 799 is inside; a box without
// width or height never shows.
const QString visibleTest = QStringLiteral(R"JS(
  const visible = (e) => {
    const r = e.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && r.bottom > 0 && r.top < H && r.left < W && r.right > 0;
  };
)JS");
// Inside closed roots each visible match becomes one text of tag, id, disabled state, the first 60
// characters and the rounded box. A button without an id reading OK gives
// BUTTON//false/OK/10/20/80/30, so moving it changes the fingerprint too.
const QString fingerprinted =
    QStringLiteral("a,button,canvas,[role=button],[onclick],input,iframe,dialog,[aria-pressed]");
// An input without a type matches as well, since only the three named types are left out. The
// closed roots script tests the element at the point and then its ancestors, going from a root to
// its host, so a tap on bold text within an editable block counts as well.
const QString untappable = QStringLiteral(
    "iframe,object,embed,input:not([type=button]):not([type=checkbox]):not([type=radio]),"
    "textarea,[contenteditable=true],select");

namespace {

// Kept outside any class: see the moc note on raw strings with "//".
// The page's world: closed roots kept at their making, and the answer to our world's question.
const char* const closedRootsBody = R"JS(
(function () {
  const attach = Element.prototype.attachShadow;
  if (typeof attach !== "function") return;
  const rootOf = new WeakMap();
  let kept = [];
  Element.prototype.attachShadow = {
    attachShadow(init) {
      const root = attach.call(this, init);
      if (init && init.mode === "closed") {
        rootOf.set(this, root);
        kept.push(new WeakRef(root));
      }
      return root;
    },
  }.attachShadow;
  addEventListener("%1", (event) => {
    const W = innerWidth, H = innerHeight;
    %2
    kept = kept.filter((ref) => ref.deref() !== undefined);
    const roots = [];
    for (const ref of kept) {
      const root = ref.deref();
      if (root.host.isConnected) roots.push(root);
    }
    for (let k = 0; k < roots.length; k++)
      for (const e of roots[k].querySelectorAll("*"))
        if (e.shadowRoot) roots.push(e.shadowRoot);
    for (const root of roots)
      for (const e of root.querySelectorAll("%3"))
        if (visible(e)) return event.preventDefault();
    const seen = [];
    for (const root of roots)
      for (const e of root.querySelectorAll("%5")) {
        if (!visible(e)) continue;
        const r = e.getBoundingClientRect();
        seen.push([e.tagName, e.id, e.disabled, (e.textContent || "").slice(0, 60), Math.round(r.x),
                   Math.round(r.y), Math.round(r.width), Math.round(r.height)].join("/"));
      }
    dispatchEvent(new CustomEvent("%1-seen", { detail: seen.join("|") }));
    const point = String(event.detail || "").split(",").map(Number);
    if (point.length !== 2 || !point.every(Number.isFinite)) return;
    let e = document.elementFromPoint(point[0], point[1]);
    let closed = false;
    for (;;) {
      const root = e && (e.shadowRoot || rootOf.get(e));
      if (!root) break;
      const inner = root.elementFromPoint(point[0], point[1]);
      if (!inner || inner === e) break;
      closed = closed || !e.shadowRoot;
      e = inner;
    }
    if (!closed) return;
    for (let n = e; n; n = n.parentElement || n.getRootNode().host)
      if (n.matches("%4")) return event.preventDefault();
  }, true);
})();
)JS";

// Our world, in every frame: this frame's own check, its answers to the top frame, and in the
// top frame the rounds of questions to the frames below.
const char* const framesBody = R"JS(
(function () {
  if (window.__orvanePrivacy) return;
  const check = (px, py) => {
    const W = innerWidth, H = innerHeight;
    %2
    const roots = [document];
    for (let k = 0; k < roots.length; k++)
      for (const e of roots[k].querySelectorAll("*"))
        if (e.shadowRoot) roots.push(e.shadowRoot);
    for (const root of roots)
      for (const e of root.querySelectorAll("%3"))
        if (visible(e)) return true;
    const point = px === undefined || px === null ? "" : px + "," + py;
    closedSeen = "";
    return !dispatchEvent(new CustomEvent("%1", { cancelable: true, detail: point }));
  };
  let closedSeen = "";
  addEventListener("%1-seen", (event) => { closedSeen = String(event.detail); }, true);
  const below = () => {
    const found = [];
    const walk = (w) => {
      for (let i = 0; i < w.frames.length; i++) {
        found.push(w.frames[i]);
        walk(w.frames[i]);
      }
    };
    walk(window);
    return found;
  };
  let round = null;
  addEventListener("message", (event) => {
    const data = event.data;
    if (!data || typeof data !== "object") return;
    if (typeof data.orvanePrivacyAsk === "string" && window !== top && event.source === top) {
      top.postMessage({ orvanePrivacyAnswer: data.orvanePrivacyAsk, orvanePrivate: check() === true }, "*");
    } else if (window === top && round && data.orvanePrivacyAnswer === round.token &&
               round.frames.includes(event.source)) {
      round.answers.set(event.source, round.answers.get(event.source) === true || data.orvanePrivate === true);
    }
  }, true);
  const token = () => Array.from(crypto.getRandomValues(new Uint32Array(4)), (n) => n.toString(16)).join("");
  window.__orvanePrivacy = {
    check,
    closedSeen: () => closedSeen,
    ask() {
      round = { token: token(), frames: below(), answers: new Map() };
      for (const frame of round.frames) frame.postMessage({ orvanePrivacyAsk: round.token }, "*");
      return round.frames.length;
    },
    frames() {
      if (!round) return "waiting";
      for (const answer of round.answers.values()) if (answer) return "private";
      return round.answers.size === round.frames.length ? "clear" : "waiting";
    },
  };
})();
)JS";

// Both scripts must use the same name. Dispatching is synchronous: check() has its answer when
// dispatchEvent returns, false meaning cancelled and so private. The name with "-seen" added
// carries the description back during that same call; when a private field is found the listener
// returns before sending it, and closedSeen() stays empty.
const QString questionEvent = QStringLiteral("orvane-private-check");

// %1 the question's event, %2 the visibility test, %3 the private fields, %4 the untappable
// elements, %5 the elements that make a page's fingerprint.
QString closedRootsSource() {
    // One arg() call fills all places in a single pass, so a percent sign inside a selector is not
    // taken for a place of its own.
    return QString::fromUtf8(closedRootsBody).arg(questionEvent, visibleTest, privateFields, untappable, fingerprinted);
}
// Each ask() draws a new token, so late answers to an earlier round are dropped. With three frames
// below, two "clear" answers still give "waiting", while one private answer gives "private" at
// once; with no frames below the round is "clear" immediately.
QString framesSource() {
    return QString::fromUtf8(framesBody).arg(questionEvent, visibleTest, privateFields);
}

QWebEngineScript everyFrame(const QString& name, const QString& source, quint32 world) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    // The attachShadow wrapper has to be in place before the page's own scripts make their roots:
    // a closed root made earlier is not in its list.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // ask() counts every frame below the top one, so a frame without the script would never answer
    // and the round would stay at "waiting".
    script.setRunsOnSubFrames(true);
    script.setWorldId(world);
    return script;
}

}  // namespace

void install(QWebEnginePage& page) {
    // The page's own calls to attachShadow go through the prototype of the main world; a wrapper
    // in another world would not see them.
    page.scripts().insert(
        everyFrame(QStringLiteral("orvane-closed-roots"), closedRootsSource(), QWebEngineScript::MainWorld));
    page.scripts().insert(
        everyFrame(QStringLiteral("orvane-frame-privacy"), framesSource(), QWebEngineScript::ApplicationWorld));
}

}  // namespace PrivacyWatch
