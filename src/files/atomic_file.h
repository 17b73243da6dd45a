#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rotalux {

// A file written beside its target and renamed over it only once every byte
// is written and synced, so a failure (a full disk, a file-size limit) never
// leaves a damaged file where a good one stood, nor a temporary file behind.
// A link is followed: the regular file it names is replaced and the link
// stays. A target that is not a regular file (a device, a FIFO, a socket, a
// directory) is refused before anything is written.
//
// Every failure is reported as one line, "PATH: cannot be written: REASON".
class AtomicFile {
 public:
  // Who may read the file: a shared one is made under the umask, or keeps the
  // mode of the file it replaces; a private one (a secret key) is the owner's
  // alone, 0600, from its first byte.
  enum class Access { Shared, Private };

  // `path` is bytes, as the system names the file.
  explicit AtomicFile(std::string path, Access access = Access::Shared)
      : path_(std::move(path)), access_(access) {}
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // A file that was not committed is removed.
  ~AtomicFile();

  // Each returns false once anything has failed; Error() then says why.
  bool Open();
  bool Write(std::string_view bytes);
  // Puts the file in place of the target.
  bool Commit();
  // Gives the file up for a reason of the caller's, unless a failure of its
  // own came first; returns false.
  bool Abandon(const std::string& reason) { return Fail(reason); }

  const std::string& Error() const { return error_; }

 private:
  bool Fail(const std::string& reason);
  bool FailWithErrno();
  bool ResolveTarget();
  bool CreateTemporary();
  bool Flush();
  bool SyncAndClose();
  bool TargetStillRegular();
  void Cancel();

  std::string path_;
  Access access_;
  // The name that is replaced: the path with its links followed.
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  std::string buffer_;
  std::string error_;
};

// Writes `bytes` to `path` with an AtomicFile. Returns the message for the user on failure.
std::optional<std::string> WriteFileAtomically(
    const std::string& path, std::string_view bytes,
    AtomicFile::Access access = AtomicFile::Access::Shared);

// Removes the temporary files that writers killed mid-write (kill -9, a
// power cut) left in `folder`, which no one else names or finishes. Only for
// a folder that this program alone writes, at its start. Returns a message
// for each that cannot be removed.
std::vector<std::string> RemoveLeftTemporaries(const std::string& folder);

}  // namespace rotalux
