// The page: the pairing view or the editor, wired to the service.

import { call, callJson, dropToken, heldToken, Refusal, Unreachable, whenUnauthorized } from "./api.js";
import { watchEvents } from "./events.js";
import { Fans } from "./fans.js";
import { KeysPanel } from "./keys_panel.js";
import { Lines } from "./lines.js";
import { setUpPairing } from "./pairing.js";
import { Preview } from "./preview.js";
import { Sender } from "./send.js";
import { Stored } from "./stored.js";
import { fromDocument, toDocument } from "./table.js";
import { firstLanguage, HTML_LANG, keepLanguage, LANGUAGES } from "./words.js";

const RELOAD_WAIT_MS = 3000;

const element = (id) => document.getElementById(id);
let language = firstLanguage();
const words = () => LANGUAGES[language];

const state = { events: null, changed: false, etags: new Map(), fanTarget: null };

const lines = new Lines(element("lines"), element("line-template"), edited, takePicture);
const preview = new Preview(element("preview"), element("preview-state"), words, (error) => {
  if (error instanceof Refusal) lines.showMessages(error.problem);
  else if (!error) lines.showMessages(null);
});
const keys = new KeysPanel(element("keys-toggle"), element("keys"), lines, words, edited);
const fans = new Fans(element("fans"), element("target"), words);
const sender = new Sender({
  progress: element("progress"),
  outcome: element("outcome"),
  retry: element("retry"),
  conflict: element("conflict"),
  words,
  etags: state.etags,
  onProblem: (problem) => lines.showMessages(problem),
  onWarnings: (warnings) => lines.showMessages(null, warnings),
  onReload: (fan) => loadFanTable(fan),
  onSent: sent,
});
const stored = new Stored({
  words,
  currentDocument: () => toDocument(lines.table),
  onLoad: (document) => showTable(document),
  onProblem: (problem) => lines.showMessages(problem),
  onWarnings: (warnings) => lines.showMessages(null, warnings),
});

function status(word) {
  element("status").textContent = word ? words()[word] : "";
}

// A table every fan took leaves nothing unsent in the lines.
function sent(done) {
  if (done) state.changed = false;
}

function edited() {
  state.changed = true;
  preview.update(toDocument(lines.table));
}

function showTable(document) {
  lines.show(fromDocument(document));
  element(lines.table.mode === "cn" ? "mode-cn" : "mode-en").checked = true;
  keys.render(lines.table.mode, language);
  state.changed = false;
  preview.update(toDocument(lines.table));
}

async function takePicture(index, file) {
  const mode = lines.table.mode;
  try {
    const response = await call("POST", `/api/v1/pictures?mode=${mode}`,
      { body: file, type: file.type || "application/octet-stream" });
    const { picture } = await response.json();
    lines.setPicture(index, picture);
    edited();
  } catch (error) {
    if (error instanceof Refusal) lines.rows[index].message.textContent = error.problem.detail || error.message;
    else status("unreachable");
  }
}

// The table the fan holds into the lines, its ETag kept for the next send.
async function loadFanTable(fan) {
  if (!fan || fan === "all") return;
  // A fan that holds nothing of this service's has no table to ask for.
  const holds = fans.fans.get(fan)?.holds;
  if (!holds || holds === "unknown") {
    state.etags.delete(fan);
    return;
  }
  try {
    const { body, etag } = await callJson("GET", `/api/v1/fans/${encodeURIComponent(fan)}/table`);
    state.etags.set(fan, etag);
    showTable(body);
  } catch (error) {
    if (!(error instanceof Refusal) || error.status !== 404) throw error;
    state.etags.delete(fan);
  }
}

function applyWords() {
  const said = words();
  document.documentElement.lang = HTML_LANG[language];
  document.title = said.title;
  for (const node of document.querySelectorAll("[data-word]")) node.textContent = said[node.dataset.word];
  const switcher = element("language");
  switcher.textContent = said.language;
  switcher.lang = said.languageLang;
  element("fans").setAttribute("aria-label", said.fans);
  lines.relabel(said);
  keys.render(lines.table.mode, language);
  preview.relabel();
  fans.render();
  stored.render();
  if (state.statusWord) status(state.statusWord);
}

function setStatus(word) {
  state.statusWord = word;
  status(word);
}

function showPairing() {
  if (state.events) state.events.stop();
  state.events = null;
  element("main-view").hidden = true;
  element("pair-view").hidden = false;
  element("pair-code").focus();
}

async function loadAll() {
  await fans.load();
  await stored.list();
  setStatus("connected");
}

// `paired`: the pairing view's form had the focus, which goes to line 1
// rather than being lost with the view.
async function showMain({ paired = false } = {}) {
  element("pair-view").hidden = true;
  try {
    await loadAll();
    state.fanTarget = element("target").value;
    await loadFanTable(state.fanTarget);
  } catch (error) {
    if (error instanceof Unreachable) setStatus("unreachable");
    else if (!(error instanceof Refusal && error.status === 401)) throw error;
  }
  if (!heldToken()) return;
  // Shown once its fans and tables are in, so that nothing moves as they come.
  element("main-view").hidden = false;
  if (paired) element("line-1-text").focus();
  preview.update(toDocument(lines.table));
  state.events = watchEvents(
    (name, data) => {
      fans.onEvent(name, data);
      sender.onEvent(name, data);
    },
    (connected) => {
      if (!connected) setStatus("unreachable");
      else loadAll().catch(() => setStatus("unreachable"));
    },
    showPairing);
}

whenUnauthorized(showPairing);
setUpPairing(words, () => showMain({ paired: true }));

element("language").addEventListener("click", () => {
  language = language === "en" ? "zh" : "en";
  keepLanguage(language);
  applyWords();
});

element("forget").addEventListener("click", async () => {
  try {
    await call("DELETE", "/api/v1/tokens/self");
    dropToken();
    setStatus(null);
  } catch (error) {
    if (error instanceof Refusal && error.status === 401) return;
    dropToken();
    status("forgotOffline");
    state.statusWord = "forgotOffline";
  }
  showPairing();
});

for (const radio of document.querySelectorAll("input[name=mode]")) {
  radio.addEventListener("change", () => {
    lines.table.mode = radio.value;
    keys.render(radio.value, language);
    edited();
  });
}

element("target").addEventListener("change", async () => {
  const fan = element("target").value;
  const previous = state.fanTarget;
  state.fanTarget = fan;
  if (fan === "all" || fan === previous) return;
  if (state.changed && !window.confirm(words().askLoad(fan))) return;
  try {
    await loadFanTable(fan);
  } catch (error) {
    if (error instanceof Unreachable) setStatus("unreachable");
  }
});

element("animate").addEventListener("click", () => preview.animate(toDocument(lines.table)));

element("send").addEventListener("click", async () => {
  sent(await sender.send(element("target").value, toDocument(lines.table)));
});

element("retry").addEventListener("click", async () => {
  sent(await sender.send(sender.last.target, sender.last.document));
});

applyWords();
if (heldToken()) showMain();
else showPairing();
