#include "transfer/session/download_texts.h"

namespace rotalux {

std::string WrongAnswerText(int report) {
  const std::string what = report == 1 ? "without the ready mark" : "with the wrong echo";
  return "USB download failed: the fan answered report " + std::to_string(report) + " " + what +
         ". Please check the fan and send the data again.";
}

}  // namespace rotalux
