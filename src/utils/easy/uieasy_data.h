#pragma once
// The data members of the UI kit (`uieasy`): pure functions of the design tables, the string
// tables and the records the server sends, with no node and no screen. They live below the data
// model, which calls them; the UI kit (views/uieasy/) offers them with its other members under
// the same names.

#include <cstdint>
#include <string>

#include "base/value.h"

namespace uieasy {

// The display text of a server message: a text that (trimmed) does not begin with "[" is a key
// of the server-push string table; one that does is a JSON list of such a key and its arguments,
// each formatted the same way and put into the key's string as a format. A text that is no such
// list (not JSON, or not led by a key), or an argument nested deeper than a few levels, is given
// unchanged.
std::string fmtServerPushStr(const Value& text);

// True when a frame or title record value is an expiry time (above 99999) rather than a flag.
bool isFrameOrTitleLimit(const Value& recordValue);

// The head frames a player may wear: every `card_avatar_box` frame of enableWay 1, those of
// enableWay 2 whose `condition` the VIP level reaches, and every frame of the frames record
// (modules record 35) held without a time limit or with one still ahead of `now`.
Value getOwnFrameData(int64_t vip, const Value& frameRecord, double now);

}  // namespace uieasy
