#pragma once
// The battle's result link of the running client (battle/result_link.h): result requests go out
// through GameNet's doServerLogicWithErrorHandle (doServerLogic without an error callback, so an
// error code shows the standard error panel). While the WebSocket is down, or before the server
// link exists, a request is dropped and reported so; the scene posts it again later. Replies
// that arrive after the link went run nothing.

#include <memory>

#include "battle/result_link.h"

std::unique_ptr<battle::ResultLink> makeGameNetResultLink();
