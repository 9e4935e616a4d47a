// The shell of the phone page: it opens the channel and shows its status line.
"use strict";
(function () {
  const status = document.getElementById("status");
  const channel = new OrvaneChannel();
  channel.addEventListener("status", (event) => { status.textContent = event.detail; });
  window.orvaneChannel = channel;
  channel.start();
})();
