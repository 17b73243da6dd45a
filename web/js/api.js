// Requests to the service with the held token, and the problems it answers.

const TOKEN_KEY = "rotalux-token";

export function heldToken() {
  return localStorage.getItem(TOKEN_KEY);
}

export function keepToken(token) {
  localStorage.setItem(TOKEN_KEY, token);
}

export function dropToken() {
  localStorage.removeItem(TOKEN_KEY);
}

// A refusal: the status and the problem document (RFC 9457), when there is one.
export class Refusal extends Error {
  constructor(status, problem, headers) {
    super(problem?.detail || `HTTP ${status}`);
    this.status = status;
    this.problem = problem || {};
    this.headers = headers;
  }
}

// The service did not answer at all.
export class Unreachable extends Error {}

// Called when the service no longer takes the held token.
let onUnauthorized = () => {};
export function whenUnauthorized(handler) {
  onUnauthorized = handler;
}

export function authorization() {
  const token = heldToken();
  return token ? { Authorization: `Bearer ${token}` } : {};
}

// One request. `json` goes as application/json; `body` with `type` as given.
// Answers the Response when it is 2xx; else throws Refusal or Unreachable.
export async function call(method, path, { json, body, type, accept, headers = {}, signal } = {}) {
  const sent = { ...authorization(), ...headers };
  let payload = body;
  if (json !== undefined) {
    payload = JSON.stringify(json);
    sent["Content-Type"] = "application/json";
  } else if (type) {
    sent["Content-Type"] = type;
  }
  if (accept) sent.Accept = accept;
  let response;
  try {
    response = await fetch(path, { method, headers: sent, body: payload, signal, cache: "no-store" });
  } catch (error) {
    if (error.name === "AbortError") throw error;
    throw new Unreachable(error.message);
  }
  if (response.ok) return response;
  let problem = null;
  const kind = response.headers.get("Content-Type") || "";
  if (kind.includes("json")) {
    try {
      problem = await response.json();
    } catch {
      problem = null;
    }
  }
  if (response.status === 401 && sent.Authorization) {
    dropToken();
    onUnauthorized();
  }
  throw new Refusal(response.status, problem, response.headers);
}

export async function callJson(method, path, options) {
  const response = await call(method, path, options);
  return { body: await response.json(), etag: response.headers.get("ETag") };
}
