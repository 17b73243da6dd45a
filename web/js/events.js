// The service's event stream, read through a streaming fetch (an EventSource
// cannot send the token), reconnected with a bounded backoff after it drops.

import { authorization, dropToken, heldToken } from "./api.js";

const FIRST_WAIT_MS = 500;
const LONGEST_WAIT_MS = 15000;

// Splits the stream's text into events: `event: NAME` and `data: JSON` lines,
// an empty line ending each; comment lines (": ...") keep the connection open.
export class EventParser {
  constructor(onEvent) {
    this.onEvent = onEvent;
    this.rest = "";
    this.name = "message";
    this.data = [];
  }

  push(text) {
    this.rest += text;
    let end;
    while ((end = this.rest.indexOf("\n")) >= 0) {
      const line = this.rest.slice(0, end).replace(/\r$/, "");
      this.rest = this.rest.slice(end + 1);
      this.line(line);
    }
  }

  line(line) {
    if (line === "") {
      if (this.data.length) {
        let data = null;
        try {
          data = JSON.parse(this.data.join("\n"));
        } catch {
          data = null;
        }
        if (data !== null) this.onEvent(this.name, data);
      }
      this.name = "message";
      this.data = [];
    } else if (line.startsWith("event:")) {
      this.name = line.slice(6).trim();
    } else if (line.startsWith("data:")) {
      this.data.push(line.slice(5).trimStart());
    }
  }
}

// Watches the events until stop() is called or the token is refused.
// onState(true) once connected, onState(false) when the stream dropped.
export function watchEvents(onEvent, onState, onUnauthorized) {
  let stopped = false;
  let controller = null;
  let timer = null;
  let wait = FIRST_WAIT_MS;

  async function connect() {
    if (stopped || !heldToken()) return;
    controller = new AbortController();
    try {
      const response = await fetch("/api/v1/events", {
        headers: { ...authorization(), Accept: "text/event-stream" },
        signal: controller.signal,
        cache: "no-store",
      });
      if (response.status === 401) {
        dropToken();
        onUnauthorized();
        return;
      }
      if (!response.ok || !response.body) throw new Error(`HTTP ${response.status}`);
      onState(true);
      wait = FIRST_WAIT_MS;
      const parser = new EventParser(onEvent);
      const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
      for (;;) {
        const { value, done } = await reader.read();
        if (done) break;
        parser.push(value);
      }
    } catch (error) {
      if (stopped) return;
    }
    if (stopped) return;
    onState(false);
    timer = setTimeout(connect, wait);
    wait = Math.min(wait * 2, LONGEST_WAIT_MS);
  }

  connect();
  return {
    stop() {
      stopped = true;
      clearTimeout(timer);
      if (controller) controller.abort();
    },
  };
}
