/*
 * Checks how a problem kind becomes an HTTP error: the kind decides the status, type and title,
 * and ProblemResponse puts them into a JSON body with a detail and optional members. The first
 * test walks the list of kinds, and the others parse finished bodies.
 */
#include "service/api/problem.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace rotalux {
namespace {

// The order matters: the first test matches its statuses to this list by index, so a new kind
// needs an entry at the same place in both.
constexpr ProblemKind kAllKinds[] = {
    ProblemKind::UnreadableJson,     ProblemKind::BadParameter,  ProblemKind::NoSuchRoute,
    ProblemKind::NoSuchFan,          ProblemKind::NoSuchTable,   ProblemKind::MethodNotAllowed,
    ProblemKind::NotAcceptable,      ProblemKind::FanBusy,       ProblemKind::HeldUnknown,
    ProblemKind::PreconditionFailed, ProblemKind::BodyTooLarge,  ProblemKind::UnsupportedMediaType,
    ProblemKind::NotATable,          ProblemKind::BadPicture,    ProblemKind::FanFailed,
    ProblemKind::TooManyTables,      ProblemKind::StoreFailed,   ProblemKind::Unauthorized,
    ProblemKind::Forbidden,          ProblemKind::ForeignOrigin, ProblemKind::TooManyFailures,
    ProblemKind::WrongCode,          ProblemKind::VoidCode,      ProblemKind::NoSuchToken,
    ProblemKind::TokenNameTaken,     ProblemKind::TokensFailed,
};

TEST(Problem, EachKindHasItsStatusAndATypeAndTitleOfItsOwn) {
  const int statuses[] = {400, 400, 404, 404, 404, 405, 406, 409, 409, 412, 413, 415, 422,
                          422, 502, 507, 500, 401, 403, 403, 429, 403, 410, 404, 409, 500};
  std::set<std::string> types;
  std::set<std::string> titles;
  for (std::size_t i = 0; i < std::size(kAllKinds); ++i) {
    const ProblemKind kind = kAllKinds[i];
    EXPECT_EQ(ProblemStatus(kind), statuses[i]) << i;
    EXPECT_TRUE(ProblemType(kind).starts_with("tag:")) << ProblemType(kind);
    types.emplace(ProblemType(kind));
    titles.emplace(ProblemTitle(kind));
  }
  // A set drops duplicates, so its size equals the number of kinds only when no two share a type,
  // or below, a title.
  EXPECT_EQ(types.size(), std::size(kAllKinds));
  EXPECT_EQ(titles.size(), std::size(kAllKinds));
}

TEST(Problem, TheResponseCarriesTheFixedMembersAndOnlyTheMembersSet) {
  // The empty braces leave line, field, character and position unset.
  const HttpResponse bare = ProblemResponse({ProblemKind::NoSuchFan, "no fan 3-1", {}, {}, {}, {}});
  EXPECT_EQ(bare.status, 404);
  EXPECT_EQ(bare.Header("content-type"), "application/problem+json");
  // The whole object is compared, so an unset member written anyway, even as null, would fail.
  EXPECT_EQ(nlohmann::json::parse(bare.body),
            (nlohmann::json{{"type", ProblemType(ProblemKind::NoSuchFan)},
                            {"title", ProblemTitle(ProblemKind::NoSuchFan)},
                            {"status", 404},
                            {"detail", "no fan 3-1"}}));

  const HttpResponse full =
      ProblemResponse({ProblemKind::NotATable, "bad row", 4, "rows[2].text", "中", 7});
  const nlohmann::json body = nlohmann::json::parse(full.body);
  EXPECT_EQ(full.status, 422);
  EXPECT_EQ(body["line"], 4);
  EXPECT_EQ(body["field"], "rows[2].text");
  EXPECT_EQ(body["character"], "中");
  EXPECT_EQ(body["position"], 7);
}

// A detail quoting what a client sent may hold bytes that are not UTF-8;
// the answer is still JSON.
TEST(Problem, ADetailThatIsNotUtf8StillMakesJson) {
  // 0xFF and 0xFE never occur in UTF-8, and 0xC3 begins a two-byte character whose second byte is
  // absent.
  const HttpResponse answer =
      ProblemResponse({ProblemKind::BadParameter, "name \xff\xfe", {}, {}, "\xc3", {}});
  // With false as the last argument, parse returns a discarded value on bad input instead of
  // throwing, so the failure can print the body.
  const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
  ASSERT_FALSE(body.is_discarded()) << answer.body;
  // Only the readable start is compared, which leaves open what stands in for the bad bytes.
  EXPECT_TRUE(body["detail"].get<std::string>().starts_with("name "));
}

}  // namespace
}  // namespace rotalux
