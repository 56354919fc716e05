/*
 * Draws the parts of one ranking line into a widget the caller owns, finding them by name and
 * skipping those the widget lacks. The place and the background depend only on the place number;
 * the head or icon and the name come from the entry. drawPlayer and drawGuild both empty the
 * holders first, so a line can switch between the two kinds without leftovers. No state is kept
 * here.
 */
#include "views/city/rank/rank_line.h"

#include <algorithm>

#include "base/format.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "uieasy/guild_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_ui/ui/nodetool.h"

namespace rank_line {

namespace {

constexpr double kPlaceKerning = -6;
constexpr int64_t kOwnBackgrounds = 4;
constexpr std::string_view kNameStyle = "PLAYER_TITLE_WIDTH_RANK";

// Null both for a missing child and for one of another type, so callers need a single check.
template <class T = engine::Node>
T* child(engine::Node& line, std::string_view name) {
    return dynamic_cast<T*>(nodetool::get(line, name));
}

// The holders emptied of what the list before put there.
void clearHolders(engine::Widget& line) {
    for (const char* name : {"node_icon", "node_name"})
        if (engine::Node* holder = child(line, name)) holder->removeAllChildren();
    // Guild names are written into this label, player names are built as a widget in node_name.
    // Hiding it here keeps an old guild name from showing beside a player's.
    if (auto* label = child<engine::Text>(line, "lab_name")) {
        label->setString("");
        label->setVisible(false);
    }
}

}  // namespace

void drawPlace(engine::Widget& line, int64_t place) {
    auto* number = child<engine::Text>(line, "lab_rank");
    auto* image = child<engine::ImageView>(line, "img_rank");
    // Both visibilities are set on every call, because a reused line may have shown the other one
    // before.
    if (number) number->setVisible(place > 3);
    if (image) image->setVisible(place <= 3);
    if (place > 3) {
        if (number) {
            number->setString(std::to_string(place));
            number->setAdditionalKerning(kPlaceKerning);
        }
        return;
    }
    if (!image) return;
    // Place 2 loads "rank_yq/icon_rank_2.astc"; 0 or less loads the off-list image.
    image->loadTexture(place >= 1 ? formatText(kPlaceImage, std::to_string(place))
                                  : std::string(kOffListImage));
}

void drawBackground(engine::Widget& line, int64_t place) {
    auto* bg = child<engine::ImageView>(line, "img_line_bg");
    if (!bg) return;
    // Places from 4 on, and a place off the list, share the fourth background.
    const int64_t shown = place >= 1 ? std::min<int64_t>(place, kOwnBackgrounds) : kOwnBackgrounds;
    // Place 2 gives hk_2, while 7 and 0 both give hk_4.
    bg->loadTexture(formatText(kLineBackground, std::to_string(shown)));
}

void drawPlayer(engine::Widget& line, const Value& entry) {
    clearHolders(line);
    if (engine::Node* holder = child(line, "node_icon")) {
        if (Ref<engine::Widget> head = uieasy::createPlayerHead(entry)) {
            head->setScale(kIconScale);
            holder->addChild(head);
        }
    }
    auto* label = child<engine::Text>(line, "lab_name");
    engine::Node* holder = child(line, "node_name");
    if (!holder) return;
    const Value own = uieasy::hostPlayer().get("playerId");
    uieasy::PlayerNameStyle style;
    style.configStyle = std::string(kNameStyle);
    // The hidden label still serves as the source of the font size.
    if (label) style.fontSize = label->getFontSize();
    // The nil check keeps an entry without an id from matching a host player without one.
    const bool mine = !entry.get("playerId").isNil() && entry.get("playerId") == own;
    style.fontColor = ui::TEXT_COLOR[mine ? 10 : 13];
    if (Ref<engine::Widget> name = uieasy::createPlayerName(entry, style)) holder->addChild(name);
}

// Both signs are needed: an empty name with a real avatar is not a disbanded guild, nor is an
// entry with no name field at all.
bool guildGone(const Value& entry) {
    const Value name = entry.get("name");
    const Value avatar = entry.get("avatar");
    const bool noAvatar = avatar.isNil() || (avatar.isString() && avatar.asString().empty()) ||
                          (avatar.isNumber() && avatar.asNumber() == 0);
    return name.isString() && name.asString().empty() && noAvatar;
}

void drawGuild(engine::Widget& line, const Value& entry) {
    clearHolders(line);
    const bool gone = guildGone(entry);
    if (engine::Node* holder = child(line, "node_icon")) {
        uieasy::GuildIconOptions options;
        options.iconScale = kIconScale;
        const Value icon = gone ? Value(kGoneGuildIcon) : entry.get("avatar");
        if (Ref<engine::Node> node = uieasy::crateGuildIcon(icon, options)) {
            node->setName("guild_icon");
            holder->addChild(node);
        }
    }
    if (auto* label = child<engine::Text>(line, "lab_name")) {
        // clearHolders has just hidden the label, so it must be shown again.
        label->setVisible(true);
        label->setString(gone ? langtool::getStr("guild_has_gone")
                              : textOrNumberText(entry.get("name")));
    }
}

// Anything but a number, a numeric text included, gives "0".
std::string numberText(const Value& v) {
    return v.isNumber() ? numberToText(v) : std::string("0");
}

}  // namespace rank_line
