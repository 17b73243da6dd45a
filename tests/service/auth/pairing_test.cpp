/*
 * Exercises the exchange of a short-lived pairing code for a token, through a TokenStore on a
 * fresh folder. A test makes a code with Code, may spoil it with Wrong, and hands it to Pair at a
 * time of its choosing, so expiry is tested without waiting. The pending code is kept in
 * pairing.json, which stores on the same folder share and which is gone once the code has been
 * exchanged or voided by wrong tries.
 */
#include <gtest/gtest.h>

#include "service/auth/token_store.h"
#include "store_folder.h"

namespace rotalux {
namespace {

using testing::FaultKind;
using testing::FileBytes;
using testing::kNow;
using testing::Told;
using namespace std::chrono_literals;

class PairingTest : public testing::StoreFolder {
 protected:
  // A code made at `now`, as shown, or "" when none could be made.
  std::string Code(Scope scope = Scope::Content, std::chrono::system_clock::time_point now = kNow) {
    const auto made = store_.MakePairingCode(scope, now);
    EXPECT_TRUE(std::holds_alternative<NewPairingCode>(made)) << Told(made);
    return std::holds_alternative<NewPairingCode>(made) ? std::get<NewPairingCode>(made).code : "";
  }

  // The code changed in its last character to another of the alphabet.
  static std::string Wrong(std::string code) {
    // Both 2 and 3 are in the alphabet, so the result keeps the right form and is refused for its
    // value alone: 2345-Y2YY becomes 2345-Y2Y2. The code must not be empty, since back() needs a
    // character.
    code.back() = code.back() == '2' ? '3' : '2';
    return code;
  }

