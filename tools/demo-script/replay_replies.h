#pragma once
// The replays' part of the demo's script: the replay lists of the ranked, weather and official
// rank arenas, the stored battles behind their lines (one playable, one of another version, one
// with a broken hero, one the server no longer holds), the declaration saves, the ranked lines
// the login's red dots count, and the replay drive.

#include "base/value.h"

namespace demo {

// "replayList/getList", "replay/get" and "memo/setMemo".
void addReplayReplies(const Value& actions);
// The ranked arena's replay lines (`modules` record 55) and the stored declaration (record 16)
// of the login data.
void addReplayLogin(const Value& loginData);

// From the city: the hub, the ranked arena, its record button into the replay list, the newest
// line's replay up to its result panel and back to the rebuilt list, the ranked arena with its
// replay badge out, then the declaration editor, a typed text and its save.
Value replayDrive();

}  // namespace demo
