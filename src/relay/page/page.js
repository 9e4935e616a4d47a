// The phone page: the channel to the desk, the state it draws, the picture it shows and the commands its
// buttons send.

import { OrvaneChannel } from "./channel.js";
import { CommandSender } from "./commands.js";
import { ListView } from "./list.js";
import { PictureView } from "./picture.js";
import { StateView, show } from "./view.js";

const byId = (id) => document.getElementById(id);

const channel = new OrvaneChannel();
const commands = new CommandSender(channel);
const stateView = new StateView();
const listView = new ListView();
const pictureView = new PictureView(channel, commands);

function showLink() {
  const status = byId("status");
  status.textContent = channel.status;
  status.dataset.phase = channel.phase;
  const ended = channel.phase === "ended" || channel.phase === "unpaired" || channel.phase === "replaced";
  show(byId("ended"), ended);
  byId("endedText").textContent = ended ? channel.status : "";
  // Controls appear with the first state and go away with the pairing.
  show(byId("remote"), !ended && stateView.seen);
  show(document.querySelector("footer"), !ended && stateView.seen);
  // While the link is not healthy the state shown may be old: it is dimmed.
  document.body.classList.toggle("stale", channel.phase !== "connected");
}

channel.addEventListener("status", showLink);
channel.addEventListener("message", (event) => {
  const message = event.detail;
  if (message.type === "picture") pictureView.took(message);
  if (message.type !== "state") return;
  stateView.render(message);
  listView.render(message);
  pictureView.render(message);
  showLink();
});

let marked = null;
commands.addEventListener("outcome", (event) => {
  const { text, outcome } = event.detail;
  const feedback = byId("feedback");
  document.body.classList.toggle("waiting", outcome === "waiting");
  if (marked) marked.classList.remove("pending");
  marked = outcome === "waiting" && commands.pending ? commands.pending.source : null;
  if (marked) marked.classList.add("pending");
  feedback.textContent = outcome === "waiting" ? "正在发送…" : text;
  feedback.dataset.outcome = outcome;
});

// One handler for every command button, the ones drawn later included.
document.addEventListener("click", (event) => {
  const button = event.target.closest("button[data-action]");
  if (!button || button.disabled) return;
  const fields = button.dataset.fields ? JSON.parse(button.dataset.fields) : undefined;
  commands.send(button.dataset.action, fields, button);
});

// For the tests and for timing from outside the page.
window.orvaneChannel = channel;
window.orvaneCommands = commands;
window.orvanePictures = pictureView;

channel.start();
