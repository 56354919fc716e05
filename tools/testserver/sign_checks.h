#pragma once
// The VXSign checks of the game server, done with the client's own signing, so that the test
// server refuses exactly the WebSocket openings and posts that the game server would refuse.

#include <string_view>

#include "base/value.h"
#include "test_server.h"

namespace testserver {

// A WebSocket opening: VXSign over the decoded query fields that the client signs.
bool checkQuerySign(const QueryFields& fields, std::string_view salt);

// A post: VXSign over the body without VXSign. A body that is not a record, has no text VXSign
// or holds a member kind without a signed form fails.
bool checkBodySign(const Value& body, std::string_view salt);

// Plugs both checks into the options.
void plugSignChecks(Options& options);

}  // namespace testserver
