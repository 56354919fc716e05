/*
 * Joins the player's treasure records with the configuration tables and turns the result into
 * attribute texts, filtered lists, a sort order and widgets. treasureGetData and
 * treasureGetOneData read the records, and the list, suit and sort functions build on them. A
 * record's level and star become texts in shownTexts, which treasureGetAddtion wraps and
 * treasureSetStarUp uses twice to compare two stars. No state is kept between calls except the
 * constant settings. Failed lookups end in an empty optional, an empty list or a null node, and
 * addTreasureEasy registers the functions under their names, with nil standing for an absent
 * result.
 */
#include "uieasy/treasure_easy.h"

#include "uieasy/card_spine_easy.h"

#include <tuple>

#include "base/format.h"
#include "config/treasure.h"
#include "config/tsv.h"
#include "engine/ui/image_view.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/host.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/star_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/ui/labeltool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "treasure_easy";
constexpr double kIconScale = 0.75;
// Negative, so neighbouring stars are drawn closer together than their own width.
constexpr double kStarGap = -7;

// Takes a pointer to member so that one null test of alterConfigs covers each table used here. The
// nil answered without it lets callers chain get and test only the final value with isTable.
Value lookup(Value AlterConfigs::*member) {
    return alterConfigs ? (*alterConfigs).*member : Value();
}

// The values shown for a record: its treasure row, level and star.
std::optional<std::array<TreasureAttrText, 2>> shownTexts(const Value& record) {
    // The id comes from the record itself, so a record that was altered or built by the caller
    // works just as well as an owned one.
    const Value treasureId = record.get(2);
    const Value row = tsv::commonRow("treasure", treasureId);
    if (!row.isTable()) return std::nullopt;
    const Value bands = lookup(&AlterConfigs::treasure_strengthen).get(treasureId);
    // Indexed by treasure id and then by star. A missing star row is not tested here; it reaches
    // treasureShownValues as nil, and only a missing treasure row ends the function early.
    const Value starRow =
        lookup(&AlterConfigs::treasure_star).get(treasureId).get(record.getInt(4));
    const std::array<double, 2> values =
        config::treasureShownValues(row, bands, starRow, record.getInt(1));
    const std::array<config::TreasureAttr, 2> attrs = config::treasureAttrs(row);
    std::array<TreasureAttrText, 2> out;
    // Both arrays share the index, so value k belongs to attribute k. An attribute without a text
    // stays an empty optional in its slot and does not shift the other one.
    for (int k = 0; k < 2; ++k)
        out[k] = getAttrNameAndValue(attrs[k].id, Value(values[k]));
    return out;
}

void starRow(engine::Node* holder, int64_t star) {
    if (!holder) return;
    // Clears the holder first so that a redraw with another star count replaces the old stars
    // instead of adding to them.
    holder->removeAllChildren();
    StarRowParams p;
    p.node = holder;
    p.star = star;
    p.maxStar = treasureGetConfig().MaxStar;
    p.set = StarSet::Small;
    std::optional<Nodes> stars = createStarsCommon(p);
    if (stars && !stars->empty()) arrangeItemsHorizontal(*stars, {0, 0}, {kStarGap, 0});
}

// A missing panel or label is passed over, so a layout may leave out labels it does not show.
void setText(engine::Node* panel, std::string_view child, std::string_view text) {
    if (!panel) return;
    if (engine::Node* label = panel->getChildByName(child)) labeltool::setString(*label, text);
}

}  // namespace

const TreasureConfig& treasureGetConfig() {
    // Built on the first call and kept for the rest of the program, so the returned reference can
    // be held.
    static const TreasureConfig config;
    return config;
}

std::optional<TreasureList> treasureGetData(Copy copy) {
    std::optional<Value> record = moduleRecord(treasureGetConfig().ModuleID);
    if (!record || !record->isTable()) return std::nullopt;
    // A fresh outer table, so leaving out the non-numeric keys does not alter the module record.
    // Copy::Yes additionally detaches each treasure, which a caller needs before changing one.
    TreasureList out{makeTable(), 0};
    record->asTable().forEach([&](const Value& id, const Value& treasure) {
        if (!id.isNumber()) return;
        out.treasures.set(id, copy == Copy::Yes ? treasure.deepCopy() : treasure);
        // Counts only the accepted entries: a record with keys 101, 102 and "heros" gives 2.
        ++out.count;
    });
    return out;
}

