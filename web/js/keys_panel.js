// The symbol keys: the mode's keyboard as the window has it; a key puts its
// character at the caret of the current line, within the mode's limit.

import { KEYBOARDS } from "./keys.js";

const ENGLISH_LIMIT = 26;
// A Chinese line holds 156 columns of 2 bytes: 26 bytes for a pictogram or a
// unit above 256, 12 for any other.
const CHINESE_LIMIT = 312;
const CHINESE_PICTOGRAMS = [176, 189];

function chineseCost(text) {
  let cost = 0;
  for (let index = 0; index < text.length; index++) {
    const unit = text.charCodeAt(index);
    const pictogram = unit >= CHINESE_PICTOGRAMS[0] && unit <= CHINESE_PICTOGRAMS[1];
    cost += pictogram || unit > 256 ? 26 : 12;
  }
  return cost;
}

export function fits(mode, text, character) {
  if (mode === "en") return text.length + 1 <= ENGLISH_LIMIT;
  return chineseCost(text) + chineseCost(character) <= CHINESE_LIMIT;
}

export class KeysPanel {
  constructor(toggle, panel, lines, words, onChange) {
    Object.assign(this, { toggle, panel, lines, words, onChange });
    this.mode = null;
    toggle.addEventListener("click", () => {
      const open = toggle.getAttribute("aria-expanded") !== "true";
      toggle.setAttribute("aria-expanded", String(open));
      panel.hidden = !open;
    });
    panel.addEventListener("click", (event) => {
      const key = event.target.closest("button[data-char]");
      if (key) this.press(key.dataset.char);
    });
  }

  press(character) {
    const index = this.lines.current;
    const input = this.lines.rows[index].text;
    const text = input.value;
    const caret = input.selectionStart ?? text.length;
    if (!fits(this.lines.table.mode, text, character)) {
      this.lines.setText(index, text, caret);
      return;
    }
    this.lines.setText(index, text.slice(0, caret) + character + text.slice(caret), caret + 1);
    this.onChange();
  }

  // The keyboard of the mode, its keys named in the page's language.
  render(mode, language) {
    const keys = KEYBOARDS[mode].map((key) => {
      const button = document.createElement("button");
      button.type = "button";
      button.className = "key";
      button.dataset.char = key.char;
      button.textContent = key.char;
      button.setAttribute("aria-label", key[language]);
      return button;
    });
    this.panel.replaceChildren(...keys);
  }
}
