#pragma once
// The server link as the UI kit's screen host calls it, in a file of its own: GameNet's header
// and the data model's cannot meet in one file (both name a `Push`).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

// gGameNet's doServerLogic; nothing while there is no link.
void uieasyDoServerLogic(std::string_view name, std::vector<Value> args,
                         std::function<void(const Value& reply)> onSuccess);
// gGameNet's doServerLogicWithErrorHandle; a refusal runs onError with the reply and shows no
// standard error panel. Nothing while there is no link.
void uieasyDoServerLogicWithError(std::string_view name, std::vector<Value> args,
                                  std::function<void(const Value& reply)> onSuccess,
                                  std::function<void(const Value& reply)> onError);
// gGameNet's doServerLogicWithErrorHandle; nothing while there is no link.
void uieasyDoServerLogicWithErrorHandle(
    std::string_view name, std::vector<Value> args,
    std::function<void(const Value& reply)> onSuccess,
    std::function<bool(std::optional<int64_t> code, const std::optional<std::string>& message,
                       const Value& reply)>
        onError);
// gGameNet's reply time-out; the default link's without one.
double uieasyReplyTimeOut();