std::optional<Value> treasureGetOneData(const Value& instanceId, Copy copy) {
    if (!instanceId.isNumber()) return std::nullopt;  // the record's other members are no instances
    std::optional<Value> record = moduleRecord(treasureGetConfig().ModuleID);
    if (!record) return std::nullopt;
    const Value treasure = record->get(instanceId);
    // An unknown instance id ends here, so a returned value is certain to be a table.
    if (!treasure.isTable()) return std::nullopt;
    return copy == Copy::Yes ? treasure.deepCopy() : treasure;
}

std::optional<bool> treasureCanPartBeSynthesized(const Value& fragmentId,
                                                 const Value& fragmentRow) {
    if (fragmentId.isNil()) return std::nullopt;
    // A row handed in by the caller saves the item lookup, but fragmentId is still needed below to
    // count the owned fragments.
    const Value row = fragmentRow.isTable() ? fragmentRow : tsv::commonRow("item", fragmentId);
    const Value treasureId = row.get("attribute1");
    if (treasureId.isNil()) return std::nullopt;
    const Value treasure = tsv::commonRow("treasure", treasureId);
    if (!treasure.isTable()) return std::nullopt;
    // Reaching the number exactly is enough: with composeFragmentNum 30, owning 29 gives false and
    // 30 gives true. The empty results above mean that the question could not be answered, which
    // callers can tell apart from false.
    return ownedItemCount(fragmentId) >= treasure.getNumber("composeFragmentNum");
}

std::optional<Value> treasureGetSuitData(const Value& instanceId) {
    std::optional<Value> treasure = treasureGetOneData(instanceId);
    // The treasure id is tested before it is used as a key in the treasure table.
    if (!treasure || treasure->get(2).isNil()) return std::nullopt;
    const Value row = tsv::commonRow("treasure", treasure->get(2));
    if (!row.isTable()) return std::nullopt;
    // The table is keyed by suit id and then by star, so the final 0 selects the star-0 row
    // whatever the star of the treasure itself.
    const Value suit = lookup(&AlterConfigs::treasure_suit).get(row.getInt("suitId")).get(0);
    if (!suit.isTable()) return std::nullopt;
    return suit;
}

std::optional<Value> treasureGetQHData(const Value& treasureId, const Value& level) {
    if (treasureId.isNil()) return std::nullopt;
    // Bands are stored under a key derived from the level, not under each level, so
    // treasureBandKey has to translate it first. A level that is no number is read as 1.
    const Value band = lookup(&AlterConfigs::treasure_strengthen)
                           .get(treasureId)
                           .get(config::treasureBandKey(level.toInt(1)));
    if (!band.isTable()) return std::nullopt;
    return band;
}

std::optional<std::array<TreasureAttrText, 2>> treasureGetAddtion(const Value& instanceId,
                                                                  const Value& record) {
    // A record that is given wins and the instance id is then ignored. treasureSetStarUp depends
    // on this to get values for a star the player does not have yet.
    Value r = record;
    if (!r.isTable()) {
        std::optional<Value> own = treasureGetOneData(instanceId);
        if (!own) return std::nullopt;
        r = *own;
    }
    return shownTexts(r);
}

std::optional<bool> treasureCheckEuqipLevel(const Value& treasureId, const Value& heroId,
                                            ShowTip showTip) {
    if (treasureId.isNil()) return std::nullopt;
    // A treasure without a row requires level 0, so the check then passes even for a hero the
    // player does not own, since 0 >= 0.
    const double required = tsv::commonRow("treasure", treasureId).getNumber("wearLevel");
    std::optional<Value> card = ownedCard(heroId);
    const double level = card ? card->getNumber("level") : 0;
    // The required level itself passes: with wearLevel 40, a hero at 40 may wear the treasure and
    // one at 39 may not.
    if (level >= required) return true;
    // The toast appears only on the failing path, so a caller can run the check silently while
    // drawing and ask for the message on a touch.
    if (showTip == ShowTip::Yes)
        uieasy::showTip(langtool::formatStr(Value("treasure_not_touch_wear_level"), required));
    return false;
}

