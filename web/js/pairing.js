// The pairing view: a code from `rotaluxd pair` exchanged for a token.

import { call, keepToken, Refusal } from "./api.js";

// The page's own words for what the service answers to a code.
function refusalWord(error) {
  if (!(error instanceof Refusal)) return "unreachable";
  if (error.status === 403) return "wrongCode";
  if (error.status === 410) return "voidCode";
  if (error.status === 429) return "tooManyTries";
  return null;
}

export function setUpPairing(words, onPaired) {
  const form = document.getElementById("pair-form");
  const code = document.getElementById("pair-code");
  const name = document.getElementById("pair-name");
  const message = document.getElementById("pair-message");
  form.addEventListener("submit", async (event) => {
    event.preventDefault();
    message.textContent = "";
    const asked = { code: code.value.trim() };
    if (name.value.trim()) asked.name = name.value.trim();
    try {
      const response = await call("POST", "/api/v1/pair", { json: asked });
      const made = await response.json();
      keepToken(made.token);
      code.value = "";
      onPaired();
    } catch (error) {
      const word = refusalWord(error);
      message.textContent = word ? words()[word] : error.problem?.detail || error.message;
    }
  });
}
