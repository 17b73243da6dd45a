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

// Runs rotalux-cli as a user runs it and waits for it to end, however long
// that takes: a run that hangs is ended by the test's timeout. A run that
// did not exit normally has the status -1.
inline CliRun RunCli(const QStringList& args) {
  QProcess process;
  process.start(ROTALUX_BINARY_DIR "/rotalux-cli", args);
  process.waitForFinished(-1);
  const bool exited = process.exitStatus() == QProcess::NormalExit &&
                      process.error() != QProcess::FailedToStart;
  return {exited ? process.exitCode() : -1, process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

}  // namespace rotalux
