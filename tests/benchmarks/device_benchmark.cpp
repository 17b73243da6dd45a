// The speed of a download and of one discovery. An eight-line download is
// 320 reports at one per 5 ms tick: it must take at most 1.1 x 1600 ms. Two
// fans at once must take at most 1.05 x the same 1600 ms: each has its own
// link, timer and reader, so their downloads run side by side.
// Run: device_benchmark --benchmark_repetitions=7 (or scripts/bench, which takes medians).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fake_fans/simulated_hid.h"
#include "platform/hidapi_backend.h"
#include "platform/qt_device_link.h"
#include "support/loop_ending_ui.h"
#include "transfer/fans/fan_discovery.h"
#include "transfer/fans/fan_group_download.h"
#include "transfer/hid_io/hid_link.h"

namespace rotalux {
namespace {

constexpr int kEightLineReports = 320;
constexpr double kBoundMs = 1.1 * kEightLineReports * 5;
constexpr double kTwoFansBoundMs = 1.05 * kEightLineReports * 5;

using testing::LoopEndingUi;

// Whether the download `ui` saw last ended with every fan taking it.
bool Succeeded(const LoopEndingUi& ui) {
  return !ui.ends.empty() &&
         std::all_of(ui.ends.back().begin(), ui.ends.back().end(),
                     [](const DownloadOutcome& end) { return end.result == DownloadResult::Done; });
}

QCoreApplication& Application() {
  static int argc = 1;
  static char name[] = "device_benchmark";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

void EightLineDownloadToAFanThatAnswersAtOnce(benchmark::State& state) {
  Application();
  const std::vector<std::uint8_t> image(kEightLineReports * kPayloadBytes, 0x5A);
  for (auto _ : state) {
    QEventLoop loop;
    SimulatedHid hid;
    const std::string fan = hid.AddFan();
    LoopEndingUi ui(loop);
    QtDeviceLink link(hid, ui);
    link.StartUp(hid);
    link.StartDownload(image);
    loop.exec();
    if (!Succeeded(ui) || hid.ReceivedReports(fan).size() != kEightLineReports) {
      state.SkipWithError("the download did not succeed");
    }
  }
  state.counters["bound_ms"] = kBoundMs;
}
BENCHMARK(EightLineDownloadToAFanThatAnswersAtOnce)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The same image to two fans at once, each on a QtDeviceLink of its own as the
// window and rotalux-cli send make them.
void EightLineDownloadToTwoFansAtOnce(benchmark::State& state) {
  Application();
  const std::vector<std::uint8_t> image(kEightLineReports * kPayloadBytes, 0x5A);
  for (auto _ : state) {
    QEventLoop loop;
    SimulatedHid hid;
    hid.AddFan();
    hid.AddFan();
    LoopEndingUi ui(loop);
    SteadyClock clock;
    FanGroupDownload group(
        [&](DeviceUi& fanUi) { return std::make_unique<QtDeviceLink>(hid, fanUi); }, clock, ui);
    group.onEnd = [&] { loop.quit(); };
    group.Start(DiscoverFans(hid), image);
    if (group.Running()) loop.exec();
    const std::vector<DownloadOutcome> outcomes = group.Outcomes();
    const bool everyFanTookIt =
        outcomes.size() == 2 &&
        std::all_of(outcomes.begin(), outcomes.end(), [&](const DownloadOutcome& outcome) {
          return outcome.result == DownloadResult::Done &&
                 hid.ReceivedReports(outcome.node).size() == kEightLineReports;
        });
    if (!Succeeded(ui) || !everyFanTookIt) {
      state.SkipWithError("the download did not succeed on both fans");
    }
  }
  state.counters["bound_ms"] = kTwoFansBoundMs;
}
BENCHMARK(EightLineDownloadToTwoFansAtOnce)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Discovery on the simulated system: a mouse and a keyboard before the fan.
void DiscoveryOnTheSimulatedFan(benchmark::State& state) {
  SimulatedHid hid;
  hid.AddDevice(0x046D, 0xC077);
  hid.AddDevice(0x046D, 0xC31C);
  hid.AddFan();
  HidLink link(hid);
  for (auto _ : state) benchmark::DoNotOptimize(link.FindDevice());
}
BENCHMARK(DiscoveryOnTheSimulatedFan)->Unit(benchmark::kMicrosecond);

// The floor of a discovery: listing the same simulated system's interfaces.
void ListingTheSimulatedInterfaces(benchmark::State& state) {
  SimulatedHid hid;
  hid.AddDevice(0x046D, 0xC077);
  hid.AddDevice(0x046D, 0xC31C);
  hid.AddFan();
  for (auto _ : state) benchmark::DoNotOptimize(hid.Enumerate());
}
BENCHMARK(ListingTheSimulatedInterfaces)->Unit(benchmark::kMicrosecond);

// Discovery through hidapi on this machine's own HID interfaces.
void DiscoveryOnThisMachine(benchmark::State& state) {
  HidapiBackend hidapi;
  HidLink link(hidapi);
  for (auto _ : state) benchmark::DoNotOptimize(link.FindDevice());
  state.counters["hid_interfaces"] = static_cast<double>(hidapi.Enumerate().size());
}
BENCHMARK(DiscoveryOnThisMachine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rotalux
