// The phone's end of the sealed channel to the desk, through the relay that serves this page.
//
// The pairing link carries "#room.ticket.code" in its fragment, which never reaches a server. The page
// takes it, removes it from the address bar and keeps it in sessionStorage only: a reload of this tab
// rejoins, a new tab needs the QR code again. Envelopes are AES-128-GCM, box = nonce ‖ ciphertext ‖ tag,
// authenticated data = the sender's direction label followed by the link tag the relay hands out; the
// labels are the same constants as in the desk.
//
// The channel reports its link state as `phase` with a Chinese `status` line: "unpaired" (no pairing
// link), "connecting", "connected", "stale" (no message from the desk for 3 s), "reconnecting",
// "away" (the desk left the relay), "replaced" (this tab opened the link anew) and "ended".

import { clock } from "./clock.js";

export const OrvaneEnvelope = (function () {
  const deskLabel = "orvane-desk:";
  const phoneLabel = "orvane-phone:";
  const nonceBytes = 12;
  const overheadBytes = 28;
  const encoder = new TextEncoder();
  const decoder = new TextDecoder("utf-8", { fatal: true });
  const base64 = /^[A-Za-z0-9+/]*={0,2}$/;

  function hexBytes(hex) {
    const bytes = new Uint8Array(hex.length / 2);
    for (let i = 0; i < bytes.length; i += 1) bytes[i] = parseInt(hex.substr(i * 2, 2), 16);
    return bytes;
  }

  function toBase64(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  // Strict like the desk: standard alphabet, padded, no whitespace (atob alone forgives all three).
  function fromBase64(text) {
    if (text.length % 4 !== 0 || !base64.test(text)) return null;
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The session key can never be read back out of the page.
  function importKey(codeHex) {
    return crypto.subtle.importKey("raw", hexBytes(codeHex), { name: "AES-GCM" }, false, ["encrypt", "decrypt"]);
  }

  async function seal(key, label, tag, text) {
    const nonce = crypto.getRandomValues(new Uint8Array(nonceBytes));
    const sealed = new Uint8Array(await crypto.subtle.encrypt(
      { name: "AES-GCM", iv: nonce, additionalData: encoder.encode(label + tag), tagLength: 128 },
      key, encoder.encode(text)));
    const box = new Uint8Array(nonceBytes + sealed.length);
    box.set(nonce, 0);
    box.set(sealed, nonceBytes);
    return "!" + toBase64(box);
  }

  // The plaintext of an envelope frame, or null for anything that is not one sealed for us.
  async function open(key, label, tag, frame) {
    if (typeof frame !== "string" || frame[0] !== "!") return null;
    const box = fromBase64(frame.slice(1));
    if (!box || box.length < overheadBytes) return null;
    try {
      const plain = await crypto.subtle.decrypt(
        { name: "AES-GCM", iv: box.subarray(0, nonceBytes), additionalData: encoder.encode(label + tag), tagLength: 128 },
        key, box.subarray(nonceBytes));
      return decoder.decode(plain);
    } catch (error) {
      return null;
    }
  }

  return { deskLabel, phoneLabel, importKey, seal, open };
})();

export class OrvaneChannel extends EventTarget {
  constructor() {
    super();
    this.maxFrameBytes = 4096;
    this.pingMs = 2000;
    this.staleMs = 3000;
    this.phase = "connecting";
    this.status = "";
    this.pairing = null;   // { room, ticket, code }
    this.key = null;
    this.socket = null;
    this.tag = "";
    this.seq = 0;
    this.stamp = "";
    this.vision = undefined;
    this.seen = "";
    this.failures = 0;
    this.dropped = 0;      // frames from the relay that did not open
    this.refused = 0;      // requests too large to send
    this.last = null;      // the newest message from the desk
    this.inbound = Promise.resolve();
    this.outbound = Promise.resolve();
    this.pinger = null;
    this.watchdog = null;
  }

  // Takes the pairing from the fragment or from this tab's storage and connects.
  async start() {
    if (!window.isSecureContext || !window.crypto || !crypto.subtle) {
      this.report("请用 https 地址打开此页面：当前连接不安全，浏览器不允许加密。", "ended");
      return;
    }
    this.pairing = OrvaneChannel.takePairing();
    if (!this.pairing) {
      this.report("请用手机扫描电脑上的配对二维码。", "unpaired");
      return;
    }
    if (this.pairing === "invalid") {
      this.pairing = null;
      this.report("配对链接无效，请重新扫描电脑上的二维码。", "unpaired");
      return;
    }
    this.key = await OrvaneEnvelope.importKey(this.pairing.code);
    this.connect();
  }

  static takePairing() {
    const hash = location.hash.slice(1);
    if (hash) {
      // Drop the fragment first, whatever it holds: it must not stay in the address bar or history.
      history.replaceState(null, "", location.pathname + location.search);
      const parts = hash.split(".");
      const id = /^[0-9a-f]{32}$/;
      if (parts.length !== 3 || !parts.every((part) => id.test(part))) return "invalid";
      const pairing = { room: parts[0], ticket: parts[1], code: parts[2] };
      sessionStorage.setItem("orvane.pairing", JSON.stringify(pairing));
      return pairing;
    }
    try {
      const stored = JSON.parse(sessionStorage.getItem("orvane.pairing") || "null");
      return stored && stored.room && stored.ticket && stored.code ? stored : null;
    } catch (error) {
      return null;
    }
  }

  // This browser tab's own id, so the relay can tell a returning tab from another phone.
  static tabId() {
    let tab = sessionStorage.getItem("orvane.tab");
    if (!tab || !/^[0-9a-f]{32}$/.test(tab)) {
      tab = Array.from(crypto.getRandomValues(new Uint8Array(16)), (b) => b.toString(16).padStart(2, "0")).join("");
      sessionStorage.setItem("orvane.tab", tab);
    }
    return tab;
  }

  connect() {
    const scheme = location.protocol === "https:" ? "wss:" : "ws:";
    const socket = new WebSocket(scheme + "//" + location.host + "/pellora-remote/ws");
    this.socket = socket;
    this.tag = "";
    this.seq = 0;
    this.stamp = "";
    if (this.failures) this.report("连接中断，正在重连…", "reconnecting");
    else this.report("正在连接电脑…", "connecting");
    socket.onopen = () => {
      socket.send(JSON.stringify({ role: "phone", room: this.pairing.room, join: this.pairing.ticket, tab: OrvaneChannel.tabId() }));
    };
    // Opening is asynchronous: every frame waits for the one before it, or a short one overtakes a long one.
    socket.onmessage = (event) => {
      this.inbound = this.inbound.then(() => this.receive(socket, event.data));
    };
    socket.onclose = (event) => this.closed(socket, event.code);
    clearInterval(this.pinger);
    this.pinger = setInterval(() => this.ping(), this.pingMs);
  }

  async receive(socket, data) {
    if (socket !== this.socket || typeof data !== "string") return;
    if (data[0] !== "!") {
      this.relayMessage(data);
      return;
    }
    if (!this.tag) return;
    const text = await OrvaneEnvelope.open(this.key, OrvaneEnvelope.deskLabel, this.tag, data);
    let message = null;
    try {
      message = text === null ? null : JSON.parse(text);
    } catch (error) {
      message = null;
    }
    if (socket !== this.socket) return;
    if (!message || typeof message !== "object") {
      this.dropped += 1;
      return;
    }
    this.failures = 0;
    if (typeof message.stamp === "string") this.stamp = message.stamp;
    this.last = message;
    this.watch();
    if (this.stamp && this.phase !== "connected") this.report("已连接", "connected");
    this.dispatchEvent(new CustomEvent("message", { detail: message }));
    if (message.type === "hello") this.ping();
  }

  relayMessage(data) {
    let message = null;
    try {
      message = JSON.parse(data);
    } catch (error) {
      return;
    }
    if (message && message.op === "linked" && typeof message.tag === "string") {
      this.tag = message.tag;
      this.stamp = "";
      this.watch();
      if (this.phase !== "connected") this.report("正在验证…", this.failures ? "reconnecting" : "connecting");
    } else if (message && message.op === "away") {
      clock.cancel(this.watchdog);
      this.report("电脑暂时离线，等待电脑重新连接…", "away");
    }
  }

  // The desk pushes its state twice a second: three seconds without a message mean it is not answering.
  watch() {
    clock.cancel(this.watchdog);
    this.watchdog = clock.after(this.staleMs, () => {
      if (this.socket && this.tag) this.report("电脑暂未响应", "stale");
    });
  }

  // Sends one request on the newest stamp; false when there is nothing to stamp it with or it is too large.
  request(action, fields) {
    if (!this.socket || !this.tag || !this.stamp) return false;
    const request = Object.assign({}, fields || {}, { seq: this.seq + 1, stamp: this.stamp, action: action });
    const text = JSON.stringify(request);
    // Base64 of the box: a message over this size cannot fit in one frame.
    if (1 + 4 * Math.ceil((new TextEncoder().encode(text).length + 28) / 3) > this.maxFrameBytes) {
      this.refused += 1;
      return false;
    }
    this.seq += 1;
    const socket = this.socket;
    const tag = this.tag;
    this.outbound = this.outbound.then(async () => {
      const frame = await OrvaneEnvelope.seal(this.key, OrvaneEnvelope.phoneLabel, tag, text);
      if (socket === this.socket && tag === this.tag && socket.readyState === WebSocket.OPEN) socket.send(frame);
    });
    return true;
  }

  ping() {
    const fields = {};
    if (this.vision !== undefined) {
      fields.vision = this.vision;
      if (this.seen) fields.seen = this.seen;
    }
    this.request("ping", fields);
  }

  closed(socket, code) {
    if (socket !== this.socket) return;
    this.socket = null;
    this.tag = "";
    this.stamp = "";
    clearInterval(this.pinger);
    clock.cancel(this.watchdog);
    const ending = OrvaneChannel.endings[code];
    if (ending) {
      // The room is gone or was never ours: a reload must not try it again.
      sessionStorage.removeItem("orvane.pairing");
      this.pairing = null;
      this.report(ending, "ended");
    } else if (code === 4000) {
      this.report("此页面已在新的连接中打开。", "replaced");
    } else {
      this.failures += 1;
      this.report("连接中断，正在重连…", "reconnecting");
      setTimeout(() => { if (!this.socket && this.pairing) this.connect(); }, Math.min(this.failures, 5) * 1000);
    }
  }

  report(text, phase) {
    this.status = text;
    this.phase = phase;
    this.dispatchEvent(new CustomEvent("status", { detail: text }));
  }
}

// The relay's closes that end a pairing for good, with what the phone's user is told.
OrvaneChannel.endings = {
  4001: "本次遥控已结束，请重新扫码",
  4003: "配对已失效，请在电脑上重新生成二维码后扫码",
  4004: "配对已失效，请在电脑上重新生成二维码后扫码",
  4009: "已有另一部手机在遥控。请先在电脑上结束遥控，再重新扫码",
};
