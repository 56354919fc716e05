#pragma once
// BattleRun: `gameclient --battle FILE.json` (developer builds). Once the client is in the city
// it opens the battle record (battle-sim's form) the way the launcher does, behind the preloading
// screen, as the root battle view; a battle whose files are missing prints the screen's box text
// and the run ends (exit 1; in the window the box stays). When the battle has
// shown its end it prints
//
//     battle: <battleId> <result> star <n> ticks <n>
//
// and the battle's own end follows: headless, once the result panel's leave controls show (or
// the tap-to-return label), the run taps them through the touch injector as a player would; in
// the window the player taps. Back in the city it prints "back in the city", and the program's
// watch then reports the city as usual. The ticks count up to the end view, the celebration wait
// after the result request included. Headless, the battle and its result run on the virtual
// clock (frames back to back); the login before it and the way back after it run in real time.
//
// Its frame-start hook must run before the watch's (make it first): the city never shows as the
// root in between, so the watch sees it only once the battle is over.

#include <functional>
#include <memory>
#include <string>

#include "base/result.h"
#include "base/value.h"

enum class BattleWindow { No, Yes };

class BattleRun {
public:
    // The checked record of the file, or the one-line error. A release build refuses --battle
    // with its command line, before anything starts.
    static Result<Value> read(const std::string& file);

    // The battle opens once the city is the root and ready() says so (the drives are done).
    BattleRun(Value record, BattleWindow window, std::function<bool()> ready);
    ~BattleRun();
    BattleRun(const BattleRun&) = delete;
    BattleRun& operator=(const BattleRun&) = delete;

    bool done() const { return phase_ == Phase::Done; }
    // The battle's resources were missing (the preloading screen's box, printed).
    bool failed() const { return failed_; }

private:
    enum class Phase { WaitForCity, Entering, Fighting, Result, Leaving, Done };
    void check();
    void printLine() const;
    void finish();

    Value record_;
    BattleWindow window_;
    std::function<bool()> ready_;
    Phase phase_ = Phase::WaitForCity;
    int hook_ = 0;
    bool failed_ = false;
};
