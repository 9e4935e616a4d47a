// Draws the desk's state message: what the guests see and the controls that apply to it. The page
// keeps no show state of its own; every state message redraws what it names. Parts made of rows
// (slide buttons, winners) are rebuilt only when their content changed, or a tap in progress would
// lose its button under the finger.

const byId = (id) => document.getElementById(id);

export function show(element, visible) {
  element.hidden = !visible;
}

// A button that sends `action` with `fields` through the page's one click handler.
export function commandButton(text, action, fields) {
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = text;
  button.dataset.action = action;
  if (fields) button.dataset.fields = JSON.stringify(fields);
  return button;
}

function clockText(seconds) {
  const whole = Math.max(0, Math.floor(seconds));
  const minutes = Math.floor(whole / 60);
  const rest = String(whole % 60).padStart(2, "0");
  return minutes >= 60 ? Math.floor(minutes / 60) + ":" + String(minutes % 60).padStart(2, "0") + ":" + rest
                       : minutes + ":" + rest;
}

const text = (value) => (typeof value === "string" ? value : "");
const number = (value) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

export class StateView {
  constructor() {
    this.drawn = { buttons: "", winners: "" };
    this.seen = false;  // whether a state message has come
  }

  render(state) {
    this.seen = true;
    byId("project").textContent = text(state.project) || "投屏遥控";
    this.screen(state);
    this.stage(state);
    show(byId("nextCard"), typeof state.next === "string");
    byId("nextTitle").textContent = text(state.next);
    show(byId("transport"), state.playable === true);
    this.pager(state);
    show(byId("homeCard"), state.home === true);
    this.raffle(state);
  }

  screen(state) {
    byId("screenName").textContent = text(state.screen);
    show(byId("blackMark"), state.black === true);
    byId("kind").textContent = text(state.kind);
    byId("title").textContent = text(state.title);
    byId("end").textContent = text(state.end);
    const playState = state.ended === true ? "已播完" : state.paused === true ? "已暂停" : "";
    byId("playState").textContent = playState;
    show(byId("playState"), playState !== "");
    show(byId("mutedMark"), state.muted === true);
    const duration = number(state.duration);
    const position = Math.min(Math.max(number(state.position), 0), duration);
    show(byId("progressRow"), duration > 0);
    byId("progress").value = duration > 0 ? position / duration : 0;
    byId("clock").textContent = clockText(position) + " / " + clockText(duration);
    show(byId("soundHint"), state.sound === true);
    show(byId("busyHint"), state.busy === true);
    byId("black").classList.toggle("on", state.black === true);
  }

  stage(state) {
    const stage = state.stage && typeof state.stage === "object" ? state.stage : null;
    show(byId("stage"), stage !== null);
    if (!stage) return;
    byId("stageName").textContent = text(stage.name);
    const take = byId("take");
    take.disabled = stage.ok !== true;
    take.dataset.fields = JSON.stringify({ id: text(stage.id) });
    // The picture view may grey a web take further and say so; this says why the desk would refuse.
    byId("takeHint").textContent = take.disabled ? "请在电脑检查素材或确认网页" : "";
    byId("takeHint").hidden = !take.disabled;
  }

  pager(state) {
    const slides = Number.isInteger(state.page) && Number.isInteger(state.pages);
    show(byId("pager"), slides || state.album === true);
    byId("prev").textContent = slides ? "上一页" : "上一张";
    byId("forward").textContent = slides ? "下一页" : "下一张";
    byId("pageCount").textContent = slides ? state.page + " / " + state.pages : "婚纱照";
    byId("prev").disabled = byId("forward").disabled = slides && state.turning === true;
    const buttons = slides && Array.isArray(state.buttons) ? state.buttons : [];
    const drawn = JSON.stringify(buttons.map((b) => [b.n, b.name]));
    if (drawn === this.drawn.buttons) return;
    this.drawn.buttons = drawn;
    byId("slideButtons").replaceChildren(
      ...buttons.map((b) => commandButton(text(b.name) || "按钮 " + b.n, "button", { n: b.n })));
  }

  raffle(state) {
    const phase = text(state.phase);
    const raffleShown = state.kind === "现场抽奖" && phase !== "";
    show(byId("raffle"), state.canDraw === true || raffleShown);
    byId("award").textContent = raffleShown ? text(state.title) : text(state.award);
    byId("raffleCount").textContent = Number.isInteger(state.count) ? "本轮 " + state.count + " 人" : "";
    show(byId("ready"), state.canDraw === true && phase !== "rolling");
    show(byId("draw"), phase === "ready");
    show(byId("reveal"), phase === "rolling");
    const winners = phase === "result" && Array.isArray(state.winners) ? state.winners : [];
    const round = text(state.round);
    const drawn = JSON.stringify([round, winners]);
    if (drawn === this.drawn.winners) return;
    this.drawn.winners = drawn;
    byId("winners").replaceChildren(...winners.map((winner, index) => {
      const item = document.createElement("li");
      const name = document.createElement("span");
      name.className = "name";
      name.textContent = text(winner.name);
      const status = document.createElement("span");
      status.className = "quiet";
      status.textContent = text(winner.status);
      item.append(name, status);
      if (winner.status === "未领取" && round)
        item.append(commandButton("登记领取", "pickup", { id: round, n: index }));
      return item;
    }));
  }
}
