// The lines being edited and the table document rotalux-table/1.

export const FORMAT = "rotalux-table/1";
export const LINE_COUNT = 8;
export const OPEN_EFFECTS = ["left-to-right", "right-to-left", "sides-to-middle",
  "middle-to-sides", "up-to-down", "down-to-up"];
export const CLOSE_EFFECTS = OPEN_EFFECTS;
export const TURNS = ["none", "clockwise", "counterclockwise"];

export function emptyLine() {
  return { text: "", open: OPEN_EFFECTS[0], close: CLOSE_EFFECTS[0], turn: TURNS[0], picture: null,
    allBits: false };
}

export function emptyTable() {
  return { mode: "en", lines: Array.from({ length: LINE_COUNT }, emptyLine) };
}

function used(line) {
  return line.text !== "" || line.picture !== null;
}

// The document of the lines up to the last one with text or a picture, at
// least one.
export function toDocument(table) {
  let count = 1;
  table.lines.forEach((line, index) => {
    if (used(line)) count = index + 1;
  });
  const lines = table.lines.slice(0, count).map((line) => {
    const out = { text: line.text, open: line.open, close: line.close, turn: line.turn };
    if (line.picture) out.picture = line.picture;
    if (line.picture && line.allBits) out.allBits = true;
    return out;
  });
  return { format: FORMAT, mode: table.mode, lines };
}

// The lines of a document; lines not in use carry only an image the fan does
// not show, so the rows take the lines in use.
export function fromDocument(document) {
  const table = emptyTable();
  table.mode = document.mode === "cn" ? "cn" : "en";
  const rows = (document.lines || []).filter((line) => line.inUse !== false);
  rows.slice(0, LINE_COUNT).forEach((line, index) => {
    table.lines[index] = {
      text: line.text ?? "",
      open: line.open ?? OPEN_EFFECTS[0],
      close: line.close ?? CLOSE_EFFECTS[0],
      turn: line.turn ?? TURNS[0],
      picture: Array.isArray(line.picture) ? line.picture : null,
      allBits: line.allBits === true,
    };
  });
  return table;
}

// The first in-use line's text, as the fans list says what a fan holds.
export function firstText(document) {
  const first = (document.lines || []).find((line) => line.inUse !== false);
  return first ? first.text ?? "" : "";
}
