// The phone's commands to the desk, one in flight at a time.
//
// A command goes out on the newest stamp and waits for the state message that carries its "ack". A
// second command sent meanwhile would carry a stamp from before the first, which the desk refuses,
// so taps are ignored until the answer has come or the wait is over. The desk counts a refusal by
// its own controller as done: an ack without "error" means delivered, and the state shows the
// outcome. Nothing is ever resent: a resent "next" would act twice. The desk answers in a few
// milliseconds, sooner than a finger lifts twice, so the same button again within half a second counts
// as the same tap.

import { clock } from "./clock.js";

export const ackWaitMs = 3000;
export const doubleTapMs = 500;

export const delivered = "已送达";
export const unconfirmed = "未确认，请看大屏后再试";
export const notLinked = "尚未连上电脑，请稍候再试";

export class CommandSender extends EventTarget {
  constructor(channel) {
    super();
    this.channel = channel;
    this.pending = null;  // { seq, action, source, timer }
    this.last = { what: "", at: -Infinity };
    this.sentAt = 0;      // wall-clock milliseconds of the last send, for timing from outside
    channel.addEventListener("message", (event) => this.heard(event.detail));
  }

  get waiting() {
    return this.pending !== null;
  }

  // Sends one command; `source` is the element that asked, marked while its answer is awaited.
  // False when another command is in flight or there is no state to stamp it on.
  send(action, fields, source) {
    if (this.pending) return false;
    const what = action + " " + JSON.stringify(fields || {});
    const now = clock.now();
    if (what === this.last.what && now - this.last.at < doubleTapMs) return false;
    if (!this.channel.request(action, fields)) {
      this.report(notLinked, "refused", action);
      return false;
    }
    this.last = { what, at: now };
    this.sentAt = performance.timeOrigin + performance.now();
    const seq = this.channel.seq;
    this.pending = { seq, action, source, timer: clock.after(ackWaitMs, () => this.expire(seq)) };
    this.report("", "waiting", action);
    return true;
  }

  heard(message) {
    if (!this.pending || !message || message.type !== "state" || message.ack !== this.pending.seq) return;
    const error = typeof message.error === "string" && message.error ? message.error : "";
    this.finish(error || delivered, error ? "refused" : "delivered");
  }

  expire(seq) {
    if (this.pending && this.pending.seq === seq) this.finish(unconfirmed, "unconfirmed");
  }

  finish(text, outcome) {
    const action = this.pending.action;
    clock.cancel(this.pending.timer);
    this.pending = null;
    this.report(text, outcome, action);
  }

  // outcome: "waiting", "delivered", "refused" or "unconfirmed".
  report(text, outcome, action) {
    this.dispatchEvent(new CustomEvent("outcome", { detail: { text, outcome, action } }));
  }
}
