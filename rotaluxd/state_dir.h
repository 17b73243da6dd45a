#pragma once

#include <optional>
#include <string>

namespace rotalux::daemon {

// The service's system user, whose state lives in kSystemStateDir.
inline constexpr char kSystemUser[] = "rotalux";
inline constexpr char kSystemStateDir[] = "/var/lib/rotalux";

// What decides where the service keeps its state, first to last.
struct StateDirSources {
  std::optional<std::string> option;          // --state-dir
  std::optional<std::string> stateDirectory;  // $STATE_DIRECTORY, which systemd sets
  std::string userName;                       // the user the service runs as
  std::optional<std::string> home;            // $HOME, else the user's home
  bool systemDirExists = false;               // kSystemStateDir is there
};

// The state folder: --state-dir, else $STATE_DIRECTORY (the first of the
// folders systemd lists there), else kSystemStateDir for kSystemUser and,
// where it exists, for root (who manages the system service's tokens), else
// ~/.local/state/rotalux. None when it comes to a home there is none of.
std::optional<std::string> ResolveStateDir(const StateDirSources& sources);

// Makes the folder and any parent missing, each 0700, whatever the umask;
// a folder already there is left as it is. None when the folder is there
// now, else what is in the way and why.
std::optional<std::string> MakeStateDir(const std::string& path);

}  // namespace rotalux::daemon