namespace {

// The player's treasures that pass the test, in the record's order.
template <class Keep>
std::vector<TreasureEntry> ownedWhere(Keep keep) {
    std::vector<TreasureEntry> out;
    if (std::optional<TreasureList> all = treasureGetData()) {
        all->treasures.asTable().forEach([&](const Value& id, const Value& t) {
            if (keep(t)) out.push_back({id, t});
        });
    }
    return out;
}

}  // namespace

std::vector<TreasureEntry> treasureGetBWDataInCard(const Value& heroId) {
    if (heroId.isNil()) return {};
    return ownedWhere([&](const Value& t) {
        const Value hero = t.get(3);
        // An unworn treasure holds 0 as its hero. Ruling that out first keeps a call with hero id
        // 0 from returning all the treasures nobody wears.
        return !hero.isNil() && hero.toNumber() != 0 && hero == heroId;
    });
}

std::vector<TreasureEntry> treasureGetBWDataAccPos(const Value& position) {
    if (position.isNil()) return {};
    return ownedWhere([&](const Value& t) {
        // The position belongs to the configuration row, not to the record, so each treasure is
        // looked up by its id. One without a row is left out.
        const Value row = tsv::commonRow("treasure", t.get(2));
        return row.isTable() && row.get("position") == position;
    });
}

std::vector<TreasureEntry> treasureGetBWLocalDataAccPos(const Value& position) {
    std::vector<TreasureEntry> out;
    if (position.isNil()) return out;
    // Reads the configuration table instead of the player's record, so the entries carry treasure
    // ids and rows. A table that is not there gives an empty list.
    if (const ::Table* rows = tsv::common("treasure").tablePtr()) {
        rows->forEach([&](const Value& id, const Value& row) {
            if (row.get("position") == position) out.push_back({id, row});
        });
    }
    return out;
}

bool treasureSort(const Value& a, const Value& b) {
    // NOTE: a rank per treasure rather than the steps with their "false when missing" exits, so
    // that treasures without a record or row still sort in one strict weak ordering.
    auto rank = [](const Value& id) {
        std::optional<Value> t = id.isNil() ? std::nullopt : treasureGetOneData(id);
        const Value row = t ? tsv::commonRow("treasure", t->get(2)) : Value();
        const bool hasRow = row.isTable();
        // Tuples compare from left to right, so a later member counts only when all earlier ones
        // are equal. False sorts before true, which puts found before missing and free before
        // worn. Numbers that should run from high to low are negated: qualification 5 becomes -5
        // and goes before 4, which becomes -4. hasRow is true only when t holds a record, so the
        // level is never read from an empty optional.
        return std::tuple{!t.has_value(),
                          t && t->getNumber(3) != 0,
                          !hasRow,
                          hasRow ? -row.getNumber("qualification") : 0.0,
                          hasRow ? row.getNumber("suitId") : 0.0,
                          hasRow ? -row.getNumber("position") : 0.0,
                          hasRow ? -t->getNumber(1) : 0.0};
    };
    // Each comparison looks up both treasures again, so sorting a long list repeats these lookups
    // many times.
    return rank(a) < rank(b);
}

void treasureSetIconAndName(engine::Node* cell, const TreasureEntry& entry) {
    if (!cell) return;
    const Value treasureId = entry.data.get(2);
    if (engine::Node* holder = cell->getChildByName("img_icon_bg")) {
        // The icon is made from the treasure id and the instance id together. If none can be made,
        // the holder stays as it is and the name is still set.
        if (Ref<engine::Node> icon = createItem(treasureId, entry.id)) {
            icon->setScale(kIconScale);
            icon->setName("node_icon");
            nodeex::alignCenter(*icon, *holder);
            holder->addChild(icon);
        }
    }
    const Value row = tsv::commonRow("treasure", treasureId);
    const Value item = tsv::commonRow("item", treasureId);
    engine::Node* name = cell->getChildByName("lab_name");
    // The icon is already in place here, so a missing row leaves only the name label as it was.
    if (!name || !row.isTable() || !item.isTable()) return;
    labeltool::setString(*name, langtool::getStr(item.get("itemName")));
    // A qualification without an entry in the colour table keeps the label's present colour.
    if (auto c = ui::TREASURE_QUALITY_COLOR.find(row.getInt("qualification")))
        labelEffect::color(*name, parts::color4(*c));
}

