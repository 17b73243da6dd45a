// The stored tables: list, save, load, delete, download and upload as .led.

import { call, callJson, Refusal } from "./api.js";

const LED_TYPE = "application/vnd.rotalux.led";

function tablePath(name) {
  return `/api/v1/tables/${encodeURIComponent(name)}`;
}

export class Stored {
  constructor({ words, currentDocument, onLoad, onProblem, onWarnings }) {
    Object.assign(this, { words, currentDocument, onLoad, onProblem, onWarnings });
    // The ETag of each table as this page last loaded or saved it: a save
    // goes ahead only on that version, or on no table at all.
    this.tags = new Map();
    this.conflict = document.getElementById("stored-conflict");
    this.conflicted = null;
    document.getElementById("stored-conflict-reload").addEventListener("click", () => {
      this.conflict.close();
      this.load(this.conflicted);
    });
    document.getElementById("stored-conflict-overwrite").addEventListener("click", () => {
      this.conflict.close();
      this.save({ overwrite: true });
    });
    this.select = document.getElementById("stored");
    this.name = document.getElementById("stored-name");
    this.message = document.getElementById("stored-message");
    this.names = [];
    document.getElementById("stored-save").addEventListener("click", () => this.save());
    document.getElementById("stored-load").addEventListener("click", () => this.load(this.select.value));
    document.getElementById("stored-delete").addEventListener("click", () => this.remove());
    document.getElementById("stored-download").addEventListener("click", () => this.download());
    const upload = document.getElementById("stored-upload");
    upload.addEventListener("change", () => {
      const file = upload.files[0];
      upload.value = "";
      if (file) this.upload(file);
    });
    this.select.addEventListener("change", () => {
      if (this.select.value) this.name.value = this.select.value;
    });
  }

  say(text) {
    this.message.textContent = text;
  }

  // The service's wording of a refusal, else the page's for the network.
  refused(error) {
    if (error instanceof Refusal) this.say(error.problem.detail || error.message);
    else this.say(this.words().unreachable);
  }

  async list(chosen) {
    const { body } = await callJson("GET", "/api/v1/tables");
    this.names = body.tables.map((table) => table.name);
    this.render(chosen);
  }

  render(chosen = this.select.value) {
    const options = this.names.map((name) => new Option(name, name));
    if (!options.length) options.push(new Option(this.words().storedNone, ""));
    this.select.replaceChildren(...options);
    if (this.names.includes(chosen)) this.select.value = chosen;
  }

  async save({ overwrite = false } = {}) {
    const name = this.name.value.trim();
    if (!name) {
      this.say(this.words().storedNameNeeded);
      this.name.focus();
      return;
    }
    const headers = {};
    if (!overwrite) {
      if (this.tags.has(name)) headers["If-Match"] = this.tags.get(name);
      else headers["If-None-Match"] = "*";
    }
    try {
      const { body, etag } = await callJson("PUT", tablePath(name),
        { json: this.currentDocument(), headers });
      this.tags.set(body.name, etag);
      this.onProblem(null);
      this.onWarnings(body.warnings || []);
      await this.list(body.name);
      this.say(this.words().saved(body.name));
    } catch (error) {
      if (error instanceof Refusal && error.status === 412) {
        this.conflicted = name;
        this.say("");
        document.getElementById("stored-conflict-text").textContent = this.words().storedConflict(name);
        this.conflict.showModal();
        return;
      }
      if (error instanceof Refusal && Number.isInteger(error.problem.line)) this.onProblem(error.problem);
      this.refused(error);
    }
  }

  async load(name) {
    if (!name) return;
    try {
      const { body, etag } = await callJson("GET", tablePath(name));
      this.tags.set(name, etag);
      this.onLoad(body);
      this.name.value = name;
      this.say(this.words().loaded(name));
    } catch (error) {
      this.refused(error);
    }
  }

  async remove() {
    const name = this.select.value;
    if (!name) return;
    try {
      await call("DELETE", tablePath(name));
      this.tags.delete(name);
      await this.list();
      this.say(this.words().deleted(name));
    } catch (error) {
      this.refused(error);
    }
  }

  async download() {
    const name = this.select.value;
    if (!name) return;
    try {
      const response = await call("GET", tablePath(name), { accept: LED_TYPE });
      const url = URL.createObjectURL(await response.blob());
      const link = document.createElement("a");
      link.href = url;
      link.download = `${name}.led`;
      link.hidden = true;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 1000);
      this.say(this.words().downloaded(name));
    } catch (error) {
      this.refused(error);
    }
  }

  // Stored under the file's name without .led, then loaded; a table of that
  // name already stored is kept, and said so.
  async upload(file) {
    const name = file.name.replace(/\.led$/i, "");
    try {
      await call("PUT", tablePath(name), { body: file, type: LED_TYPE, headers: { "If-None-Match": "*" } });
      await this.list(name);
      await this.load(name);
    } catch (error) {
      if (error instanceof Refusal && error.status === 412) this.say(this.words().storedExists(name));
      else this.refused(error);
    }
  }
}
