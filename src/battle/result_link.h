#pragma once
// What a battle needs from outside the simulation at its end: the link to the game server that
// takes the result request, and a steady clock that measures how long the request took.
//
// The real link goes through GameNet; tests and headless tools inject their own. A link reports
// at once whether a request went out or was dropped because the connection was down (the real
// one asks isWSOK of the server link before it sends): the scene
// posts again only a request that was dropped, so a request that went out is never sent twice,
// however long its reply takes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace battle {

class ResultLink {
public:
    enum class Posted { Sent, Dropped };
    using OnOk = std::function<void(const Value& reply)>;
    // Answers whether the standard error panel should show.
    using OnErr = std::function<bool(int64_t code, const std::string& message)>;

    virtual ~ResultLink() = default;
    // Sends a result request; its builder takes the fields in order. Without onErr an error code
    // shows the standard error panel and nothing is called back. Dropped: the request did not go
    // out and no callback will run.
    virtual Posted post(std::string_view request, std::vector<Value> fields, OnOk onOk,
                        OnErr onErr) = 0;
};

// Seconds of a monotonic clock.
using SteadyClock = std::function<double()>;

// What a scene is given besides its battle record and its view. Without a link every request is
// dropped (a client with no connection); without a clock the process's monotonic clock is used.
struct SceneLinks {
    ResultLink* resultLink = nullptr;
    SteadyClock steadyClock;
};

}  // namespace battle
