#pragma once

#include <chrono>
#include <functional>

#include "service/api/router.h"
#include "service/auth/token_store.h"

namespace rotalux {

// The routes of the tokens and pairing: list, make and revoke tokens, a
// token revoking itself, a pairing code made, and a code exchanged for a
// token. Answers that carry a token or a code are never to be cached.
void AddTokenRoutes(Router& router, TokenStore& tokens,
                    std::function<std::chrono::system_clock::time_point()> wallClock);

}  // namespace rotalux
