/*
 * Checks which scopes a held scope grants, and that scope names and values convert to each other
 * exactly.
 */
#include "service/auth/scope.h"

#include <gtest/gtest.h>

namespace rotalux {
namespace {

TEST(Scope, EachGrantsItselfAndTheScopesBelowIt) {
  struct Case {
    Scope held;
    Scope needed;
    bool granted;
  };
  // All nine pairs of the three scopes are listed, which fixes the order Read, Content, Admin:
  // Content grants Read and itself but not Admin.
  for (const Case& c :
       {Case{Scope::Read, Scope::Read, true}, Case{Scope::Read, Scope::Content, false},
        Case{Scope::Read, Scope::Admin, false}, Case{Scope::Content, Scope::Read, true},
        Case{Scope::Content, Scope::Content, true}, Case{Scope::Content, Scope::Admin, false},
        Case{Scope::Admin, Scope::Read, true}, Case{Scope::Admin, Scope::Content, true},
        Case{Scope::Admin, Scope::Admin, true}}) {
    EXPECT_EQ(Grants(c.held, c.needed), c.granted)
        << ScopeName(c.held) << " for " << ScopeName(c.needed);
  }
}

TEST(Scope, NamesReadBackAndNoOtherNameIsOne) {
  for (const Scope scope : {Scope::Read, Scope::Content, Scope::Admin}) {
    EXPECT_EQ(ParseScope(ScopeName(scope)), scope) << ScopeName(scope);
  }
  EXPECT_EQ(ScopeName(Scope::Content), "content");
  // Names match exactly: other capitals or a trailing space make a name unknown, not a near match.
  for (const char* name : {"", "Read", "ADMIN", "admin ", "write", "root"}) {
    EXPECT_EQ(ParseScope(name), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace rotalux
