#pragma once
// StoryDialogue: what the application and the battle story ask of the single story dialogue
// screen "common.juqing_panel" (views/common), which lies above them. The application makes the
// screen once on the story layer, keeps it in GameUI's juqingSington and reaches it through this
// interface.

#include <functional>

#include "base/value.h"

enum class KeepShown { No, Yes };
enum class RunCallback { No, Yes };

class StoryDialogue {
public:
    // Starts the talk at that id; done runs once when it ends, never when a newer talk cuts it
    // off. The id of the running talk is ignored.
    virtual void startTalk(const Value& talkId, std::function<void()> done) = 0;
    // Ends the running talk (nothing while none runs): the layout hidden at once, then 0.1 s
    // later the view hidden (unless kept shown) and the callback run (unless not asked for).
    virtual void talkOver(KeepShown keep, RunCallback run) = 0;
    virtual bool isTalking() const = 0;

protected:
    ~StoryDialogue() = default;
};
