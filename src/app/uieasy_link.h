#pragma once
// What the application gives the UI kit, in a file of its own: the kit's host (uieasy/
// host.h) over the running GameUI and GameModel; and the rule for screens that are not built
// yet, which the kit's hosts, GameUI's createView and the screens' own controls all follow.

#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "mvc/view_base.h"

// Installs the host: GameUI's closeUIRoot, switchUI, the city's recorded sheets and base layer,
// the preloading screen ("common.preloading" on the message layer), and the heroes and timed
// items of gGameModel. Each member finds the running UI and model when
// it is called, so a reload needs no new host (but lib::resetProcessState drops it and start-up
// installs it again).
void installUieasyHost();

// Installs the kit's screen host (uieasy/screen_host.h) over the running GameUI, GameNet
// and GameModel; installUieasyHost does it too.
void installScreenHost();

// How a screen that is not built is met: a tap shows the toast "to_be_continued"; anything else
// (a follow-up screen after a request, a part of a screen) only logs.
enum class MissingView { Tip, LogOnly };

// The not-built rule, decided here alone: true when a screen of that name is registered;
// otherwise one warning naming the view (and the control that asked for it), the toast for
// MissingView::Tip, and false. Registering the screen lights its controls up.
bool viewBuilt(std::string_view name, std::string_view control = {},
               MissingView missing = MissingView::LogOnly);

// The screen a control opens, stacked under that rule; null, and nothing stacked, when it is not
// built. Entry routines call viewBuilt before they send their request.
Ref<ViewBase> stackFromControl(std::string_view control, std::string_view name,
                               std::vector<Value> args = {});

class StoryDialogue;
// The single story dialogue in GameUI's juqingSington: Make creates "common.juqing_panel" on the
// story layer when there is none yet; Find only looks. Null without a UI or a screen.
enum class StoryDialogueUse { Find, Make };
StoryDialogue* storyDialogue(StoryDialogueUse use);
