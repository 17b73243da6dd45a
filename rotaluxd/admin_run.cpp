/*
 * Carries out a parsed admin command on a state folder and returns the exit status. Each command
 * goes through one TokenStore, whose calls hand back either a result or an AuthFault, and a
 * fault's detail becomes the error line. Results go to stdout and remarks to stderr, so that a
 * script can capture the results alone.
 */
#include "admin_run.h"

#include <chrono>
#include <cstdio>
#include <variant>

#include "command_line/exit_status.h"
#include "files/shown_path.h"
#include "server_certificate.h"
#include "service/auth/token_store.h"
#include "service/fans/held_table.h"
#include "service_lock.h"
#include "utc_time/utc_time.h"

namespace rotalux::daemon {

namespace {

int Failure(const std::string& message) {
  std::fprintf(stderr, "rotaluxd: %s\n", message.c_str());
  return kExitFailure;
}

void Say(const std::string& message) {
  std::fprintf(stderr, "rotaluxd: %s\n", message.c_str());
}

// The secret alone on stdout, so that `$(rotaluxd token create …)` takes it.
int PrintSecret(const std::string& secret) {
  std::printf("%s\n", secret.c_str());
  // Text for a pipe or a file can still sit in the buffer, so a failed write, as on a full disk,
  // may show only at the flush. Without this check the secret could be lost while the command
  // reports success.
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
}

std::string Scoped(const TokenRecord& record) {
  return "token " + record.name + " (" + std::string(ScopeName(record.scope)) + ")";
}

int Status(const DaemonOptions& options, const std::string& stateDir, TokenStore& tokens) {
  std::printf("state folder: %s\n", ShownPath(stateDir).c_str());
  // Three answers are told apart: none means that no service runs, 0 that one is starting and has
  // no process number to show yet, and another value is its process number.
  const std::optional<pid_t> running = RunningService(stateDir);
  if (!running) {
    std::printf("service: not running\n");
  } else if (*running == 0) {
    std::printf("service: starting\n");
  } else {
    std::printf("service: running (process %d)\n", static_cast<int>(*running));
  }
  std::printf("TLS: %s\n", CertificateStatus(options, stateDir).c_str());
  std::variant<std::vector<TokenRecord>, AuthFault> listed = tokens.List();
  // The lines above have been printed by then, so a token store that cannot be listed still leaves
  // the service and TLS state on view, with a failure status.
  if (const auto* fault = std::get_if<AuthFault>(&listed)) return Failure(fault->detail);
  std::printf("tokens: %zu\n", std::get<std::vector<TokenRecord>>(listed).size());
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
}

}  // namespace

int RunAdminCommand(const AdminCommand& command, const DaemonOptions& options,
                    const std::string& stateDir) {
  TokenStore tokens(stateDir);
  // The moment from which the store dates a new token or a pairing code.
  const auto now = std::chrono::system_clock::now();
  switch (command.action) {
    case AdminAction::CreateToken: {
      std::variant<NewToken, AuthFault> made = tokens.Create(command.name, command.scope, now);
      if (const auto* fault = std::get_if<AuthFault>(&made)) return Failure(fault->detail);
      const NewToken& token = std::get<NewToken>(made);
      // The remark goes to stderr, and the token follows alone on stdout.
      Say(Scoped(token.record) + " made; it is shown this once");
      return PrintSecret(token.token);
    }
    case AdminAction::ListTokens: {
      std::variant<std::vector<TokenRecord>, AuthFault> listed = tokens.List();
      if (const auto* fault = std::get_if<AuthFault>(&listed)) return Failure(fault->detail);
      // One line for each token: name, scope and creation time, parted by tabs and without a
      // header. With no tokens nothing is printed, and that is still a success.
      for (const TokenRecord& record : std::get<std::vector<TokenRecord>>(listed)) {
        std::printf("%s\t%s\t%s\n", record.name.c_str(),
                    std::string(ScopeName(record.scope)).c_str(), record.created.c_str());
      }
      return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
    }
    case AdminAction::RevokeToken:
      // Here a value means failure, the reverse of what an optional result often says: none means
      // that the token is revoked.
      if (const std::optional<AuthFault> fault = tokens.Revoke(command.name)) {
        return Failure(fault->detail);
      }
      Say("token " + command.name + " revoked");
      return kExitOk;
    case AdminAction::Pair: {
      std::variant<NewPairingCode, AuthFault> made = tokens.MakePairingCode(command.scope, now);
      if (const auto* fault = std::get_if<AuthFault>(&made)) return Failure(fault->detail);
      const NewPairingCode& code = std::get<NewPairingCode>(made);
      // Names the scope and expiry from the returned record rather than from the command, so the
      // line tells what the store really made.
      Say("a code for a " + std::string(ScopeName(code.scope)) +
          " token, for one POST /api/v1/pair until " + Rfc3339Utc(code.expires) +
          "; it is shown this once");
      return PrintSecret(code.code);
    }
    case AdminAction::Status:
      return Status(options, stateDir, tokens);
  }
  // Every enumerator returns inside the switch, so this is reached only by a value outside the
  // enumeration.
  return kExitFailure;
}

}  // namespace rotalux::daemon
