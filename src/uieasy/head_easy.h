#pragma once
// The UI kit's head widgets (module head_easy): the player head (avatar icon in a head frame,
// with level and VIP badges), the name line (title, name, server tag), head frames and titles as
// the choosers list them, the battle-style portrait of a boss, and hero heads (a hero's avatar in
// its quality frame with stars, level, plus marks and combo badge).
//
// Each returns a new node that is not yet added to a parent, or nothing when the data it needs is
// absent. Children carry the names of ui::PlayerHeadName and ui::HeadName, so screens reach single
// layers (greying "img_icon", for example). Missing pictures fall back: an avatar to
// ui::UNKNOWN_COMMON_ICON, a frame image to the default frame with a label naming the missing
// file, a title to the placeholder picture, a level badge to that of frame 1; every miss is
// logged.
//
// A player's avatar packs the icon and the frame: icon id + frame id × 100000 (uieasy_data.h).

#include <optional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "base/value.h"
#include "def/ui_def.h"
#include "engine/clipping_node.h"
#include "engine/node.h"
#include "engine/ui/image_view.h"
#include "engine/ui/widget.h"
#include "uieasy/table.h"

namespace uieasy {

struct PlayerHeadParams {
    int renderTag = 0;  // every layer takes renderTag + its offset
    double iconScale = 1;
    double vipScale = 1;
    double levelScale = 1;
    bool hideVip = false;
    bool hideLevel = false;
    bool test = false;
};

// The head "node_player_head" of a playerShowData: `itemId` and `frameId` when both are set, else
// the packed `avatar`; the VIP badge when `privacy` is not 0 (absent counts as 0) and `vip` is 1
// or more, the level badge for a `level` of 0 or more. Nothing without a record or avatar.
Ref<engine::Widget> createPlayerHead(const Value& player, const PlayerHeadParams& params = {});

struct PlayerNameStyle {
    double fontSize = 35;
    ui::Color fontColor = ui::TEXT_COLOR[1];
    // The setting that gives {slot width, title scale} of the title in front of the name.
    std::string configStyle = "PLAYER_TITLE_WIDTH";
};
// "lab_name": `name` followed by the server tag of `playerId` when set, after the title of
// `title` when it is above 0. Anchored at (0, 0); its height is the font size.
Ref<engine::Widget> createPlayerName(const Value& record, const PlayerNameStyle& style = {});

// The title's animation or image (`card_title`); the placeholder picture, with the title's name
// when the row names a missing image. Nothing for an absent id.
Ref<engine::Node> createCommonTitle(const Value& titleId);
// The head frame alone, as the head chooser lists frames; a frame id without a row gives the
// placeholder picture with the id written on it.
Ref<engine::Node> createHeadFrame(const Value& frameId);
enum class Countdown { No, Yes };
enum class Backdrop { No, Yes };
// One cell of the head-frame chooser: the frame over its name, with the label "lab_count_down"
// for the remaining time of a time-limited frame.
Ref<engine::Node> createKuangItem(const Value& frameId, Countdown countdown = Countdown::No,
                                  Backdrop backdrop = Backdrop::No);
// A clipping node "clipping" showing the icon picture at the scale within the stencil picture's
// shape; nothing for an empty path.
Ref<engine::ClippingNode> createSimpleClippingNode(std::string_view stencil, std::string_view icon,
                                                   double scale = 1);

// The hero's avatar "card_avatar/<animation>_avatar" in a widget: the animation of the hero's
// skin of that id (0 the hero's own), else cardAni.
Ref<engine::Widget> createHeroHeadBase(std::string_view cardAni, const Value& heroId,
                                       const Value& skinId = Value(),
                                       std::optional<int> renderTag = {});

struct HeroHeadParams {
    Value heroId;
    Value quality;  // 1 when absent
    Value star;     // the own-star row for a star of 1 or more
    Value level;    // a badge when given, 0 included
    bool plusMarks = false;
    bool combo = false;
    Value skinId;
    std::optional<int> renderTag;  // without it every layer takes render tag 0
};
// The hero head; nothing for a hero without a `card` row.
Ref<engine::Widget> createHeroHead(const HeroHeadParams& params);
// The head of the player's hero (the given record, else the owned hero's). Without options:
// quality, stars, level, plus marks, combo badge and skin of the hero. With options: stars when
// `star` is set, the level when `level` is set, plus marks with `starStep`, the combo badge with
// `combo`, the hero's skin and the options' `renderTag`. Nothing for a hero the player lacks.
Ref<engine::Widget> createOwnHeroHead(const Value& heroId, const Value& options = Value(),
                                      const Value& hero = Value());
// The head of a hero described by a record (`quality`, `star`, `level`, `starStep`, `combo`,
// `skin`); nothing without the record.
Ref<engine::Widget> createOtherHeroHead(const Value& heroId, const Value& data,
                                        std::optional<int> renderTag = {});
// The head of the server's hero array (formatCardData), with plus marks and no combo badge.
Ref<engine::Widget> createHeroHeadByServerData(const Value& serverCard);

struct HeroHeadShowOptions {
    Value avatar;  // a packed avatar: its icon id stands for the hero id
    bool light = false;
    Value level;  // a badge for a level of 0 or more
    double levelScale = 1;
    bool test = false;
};
// The large battle-style portrait of a boss or hero (a hero id or a skin item id).
Ref<engine::Widget> createHeroHeadShow(const Value& heroId, const HeroHeadShowOptions& options);

// The module's members in the table.
void addHeadEasy(Table& table);

}  // namespace uieasy
