#include "fake_fans/virtual_fan.h"

#include <gtest/gtest.h>
#include <linux/uhid.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "fake_fans/uhid_fan.h"

namespace rotalux {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

Bytes OutputReport(std::uint8_t first) {
  Bytes report{0x00};
  for (int i = 0; i < kPayloadBytes; ++i) report.push_back(static_cast<std::uint8_t>(first + i));
  return report;
}

// A text field of a uhid event, up to its NUL; the whole field when it has none.
template <std::size_t N>
std::string Text(const std::uint8_t (&field)[N]) {
  const char* text = reinterpret_cast<const char*>(field);
  return std::string(text, strnlen(text, N));
}

// The fan's right answer to `report`, with the report id 0 the host reads.
Report Echo(const Bytes& report) {
  Report answer{0x00, kReadyAnswer};
  std::copy(report.begin() + kFirstEchoedByte, report.end(), answer.begin() + kFirstEchoedByte);
  return answer;
}

TEST(VirtualFan, AnswersEveryReportAsTheFanDoesAndKeepsItsPayload) {
  VirtualFan fan;
  for (std::uint8_t first : {0x10, 0xF0}) {
    const Bytes report = OutputReport(first);
    const auto reply = fan.Receive(report);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->answer, Echo(report));
    EXPECT_FALSE(reply->unplug);
  }
  EXPECT_EQ(fan.ReportCount(), 2);
  Bytes payloads;
  for (const Bytes& report : {OutputReport(0x10), OutputReport(0xF0)}) {
    payloads.insert(payloads.end(), report.begin() + 1, report.end());
  }
  EXPECT_EQ(fan.ReceivedBytes(), payloads);
}

TEST(VirtualFan, RefusesWhatIsNotAReportOfTheFan) {
  VirtualFan fan;
  Bytes numbered = OutputReport(1);
  numbered[0] = 0x01;
  const Bytes withId = OutputReport(1);
  const Bytes withoutId(withId.begin() + 1, withId.end());
  for (const Bytes& bytes : {numbered, withoutId, Bytes{}}) EXPECT_FALSE(fan.Receive(bytes));
  EXPECT_EQ(fan.ReportCount(), 0);
}

TEST(VirtualFan, NumbersTheReportsItTakesFromOneAndMisbehavesAtTheOneItWasToldOf) {
  struct Case {
    const char* fault;
    FanFaults faults;
    // Per report 1..3: answered rightly (R), wrongly (W), not at all (-), or
    // not at all and unplugged (U).
    const char* replies;
  };
  FanFaults silent, wrong, unplug;
  silent.silentAfter = 1;
  wrong.wrongAnswer = WrongAnswer{2, std::nullopt};
  unplug.unplugAt = 2;
  for (const Case& c :
       {Case{"silent after 1", silent, "R--"}, Case{"wrong echo at 2", wrong, "RWR"},
        Case{"unplug at 2", unplug, "RUR"}}) {
    SCOPED_TRACE(c.fault);
    VirtualFan fan(VirtualFanBehaviour{c.faults, std::nullopt});
    for (int n = 0; n < 3; ++n) {
      // What is not a report of the fan does not count.
      EXPECT_FALSE(fan.Receive(Bytes{}));
      const Bytes report = OutputReport(static_cast<std::uint8_t>(0x20 * n));
      const auto reply = fan.Receive(report);
      ASSERT_TRUE(reply);
      EXPECT_EQ(reply->unplug, c.replies[n] == 'U');
      switch (c.replies[n]) {
        case 'R':
          EXPECT_EQ(reply->answer, Echo(report));
          break;
        case 'W':
          ASSERT_TRUE(reply->answer);
          EXPECT_FALSE(IsReadyAnswer(*reply->answer));
          for (int i = kFirstEchoedByte; i < kReportLength; ++i) {
            EXPECT_NE((*reply->answer)[i], report[i]) << "byte " << i;
          }
          break;
        default:
          EXPECT_FALSE(reply->answer);
      }
    }
    EXPECT_EQ(fan.ReportCount(), 3) << "every report is kept, answered or not";
  }
}

// The kernel's side of /dev/uhid, played by the test over a socket pair
// that keeps each event whole, as /dev/uhid does.
class UhidFanTest : public ::testing::Test {
 protected:
  UhidFanTest() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
      throw std::system_error(errno, std::generic_category(), "socketpair");
    }
    kernel_ = ends[0];
    fanEnd_ = ends[1];
  }
  ~UhidFanTest() override {
    if (runner_.joinable()) runner_.join();
    close(kernel_);
  }

  // Runs a UhidFan on the other end; it owns that end from now on.
  void Start(VirtualFan& fan, UhidIdentity identity = {}) {
    device_ = std::make_unique<UhidFan>(fanEnd_, fan, std::move(identity));
    device_->onPlug = [this](bool pluggedIn) { plugs_.push_back(pluggedIn); };
    runner_ = std::thread([this] {
      try {
        device_->Run();
      } catch (const std::system_error& failure) {
        runFailure_ = failure.what();
      }
    });
  }

  void Stop() {
    device_->Stop();
    runner_.join();
    device_.reset();
  }

  uhid_event Next() {
    uhid_event event;
    std::memset(&event, 0, sizeof event);
    const ssize_t got = read(kernel_, &event, sizeof event);
    EXPECT_EQ(got, static_cast<ssize_t>(sizeof event));
    return event;
  }

  void Give(uhid_event event) {
    EXPECT_EQ(write(kernel_, &event, sizeof event), static_cast<ssize_t>(sizeof event));
  }

  static uhid_event Output(const Bytes& bytes, std::uint8_t type = UHID_OUTPUT_REPORT) {
    uhid_event event;
    std::memset(&event, 0, sizeof event);
    event.type = UHID_OUTPUT;
    event.u.output.size = static_cast<std::uint16_t>(bytes.size());
    event.u.output.rtype = type;
    std::copy(bytes.begin(), bytes.end(), event.u.output.data);
    return event;
  }

  // The next event is the fan's answer: 8 bytes without a report id,
  // returned with the id 0 that the host reads before them.
  Report NextAnswer() {
    const uhid_event event = Next();
    EXPECT_EQ(event.type, UHID_INPUT2);
    EXPECT_EQ(event.u.input2.size, kPayloadBytes);
    Report answer{};
    std::copy_n(event.u.input2.data, kPayloadBytes, answer.begin() + 1);
    return answer;
  }

  int kernel_ = -1;
  int fanEnd_ = -1;
  std::unique_ptr<UhidFan> device_;
  std::thread runner_;
  std::vector<bool> plugs_;
  std::string runFailure_;
};

