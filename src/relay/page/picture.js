// The picture of the live slide or of the web page the phone may work on, with the taps and scrolls
// made on it.
//
// The desk sends a picture ("picture": scope, id, JPEG body) after the state message that asked for it,
// and keeps every picture it sent for a few seconds so that an action on one can be checked against
// the very page it showed. The page therefore shows a picture only while its scope is the scope of the
// newest state's "visual" object; a picture of any other scope is hidden, never shown as current. The
// desk sends a state with a picture's scope before the picture, and forgets every picture when the
// scope changes, so a picture is taken only for the scope shown then and dropped with it. Once
// a picture is decoded and on screen its id goes to the desk as `seen` in a ping at once: the desk
// makes the next one only after that (or after a wait), and a web take is checked against it.
//
// A tap on a web picture becomes "webTap", the scroll buttons "webScroll", a tap on a slide picture
// "slideTap": each names the picture's id and the point as fractions of its width and height, and
// goes through the one-command-at-a-time sender like every button.

const byId = (id) => document.getElementById(id);
const text = (value) => (typeof value === "string" ? value : "");

const pictureId = /^[0-9a-f]{32}$/;
const base64 = /^[A-Za-z0-9+/]*={0,2}$/;

const webTakePrefix = "核对后切出 · ";

export class PictureView {
  constructor(channel, commands) {
    this.channel = channel;
    this.commands = commands;
    this.visual = { kind: "", scope: "", label: "" };
    this.received = null;  // the newest picture of the scope shown: { scope, id, body }
    this.shown = null;     // the picture on screen: { scope, id }
    this.decoding = 0;     // bumped for every picture, so a slow decode cannot replace a newer one
    this.webTake = false;  // the stage card's button is the web take
    this.acting = null;    // the sequence number of a web tap or scroll not yet answered
    channel.vision = true;
    byId("pictureImage").addEventListener("click", (event) => this.tapped(event));
    for (const button of byId("pictureScroll").querySelectorAll("button"))
      button.addEventListener("click", () => this.scroll(Number(button.dataset.step)));
  }

  // A "picture" message.
  took(message) {
    const { scope, id, body } = message;
    if (typeof scope !== "string" || !scope || typeof id !== "string" || !pictureId.test(id)) return;
    if (typeof body !== "string" || !body || body.length % 4 !== 0 || !base64.test(body)) return;
    // Made before the desk carried out the tap or scroll, which forgot every picture: acting on it
    // would only be refused. The desk's answer comes before the pictures made after it.
    if (this.acting !== null && this.commands.pending && this.commands.pending.seq === this.acting) return;
    if (scope !== this.visual.scope) return;
    this.received = { scope, id, body };
    this.display(this.received);
  }

  // A state message, after the state view drew it: the stage card's button may be the web take.
  render(state) {
    const visual = state.visual && typeof state.visual === "object" ? state.visual : {};
    const scope = text(visual.scope);
    if (scope !== this.visual.scope) {
      this.received = null;
      ++this.decoding;  // a decode under way is for the scope that went
      if (this.shown) this.hide();
    }
    this.visual = { kind: text(visual.kind), scope, label: text(visual.label), waiting: text(visual.waiting) };
    const stage = state.stage && typeof state.stage === "object" ? state.stage : null;
    this.webTake = stage !== null && text(stage.name).startsWith(webTakePrefix);
    byId("pictureLabel").textContent = this.visual.label;
    byId("pictureWaiting").textContent = this.visual.waiting || "等待画面…";
    byId("picture").hidden = this.visual.kind === "";
    byId("pictureScroll").hidden = this.visual.kind !== "web";
    this.markTake();
  }

  // Decodes first and swaps then, so the picture on screen never goes blank between two pictures.
  async display(picture) {
    const ticket = ++this.decoding;
    const decoded = new Image();
    decoded.src = "data:image/jpeg;base64," + picture.body;
    try {
      await decoded.decode();
    } catch (error) {
      return;
    }
    if (ticket !== this.decoding || picture.scope !== this.visual.scope) return;
    const image = byId("pictureImage");
    image.src = decoded.src;
    image.hidden = false;
    image.classList.remove("spent");
    byId("pictureWaiting").hidden = true;
    this.shown = { scope: picture.scope, id: picture.id };
    this.markTake();
    this.channel.seen = picture.id;
    this.channel.ping();
  }

  // The page shows no picture now, and says so in its next ping.
  hide() {
    this.shown = null;
    this.channel.seen = "";
    const image = byId("pictureImage");
    image.hidden = true;
    image.removeAttribute("src");
    byId("pictureWaiting").hidden = false;
  }

  // The desk checks a web take against the picture shown: without one it would only refuse. A
  // greyed take says why beside it.
  markTake() {
    if (!this.webTake) return;
    const take = byId("take");
    take.disabled = !this.shown || this.visual.kind !== "web";
    const hint = byId("takeHint");
    hint.textContent = take.disabled ? this.visual.waiting || "请等手机显示目标网页后再切出" : "";
    hint.hidden = !take.disabled;
  }

  tapped(event) {
    if (!this.shown) return;
    const box = event.currentTarget.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) return;
    const fraction = (value) => Math.min(Math.max(value, 0), 1);
    const x = fraction((event.clientX - box.left) / box.width);
    const y = fraction((event.clientY - box.top) / box.height);
    const action = this.visual.kind === "web" ? "webTap" : "slideTap";
    this.act(action, { id: this.shown.id, x, y }, event.currentTarget);
  }

  scroll(step) {
    if (!this.shown || this.visual.kind !== "web" || (step !== 1 && step !== -1)) return;
    this.act("webScroll", { id: this.shown.id, x: 0.5, y: 0.5, n: step }, byId("pictureImage"));
  }

  // The desk forgets every web picture once one is acted on: the picture is dimmed until the next
  // one comes.
  act(action, fields, source) {
    if (!this.commands.send(action, fields, source) || action === "slideTap") return;
    this.acting = this.channel.seq;
    source.classList.add("spent");
  }
}
