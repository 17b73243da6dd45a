#pragma once

#include <string_view>

#include "files/message_file.h"

namespace rotalux {

// Reads and checks the bytes of a whole message file: the header
// "Row:NNEng:M", NN row lines "LLtextOCT" and, when NN is not 0, eight image
// lines of 156 "word," each. Lines past those are ignored. Every fault is
// reported with its line; nothing is applied anywhere.
ReadResult ParseMessageFile(std::string_view bytes);

}  // namespace rotalux