Ref<engine::SkeletonAnimation> treasureEquipEffect(std::string name) {
    SpineParams params;
    params.anim = "stand";
    Ref<engine::SkeletonAnimation> effect = createCommonSpine(
        formatText(ui::SPINE_TREASURE_UI_PATH, "treasure_equip", "treasure_equip"), params);
    // The null test must come before the name and visibility are set, because the spine may fail
    // to be made.
    if (!effect) return effect;
    effect->setName(std::move(name));
    // Starts hidden, so the caller has to make it visible when the effect is to be seen.
    effect->setVisible(false);
    return effect;
}

void treasureSetSuitAddition(engine::Node* container, const Value& suitRow,
                             const SuitAdditionOptions& o) {
    if (!container || !suitRow.isTable()) return;
    // Pairs each piece count with the row's members for that bonus. The position in this list also
    // gives the label its number, so the 4-piece bonus goes to "lab_add_2".
    const struct {
        int64_t pieces;
        const char* id;
        const char* value;
    } lines[] = {{2, "suit2Id", "suit2Value"}, {4, "suit4Id", "suit4Value"}};
    double y = 0;
    for (size_t i = 0; i < 2; ++i) {
        const std::string name = "lab_add_" + std::to_string(i + 1);
        // A label left by an earlier call or placed by the layout is reused, so calling again
        // updates the two lines instead of stacking new ones.
        engine::Node* label = container->getChildByName(name);
        if (!label) {
            Ref<engine::Text> text = labeltool::newText("", o.fontSize);
            // The anchor is the top left corner, so a label's position is its upper edge and the
            // lines can be stacked downwards from y 0.
            text->setAnchorPoint({0, 1});
            text->setName(name);
            text->setTextColor(parts::color4(o.defColor));
            container->addChild(text);
            // The container holds the label after addChild, so the plain pointer stays valid when
            // the Ref goes out of scope.
            label = text.get();
        }
        const Value id = suitRow.get(lines[i].id);
        const Value value = suitRow.get(lines[i].value);
        std::string effect;
        // The value member has two meanings: for a bonus that grants a skill it is the key of a
        // skill row, otherwise it is the amount of the attribute named by the id.
        if (config::treasureSuitGrantsSkill(id)) {
            // NOTE: a skill without a short description shows an empty effect, not filler text.
            const Value key = tsv::dataRow("skill_common", value).get("desc_short");
            if (!key.isNil()) effect = langtool::getStr(key);
        } else if (!id.isNil() && !value.isNil()) {
            if (auto nv = getAttrNameAndValue(id, value))
                effect = formatText("%s +%s", nv->first, nv->second);
        }
        // With a count of 3, the 2-piece line gets the active colour and the 4-piece line the
        // inactive one. Without a count no colour is set here, so a new label keeps defColor and a
        // reused one keeps what it had.
        if (o.count)
            labelEffect::color(
                *label,
                parts::color4(*o.count >= lines[i].pieces ? o.activeColor : o.unactiveColor));
        // A bonus without an effect text still gets its line, which then ends after the colon.
        labeltool::setString(
            *label, formatText("%s%s:%s",
                               langtool::getStr(Value("number_" + std::to_string(lines[i].pieces))),
                               langtool::getStr(Value("treasure_suit_effect")), effect));
        label->setPosition(0, y);
        y -= label->getContentSize().height + o.gapY;
    }
}

void treasureSetStarUp(engine::Node* panel, const Value& instanceId, const Value& record) {
    if (!panel || !record.isTable()) return;
    const int64_t star = record.getInt(4);
    starRow(panel->getChildByName("node_stars"), star);
    starRow(panel->getChildByName("node_next_stars"), star + 1);
    // The deep copy keeps the raised star out of the caller's record, which would otherwise show a
    // star-up that has not happened.
    Value next = record.deepCopy();
    next.set(4, Value(star + 1));
    const auto now = treasureGetAddtion(instanceId, record);
    const auto after = treasureGetAddtion(instanceId, next);
    // Both star rows are already drawn at this point; without current values the three labels keep
    // their old text.
    if (!now) return;
    const TreasureAttrText& first = (*now)[0];
    setText(panel, "lab_attr_name", first ? first->first : std::string());
    setText(panel, "lab_curr_add", first ? first->second : std::string("0"));
    // Missing values for the next star show as "0" and do not stop the current ones from being
    // shown.
    const TreasureAttrText nextFirst = after ? (*after)[0] : std::nullopt;
    setText(panel, "lab_next_add", nextFirst ? nextFirst->second : std::string("0"));
}

