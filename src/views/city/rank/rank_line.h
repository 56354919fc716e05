#pragma once
// One line of a ranking list, as the rankings screen and the power board draw it: the place (a
// number above 3, the place image for 1 to 3, the not-on-the-list image for 0 or less), the head
// and name of a player or the icon and name of a guild. Whatever an earlier list left in the
// line's holders is removed first, so one widget serves every list.
//
// A line widget holds: img_line_bg, lab_rank, img_rank, node_icon, lab_name (the font and colour
// of the name), node_name, lab_extra, lab_value and btn_zan with lab_zan.

#include <cstdint>

#include "base/value.h"
#include "engine/ui/widget.h"

namespace rank_line {

inline constexpr std::string_view kPlaceImage = "rank_yq/icon_rank_%s.astc";
inline constexpr std::string_view kOffListImage = "rank_yq/weishangbang.astc";
inline constexpr std::string_view kLineBackground = "1_kuangjiasucai_yq/hk_%s.astc";
inline constexpr int64_t kGoneGuildIcon = 107;
inline constexpr double kIconScale = 0.9;

void drawPlace(engine::Widget& line, int64_t place);
// The background of the line at that place (the first three have their own).
void drawBackground(engine::Widget& line, int64_t place);
// The player's head and name; the name in colour 10 for the player's own entry, else 13.
void drawPlayer(engine::Widget& line, const Value& entry);
// The guild's icon and name; a disbanded guild (`name` "" with `avatar` "" or 0) shows icon 107
// and "guild_has_gone".
void drawGuild(engine::Widget& line, const Value& entry);
// Whether the entry marks a disbanded guild.
bool guildGone(const Value& entry);
// The number of a field, 0 when absent, as text.
std::string numberText(const Value& v);

}  // namespace rank_line
