// Sending the table to the chosen fan (or to all), its progress from the
// events, and what came of it: done, failed, busy, or changed elsewhere.

import { call, Refusal } from "./api.js";

function clock(date) {
  return date.toLocaleTimeString([], { hour: "2-digit", minute: "2-digit", second: "2-digit", hour12: false });
}

export class Sender {
  // `etags` maps a fan to the ETag of the table the page loaded from it.
  constructor({ progress, outcome, retry, conflict, words, etags, onProblem, onWarnings, onReload, onSent }) {
    Object.assign(this, { progress, outcome, retry, conflict, words, etags, onProblem, onWarnings,
      onReload });
    this.sending = null; // the fans of the running send
    this.last = null; // what to send again
    conflict.querySelector("#conflict-reload").addEventListener("click", () => {
      conflict.close();
      onReload(this.last.target);
    });
    conflict.querySelector("#conflict-overwrite").addEventListener("click", () => {
      conflict.close();
      this.send(this.last.target, this.last.document, { overwrite: true }).then(onSent);
    });
  }

  onEvent(name, data) {
    if (name !== "progress" || !this.sending) return;
    if (this.sending !== "all" && data.fan !== this.sending) return;
    this.progress.max = data.of;
    this.progress.value = data.reports;
  }

  say(text) {
    this.outcome.textContent = text;
  }

  // True when every fan took the table.
  async send(target, document, { overwrite = false } = {}) {
    if (!target) {
      this.say(this.words().noFan);
      return false;
    }
    this.last = { target, document };
    this.retry.hidden = true;
    this.progress.value = 0;
    this.sending = target;
    this.say(this.words().sending);
    try {
      if (target === "all") await this.sendToAll(document);
      else await this.sendToOne(target, document, overwrite);
      return true;
    } catch (error) {
      this.refused(error);
      return false;
    } finally {
      this.sending = null;
    }
  }

  async sendToOne(fan, document, overwrite) {
    const headers = {};
    const etag = this.etags.get(fan);
    if (etag && !overwrite) headers["If-Match"] = etag;
    const response = await call("PUT", `/api/v1/fans/${encodeURIComponent(fan)}/table`,
      { json: document, headers });
    const sent = await response.json();
    this.etags.set(fan, response.headers.get("ETag"));
    this.finished([sent], sent.warnings);
  }

  async sendToAll(document) {
    const response = await call("POST", "/api/v1/send", { json: { table: document, fans: "all" } });
    const sent = await response.json();
    this.finished(sent.outcomes, sent.warnings);
  }

  finished(outcomes, warnings) {
    const now = clock(new Date());
    for (const outcome of outcomes) this.etags.set(outcome.fan, `"${outcome.digest}"`);
    const last = outcomes[outcomes.length - 1];
    if (last) {
      this.progress.max = last.of;
      this.progress.value = last.reports;
    }
    this.onProblem(null);
    this.onWarnings(warnings || []);
    this.say(outcomes.map((outcome) => this.words().done(outcome.fan, now)).join(" "));
  }

  refused(error) {
    const words = this.words();
    if (!(error instanceof Refusal)) {
      this.say(words.unreachable);
      return;
    }
    const problem = error.problem;
    if (error.status === 409) {
      this.say(words.busy);
      this.retry.hidden = false;
    } else if (error.status === 412) {
      this.say("");
      this.conflict.showModal();
    } else if (error.status === 422 || error.status === 400) {
      this.onProblem(problem);
      this.say(Number.isInteger(problem.line) ? words.tableProblem : problem.detail || "");
    } else if (error.status === 502) {
      const failed = (problem.outcomes || [problem]).filter((outcome) => outcome.result !== "done");
      const reasons = failed.map((outcome) => `${outcome.fan}: ${outcome.reason}`).join(" ");
      this.say(`${reasons} ${words.failedHelp}`);
      this.retry.hidden = false;
    } else {
      this.say(problem.detail || error.message);
    }
  }
}