  std::variant<NewToken, AuthFault> Pair(const std::string& code,
                                         std::optional<std::string_view> name = std::nullopt,
                                         std::chrono::system_clock::time_point now = kNow) {
    return store_.Pair(code, name, now);
  }
};

TEST_F(PairingTest, TheRightCodeGivesATokenOfItsScopeOnce) {
  const auto made = store_.MakePairingCode(Scope::Content, kNow);
  ASSERT_TRUE(std::holds_alternative<NewPairingCode>(made)) << Told(made);
  const NewPairingCode& code = std::get<NewPairingCode>(made);
  EXPECT_EQ(code.expires, kNow + TokenStore::kCodeLife);
  EXPECT_EQ(code.code.size(), 9u);
  // Two groups of four around a dash make nine characters, with the dash at index 4.
  EXPECT_EQ(code.code[4], '-');

  const auto paired = Pair(code.code, "phone");
  ASSERT_TRUE(std::holds_alternative<NewToken>(paired)) << Told(paired);
  const NewToken& token = std::get<NewToken>(paired);
  EXPECT_EQ(token.record.name, "phone");
  EXPECT_EQ(token.record.scope, Scope::Content);
  EXPECT_TRUE(std::holds_alternative<TokenRecord>(store_.Check(token.token)));

  // A fresh name is used here so that the refusal can come from the spent code and not from a name
  // already taken.
  EXPECT_EQ(FaultKind(Pair(code.code, "phone-2")), AuthFaultKind::VoidCode);
  EXPECT_EQ(testing::KindAt(PathOf("pairing.json")), 0u);
}

TEST_F(PairingTest, NoCodePendingIsAVoidCode) {
  EXPECT_EQ(FaultKind(Pair("2345-6789")), AuthFaultKind::VoidCode);
}

TEST_F(PairingTest, TakesTheCodeInAnyCaseWithOrWithoutTheDashOrWithSpaces) {
  struct Form {
    const char* name;
    std::string (*typed)(const std::string&);
  };
  for (const Form& form : {
           Form{"lower",
                [](const std::string& c) {
                  std::string lower = c;
                  for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
                  return lower;
                }},
           Form{"no dash", [](const std::string& c) { return c.substr(0, 4) + c.substr(5); }},
           Form{
               "spaces",
               [](const std::string& c) { return " " + c.substr(0, 4) + " " + c.substr(5) + " "; }},
       }) {
    // A successful exchange uses the code up, so each form needs a new one.
    const std::string code = Code();
    const auto paired = Pair(form.typed(code));
    EXPECT_TRUE(std::holds_alternative<NewToken>(paired)) << form.name << ": " << Told(paired);
  }
}

TEST_F(PairingTest, WrongTriesVoidTheCodeAtTheFifth) {
  std::string code = Code();
  // With the limit at five this runs for tries 1 to 4, one short of voiding the code.
  for (int tries = 1; tries < TokenStore::kWrongTriesVoid; ++tries) {
    EXPECT_EQ(FaultKind(Pair(Wrong(code))), AuthFaultKind::WrongCode) << tries;
  }
  EXPECT_TRUE(std::holds_alternative<NewToken>(Pair(code)));  // four wrong tries leave it

  code = Code();
  // A code of the wrong form costs a try as well.
  EXPECT_EQ(FaultKind(Pair("not a code")), AuthFaultKind::WrongCode);
  // The malformed code above was try 1, so this makes tries 2 to 5. The fifth is still answered as
  // a wrong code; the void shows from the next attempt on, even with the right code.
  for (int tries = 2; tries <= TokenStore::kWrongTriesVoid; ++tries) {
    EXPECT_EQ(FaultKind(Pair(Wrong(code))), AuthFaultKind::WrongCode) << tries;
  }
  EXPECT_EQ(FaultKind(Pair(code)), AuthFaultKind::VoidCode);
  EXPECT_EQ(testing::KindAt(PathOf("pairing.json")), 0u);
}

TEST_F(PairingTest, WrongTriesAreCountedAcrossStores) {
  const std::string code = Code();
  TokenStore other(folder_.path());
  for (int tries = 1; tries <= TokenStore::kWrongTriesVoid; ++tries) {
    // Odd tries go to one store and even tries to the other, so neither sees more than three of
    // the five. The limit is reached because the count is shared through the folder and not held
    // in each store.
    TokenStore& trying = tries % 2 == 0 ? other : store_;
    EXPECT_EQ(FaultKind(trying.Pair(Wrong(code), std::nullopt, kNow)), AuthFaultKind::WrongCode);
  }
  EXPECT_EQ(FaultKind(Pair(code)), AuthFaultKind::VoidCode);
}

TEST_F(PairingTest, ExpiresTenMinutesAfterItIsMade) {
  const std::string code = Code();
  const auto life = std::chrono::seconds(TokenStore::kCodeLife);
  // One second before the end of its life the code still works; at the exact end, below, it no
  // longer does.
  EXPECT_TRUE(std::holds_alternative<NewToken>(Pair(code, std::nullopt, kNow + life - 1s)));

  const std::string late = Code();
  EXPECT_EQ(FaultKind(Pair(late, std::nullopt, kNow + life)), AuthFaultKind::VoidCode);
  // Going back to a time when the code was valid does not revive it: the late attempt above has
  // voided it for good.
  EXPECT_EQ(FaultKind(Pair(late, std::nullopt, kNow)), AuthFaultKind::VoidCode);  // and stays so
}

TEST_F(PairingTest, ANewCodeReplacesThePendingOne) {
  const std::string first = Code(Scope::Admin);
  const std::string second = Code(Scope::Read);
  // The first code is wrong rather than void because another code is pending, and it costs that
  // code a try.
  EXPECT_EQ(FaultKind(Pair(first)), AuthFaultKind::WrongCode);
  const auto paired = Pair(second);
  ASSERT_TRUE(std::holds_alternative<NewToken>(paired)) << Told(paired);
  // The scopes differ between the two codes so that this shows which one the token came from.
  EXPECT_EQ(std::get<NewToken>(paired).record.scope, Scope::Read);
}

TEST_F(PairingTest, AnUnnamedPairIsNamedByTheTime) {
  // The three exchanges happen at the same second, so the name built from the time collides and
  // gets -2, then -3.
  for (const char* expected :
       {"paired-20270104T224000Z", "paired-20270104T224000Z-2", "paired-20270104T224000Z-3"}) {
    const auto paired = Pair(Code());
    ASSERT_TRUE(std::holds_alternative<NewToken>(paired)) << Told(paired);
    EXPECT_EQ(std::get<NewToken>(paired).record.name, expected);
  }
}

TEST_F(PairingTest, ANameRefusedLeavesTheCodePending) {
  // Takes the name first, so that asking for it again below is refused.
  Made("phone");
  const std::string code = Code();
  EXPECT_EQ(FaultKind(Pair(code, "self")), AuthFaultKind::BadName);
  EXPECT_EQ(FaultKind(Pair(code, "phone")), AuthFaultKind::NameTaken);
  // This succeeds only if neither refused name used up the code.
  EXPECT_TRUE(std::holds_alternative<NewToken>(Pair(code, "phone-2")));
}

TEST_F(PairingTest, APairingFileNotOfTheFormatIsAFaultNamingIt) {
  // A digest of the right length keeps the last two cases well formed except for one field each: a
  // try count already at the limit, which a pending code never keeps, and an expiry that is not a
  // time.
  const std::string digest(64, 'a');
  for (const std::string& bytes :
       {std::string("{"), std::string("[]"),
        "{\"sha256\": \"" + digest +
            "\", \"scope\": \"read\", \"expires\": \"2027-01-04T22:50:00Z\", \"wrong_tries\": 5}",
        "{\"sha256\": \"" + digest + "\", \"scope\": \"read\", \"expires\": \"soon\", " +
            "\"wrong_tries\": 0}"}) {
    ASSERT_TRUE(testing::PutFile(PathOf("pairing.json"), bytes));
    const auto paired = Pair("2345-6789");
    ASSERT_EQ(FaultKind(paired), AuthFaultKind::StoreFailed) << bytes;
    EXPECT_NE(std::get<AuthFault>(paired).detail.find(PathOf("pairing.json")), std::string::npos);
    // The fault must leave the file as it was, neither removed nor rewritten.
    EXPECT_EQ(FileBytes(PathOf("pairing.json")), bytes);
  }
}

}  // namespace
}  // namespace rotalux
