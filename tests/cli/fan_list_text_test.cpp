#include "fan_list_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "transfer/fans/fan_access_text.h"

namespace rotalux::cli {
namespace {

TEST(FanListLine, ShowsThePortAndSerialOnlyWhenTheFanHasThemAndWhetherItIsReady) {
  struct Case {
    FanEntry fan;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{"/dev/hidraw3", "1-1.2", "AB12", 0}, "/dev/hidraw3  port 1-1.2  serial AB12  ready"},
      {{"/dev/hidraw0", "", "", 0}, "/dev/hidraw0  ready"},
      {{"/dev/hidraw1", "", "7", 0}, "/dev/hidraw1  serial 7  ready"},
      {{"/dev/hidraw2", "1-4", "", EACCES}, "/dev/hidraw2  port 1-4  " + FanUnopenedReason(EACCES)},
      // A device may report any bytes as its serial: they never break the line.
      {{"/dev/hidraw5", "1-5", "A\nB\xff", 0}, "/dev/hidraw5  port 1-5  serial A\\nB\\xff  ready"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fan.path);
    const std::string line = FanListLine(c.fan);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
}

// The JSON text as a reader sees it, keys in the order they were written.
// nlohmann's reader holds to JSON, which allows no control character within
// a string as it is, nor bytes that are not UTF-8.
nlohmann::ordered_json Parsed(const std::string& json) {
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(json, nullptr, false);
  EXPECT_FALSE(parsed.is_discarded()) << json;
  EXPECT_TRUE(parsed.is_array()) << json;
  return parsed;
}

std::vector<std::string> KeysOf(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

TEST(FanListJson, NoFanIsAnEmptyArray) {
  EXPECT_EQ(FanListJson({}), "[]");
  EXPECT_TRUE(Parsed(FanListJson({})).empty());
}

// Scripts may read the list a line at a time: one fan a line, keys in a
// fixed order, a blank after each colon and comma.
TEST(FanListJson, PrintsOneFanALine) {
  const std::vector<FanEntry> fans = {{"/dev/hidraw3", "1-1.2", "AB12", 0},
                                      {"/dev/hidraw0", "", "", 0}};
  EXPECT_EQ(FanListJson(fans),
            "[\n"
            "  {\"node\": \"/dev/hidraw3\", \"port\": \"1-1.2\", \"serial\": \"AB12\", "
            "\"ready\": true},\n"
            "  {\"node\": \"/dev/hidraw0\", \"port\": null, \"serial\": null, \"ready\": true}\n"
            "]");
}

TEST(FanListJson, EachFanIsAnObjectWithItsNodePortSerialAndReadiness) {
  // The serial holds a quote, a backslash, control characters, a byte that
  // is not UTF-8 and a lead byte cut short by the closing quote.
  const std::string serial = std::string("Q\"\\\x01") + "\nz\xff" + "y\xc3\"";
  const std::vector<FanEntry> fans = {{"/dev/hidraw3", "1-1.2", serial, 0},
                                      {"/dev/hidraw4", "", "", EACCES}};
  const nlohmann::ordered_json array = Parsed(FanListJson(fans));
  ASSERT_EQ(array.size(), 2u);

  const nlohmann::ordered_json& ready = array[0];
  EXPECT_EQ(KeysOf(ready), (std::vector<std::string>{"node", "port", "serial", "ready"}));
  EXPECT_EQ(ready.at("node"), "/dev/hidraw3");
  EXPECT_EQ(ready.at("port"), "1-1.2");
  EXPECT_EQ(ready.at("serial"), "Q\"\\\x01\nz\uFFFDy\uFFFD\"");
  EXPECT_EQ(ready.at("ready"), true);

  const nlohmann::ordered_json& forbidden = array[1];
  EXPECT_EQ(KeysOf(forbidden),
            (std::vector<std::string>{"node", "port", "serial", "ready", "reason", "fix"}));
  EXPECT_EQ(forbidden.at("node"), "/dev/hidraw4");
  EXPECT_TRUE(forbidden.at("port").is_null());
  EXPECT_TRUE(forbidden.at("serial").is_null());
  EXPECT_EQ(forbidden.at("ready"), false);
  EXPECT_EQ(forbidden.at("reason"), "Permission denied");
  EXPECT_EQ(forbidden.at("fix"), FanFix(EACCES));
}

// A node is whatever bytes the system names it by. Each is written as JSON
// asks, text beyond ASCII as it is; each ill-formed UTF-8 sequence becomes
// one U+FFFD, as Python's and the browsers' decoders make it.
TEST(FanListJson, WritesEveryByteOfANodeAsValidJson) {
  struct Case {
    const char* why;
    std::string node;
    std::string written;  // the node's string in the list
    std::string read;     // what a reader makes of it
  };
  const Case cases[] = {
      {"a quote", "/dev/a\"b", R"("/dev/a\"b")", "/dev/a\"b"},
      {"a backslash", "/dev/a\\b", R"("/dev/a\\b")", "/dev/a\\b"},
      {"control characters", "/dev/\x01\x1f", R"("/dev/\u0001\u001f")", "/dev/\x01\x1f"},
      {"a line break, a tab and a return", "/dev/\n\t\r", R"("/dev/\n\t\r")", "/dev/\n\t\r"},
      {"delete, which JSON allows", "/dev/a\x7f", "\"/dev/a\x7f\"", "/dev/a\x7f"},
      {"text beyond ASCII", "/dev/caf\u00e9-\u98ce\u6247", "\"/dev/caf\u00e9-\u98ce\u6247\"",
       "/dev/caf\u00e9-\u98ce\u6247"},
      {"a byte that is never UTF-8", "/dev/\xff", "\"/dev/\uFFFD\"", "/dev/\uFFFD"},
      {"a sequence cut short", "/dev/\xe2\x82x", "\"/dev/\uFFFDx\"", "/dev/\uFFFDx"},
      {"a sequence cut short at the end", "/dev/\xe2\x82", "\"/dev/\uFFFD\"", "/dev/\uFFFD"},
      {"a lead byte before a quote", "/dev/\xc3\"", "\"/dev/\uFFFD\\\"\"", "/dev/\uFFFD\""},
      {"an overlong slash", "/dev/\xc0\xaf", "\"/dev/\uFFFD\uFFFD\"", "/dev/\uFFFD\uFFFD"},
      {"a surrogate", "/dev/\xed\xa0\x80", "\"/dev/\uFFFD\uFFFD\uFFFD\"",
       "/dev/\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "/dev/\xf4\x90\x80\x80", "\"/dev/\uFFFD\uFFFD\uFFFD\uFFFD\"",
       "/dev/\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string json = FanListJson({{c.node, "", "", 0}});
    EXPECT_EQ(json, "[\n  {\"node\": " + c.written +
                        ", \"port\": null, \"serial\": null, \"ready\": true}\n]");
    const nlohmann::ordered_json array = Parsed(json);
    ASSERT_EQ(array.size(), 1u);
    EXPECT_EQ(array[0].at("node"), c.read);
  }
}

TEST(FanListStatus, FailsOnlyWhenThereAreFansAndNoneMayBeOpened) {
  struct Case {
    const char* name;
    std::vector<FanEntry> fans;
    int status;
  };
  const FanEntry ready{"/dev/hidraw0", "1-1", "", 0};
  const FanEntry forbidden{"/dev/hidraw1", "1-2", "", EACCES};
  const FanEntry gone{"/dev/hidraw2", "1-3", "", ENODEV};
  for (const Case& c :
       {Case{"none", {}, 0}, Case{"ready", {ready}, 0}, Case{"some ready", {forbidden, ready}, 0},
        Case{"none ready", {forbidden, gone}, 1}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FanListStatus(c.fans), c.status);
  }
}

}  // namespace
}  // namespace rotalux::cli
