#pragma once

#include <QProcess>
#include <QStringList>
#include <string>

namespace rotalux {

// What one run of the built rotalux-cli gave.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// Runs rotalux-cli as a user runs it and waits for it to end.
inline CliRun RunCli(const QStringList& args) {
  QProcess process;
  process.start(ROTALUX_BINARY_DIR "/rotalux-cli", args);
  process.waitForFinished();
  return {process.exitCode(), process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

}  // namespace rotalux
