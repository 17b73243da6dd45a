// The stored tables: list, save, load, delete, download and upload as .led.

import { call, callJson, Refusal } from "./api.js";

const LED_TYPE = "application/vnd.rotalux.led";

function tablePath(name) {
  return `/api/v1/tables/${encodeURIComponent(name)}`;
}

export class Stored {
  constructor({ words, currentDocument, onLoad, onProblem, onWarnings }) {
    Object.assign(this, { words, currentDocument, onLoad, onProblem, onWarnings });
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

  async save() {
    const name = this.name.value.trim();
    if (!name) {
      this.say(this.words().storedNameNeeded);
      this.name.focus();
      return;
    }
    try {
      const { body } = await callJson("PUT", tablePath(name), { json: this.currentDocument() });
      this.onProblem(null);
      this.onWarnings(body.warnings || []);
      await this.list(body.name);
      this.say(this.words().saved(body.name));
    } catch (error) {
      if (error instanceof Refusal && Number.isInteger(error.problem.line)) this.onProblem(error.problem);
      this.refused(error);
    }
  }

  async load(name) {
    if (!name) return;
    try {
      const { body } = await callJson("GET", tablePath(name));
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

  // Stored under the file's name without .led, then loaded.
  async upload(file) {
    const name = file.name.replace(/\.led$/i, "");
    try {
      await call("PUT", tablePath(name), { body: file, type: LED_TYPE });
      await this.list(name);
      await this.load(name);
    } catch (error) {
      this.refused(error);
    }
  }
}
