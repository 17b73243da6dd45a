#pragma once

#include <filesystem>

namespace rotalux::daemon {

// The web page's folder, found from where this program is: share/rotalux/web
// beside it (a build tree, which puts its programs at its top) or in the
// share folder above it (installed: /usr/sbin/rotaluxd, /usr/share/rotalux/web).
// The installed place when neither is there, for the warning to name.
std::filesystem::path PageFolder();

}  // namespace rotalux::daemon
