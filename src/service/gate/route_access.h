#pragma once

#include <string_view>

#include "http/http_message.h"
#include "service/api/router.h"

namespace rotalux {

// What a request needs to be let in: nothing, any token, or a token whose
// scope reaches read, content or admin.
enum class Access { Open, AnyToken, Read, Content, Admin };

// The need of a route, by one explicit rule: the web page's files and
// health (GET and HEAD outside /api/) and pairing are open; a token revokes
// itself whatever its scope; tokens and pairing codes are managed by admin;
// looking (GET, HEAD, and the POSTs that change nothing) is read; any other
// change is content.
Access RouteAccess(const Route& route);

// The need of a request that no route takes (a 404 or 405): any token, so
// that a client without one does not learn which API routes exist; open
// only for GET and HEAD outside /api/, where the web page's files are.
Access UnroutedAccess(const HttpRequest& request);

// Whether the route takes a pairing code, whose wrong tries count as failed
// credentials.
bool TakesPairingCode(const Route& route);

}  // namespace rotalux