Ref<engine::Node> treasureSuitViewItemUI(const Value& instanceId, const Value& treasureId,
                                         std::optional<int> renderTag) {
    if (instanceId.isNil() || treasureId.isNil()) return nullptr;
    const Value item = tsv::commonRow("item", treasureId);
    if (!item.isTable()) return nullptr;
    ItemIconParams p;
    p.renderTag = renderTag;
    Ref<engine::Node> icon = createItem(treasureId, instanceId, Value(0), p);
    if (!icon) return nullptr;
    // Opacity 0 hides the frame's own picture, while switching the cascade off keeps that opacity
    // from reaching its children. Z-order 1 puts the frame below the level label, which gets 2.
    if (engine::Node* frame = icon->getChildByName(ui::IconName["ImgFrame"])) {
        frame->setLocalZOrder(1);
        frame->setOpacity(0);
        frame->setCascadeOpacity(engine::Cascade::Off);
    }
    const std::string bg =
        formatText("common_icon/gambling_icon_%s.astc", item.getInt("itemQuality", 1));
    // The background is swapped only when the picture is already loaded; otherwise the icon keeps
    // the one createItem gave it. An item without itemQuality uses the picture for quality 1.
    if (parts::frameLoaded(bg))
        if (auto* image =
                dynamic_cast<engine::ImageView*>(icon->getChildByName(ui::IconName["ImgBg"])))
            image->loadTexture(bg, engine::PictureSource::Frame);
    if (engine::Node* level = icon->getChildByName(ui::IconName["LabLevel"])) {
        level->setAnchorPoint({0.5, 0.5});
        // Centred across the icon's width, 12 units above its lower edge; the centre anchor set
        // above makes this the middle of the label.
        level->setPosition(icon->getContentSize().width / 2, 12);
        level->setLocalZOrder(2);
    }
    // Relative to where createItem put the stars, so the shift of 10 is applied just once, to a
    // newly made icon.
    if (engine::Node* stars = icon->getChildByName(ui::IconName["NodeStars"]))
        stars->setPositionY(stars->getPositionY() + 10);
    if (engine::Node* marks = icon->getChildByName(ui::IconName["ImgAttrSign"]))
        marks->setVisible(false);
    return icon;
}

namespace {

// Gives each entry as a record with id and data, the same shape the treasureSetIconAndName member
// takes, so an element of the list can be passed straight on.
Value entriesValue(const std::vector<TreasureEntry>& entries) {
    Value out = makeTable();
    for (const TreasureEntry& e : entries)
        out.asTable().append(makeMap({{"id", e.id}, {"data", e.data}}));
    return out;
}

Value attrTextsValue(const std::optional<std::array<TreasureAttrText, 2>>& texts) {
    if (!texts) return Value();
    Value out = makeTable();
    // An attribute without a text becomes an empty table, not a gap, so the second attribute stays
    // the second element even when the first is missing.
    for (const TreasureAttrText& t : *texts)
        out.asTable().append(t ? makeList({Value(t->first), Value(t->second)}) : makeTable());
    return out;
}

Value configRecord(const TreasureConfig& c) {
    return makeMap({{"MaxMasterLv", c.MaxMasterLv},
                    {"MaxPos", c.MaxPos},
                    {"MaxStar", c.MaxStar},
                    {"ModuleID", c.ModuleID},
                    {"PosName", Value(c.PosName)},
                    {"PosTitleName", Value(c.PosTitleName)}});
}

// {gapY, defColor, fontSize, activeColor, unactiveColor, count}; the defaults are written into
// the record.
SuitAdditionOptions suitAdditionOptions(const Value& v) {
    SuitAdditionOptions o;
    o.gapY = margs::numberField(v, "gapY", o.gapY);
    o.defColor = margs::colorField(v, "defColor", o.defColor);
    o.fontSize = margs::numberField(v, "fontSize", o.fontSize);
    o.activeColor = margs::colorField(v, "activeColor", o.activeColor);
    o.unactiveColor = margs::colorField(v, "unactiveColor", o.unactiveColor);
    // The count stays unset unless a number is given. That differs from 0, which would paint both
    // lines in the inactive colour.
    if (v.get("count").isNumber()) o.count = v.getInt("count");
    return o;
}

}  // namespace

