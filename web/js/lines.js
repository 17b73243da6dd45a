// The eight rows of the editor: their controls, read into and set from the
// lines' model, and the messages under them.

import { CLOSE_EFFECTS, emptyTable, LINE_COUNT, OPEN_EFFECTS, TURNS } from "./table.js";

export class Lines {
  constructor(list, template, onChange, onPicture) {
    this.table = emptyTable();
    this.rows = [];
    // The line the symbol keys write into, as the window's current line: the
    // one last clicked, typed or moved in. Tab passing through a line on its
    // way to the keys does not make it current.
    this.current = 0;
    for (let index = 0; index < LINE_COUNT; index++) {
      const n = index + 1;
      const row = template.content.firstElementChild.cloneNode(true);
      row.id = `line-${n}`;
      const find = (name) => row.querySelector(`.${name}`);
      const parts = {
        row,
        text: find("text"),
        open: find("open"),
        close: find("close"),
        turn: find("turn"),
        picture: find("picture-file"),
        pictureCaption: row.querySelector(".picture-label .caption"),
        openCaption: find("open-caption"),
        closeCaption: find("close-caption"),
        turnCaption: find("turn-caption"),
        clear: find("clear-picture"),
        message: find("message"),
      };
      parts.text.id = `line-${n}-text`;
      parts.open.id = `line-${n}-open`;
      parts.close.id = `line-${n}-close`;
      parts.turn.id = `line-${n}-turn`;
      parts.picture.id = `line-${n}-picture`;
      parts.clear.id = `line-${n}-clear-picture`;
      parts.message.id = `line-${n}-message`;
      parts.text.setAttribute("aria-describedby", parts.message.id);
      for (const [select, values] of [[parts.open, OPEN_EFFECTS], [parts.close, CLOSE_EFFECTS],
        [parts.turn, TURNS]]) {
        for (const value of values) select.append(new Option("", value));
      }
      const makeCurrent = () => {
        this.current = index;
      };
      parts.text.addEventListener("pointerdown", makeCurrent);
      parts.text.addEventListener("keydown", (event) => {
        if (event.key !== "Tab" && event.key !== "Shift") makeCurrent();
      });
      parts.text.addEventListener("input", () => {
        makeCurrent();
        this.table.lines[index].text = parts.text.value;
        onChange();
      });
      for (const name of ["open", "close", "turn"]) {
        parts[name].addEventListener("change", () => {
          this.table.lines[index][name] = parts[name].value;
          onChange();
        });
      }
      parts.picture.addEventListener("change", () => {
        const file = parts.picture.files[0];
        parts.picture.value = "";
        if (file) onPicture(index, file);
      });
      parts.clear.addEventListener("click", () => {
        this.setPicture(index, null);
        makeCurrent();
        parts.text.focus();
        onChange();
      });
      list.append(row);
      this.rows.push(parts);
    }
  }

  setPicture(index, picture) {
    this.table.lines[index].picture = picture;
    this.table.lines[index].allBits = false;
    this.rows[index].clear.hidden = picture === null;
  }

  // Shows a whole table in the rows.
  show(table) {
    this.table = table;
    this.rows.forEach((parts, index) => {
      const line = table.lines[index];
      parts.text.value = line.text;
      parts.open.value = line.open;
      parts.close.value = line.close;
      parts.turn.value = line.turn;
      parts.clear.hidden = line.picture === null;
    });
    this.clearMessages();
  }

  setText(index, text, caret) {
    const input = this.rows[index].text;
    input.value = text;
    this.table.lines[index].text = text;
    input.focus();
    input.setSelectionRange(caret, caret);
  }

  clearMessages() {
    for (const parts of this.rows) parts.message.textContent = "";
  }

  // The problem whose line is N, and the warnings about row N, under row N.
  showMessages(problem, warnings = []) {
    const texts = Array.from({ length: LINE_COUNT }, () => []);
    if (problem && Number.isInteger(problem.line) && problem.line >= 1 && problem.line <= LINE_COUNT) {
      texts[problem.line - 1].push(problem.detail);
    }
    for (const warning of warnings) {
      const row = /^row (\d+)/.exec(warning);
      if (row && Number(row[1]) >= 1 && Number(row[1]) <= LINE_COUNT) texts[Number(row[1]) - 1].push(warning);
    }
    this.rows.forEach((parts, index) => {
      parts.message.textContent = texts[index].join(" ");
    });
  }

  relabel(words) {
    this.rows.forEach((parts, index) => {
      const n = index + 1;
      parts.text.setAttribute("aria-label", words.line(n));
      parts.open.setAttribute("aria-label", words.lineOpen(n));
      parts.close.setAttribute("aria-label", words.lineClose(n));
      parts.turn.setAttribute("aria-label", words.lineTurn(n));
      parts.picture.setAttribute("aria-label", words.linePicture(n));
      parts.pictureCaption.textContent = words.pictureCaption;
      parts.openCaption.textContent = words.openCaption;
      parts.closeCaption.textContent = words.closeCaption;
      parts.turnCaption.textContent = words.turnCaption;
      parts.clear.textContent = words.clearCaption;
      parts.clear.setAttribute("aria-label", words.lineClearPicture(n));
      for (const [select, items] of [[parts.open, words.open], [parts.close, words.close],
        [parts.turn, words.turn]]) {
        for (const option of select.options) option.textContent = items[option.value];
      }
    });
  }
}