TEST_F(UhidFanTest, PlugsInAsTheFanAnswersItsOutputReportsAndUnplugsWhenStopped) {
  VirtualFan fan;
  Start(fan);

  const uhid_event create = Next();
  ASSERT_EQ(create.type, UHID_CREATE2);
  EXPECT_EQ(create.u.create2.bus, 3);  // USB
  EXPECT_EQ(create.u.create2.vendor, kFanVendorId);
  EXPECT_EQ(create.u.create2.product, kFanProductId);
  EXPECT_EQ(Text(create.u.create2.phys), "rotalux-virtual-fan");
  EXPECT_EQ(Text(create.u.create2.uniq), "");
  const Bytes descriptor(create.u.create2.rd_data,
                         create.u.create2.rd_data + create.u.create2.rd_size);
  // One 8-byte input and one 8-byte output report, no report id.
  EXPECT_EQ(descriptor,
            (Bytes{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
                   0x08, 0x95, 0x08, 0x09, 0x01, 0x81, 0x02, 0x09, 0x02, 0x91, 0x02, 0xC0}));

  uhid_event open;
  std::memset(&open, 0, sizeof open);
  open.type = UHID_OPEN;
  Give(open);
  // A feature report is not the fan's; only the output report is answered.
  Give(Output(OutputReport(0x40), UHID_FEATURE_REPORT));
  Give(Output(OutputReport(0x30)));
  EXPECT_EQ(NextAnswer(), Echo(OutputReport(0x30)));

  uhid_event ask;
  std::memset(&ask, 0, sizeof ask);
  ask.type = UHID_GET_REPORT;
  ask.u.get_report.id = 7;
  Give(ask);
  const uhid_event refused = Next();
  EXPECT_EQ(refused.type, UHID_GET_REPORT_REPLY);
  EXPECT_EQ(refused.u.get_report_reply.id, 7u);
  EXPECT_EQ(refused.u.get_report_reply.err, EIO);

  Stop();
  EXPECT_EQ(Next().type, UHID_DESTROY);
  EXPECT_EQ(plugs_, (std::vector<bool>{true, false}));
  EXPECT_EQ(fan.ReportCount(), 1);
  EXPECT_TRUE(runFailure_.empty()) << runFailure_;
}

TEST_F(UhidFanTest, UnplugsAtTheReportItWasToldOfAndPlugsInAgain) {
  VirtualFanBehaviour behaviour;
  behaviour.faults.unplugAt = 2;
  behaviour.replugAfter = 0ms;
  VirtualFan fan(behaviour);
  Start(fan);
  EXPECT_EQ(Next().type, UHID_CREATE2);
  Give(Output(OutputReport(1)));
  EXPECT_EQ(NextAnswer(), Echo(OutputReport(1)));
  Give(Output(OutputReport(2)));
  EXPECT_EQ(Next().type, UHID_DESTROY) << "report 2 is not answered";
  EXPECT_EQ(Next().type, UHID_CREATE2);
  Give(Output(OutputReport(3)));
  EXPECT_EQ(NextAnswer(), Echo(OutputReport(3)));
  Stop();
  EXPECT_EQ(plugs_, (std::vector<bool>{true, false, true, false}));
}

TEST_F(UhidFanTest, PlugsInWithThePhysicalPathAndSerialNumberItIsGiven) {
  // The longest each field holds, so that a byte cut off or a NUL lost shows.
  const std::string phys(63, 'p');
  const std::string serial(63, 's');
  VirtualFan fan;
  Start(fan, {phys, serial});
  const uhid_event create = Next();
  ASSERT_EQ(create.type, UHID_CREATE2);
  EXPECT_EQ(Text(create.u.create2.phys), phys);
  EXPECT_EQ(Text(create.u.create2.uniq), serial);
  Stop();
}

TEST_F(UhidFanTest, AClosedUhidEndsTheRunWithAFailure) {
  VirtualFan fan;
  Start(fan);
  EXPECT_EQ(Next().type, UHID_CREATE2);
  close(kernel_);
  kernel_ = -1;
  runner_.join();
  EXPECT_FALSE(runFailure_.empty());
  device_.reset();
}

}  // namespace
}  // namespace rotalux
