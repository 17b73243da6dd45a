#include "fan_list_text.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cerrno>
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

QJsonArray ParsedArray(const std::string& json) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << json;
  EXPECT_TRUE(document.isArray()) << json;
  return document.array();
}

// Control characters within the strings of `json`: JSON allows none there,
// though Qt's parser takes them.
int ControlsInStrings(const std::string& json) {
  int controls = 0;
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto c = static_cast<unsigned char>(json[i]);
    if (inString && c == '\\') {
      ++i;
    } else if (c == '"') {
      inString = !inString;
    } else if (inString && c < 0x20) {
      ++controls;
    }
  }
  return controls;
}

TEST(FanListJson, NoFanIsAnEmptyArray) {
  EXPECT_EQ(FanListJson({}), "[]");
  EXPECT_TRUE(ParsedArray(FanListJson({})).isEmpty());
}

TEST(FanListJson, EachFanIsAnObjectWithItsNodePortSerialAndReadiness) {
  // The serial holds a quote, a backslash, control characters, a byte that
  // is not UTF-8 and a lead byte cut short by the closing quote.
  const std::string serial = std::string("Q\"\\\x01") + "\nz\xff" + "y\xc3\"";
  const std::vector<FanEntry> fans = {{"/dev/hidraw3", "1-1.2", serial, 0},
                                      {"/dev/hidraw4", "", "", EACCES}};
  const std::string json = FanListJson(fans);
  EXPECT_EQ(ControlsInStrings(json), 0) << json;
  const QJsonArray array = ParsedArray(json);
  ASSERT_EQ(array.size(), 2);

  const QJsonObject ready = array[0].toObject();
  EXPECT_EQ(ready.keys(), (QStringList{"node", "port", "ready", "serial"}));
  EXPECT_EQ(ready["node"].toString(), "/dev/hidraw3");
  EXPECT_EQ(ready["port"].toString(), "1-1.2");
  EXPECT_EQ(ready["serial"].toString(), QString::fromUtf16(u"Q\"\\\u0001\nz\uFFFDy\uFFFD\""));
  EXPECT_EQ(ready["ready"], QJsonValue(true));

  const QJsonObject forbidden = array[1].toObject();
  EXPECT_EQ(forbidden.keys(), (QStringList{"fix", "node", "port", "ready", "reason", "serial"}));
  EXPECT_EQ(forbidden["node"].toString(), "/dev/hidraw4");
  EXPECT_TRUE(forbidden["port"].isNull());
  EXPECT_TRUE(forbidden["serial"].isNull());
  EXPECT_EQ(forbidden["ready"], QJsonValue(false));
  EXPECT_EQ(forbidden["reason"].toString(), "Permission denied");
  EXPECT_EQ(forbidden["fix"].toString().toStdString(), FanFix(EACCES));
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
