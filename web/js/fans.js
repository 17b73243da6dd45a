// The fans list and the "Send to" choice, kept up to date from the events.

import { callJson, Refusal } from "./api.js";
import { firstText } from "./table.js";

function clock(at) {
  const time = new Date(at);
  return time.toLocaleTimeString([], { hour: "2-digit", minute: "2-digit", hour12: false });
}

export class Fans {
  constructor(list, target, words) {
    this.list = list;
    this.target = target;
    this.words = words;
    this.fans = new Map(); // id → fan as listed, with `text`, the first line it holds
  }

  async load() {
    const { body } = await callJson("GET", "/api/v1/fans");
    this.fans = new Map(body.fans.map((fan) => [fan.id, fan]));
    await Promise.all([...this.fans.keys()].map((id) => this.loadHeld(id)));
    this.render();
  }

  // The first line of the table the fan holds, for the list.
  async loadHeld(id) {
    const fan = this.fans.get(id);
    if (!fan || !fan.holds || fan.holds === "unknown") return;
    try {
      const { body } = await callJson("GET", `/api/v1/fans/${encodeURIComponent(id)}/table`);
      fan.text = firstText(body);
    } catch (error) {
      if (!(error instanceof Refusal)) throw error;
      fan.text = null;
    }
  }

  async onEvent(name, data) {
    if (name === "fan-added") {
      this.fans.set(data.id, data);
      await this.loadHeld(data.id);
    } else if (name === "fan-removed") {
      this.fans.delete(data.fan);
    } else if (name === "held") {
      const fan = this.fans.get(data.fan);
      if (!fan) return;
      fan.holds = data.unknown ? "unknown" : data.digest ? { digest: data.digest, at: data.at } : null;
      fan.text = null;
      await this.loadHeld(data.fan);
    } else if (name === "progress") {
      const fan = this.fans.get(data.fan);
      if (!fan || fan.state === "busy") return;
      fan.state = "busy";
    } else if (name === "ended") {
      const fan = this.fans.get(data.fan);
      if (fan && fan.state === "busy") fan.state = "ready";
    } else {
      return;
    }
    this.render();
  }

  describe(fan) {
    const words = this.words();
    const state = fan.state === "busy" ? words.busyState
      : fan.state === "cannot-open" ? `${words.cannotOpen}: ${fan.reason || ""}`.trim()
      : words.ready;
    let holds = words.holdsNothing;
    if (fan.holds === "unknown") holds = words.holdsUnknown;
    else if (fan.holds && typeof fan.text === "string") {
      holds = fan.text ? words.holds(fan.text, clock(fan.holds.at)) : words.holdsPicture(clock(fan.holds.at));
    }
    return { state, holds };
  }

  render() {
    const items = [...this.fans.values()].map((fan) => {
      const item = document.createElement("li");
      item.dataset.fan = fan.id;
      const name = document.createElement("strong");
      name.textContent = fan.id;
      const { state, holds } = this.describe(fan);
      const said = document.createElement("span");
      said.textContent = ` — ${state}; ${holds}`;
      item.append(name, said);
      return item;
    });
    this.list.replaceChildren(...items);
    // Until a fan is listed the only choice is "all": the first fan then
    // becomes the choice.
    const chosen = this.target.options.length > 1 ? this.target.value : null;
    const options = [...this.fans.keys()].map((id) => new Option(id, id));
    options.push(new Option(this.words().allFans, "all"));
    this.target.replaceChildren(...options);
    if ([...this.target.options].some((option) => option.value === chosen)) this.target.value = chosen;
  }
}
