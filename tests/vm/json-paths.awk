# Reads one JSON text and prints each value in it on a line of its own as
# PATH=VALUE, PATH made of [INDEX] and .KEY steps from the top: [0].port="1-1.2".
# Strings are printed as written, quotes and escapes included; an empty array
# or object prints as [] or {}. Exits 1 with the byte where reading stopped
# when the text is not JSON. The VM has busybox awk and no other JSON reader.
# Usage: awk -f json-paths.awk FILE

{ text = text $0 "\n" }

END {
  # The control characters, which a string may not hold as they are.
  for (i = 1; i < 32; i++) controls = controls sprintf("%c", i)
  at = 1
  skip_blanks()
  if (!read_value("")) not_json()
  skip_blanks()
  if (at <= length(text)) not_json()
}

function not_json() {
  printf "not JSON: stopped at byte %d of %d\n", at, length(text) | "cat >&2"
  exit 1
}

function next_char() { return substr(text, at, 1) }

function skip_blanks() {
  while (at <= length(text) && index(" \t\r\n", next_char())) at++
}

function read_value(path) {
  if (next_char() == "{") return read_object(path)
  if (next_char() == "[") return read_array(path)
  if (next_char() == "\"") {
    if (!read_string()) return 0
    print path "=" token
    return 1
  }
  if (!match(substr(text, at), /^(true|false|null|-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][-+]?[0-9]+)?)/)) {
    return 0
  }
  print path "=" substr(text, at, RLENGTH)
  at += RLENGTH
  return 1
}

# Sets token to the string at `at`, quotes included, and moves past it.
function read_string(   i) {
  if (!match(substr(text, at), /^"([^"\\]|\\["\\\/bfnrt]|\\u[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F])*"/)) {
    return 0
  }
  token = substr(text, at, RLENGTH)
  for (i = 1; i <= length(controls); i++) {
    if (index(token, substr(controls, i, 1))) return 0
  }
  at += RLENGTH
  return 1
}

function read_object(path,   key, c) {
  at++
  skip_blanks()
  if (next_char() == "}") {
    at++
    print path "={}"
    return 1
  }
  while (1) {
    if (next_char() != "\"" || !read_string()) return 0
    key = substr(token, 2, length(token) - 2)
    skip_blanks()
    if (next_char() != ":") return 0
    at++
    skip_blanks()
    if (!read_value(path "." key)) return 0
    skip_blanks()
    c = next_char()
    if (c != "," && c != "}") return 0
    at++
    if (c == "}") return 1
    skip_blanks()
  }
}

function read_array(path,   n, c) {
  at++
  skip_blanks()
  if (next_char() == "]") {
    at++
    print path "=[]"
    return 1
  }
  for (n = 0; ; n++) {
    if (!read_value(path "[" n "]")) return 0
    skip_blanks()
    c = next_char()
    if (c != "," && c != "]") return 0
    at++
    if (c == "]") return 1
    skip_blanks()
  }
}
