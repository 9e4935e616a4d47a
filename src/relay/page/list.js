// The browsable list: the running order or one shelf, one page of 30 rows at a time. The desk sends a
// page only when it changed, so the page keeps the last one it got. A row tap puts that item on
// standby ("queue" with the row's token); rows the phone may not use are shown greyed.

import { commandButton } from "./view.js";

export const pageRows = 30;

// The running order first, then the shelves by their titles, under the desk's raw names.
export const categories = [
  ["flow", "流程"],
  ["cut", "婚礼快剪"],
  ["album", "婚纱照"],
  ["agency", "婚庆 Logo"],
  ["couple", "新人 Logo"],
  ["image", "其他图片"],
  ["video", "其他视频"],
  ["slides", "婚礼 PPT"],
  ["web", "网页"],
];

const byId = (id) => document.getElementById(id);

export class ListView {
  constructor() {
    this.page = null;  // the last "list" object from the desk
    byId("categories").replaceChildren(...categories.map(([id, title]) => {
      const tab = commandButton(title, "list", { id, n: 0 });
      tab.dataset.category = id;
      return tab;
    }));
  }

  // A state message carries "list" only when the page changed.
  render(state) {
    if (!state.list || typeof state.list !== "object") return;
    const page = state.list;
    this.page = page;
    const rows = Array.isArray(page.rows) ? page.rows : [];
    const start = Number.isInteger(page.start) ? page.start : 0;
    const total = Number.isInteger(page.total) ? page.total : rows.length;
    for (const tab of byId("categories").children)
      tab.classList.toggle("current", tab.dataset.category === page.category);
    byId("rows").replaceChildren(...rows.map((row) => {
      const item = document.createElement("li");
      const button = commandButton("", "queue", { id: typeof row.id === "string" ? row.id : "" });
      const name = document.createElement("span");
      name.className = "name";
      name.textContent = typeof row.name === "string" ? row.name : "";
      const kind = document.createElement("span");
      kind.className = "quiet";
      kind.textContent = typeof row.kind === "string" ? row.kind : "";
      button.append(name, kind);
      button.disabled = row.ok !== true || !row.id;
      item.append(button);
      return item;
    }));
    if (rows.length === 0) {
      const empty = document.createElement("li");
      empty.className = "empty quiet";
      empty.textContent = "这里还没有素材";
      byId("rows").append(empty);
    }
    byId("listCount").textContent = total ? start + 1 + "–" + (start + rows.length) + " / " + total : "0 / 0";
    const back = byId("listBack");
    const on = byId("listOn");
    back.disabled = start <= 0;
    on.disabled = start + rows.length >= total;
    back.dataset.fields = JSON.stringify({ id: page.category, n: Math.max(0, start - pageRows) });
    on.dataset.fields = JSON.stringify({ id: page.category, n: start + pageRows });
  }
}
