#pragma once

// The threads of this process as the kernel lists them (/proc/self/task), for
// tests that check that code leaves no thread behind.

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

namespace rotalux {

inline std::size_t ThreadsOfThisProcess() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return std::distance(begin(tasks), end(tasks));
}

// The threads of this process before a test starts any. A sanitizer's
// runtime, and qemu's user-mode emulator, start a helper thread of their own
// along with the first thread a program makes, so one is started first. A
// joined thread stays listed until the kernel has let it go (a moment
// natively, far longer under the emulator, which wakes the joiner before its
// own thread ends): counted then, it would make the count one too high.
inline std::size_t ThreadsBefore() {
  pid_t id = 0;
  std::thread([&id] { id = gettid(); }).join();
  const std::filesystem::path task = "/proc/self/task/" + std::to_string(id);
  while (std::filesystem::exists(task)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return ThreadsOfThisProcess();
}

// Runs until the process is back to `threads`; only the test's timeout ends
// a wait for a thread that never ends.
inline void WaitForThreads(std::size_t threads) {
  while (ThreadsOfThisProcess() != threads)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace rotalux
