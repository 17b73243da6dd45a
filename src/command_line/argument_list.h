#pragma once

#include <string>
#include <vector>

namespace rotalux {

// A program's arguments after its name, bytes as the shell passed them.
using Arguments = std::vector<std::string>;

}  // namespace rotalux