// Each wrapper reads its arguments by position and converts them to the typed parameters. An
// optional truth value comes back as true, false or nil, so a caller that must tell "no" from
// "unknown" has to test for nil.
void addTreasureEasy(Table& table) {
    table.setFunction(kModule, "treasureGetConfig",
                      [](Args) { return configRecord(treasureGetConfig()); });
    // (container, suit row, options)
    table.setFunction(kModule, "treasureSetSuitAddition", [](Args args) {
        treasureSetSuitAddition(margs::node(margs::at(args, 0)), margs::at(args, 1),
                                suitAdditionOptions(margs::at(args, 2)));
    });
    table.setFunction(kModule, "treasureGetData", [](Args args) -> Value {
        const Copy copy = margs::at(args, 0).truthy() ? Copy::Yes : Copy::No;
        std::optional<TreasureList> list = treasureGetData(copy);
        if (!list) return Value();
        // The result's shape depends on the argument: with a copy it is the map of treasures
        // alone, without one it is a list of the map and the count.
        return copy == Copy::Yes ? list->treasures : makeList({list->treasures, list->count});
    });
    table.setFunction(kModule, "treasureCanPartBeSynthesized", [](Args args) -> Value {
        std::optional<bool> ok =
            treasureCanPartBeSynthesized(margs::at(args, 0), margs::at(args, 1));
        return ok ? Value(*ok) : Value();
    });
    table.setFunction(kModule, "treasureGetSuitData", [](Args args) -> Value {
        return treasureGetSuitData(margs::at(args, 0)).value_or(Value());
    });
    table.setFunction(kModule, "treasureGetAddtion", [](Args args) {
        return attrTextsValue(treasureGetAddtion(margs::at(args, 0), margs::at(args, 1)));
    });
    table.setFunction(kModule, "treasureGetBWDataInCard", [](Args args) {
        return entriesValue(treasureGetBWDataInCard(margs::at(args, 0)));
    });
    table.setFunction(kModule, "treasureGetBWDataAccPos", [](Args args) {
        return entriesValue(treasureGetBWDataAccPos(margs::at(args, 0)));
    });
    table.setFunction(kModule, "treasureGetBWLocalDataAccPos", [](Args args) {
        return entriesValue(treasureGetBWLocalDataAccPos(margs::at(args, 0)));
    });
    // (panel, instanceId, record)
    table.setFunction(kModule, "treasureSetStarUp", [](Args args) {
        treasureSetStarUp(margs::node(margs::at(args, 0)), margs::at(args, 1), margs::at(args, 2));
    });
    // (cell, {id, data})
    table.setFunction(kModule, "treasureSetIconAndName", [](Args args) {
        const Value entry = margs::at(args, 1);
        treasureSetIconAndName(margs::node(margs::at(args, 0)),
                               {entry.get("id"), entry.get("data")});
    });
    table.setFunction(kModule, "treasureGetOneData", [](Args args) -> Value {
        const bool copy = margs::at(args, 1).truthy();
        return treasureGetOneData(margs::at(args, 0), copy ? Copy::Yes : Copy::No)
            .value_or(Value());
    });
    table.setFunction(kModule, "treasureGetQHData", [](Args args) -> Value {
        const Value level = margs::at(args, 1);
        // A nil level is replaced by 1 here because passing it on explicitly would bypass the
        // default argument.
        return treasureGetQHData(margs::at(args, 0), level.isNil() ? Value(1) : level)
            .value_or(Value());
    });
    table.setFunction(kModule, "treasureSort", [](Args args) {
        return treasureSort(margs::at(args, 0), margs::at(args, 1));
    });
    table.setFunction(kModule, "treasureCheckEuqipLevel", [](Args args) -> Value {
        std::optional<bool> ok =
            treasureCheckEuqipLevel(margs::at(args, 0), margs::at(args, 1),
                                    margs::at(args, 2).truthy() ? ShowTip::Yes : ShowTip::No);
        return ok ? Value(*ok) : Value();
    });
    table.setFunction(kModule, "treasureSuitViewItemUI", [](Args args) {
        const Value tag = margs::at(args, 2);
        // A tag that is no number counts as not given, so the icon is made without a render tag.
        return margs::handle(treasureSuitViewItemUI(
            margs::at(args, 0), margs::at(args, 1),
            tag.isNumber() ? std::optional(static_cast<int>(tag.toInt())) : std::nullopt));
    });
}

}  // namespace uieasy
