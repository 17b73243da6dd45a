/*
 * Exercises TokenStore against real files: making, listing, checking and revoking tokens, and what
 * happens when the files or their folder are not as they should be. Some tests put a second store
 * on the same folder to stand for another process, and expect each store to act on the current
 * file and not on what it read earlier. Others damage tokens.json or cut a write short, and expect
 * a fault that leaves the stored bytes as they were.
 */
#include "service/auth/token_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "store_folder.h"

namespace rotalux {
namespace {

using testing::FaultKind;
using testing::FileBytes;
using testing::kNow;
using testing::PutFile;
using testing::Told;

class TokenStoreTest : public testing::StoreFolder {};

// Puts `bytes` in place of the file as an editor or another writer would: a
// new file renamed over the old.
bool Replace(const std::string& path, const std::string& bytes) {
  // The new file sits beside the old one, so the rename stays within one file system and swaps the
  // content in a single step. True means that both the write and the rename succeeded.
  return PutFile(path + ".new", bytes) && ::rename((path + ".new").c_str(), path.c_str()) == 0;
}

// Gives the names in the order listed. A fault gives an empty list, as a store without tokens
// does.
std::vector<std::string> NamesIn(const std::variant<std::vector<TokenRecord>, AuthFault>& listed) {
  std::vector<std::string> names;
  if (const auto* records = std::get_if<std::vector<TokenRecord>>(&listed)) {
    for (const TokenRecord& record : *records) names.push_back(record.name);
  }
  return names;
}

TEST_F(TokenStoreTest, CreatesListsChecksAndRevokesTokens) {
  EXPECT_EQ(NamesIn(store_.List()), std::vector<std::string>{});  // no file yet is no tokens
  const NewToken phone = Made("phone", Scope::Content);
  const NewToken board = Made("board", Scope::Read);
  EXPECT_EQ(phone.record.created, "2027-01-04T22:40:00Z");
  // Tokens are listed in the order they were made.
  EXPECT_EQ(NamesIn(store_.List()), (std::vector<std::string>{"phone", "board"}));

  const auto checked = store_.Check(phone.token);
  ASSERT_TRUE(std::holds_alternative<TokenRecord>(checked)) << Told(checked);
  EXPECT_EQ(std::get<TokenRecord>(checked).name, "phone");
  EXPECT_EQ(std::get<TokenRecord>(checked).scope, Scope::Content);
  // A token with something added to it is no token, nor is an empty one; neither is a fault of the
  // store.
  EXPECT_TRUE(std::holds_alternative<NotAToken>(store_.Check(phone.token + "x")));
  EXPECT_TRUE(std::holds_alternative<NotAToken>(store_.Check("")));

  // The name alone decides: asking for another scope does not make it free.
  EXPECT_EQ(FaultKind(store_.Create("phone", Scope::Admin, kNow)), AuthFaultKind::NameTaken);
  // No fault kind means the revocation went through; the second attempt finds nothing left to
  // revoke.
  EXPECT_EQ(FaultKind(store_.Revoke("phone")), std::nullopt);
  EXPECT_EQ(FaultKind(store_.Revoke("phone")), AuthFaultKind::NoSuchToken);
  EXPECT_TRUE(std::holds_alternative<NotAToken>(store_.Check(phone.token)));
  EXPECT_TRUE(std::holds_alternative<TokenRecord>(store_.Check(board.token)));
  EXPECT_EQ(NamesIn(store_.List()), std::vector<std::string>{"board"});
}

TEST_F(TokenStoreTest, RefusesNamesOutsideTheRule) {
  // The accepted names show the limits: 1 and 64 characters, letters, digits, underscore, dot and
  // dash, a leading dot, and Self, since just the lower-case self is reserved.
  for (const std::string& name : {std::string("a"), std::string("Phone_2.v-1"), std::string(".x"),
                                  std::string("Self"), std::string(64, 'x')}) {
    EXPECT_EQ(FaultKind(store_.Create(name, Scope::Read, kNow)), std::nullopt) << name;
  }
  // The explicit length 3 keeps the zero byte inside the name; without it the string would end
  // after the a and be a valid name.
  for (const std::string& name :
       {std::string(), std::string(65, 'x'), std::string("self"), std::string("a b"),
        std::string("a/b"), std::string("é"), std::string("a\0b", 3), std::string("a\nb")}) {
    const auto made = store_.Create(name, Scope::Read, kNow);
    EXPECT_EQ(FaultKind(made), AuthFaultKind::BadName) << name;
  }
  // The five good names are there and none of the refused ones was stored.
  EXPECT_EQ(NamesIn(store_.List()).size(), 5u);
}

TEST_F(TokenStoreTest, TokenIs256RandomBitsInBase64UrlAfterItsPrefix) {
  const std::string first = Made("first").token;
  const std::string second = Made("second").token;
  EXPECT_NE(first, second);
  for (const std::string& token : {first, second}) {
    ASSERT_TRUE(token.starts_with("rtx_")) << token;
    const std::string body = token.substr(4);
    EXPECT_EQ(body.size(), 43u);  // 256 bits, 6 to a character, unpadded
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    EXPECT_TRUE(std::ranges::all_of(body, [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    })) << token;
  }
}

// Runs the file mode test once for each umask given in the suite below.
class TokenFilesModeTest : public TokenStoreTest, public ::testing::WithParamInterface<mode_t> {};

TEST_P(TokenFilesModeTest, FilesAre0600WhateverTheUmaskAndHoldNoSecret) {
  // The umask belongs to the whole process, so it is put back right after the two writes and
  // before the first ASSERT, which could leave the test early.
  const mode_t saved = ::umask(GetParam());
  const NewToken made = Made("phone");
  const auto code = store_.MakePairingCode(Scope::Read, kNow);
  ::umask(saved);
  ASSERT_TRUE(std::holds_alternative<NewPairingCode>(code)) << Told(code);
  const std::string shown = std::get<NewPairingCode>(code).code;
  // The code without its dash is searched for as well, since the file could hold that form instead
  // of the one shown.
  const std::string typed = shown.substr(0, 4) + shown.substr(5);

  for (const char* file : {"tokens.json", "pairing.json", "auth.lock"}) {
    struct stat status = {};
    ASSERT_EQ(::stat(PathOf(file).c_str(), &status), 0) << file;
    // The mask drops the file type and keeps the permission bits along with the set-id and sticky
    // bits, so none of those may be set either.
    EXPECT_EQ(status.st_mode & 07777, 0600u) << file;
    const std::string bytes = FileBytes(PathOf(file));
    EXPECT_EQ(bytes.find(made.token), std::string::npos) << file;
    // The first four characters are the prefix rtx_; the random part must not appear without it
    // either.
    EXPECT_EQ(bytes.find(made.token.substr(4)), std::string::npos) << file;
    EXPECT_EQ(bytes.find(shown), std::string::npos) << file;
    EXPECT_EQ(bytes.find(typed), std::string::npos) << file;
  }
  // Shows that the token file does hold the digest, so the searches above did not pass on an empty
  // file.
  EXPECT_NE(FileBytes(PathOf("tokens.json")).find("\"sha256\""), std::string::npos);
}

// 0000 removes nothing, so a file created with a wider mode would show. 0277 also removes the
// owner's write bit: 0600 would come out as 0400 if the mode were left to file creation alone.
INSTANTIATE_TEST_SUITE_P(Umasks, TokenFilesModeTest, ::testing::Values(0000, 0022, 0077, 0277));

TEST_F(TokenStoreTest, RevocationByAnotherStoreIsSeenAtTheNextCheck) {
  const NewToken phone = Made("phone");
  // Makes this store read the file while the token is in it, so a stale copy would be noticed
  // below.
  ASSERT_TRUE(std::holds_alternative<TokenRecord>(store_.Check(phone.token)));

  TokenStore other(folder_.path());  // as `rotaluxd token revoke` would, in its own process
  ASSERT_EQ(FaultKind(other.Revoke("phone")), std::nullopt);
  EXPECT_TRUE(std::holds_alternative<NotAToken>(store_.Check(phone.token)));

  // And a token made there is let in here at once.
  auto made = other.Create("phone", Scope::Admin, kNow);
  ASSERT_TRUE(std::holds_alternative<NewToken>(made)) << Told(made);
  const auto checked = store_.Check(std::get<NewToken>(made).token);
  ASSERT_TRUE(std::holds_alternative<TokenRecord>(checked)) << Told(checked);
  // The name is the same as that of the revoked token, so the scope shows that the new record was
  // read.
  EXPECT_EQ(std::get<TokenRecord>(checked).scope, Scope::Admin);
}

TEST_F(TokenStoreTest, AWriterKeepsWhatAnotherWroteSinceItLastRead) {
  const NewToken phone = Made("phone");
  ASSERT_TRUE(std::holds_alternative<TokenRecord>(store_.Check(phone.token)));
  TokenStore other(folder_.path());
  ASSERT_FALSE(FaultKind(other.Create("board", Scope::Read, kNow)));
  // This store last read the file before "board" was there; its own change keeps it.
  Made("laptop");
  // Had this store written from its earlier view of the file, board would be lost and the list
  // would be phone, laptop.
  EXPECT_EQ(NamesIn(other.List()), (std::vector<std::string>{"phone", "board", "laptop"}));
}

TEST_F(TokenStoreTest, AFileNotOfTheFormatIsAFaultNamingItAndNothingChanges) {
  struct Case {
    const char* bytes;
    const char* named;  // what the fault names besides the file
  };
  const std::string digest(64, 'a');
  const std::string good = "{\"name\": \"a\", \"scope\": \"read\", \"sha256\": \"" + digest +
                           "\", \"created\": \"2027-01-04T22:40:00Z\"}";
  const std::string goodBytes = "{\"tokens\": [" + good + "]}";
  // The unspoiled file is tried first and gives no fault, so the faults below come from what each
  // case changes.
  ASSERT_TRUE(Replace(PathOf("tokens.json"), goodBytes));
  ASSERT_TRUE(std::holds_alternative<NotAToken>(store_.Check("rtx_x")));

  // Swaps the first read for root, a scope that does not exist; the 4 is the length of the word
  // replaced.
  const std::string scopeWrong = goodBytes.substr(0, goodBytes.find("read")) + "root" +
                                 goodBytes.substr(goodBytes.find("read") + 4);
  // The same record twice is refused at the second one, because names must be unique. Tokens are
  // counted from 1 in the message.
  const std::string twice = "{\"tokens\": [" + good + ", " + good + "]}";
  // Leaves out one digit, making a digest of 63 characters where 64 are needed.
  const std::string shortDigest = "{\"tokens\": [" + good.substr(0, good.find(digest)) +
                                  digest.substr(1) + good.substr(good.find(digest) + 64) + "]}";
  for (const Case& c :
       {Case{"{\"tokens\": [", "not JSON"}, Case{"[]", "\"tokens\" array"},
        Case{"{\"tokens\": {}}", "\"tokens\" array"},
        Case{"{\"tokens\": [1]}", "token 1: not an object"},
        Case{scopeWrong.c_str(), "token 1: \"scope\""}, Case{twice.c_str(), "token 2: its name"},
        Case{shortDigest.c_str(), "\"sha256\""},
        Case{"{\"tokens\": [{\"scope\": \"read\"}]}", "\"name\""}}) {
    ASSERT_TRUE(Replace(PathOf("tokens.json"), c.bytes));
    const auto checked = store_.Check("rtx_x");
    // A file that cannot be understood is a fault and not an unknown token, so the caller can tell
    // a broken store from a bad token.
    ASSERT_EQ(FaultKind(checked), AuthFaultKind::StoreFailed) << c.bytes;
    const std::string detail = std::get<AuthFault>(checked).detail;
    EXPECT_NE(detail.find(PathOf("tokens.json")), std::string::npos) << detail;
    EXPECT_NE(detail.find(c.named), std::string::npos) << detail;
    EXPECT_EQ(FaultKind(store_.List()), AuthFaultKind::StoreFailed) << c.bytes;
    EXPECT_EQ(FaultKind(store_.Create("b", Scope::Read, kNow)), AuthFaultKind::StoreFailed);
    EXPECT_EQ(FaultKind(store_.Revoke("a")), AuthFaultKind::StoreFailed);
    // The attempts to create and revoke must not write over the file, or what could still be
    // repaired by hand would be lost.
    EXPECT_EQ(FileBytes(PathOf("tokens.json")), c.bytes);
  }
}

TEST_F(TokenStoreTest, AFolderThatIsNotThereIsAFaultNamingIt) {
  TokenStore missing(folder_.path() + "/gone");
  const auto made = missing.Create("phone", Scope::Read, kNow);
  ASSERT_EQ(FaultKind(made), AuthFaultKind::StoreFailed);
  EXPECT_NE(std::get<AuthFault>(made).detail.find(folder_.path() + "/gone"), std::string::npos);
  // Reading and writing differ here: Check takes the absent file as holding no tokens, while
  // Create needs the folder and fails.
  EXPECT_TRUE(std::holds_alternative<NotAToken>(missing.Check("rtx_x")));  // no file, no tokens
}

TEST_F(TokenStoreTest, AWriteCutShortLeavesTheTokensThatWereThere) {
  {
    // With a limit of zero not even the first byte can be written. The inner block ends the limit
    // before the next token is made.
    testing::FileSizeLimit full(0);
    EXPECT_EQ(FaultKind(store_.Create("phone", Scope::Read, kNow)), AuthFaultKind::StoreFailed);
  }
  EXPECT_EQ(testing::KindAt(PathOf("tokens.json")), 0u);  // no empty file left behind
  const NewToken phone = Made("phone");
  const std::string before = FileBytes(PathOf("tokens.json"));
  {
    // The limit is exactly the size of the file with one token, so the longer file with two is cut
    // off partway.
    testing::FileSizeLimit full(before.size());
    EXPECT_EQ(FaultKind(store_.Create("board", Scope::Read, kNow)), AuthFaultKind::StoreFailed);
  }
  // The old bytes survive because the failed write did not touch the file in place.
  EXPECT_EQ(FileBytes(PathOf("tokens.json")), before);
  EXPECT_TRUE(std::holds_alternative<TokenRecord>(store_.Check(phone.token)));
}

TEST_F(TokenStoreTest, RootGivesTheFilesItMakesToTheFolderOwner) {
  // Giving files to another user needs root, so the test is skipped for others.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make files for another user";
  // The ids need no account behind them, since chown takes plain numbers. They differ from each
  // other so that a mix-up of user and group would show.
  constexpr uid_t kOwner = 4242;
  constexpr gid_t kGroup = 4343;
  ASSERT_EQ(::chown(folder_.path().c_str(), kOwner, kGroup), 0);
  Made("phone");
  ASSERT_FALSE(FaultKind(store_.MakePairingCode(Scope::Read, kNow)));
  Made("board");  // a replaced file stays the owner's too
  for (const char* file : {"tokens.json", "pairing.json", "auth.lock"}) {
    struct stat status = {};
    ASSERT_EQ(::stat(PathOf(file).c_str(), &status), 0) << file;
    EXPECT_EQ(status.st_uid, kOwner) << file;
    EXPECT_EQ(status.st_gid, kGroup) << file;
    // Handing the file over must not widen its mode.
    EXPECT_EQ(status.st_mode & 07777, 0600u) << file;
  }
}

}  // namespace
}  // namespace rotalux
