#pragma once
// The UI kit's hero marks (module card_easy): position labels, combo badges, talent icons, the
// qualification letter and image, the quality colour with its plus level, the item quality mark
// and the skill icon, and a few answers about heroes (qualification, body area, sort quality).
// Everything reads the design tables, the derived lookups and the owned heroes (the host's
// getCard); missing pictures are skipped or give false or nothing.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "def/ui_def.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/ui/image_view.h"
#include "uieasy/table.h"

namespace uieasy {

// The colour grade (1 to 6) and plus level of a hero quality (ui::QUALITY_MAP); a quality
// without an entry (0, absent) takes the entry of quality 1.
ui::QualityStep qualityStep(const Value& quality);

// A quality colour table by colour grade, as ui::QUALITY_COLOR_2.
using QualityColors = std::remove_const_t<decltype(ui::QUALITY_COLOR_2)>;

// The handbook row's roles (`location`, a number or a list) as sprites "combo/label_<role>" in a
// row from x 0, each (width + 3) × scale after the one before; missing pictures take no room.
void createHeroPosSign(engine::Node* parent, const Value& heroId, double scale = 1);
// The first `count` (default all) combo types (a number or a list) as badges "combo/<type>" in a
// row from start; returns the x after the last one, 0 without parent or types.
double createHeroCombo(engine::Node* parent, const Value& types, double scale = 1,
                       std::optional<int64_t> count = {}, engine::Vec2 start = {0, 0});
// The same badges, new and not added anywhere.
std::vector<Ref<engine::ImageView>> createHeroComboNew(const Value& types,
                                                       std::optional<int64_t> count = {});
// The hero attribute that holds the bonus of a combo type: "combo<n>Add" for a whole number n
// from 1 to 11, nothing for anything else.
std::optional<std::string> combo2ComboAdd(const Value& comboType);

struct TalentOptions {
    double scale = 1;
    bool isLight = false;
};
// One icon per talent of the hero's card row that has a `card_masteries` row, carrying the row
// as `_userData`; grey when not isLight and the player owns the hero below the talent's
// needStar. Nothing without a hero id.
std::optional<std::vector<Ref<engine::ImageView>>> createHeroTalent(const Value& heroId,
                                                                    const TalentOptions& options);
enum class Grey { No, Yes };
// The talent frame holding, in a clipping node "clipping", the icon "res/img/masteries/<icon>"
// as "sp_icon".
Ref<engine::ImageView> createOneHearoTalent(std::string_view icon, double scale = 1,
                                            Grey grey = Grey::No);

// The `qualification` of the hero's first attribute row (its lowest star); -1 without one.
int64_t getCardQualification(const Value& heroId);
// 14 "B", 15 "A", 16 "S", 17 "SS"; anything else "?".
std::string getQualificationAlphabet(const Value& qualification);
// The UI text "sm_zizhi" followed by the letter.
std::string getQualificationString(const Value& qualification);
// Shows "text_yq/zz_<qualification>" on the widget; false without a widget or picture.
bool loadQualificationImage(engine::ImageView* widget, const Value& qualification);
// The quality mark "common_icon/card_suipian_pz_<quality>" of an item quality above 2; nothing
// below or when the frame is not loaded.
Ref<engine::ImageView> loadItemQualityImage(const Value& quality);

// The label reads the key's text, followed by "+" and the plus level when there is one, in the
// colour of the quality's grade.
void setColorByQuality(engine::Node* label, const Value& nameKey, const Value& quality,
                       const QualityColors& colors = ui::QUALITY_COLOR_2);
// The same with the owned hero's quality; nothing when the player does not own it (logged).
void setQualityLab(const Value& heroId, engine::Node* label, const Value& nameKey,
                   const QualityColors& colors = ui::QUALITY_COLOR_2);

// The colour grade and plus level of a hero or hero item for sorting: kind 3 with a quality
// reads the id as a hero id; else a hero item (type 1) or hero fragment (type 2) takes the given
// quality or the owned hero's, and any other item gives (its itemQuality, false). (false, false)
// for what cannot be looked up: no row, or an unowned hero without a quality.
std::pair<Value, Value> getSortQuality(const Value& id, const Value& quality, const Value& kind);

// The picture "res/img/skill_icon/<icon in lower case>".
Ref<engine::ImageView> createSkillItem(std::string_view icon);
// The card row's `bodyArea`, {0, 213} without one.
engine::Size getCardBodyArea(const Value& heroId);
// The hero card picture formats (Bg, Frame, Icon, Mask, MaskShader, SkillIcon, combo).
Value getCardResConfig();
// {skillLvLimit = {0, 0, 20, 40}}.
Value getCardConfig();

// The module's members in the table.
void addCardEasy(Table& table);

}  // namespace uieasy
