// The preview box: the PNG of the table being edited, asked for at most every
// 300 ms while typing (the last change wins, one request at a time), or its
// animation when asked.

import { call } from "./api.js";

const SPACING_MS = 300;
const LARGEST = 2048;

export class Preview {
  constructor(image, state, words, onProblem) {
    this.image = image;
    this.state = state;
    this.words = words;
    this.onProblem = onProblem;
    this.wanted = null; // the document to show
    this.shown = null; // JSON of the document shown
    this.inFlight = false;
    this.timer = null;
    this.lastAsked = 0;
    this.url = null;
  }

  size() {
    const side = this.image.getBoundingClientRect().width || this.image.width;
    return Math.max(16, Math.min(LARGEST, Math.round(side * (window.devicePixelRatio || 1))));
  }

  // The lines changed: show their PNG soon.
  update(document) {
    this.wanted = { document, format: "png" };
    this.schedule();
  }

  animate(document) {
    this.wanted = { document, format: "gif" };
    this.schedule();
  }

  schedule() {
    const key = JSON.stringify(this.wanted);
    if (key === this.shown) {
      this.say("previewUpToDate");
      return;
    }
    this.say("previewUpdating");
    if (this.inFlight || this.timer) return;
    const wait = Math.max(0, this.lastAsked + SPACING_MS - Date.now());
    this.timer = setTimeout(() => {
      this.timer = null;
      this.fetch();
    }, wait);
  }

  async fetch() {
    const asked = this.wanted;
    const key = JSON.stringify(asked);
    this.inFlight = true;
    this.lastAsked = Date.now();
    let problem = null;
    try {
      const response = await call("POST", `/api/v1/preview?format=${asked.format}&size=${this.size()}`,
        { json: asked.document });
      const blob = await response.blob();
      this.show(blob);
      this.shown = key;
    } catch (error) {
      problem = error;
      this.shown = null;
    }
    this.inFlight = false;
    if (JSON.stringify(this.wanted) !== key) {
      this.schedule();
      return;
    }
    this.onProblem(problem);
    this.say(problem ? "previewFailed" : "previewUpToDate");
  }

  show(blob) {
    const url = URL.createObjectURL(blob);
    this.image.src = url;
    if (this.url) URL.revokeObjectURL(this.url);
    this.url = url;
  }

  say(word) {
    this.stateWord = word;
    this.state.textContent = this.words()[word];
  }

  relabel() {
    this.image.alt = this.words().previewAlt;
    if (this.stateWord) this.say(this.stateWord);
  }
}
