#pragma once

#include "commands.h"

namespace rotalux::cli {

// rotalux-cli new --from-json FILE.json -o OUT.led: the message file of a
// "rotalux-table/1" document, refused as `new` refuses its rows.
int RunNewFromJson(const Arguments& args);

}  // namespace rotalux::cli
