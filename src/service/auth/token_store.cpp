/*
 * Keeps tokens and one pending pairing code as files in a state folder, with digests in place of
 * the secrets. A change takes the folder lock and holds it until the method returns; changes to
 * tokens read the file afresh under it and write it back whole, so that processes do not undo each
 * other's work. List and Check take no lock and go through CurrentTokens, which keeps the parsed
 * list until the file's stamp changes. MakePairingCode writes the code that Pair later spends for
 * a token. Failures come back as AuthFault values.
 */
#include "service/auth/token_store.h"

#include <algorithm>
#include <utility>

#include "files/shown_path.h"
#include "service/auth/auth_files.h"
#include "service/auth/pairing_code.h"
#include "service/auth/secret.h"
#include "service/auth/state_files.h"
#include "service/auth/token_name.h"
#include "utc_time/utc_time.h"

namespace rotalux {

namespace {

// The store keeps at most this many tokens, and reads no file larger than
// they need, so that nothing fills the disk or the memory one name at a time.
constexpr std::size_t kMostTokens = 1000;
// Leaves about 1000 bytes for each of 1000 tokens. The pairing file is read under the same limit.
constexpr std::size_t kMostFileBytes = 1024 * 1024;

constexpr std::size_t kTokenBytes = 32;  // 256 bits
// Secret scanners and people tell a token by its prefix.
constexpr std::string_view kTokenPrefix = "rtx_";
// Enough bytes for a pairing code nearly always; each draw that falls short is drawn again.
constexpr std::size_t kPairingRandomBytes = 32;
// Bounds the redrawing, so that a source whose bytes are never usable ends in a fault and not in
// an endless loop.
constexpr int kPairingDraws = 8;
constexpr std::string_view kPairedPrefix = "paired-";

using Clock = std::chrono::system_clock;

AuthFault StoreFailed(std::string detail) {
  return {AuthFaultKind::StoreFailed, std::move(detail)};
}

std::string Quoted(std::string_view name) {
  // Appended: GCC 12 warns falsely of "\"" + string with optimisation.
  std::string quoted(1, '"');
  // The name goes through ShownPath as paths do, since a refused name may hold whatever the caller
  // sent.
  quoted += ShownPath(name);
  return quoted += '"';
}

// None means the name is good.
std::optional<AuthFault> BadName(std::string_view name) {
  if (IsTokenName(name)) return std::nullopt;
  return AuthFault{AuthFaultKind::BadName,
                   Quoted(name) + " is not a token name: " + std::string(kTokenNameRule)};
}

bool Holds(const std::vector<StoredToken>& tokens, std::string_view name) {
  return std::ranges::any_of(tokens,
                             [&](const StoredToken& token) { return token.record.name == name; });
}

// What a change needs: the lock, released when this is destroyed, and the owner to give to files
// written under it. The methods keep it in a local variable so that their last write still falls
// under the lock.
struct LockedFolder {
  std::optional<FileOwner> owner;
  FolderLock lock;
};

}  // namespace

// One version of the tokens file, parsed. It is shared as const and replaced as a whole, so a
// caller holding one keeps a consistent list after `loaded_` has moved on.
struct TokenStore::LoadedTokens {
  std::optional<FileStamp> stamp;  // none: there was no file
  std::vector<StoredToken> tokens;
  // Has to live as long as `stamp`: while the file is held open, a replacement cannot take its
  // inode number and pass for it.
  std::shared_ptr<const int> open;
};

namespace {

// A missing file is a store without tokens. One that does not parse is a fault, which stops a
// change before it could write over content it failed to read.
std::variant<std::vector<StoredToken>, AuthFault> ParsedTokens(const std::string& path,
                                                               const ReadFile& file) {
  if (file.absent) return std::vector<StoredToken>{};
  std::variant<std::vector<StoredToken>, std::string> parsed = ParseTokensFile(file.bytes);
  if (auto* fault = std::get_if<std::string>(&parsed)) {
    return StoreFailed(ShownPath(path) + ": " + *fault);
  }
  return std::get<std::vector<StoredToken>>(std::move(parsed));
}

// Goes past the list that CurrentTokens keeps: a change must start from what the file holds under
// the lock, or it could drop a token another process has just added.
std::variant<std::vector<StoredToken>, AuthFault> ReadTokens(const std::string& path) {
  std::variant<ReadFile, std::string> read = ReadStateFile(path, kMostFileBytes);
  if (auto* fault = std::get_if<std::string>(&read)) return StoreFailed(*fault);
  return ParsedTokens(path, std::get<ReadFile>(read));
}

std::variant<LockedFolder, AuthFault> Lock(const std::string& stateDir,
                                           const std::string& lockPath) {
  std::string fault;
  std::optional<FileOwner> owner = OwnerToGive(stateDir, fault);
  // OwnerToGive also returns none when files simply keep their maker's owner, so only the text in
  // `fault` tells a failure.
  if (!fault.empty()) return StoreFailed(fault);
  std::variant<FolderLock, std::string> lock = FolderLock::Take(lockPath, owner);
  if (auto* failed = std::get_if<std::string>(&lock)) return StoreFailed(*failed);
  return LockedFolder{owner, std::get<FolderLock>(std::move(lock))};
}

// Why a token of that name cannot be added to `tokens`, if it cannot.
std::optional<AuthFault> NoRoomFor(const std::vector<StoredToken>& tokens, const std::string& path,
                                   std::string_view name) {
  if (Holds(tokens, name)) {
    return AuthFault{AuthFaultKind::NameTaken, "a token named " + Quoted(name) + " is there"};
  }
  // With 999 tokens there the 1000th still fits; the next one is refused.
  if (tokens.size() >= kMostTokens) {
    return StoreFailed(ShownPath(path) + ": holds " + std::to_string(kMostTokens) +
                       " tokens, the most it keeps; revoke one first");
  }
  return std::nullopt;
}

// A new token of that name added to `tokens` and the file written, the lock held.
std::variant<NewToken, AuthFault> AddToken(std::vector<StoredToken>& tokens,
                                           const std::string& path, std::string_view name,
                                           Scope scope, Clock::time_point now,
                                           std::optional<FileOwner> owner) {
  if (auto fault = NoRoomFor(tokens, path, name)) return *fault;
  std::string fault;
  const std::optional<std::vector<std::uint8_t>> random = RandomBytes(kTokenBytes, fault);
  if (!random) return StoreFailed(fault);
  // The 32 random bytes make 43 characters, so with the prefix a token is 47 long.
  NewToken made{std::string(kTokenPrefix) + Base64Url(*random),
                {std::string(name), scope, Rfc3339Utc(now)}};
  // Only the digest enters the list. The token itself is in `made` alone, so it cannot be read
  // back from the file later.
  tokens.push_back({made.record, SecretDigest(made.token)});
  // If the write fails the token is not returned, and the longer list is dropped with the caller's
  // local copy.
  if (auto written = WritePrivateFile(path, TokensFileBytes(tokens), owner)) {
    return StoreFailed(*written);
  }
  return made;
}

// "paired-20270104T224000Z", or with "-2", "-3" … after it when that is taken.
std::string PairedName(const std::vector<StoredToken>& tokens, Clock::time_point now) {
  // This name does not pass through BadName, so its parts must keep to the name rule themselves:
  // "paired-20270104T224000Z-2" is 25 of the 64 characters allowed.
  const std::string base = std::string(kPairedPrefix) + CompactUtc(now);
  std::string name = base;
  // Two pairings within one second share a base. The loop ends because the list is finite and each
  // suffix is new.
  for (std::size_t suffix = 2; Holds(tokens, name); ++suffix) {
    name = base + "-" + std::to_string(suffix);
  }
  return name;
}

std::variant<std::string, AuthFault> NewPairingCodeText() {
  for (int draw = 0; draw < kPairingDraws; ++draw) {
    std::string fault;
    const std::optional<std::vector<std::uint8_t>> random = RandomBytes(kPairingRandomBytes, fault);
    // A failing random source ends the drawing at once; only a draw with too few usable bytes is
    // tried again.
    if (!random) return StoreFailed(fault);
    if (std::optional<std::string> code = PairingCodeFrom(*random)) return *code;
  }
  return StoreFailed("the system's random bytes make no pairing code");
}

}  // namespace

// Touches no file: a missing or unreadable folder shows only in the calls that follow.
TokenStore::TokenStore(std::string stateDir) : stateDir_(std::move(stateDir)) {}

std::string TokenStore::PathOf(std::string_view file) const {
  return stateDir_ + "/" + std::string(file);
}

std::variant<std::shared_ptr<const TokenStore::LoadedTokens>, AuthFault>
TokenStore::CurrentTokens() {
  const std::string path = PathOf(kTokensFile);
  // No file then and no file now match as well, so a store without a tokens file is not read again
  // on each call.
  if (loaded_ && loaded_->stamp == StampOf(path)) return loaded_;
  std::variant<ReadFile, std::string> read = ReadStateFile(path, kMostFileBytes);
  if (auto* fault = std::get_if<std::string>(&read)) return StoreFailed(*fault);
  ReadFile& file = std::get<ReadFile>(read);
  std::variant<std::vector<StoredToken>, AuthFault> tokens = ParsedTokens(path, file);
  if (auto* fault = std::get_if<AuthFault>(&tokens)) return *fault;
  std::optional<FileStamp> stamp;
  // Asks for `open` and not for `absent`: ReadStateFile marks an empty file absent too, yet that
  // file is open and has a stamp to compare next time.
  if (file.open) stamp = file.stamp;
  loaded_ = std::make_shared<const LoadedTokens>(LoadedTokens{
      stamp, std::get<std::vector<StoredToken>>(std::move(tokens)), std::move(file.open)});
  return loaded_;
}

std::variant<NewToken, AuthFault> TokenStore::Create(std::string_view name, Scope scope,
                                                     Clock::time_point now) {
  // Checked before the lock is taken, so a bad name neither waits for another holder nor touches a
  // file.
  if (auto fault = BadName(name)) return *fault;
  std::variant<LockedFolder, AuthFault> locked = Lock(stateDir_, PathOf(kLockFile));
  if (auto* fault = std::get_if<AuthFault>(&locked)) return *fault;
  const std::string path = PathOf(kTokensFile);
  std::variant<std::vector<StoredToken>, AuthFault> tokens = ReadTokens(path);
  if (auto* fault = std::get_if<AuthFault>(&tokens)) return *fault;
  return AddToken(std::get<std::vector<StoredToken>>(tokens), path, name, scope, now,
                  std::get<LockedFolder>(locked).owner);
}

std::variant<std::vector<TokenRecord>, AuthFault> TokenStore::List() {
  std::variant<std::shared_ptr<const LoadedTokens>, AuthFault> current = CurrentTokens();
  if (auto* fault = std::get_if<AuthFault>(&current)) return *fault;
  // Only the records are copied out; the digests stay behind.
  std::vector<TokenRecord> records;
  for (const StoredToken& token : std::get<std::shared_ptr<const LoadedTokens>>(current)->tokens) {
    records.push_back(token.record);
  }
  return records;
}

std::optional<AuthFault> TokenStore::Revoke(std::string_view name) {
  std::variant<LockedFolder, AuthFault> locked = Lock(stateDir_, PathOf(kLockFile));
  if (auto* fault = std::get_if<AuthFault>(&locked)) return *fault;
  const std::string path = PathOf(kTokensFile);
  std::variant<std::vector<StoredToken>, AuthFault> read = ReadTokens(path);
  if (auto* fault = std::get_if<AuthFault>(&read)) return *fault;
  std::vector<StoredToken>& tokens = std::get<std::vector<StoredToken>>(read);
  // Removes every token of that name, should the file hold more than one. When none is removed the
  // file is not written.
  if (std::erase_if(tokens, [&](const StoredToken& token) { return token.record.name == name; }) ==
      0) {
    return AuthFault{AuthFaultKind::NoSuchToken, "no token is named " + Quoted(name)};
  }
  if (auto written =
          WritePrivateFile(path, TokensFileBytes(tokens), std::get<LockedFolder>(locked).owner)) {
    return StoreFailed(*written);
  }
  return std::nullopt;
}

// A store that cannot be read gives the fault and not NotAToken, so the caller can tell it from a
// token that is wrong.
std::variant<TokenRecord, NotAToken, AuthFault> TokenStore::Check(std::string_view token) {
  std::variant<std::shared_ptr<const LoadedTokens>, AuthFault> current = CurrentTokens();
  if (auto* fault = std::get_if<AuthFault>(&current)) return *fault;
  // The token is hashed whole, prefix included, just as AddToken did when it stored the digest.
  const std::string digest = SecretDigest(token);
  const StoredToken* match = nullptr;
  // Every hash is compared, a match or not, so that the time taken says nothing.
  for (const StoredToken& stored : std::get<std::shared_ptr<const LoadedTokens>>(current)->tokens) {
    if (SameDigest(digest, stored.sha256)) match = &stored;
  }
  if (match == nullptr) return NotAToken{};
  // `match` points into the list that `current` keeps alive, and the record is copied out before
  // that goes.
  return match->record;
}

std::variant<NewPairingCode, AuthFault> TokenStore::MakePairingCode(Scope scope,
                                                                    Clock::time_point now) {
  std::variant<std::string, AuthFault> code = NewPairingCodeText();
  if (auto* fault = std::get_if<AuthFault>(&code)) return *fault;
  const std::string& shown = std::get<std::string>(code);
  std::variant<LockedFolder, AuthFault> locked = Lock(stateDir_, PathOf(kLockFile));
  if (auto* fault = std::get_if<AuthFault>(&locked)) return *fault;
  // The code comes from PairingCodeFrom, so its canonical form exists and needs no check.
  // "ACDE-FGHJ" is hashed as "ACDEFGHJ", and "acde fghj" typed later gives the same digest. The
  // expiry counts from the start of the current second, so a code lives up to a second less than
  // kCodeLife.
  const PendingCode pending{SecretDigest(*CanonicalPairingCode(shown)), scope,
                            std::chrono::floor<std::chrono::seconds>(now) + kCodeLife, 0};
  // Replaces any earlier code and its count of wrong tries, so only the newest code is pending.
  if (auto written = WritePrivateFile(PathOf(kPairingFile), PairingFileBytes(pending),
                                      std::get<LockedFolder>(locked).owner)) {
    return StoreFailed(*written);
  }
  return NewPairingCode{shown, scope, pending.expires};
}

// Exchanges the pending code for a token. The order of steps decides what a failure costs: a bad
// name or an expired code costs no try, a wrong code costs one, and a taken name or a full store
// leaves the code pending.
std::variant<NewToken, AuthFault> TokenStore::Pair(std::string_view code,
                                                   std::optional<std::string_view> name,
                                                   Clock::time_point now) {
  if (name) {
    if (auto fault = BadName(*name)) return *fault;
  }
  // Held from reading the code to writing the token, so that two calls at once can neither spend
  // one code twice nor overwrite each other's count of wrong tries.
  std::variant<LockedFolder, AuthFault> locked = Lock(stateDir_, PathOf(kLockFile));
  if (auto* fault = std::get_if<AuthFault>(&locked)) return *fault;
  const std::optional<FileOwner> owner = std::get<LockedFolder>(locked).owner;

  const std::string pairingPath = PathOf(kPairingFile);
  std::variant<ReadFile, std::string> read = ReadStateFile(pairingPath, kMostFileBytes);
  if (auto* fault = std::get_if<std::string>(&read)) return StoreFailed(*fault);
  const AuthFault none{AuthFaultKind::VoidCode, "no pairing code is pending"};
  if (std::get<ReadFile>(read).absent) return none;
  std::variant<PendingCode, std::string> parsed = ParsePairingFile(std::get<ReadFile>(read).bytes);
  if (auto* fault = std::get_if<std::string>(&parsed)) {
    return StoreFailed(ShownPath(pairingPath) + ": " + *fault);
  }
  PendingCode& pending = std::get<PendingCode>(parsed);

  // A call at the very moment of expiry is already too late. The file is removed, so the next call
  // finds no code pending.
  if (now >= pending.expires) {
    if (auto removed = RemoveStateFile(pairingPath)) return StoreFailed(*removed);
    return AuthFault{AuthFaultKind::VoidCode,
                     "the pairing code expired at " + Rfc3339Utc(pending.expires)};
  }
  const std::optional<std::string> typed = CanonicalPairingCode(code);
  // A code of the wrong form is compared too, as a digest of nothing, so that
  // it costs a try and the same time as any other wrong code.
  if (!SameDigest(SecretDigest(typed.value_or("")), pending.sha256) || !typed) {
    // The count is kept in the pairing file, so it survives a restart and adds up the tries of all
    // callers.
    ++pending.wrongTries;
    const std::optional<std::string> recorded =
        pending.wrongTries >= kWrongTriesVoid
            ? RemoveStateFile(pairingPath)
            : WritePrivateFile(pairingPath, PairingFileBytes(pending), owner);
    // A try that cannot be counted is refused as a failure, never let go uncounted.
    if (recorded) return StoreFailed(*recorded);
    const int left = kWrongTriesVoid - pending.wrongTries;
    return AuthFault{AuthFaultKind::WrongCode,
                     left == 0 ? "the pairing code is wrong, and now void after " +
                                     std::to_string(kWrongTriesVoid) + " wrong tries"
                               : "the pairing code is wrong; " + std::to_string(left) +
                                     (left == 1 ? " try is" : " tries are") + " left"};
  }

  const std::string tokensPath = PathOf(kTokensFile);
  std::variant<std::vector<StoredToken>, AuthFault> tokens = ReadTokens(tokensPath);
  if (auto* fault = std::get_if<AuthFault>(&tokens)) return *fault;
  std::vector<StoredToken>& held = std::get<std::vector<StoredToken>>(tokens);
  // Made from the list read under the lock, so a generated name is still free when the token is
  // added.
  const std::string chosen = name ? std::string(*name) : PairedName(held, now);
  // AddToken asks this again, but by then the code is gone. Asked here, a taken name can be
  // followed by another try with the same code.
  if (auto fault = NoRoomFor(held, tokensPath, chosen)) return *fault;
  // The code is void before the token is written: a failure between the two
  // loses a code, never gives a second token for one.
  if (auto removed = RemoveStateFile(pairingPath)) return StoreFailed(*removed);
  // The scope comes from `pending`, which is still in memory after its file was removed.
  return AddToken(held, tokensPath, chosen, pending.scope, now, owner);
}

}  // namespace rotalux
