#pragma once
// The data members of the UI kit (`uieasy`): pure functions of the design tables, the string
// tables and the records the server sends, with no node and no screen. They live below the data
// model, which calls them; the UI kit (uieasy/) offers them with its other members under
// the same names.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace uieasy {

// The display text of a server message (serverPushString). A text that, trimmed, does not begin
// with "[" is a key of `trans_string` and shows as its text, else as itself trimmed. One that does
// is a JSON list of such a key and its arguments, as is a list value: the arguments are formatted
// the same way and put into the key's text as a format (placeholders without an argument show
// nothing); a lone key shows its text without format processing. Numbers show as numbers.
//
// Arguments that are the server's own text (no row, or no list) are made literal rich-text runs
// when they hold a "#", so that a server text cannot smuggle a code (a picture, a colour) into
// the notice or mail that shows it. A text that is no such list (not JSON, or not led by a key),
// or an argument nested deeper than a few levels, shows as it came.
std::string fmtServerPushStr(const Value& text);

// A head picture and its frame as one avatar id: picture id + frame id * 100000.
inline constexpr int64_t kAvatarFrameFactor = 100000;
int64_t getAvatarID(int64_t pictureId, int64_t frameId);
struct AvatarParts {
    int64_t iconId = 0;   // a hero card id, a skin item id or an item id
    int64_t frameId = 0;  // a key of `card_avatar_box`
    bool operator==(const AvatarParts&) const = default;
};
// The avatar id's picture (modulo 100000) and frame (divided by 100000, rounded down); nothing
// when the value is no number.
std::optional<AvatarParts> getHeroIDAFrameID(const Value& avatarId);

// The server a player id carries, player id / 100000 rounded down; the text "s" for a value that
// is no number.
Value getActualServerID(const Value& playerId);
// "[S%s]" of the server, the tag shown beside player names.
std::string getActualServerIDString(const Value& playerId);

// True when a frame or title record value is an expiry time (above 99999) rather than a flag.
bool isFrameOrTitleLimit(const Value& recordValue);

// The head frames a player may wear: framesOfVip, and every frame of the frames record
// (modules record 35) held without a time limit or with one still ahead of `now`.
Value getOwnFrameData(int64_t vip, const Value& frameRecord, double now);
// The `card_avatar_box` frames every player of that VIP level wears, ascending: those of
// enableWay 1 and those of enableWay 2 whose `condition` (a number; anything else counts 0) the
// level reaches.
std::vector<Value> framesOfVip(double vip);

// A hero's skill ids by slot (entry 1 the normal attack, entry slot + 1 the skill of that slot):
// the `card` row's first skill set, with the set of the skin's variant (its id's last digit, 0:
// none) laid over it entry by entry; empty without a row. Also calcAttrHelper's.
Value getCardSkills(const Value& cardId, const Value& skinId);

}  // namespace uieasy
