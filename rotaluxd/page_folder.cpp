/*
 * Finds the web page's folder from the program's own path, read from /proc/self/exe:
 * /opt/x/bin/rotaluxd with no share folder beside it gives /opt/x/share/rotalux/web, and an
 * unreadable link gives the one under /usr.
 */
#include "page_folder.h"

#include <system_error>

namespace rotalux::daemon {

std::filesystem::path PageFolder() {
  namespace fs = std::filesystem;
  const fs::path page = fs::path("share") / "rotalux" / "web";
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return fs::path("/usr") / page;
  const fs::path beside = program.parent_path() / page;
  if (fs::is_directory(beside, error)) return beside;
  return (program.parent_path().parent_path() / page).lexically_normal();
}

}  // namespace rotalux::daemon
