/*
 * Turns the trick lookups and the player's trick records into display states, and fills the
 * widgets that show them. trickDataHandler joins each lookup entry with its record and passes an
 * unlocked trick's part levels to trickPartDataHandler, whose results become the red dot and
 * star-up flags. The badge, by-type and by-id queries work on those states, which are rebuilt per
 * call unless the caller supplies them. The widget functions read lookup rows directly and reuse
 * children by name or index, so the same node can be filled repeatedly. The closing part converts
 * the structs to and from Values and registers the functions in the module table.
 */
#include "uieasy/trick_easy.h"

#include <algorithm>
#include <string>

#include "base/format.h"
#include "base/number.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rich_text.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/star_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "trick_easy";
// Upper bound for the partId1, partId2, ... scan of a locked trick's row; the scan normally ends
// earlier, at the first missing column.
constexpr int64_t kMaxPartCells = 999;
// Stands in when a row has no quality, so its texts still get a colour looked up.
constexpr int64_t kDefaultQuality = 3;
constexpr int64_t kShineQuality = 5;
constexpr int64_t kLoopQuality = 4;
// User field on the shine node holding the quality it currently shows; the node's completion
// listener reads it.
constexpr std::string_view kQualityField = "trickQuality";

// Nil while the configs are not there, so callers test isTable before walking the lookup.
Value tricks() {
    return alterConfigs ? alterConfigs->trick : Value();
}
Value partRows() {
    return alterConfigs ? alterConfigs->trick_part : Value();
}
// Read from the settings on each call; 0 when the setting gives no number, in which case an
// unlocked trick counts as being at its top star.
int64_t maxStar() {
    return easy::settingInForce("TRICK_MAX_STAR").toInt(0);
}

// A pair is {id, count} by position, and both have to be numbers.
bool isCostPair(const Value& pair) {
    return pair.isTable() && pair.get(1).isNumber() && pair.get(2).isNumber();
}

// A cost of one pair or a list of pairs, as a list of pairs; nil for anything else, so that a
// malformed cost offers nothing rather than a level-up that costs nothing.
Value costList(const Value& cost) {
    if (!cost.isTable()) return Value();
    // A number in slot 1 means the table is itself one pair, so it is wrapped: {101, 5} becomes
    // {{101, 5}}. A list of pairs has a table in slot 1 and goes on to the checks below.
    if (cost.get(1).isNumber()) return isCostPair(cost) ? makeList({cost}) : Value();
    const ::Table& pairs = cost.asTable();
    // length counts the sequence and size counts the entries, so they differ when there are gaps
    // or extra keys. Two pairs plus one named entry give 2 against 3, and the whole cost is
    // refused. An empty table is refused here too.
    if (pairs.length() == 0 || pairs.length() != pairs.size()) return Value();
    bool allPairs = true;
    // One bad pair rejects the entire list; dropping just that pair would make the cost look
    // cheaper than it is.
    pairs.forEachIndex(
        [&](int64_t, const Value& pair) { allPairs = allPairs && isCostPair(pair); });
    return allPairs ? cost : Value();
}

// A level that is nil or no number falls back to DefLevel, the star-0 row, which is the row a
// locked trick is shown with.
Value trickRow(const TrickRef& trick) {
    return tricks().get(trick.id).get(trick.level.toInt(trickGetConfig().DefLevel));
}

void qualityColor(engine::Node& label, const Value& row) {
    // A quality without an entry in the colour map leaves the label's colour as it was.
    if (auto c = ui::TRICK_QUALITY_COLOR.find(row.getInt("quality", kDefaultQuality)))
        labelEffect::color(label, parts::color4(*c));
}

// The shine of a cell: "stand" looped, and for quality 5 "stand" and "stand1" in turn.
void refreshShine(engine::Node& cell, const Value& row) {
    // A cell filled before already has its shine, so the node and its listener are reused instead
    // of stacking a second one.
    auto* shine = dynamic_cast<engine::SkeletonAnimation*>(cell.getChildByName("sp_effect"));
    if (!shine) {
        SpineParams sp;
        sp.anim = "stand";
        sp.loop = true;
        Ref<engine::SkeletonAnimation> created = createCommonSpine(
            formatText(ui::SPINE_EFFECT_PATH, "ui_shanguang", "ui_shanguang"), sp);
        if (!created) return;
        created->setName("sp_effect");
        created->setAnchorPoint({0.5, 0.5});
        nodeex::alignCenter(*created, cell);
        // The listener belongs to the node it drives, so it never outlives it.
        engine::SkeletonAnimation* self = created.get();
        // For quality 5 the node starts with the looped "stand"; when a pass completes, "stand1"
        // plays once, its completion starts "stand" once, and so on. Other qualities leave the
        // listener without effect.
        created->setCompleteListener([self](engine::TrackEntry& entry) {
            // The quality is read when the event fires, not captured at creation, because a reused
            // cell may show another trick by then.
            if (self->getUserField(kQualityField).toInt() != kShineQuality) return;
            if (entry.getAnimationName() == "stand")
                self->setAnimation(0, "stand1", false);
            else if (entry.getAnimationName() == "stand1")
                self->setAnimation(0, "stand", false);
        });
        cell.addChild(created);
        shine = created.get();
    }
    const int64_t quality = row.getInt("quality");
    // A reused node may be in the middle of the one-shot alternation of quality 5, so the loop is
    // set again explicitly.
    if (quality == kLoopQuality) shine->setAnimation(0, "stand", true);
    // Has to be updated on every refresh, since the listener decides from this field alone whether
    // to alternate.
    shine->setUserField(kQualityField, Value(quality));
    shine->setVisible(true);
}

}  // namespace

// One shared instance, built on the first call; the returned reference stays valid for the rest of
// the run.
const TrickConfig& trickGetConfig() {
    static const TrickConfig config;
    return config;
}

// Two kinds of nothing: no optional when the id is nil or the module record is missing, and an
// optional holding whatever the record gives for the id otherwise.
std::optional<Value> trickGetOneData(const Value& trickId) {
    if (trickId.isNil()) return std::nullopt;
    std::optional<Value> record = moduleRecord(trickGetConfig().ModuleId);
    if (!record) return std::nullopt;
    return record->get(trickId);
}

// Works on one trick: each entry of the level map is checked against the part lookup for its row
// and its next cost, then the list is sorted and summed up into the two flags that
// trickDataHandler turns into redDot and canUp.
std::optional<TrickParts> trickPartDataHandler(const Value& partLevels, const Value& trickRow) {
    const Value lookup = partRows();
    if (!partLevels.isTable() || !trickRow.isTable() || !lookup.isTable()) return std::nullopt;
    TrickParts out;
    const int64_t maxLv = trickRow.getInt("maxLevel");
    partLevels.asTable().forEach([&](const Value& partId, const Value& levelValue) {
        const int64_t level = levelValue.toInt();
        // A part without a row at its present level is skipped entirely, so it counts neither for
        // anyCanUp nor for allMax.
        if (!lookup.get(partId).get(level).isTable()) return;
        TrickPartState s;
        s.id = partId.toInt();
        s.level = level;
        s.maxLv = maxLv;
        // The cap comes from the trick's current star row, not from the part rows. With maxLevel
        // 10, a part at 10 is max and gets no cost check, while one at 9 is checked against the
        // cost of level 10.
        s.isMax = level >= maxLv;
        if (!s.isMax) {
            // The price of a level stands on the row being reached, hence level + 1. A missing
            // next row or a malformed cost yields nil, and the part keeps canUp false and a nil
            // result.
            const Value cost = costList(lookup.get(partId).get(level + 1).get("cost"));
            if (cost.isTable() && cost.asTable().length() > 0) {
                s.result = whetherSomeOwnCountMoreThanNeed(cost);
                // Currencies are checked when the button is pressed; items decide here.
                s.canUp = s.result.getInt("itemCount") == s.result.getInt("itemPass");
            }
        }
        out.parts.push_back(s);
    });
    // Gives a fixed order by part id whatever order the map is walked in; the part position
    // returned by trickGetTrickDataAndPartIndex counts in this order.
    std::sort(out.parts.begin(), out.parts.end(),
              [](const TrickPartState& a, const TrickPartState& b) { return a.id < b.id; });
    for (const TrickPartState& s : out.parts) {
        out.anyCanUp = out.anyCanUp || s.canUp;
        // Starts from true, so a single part below the cap turns it off and an empty list leaves
        // it on.
        out.allMax = out.allMax && s.isMax;
    }
    return out;
}

// Each numeric key of the trick lookup gives one state. A table in the player's records marks the
// trick as unlocked and selects the row of its star; without one the star-0 row is used and only
// activation is considered.
std::optional<TrickStates> trickDataHandler() {
    const Value lookup = tricks();
    // NOTE: counted as entries rather than as a sequence, so trick ids need not start at 1.
    if (!lookup.isTable() || lookup.asTable().size() < 2) return std::nullopt;
    // Missing records do not stop the build; the tricks are then all treated as locked.
    std::optional<Value> records = moduleRecord(trickGetConfig().ModuleId);
    TrickStates states;
    const int64_t top = maxStar();
    lookup.asTable().forEach([&](const Value& id, const Value& stars) {
        if (!id.isNumber()) return;
        TrickState s;
        const Value record = records ? records->get(id) : Value();
        // Shared by both branches, which differ only in the star row they read. The lookup key
        // serves as the id when the row has none.
        auto fromRow = [&](const Value& row) {
            s.qualification = row.get("qualification");
            s.type = row.getInt("type", -1);
            s.id = row.getInt("id", id.toInt());
        };
        if (record.isTable()) {
            const int64_t star = record.getInt(1);
            const Value row = stars.get(star);
            if (row.isTable()) {
                fromRow(row);
                s.isActive = true;
                s.level = star;
                // With a top star of 5, a trick at star 5 is max, and canUp below stays false even
                // when its parts have all reached their cap.
                s.isMax = top <= s.level;
                if (std::optional<TrickParts> p = trickPartDataHandler(record.get(2), row)) {
                    s.allPart = p->parts;
                    // The red dot of an unlocked trick speaks for its parts alone; being ready for
                    // the next star is reported separately in canUp.
                    s.redDot = p->anyCanUp;
                    s.canUp = p->allMax && !s.isMax;
                }
            }
        } else if (const Value row = stars.get(0); row.isTable()) {
            fromRow(row);
            const Value cost = costList(row.get("activeCost"));
            // Activation needs the full "pass" of the cost check, unlike a part's canUp, which
            // compares the item counts only. A missing or malformed cost leaves the trick not
            // activatable.
            s.canActive = cost.isTable() && whetherSomeOwnCountMoreThanNeed(cost).getBool("pass");
            s.redDot = s.canActive;
            for (int64_t n = 1; n <= kMaxPartCells; ++n) {
                const Value part = row.get("partId" + std::to_string(n));
                // Columns are numbered without gaps: with partId1 to partId4 and partId6 present,
                // the list ends after four parts.
                if (part.isNil()) break;
                TrickPartState p;
                p.id = part.toInt();
                s.allPart.push_back(p);
            }
        }
        // The map orders the states by trick id, which the position in trickGetTricksAccType
        // relies on.
        states.emplace(id.toInt(), s);
    });
    return states;
}

// Computes the complete set of states for one boolean. Nothing is returned when there are no
// states, which callers can tell apart from false.
std::optional<bool> trickAnyRedDotOrUp() {
    std::optional<TrickStates> states = trickDataHandler();
    if (!states) return std::nullopt;
    // Both flags are needed, because a trick whose parts are all at their cap has canUp set
    // without a red dot.
    return std::any_of(states->begin(), states->end(),
                       [](const auto& e) { return e.second.redDot || e.second.canUp; });
}

std::optional<std::pair<std::vector<TrickState>, int64_t>> trickGetTricksAccType(
    const Value& type, const Value& selectedId, const std::optional<TrickStates>& given) {
    if (!type.isNumber()) return std::nullopt;
    // States passed in are used as they are, which saves rebuilding them when a screen switches
    // between types.
    const std::optional<TrickStates> states = given ? given : trickDataHandler();
    if (!states) return std::nullopt;
    std::vector<TrickState> list;
    int64_t position = 1;
    for (const auto& [id, s] : *states) {
        if (s.type != type.toInt()) continue;
        list.push_back(s);
        // The position counts within the filtered list, not among all tricks. If the type holds
        // ids 101, 103 and 107, selecting 103 gives 2; a selected trick of another type leaves it
        // at 1.
        if (!selectedId.isNil() && selectedId.toInt() == s.id)
            position = static_cast<int64_t>(list.size());
    }
    return std::pair{list, position};
}

std::optional<std::pair<TrickState, int64_t>> trickGetTrickDataAndPartIndex(const Value& trickId,
                                                                            const Value& partId) {
    std::optional<TrickStates> states = trickDataHandler();
    if (!states || !trickId.isNumber()) return std::nullopt;
    // Compares the id inside the state, which comes from the trick's row, rather than the map key.
    auto it = std::find_if(states->begin(), states->end(),
                           [&](const auto& e) { return e.second.id == trickId.toInt(); });
    if (it == states->end()) return std::nullopt;
    int64_t position = 1;
    if (!partId.isNil()) {
        // Positions are 1-based for the script side: the part at index 2 is reported as 3. An id
        // not in the list keeps position 1.
        for (size_t i = 0; i < it->second.allPart.size(); ++i)
            if (it->second.allPart[i].id == partId.toInt()) position = static_cast<int64_t>(i) + 1;
    }
    return std::pair{it->second, position};
}

// Rows hold increments, not totals, so the bonus is summed up from level 0. With increments 5, 3
// and 4 for levels 0 to 2, level 1 gives curr 8 and next 12.
TrickAddition trickPartAddition(const Value& partId, const Value& level, WithNext withNext) {
    TrickAddition out;
    const Value rows = partRows().get(partId);
    // Unusable input returns the defaults, with curr 0 and next unset even if it was asked for.
    if (partId.isNil() || level.isNil() || !rows.isTable()) return out;
    // The attribute and its value type are taken from the level-0 row and hold for all levels of
    // the part.
    const Value first = rows.get(0);
    out.id = first.get("attrId");
    // NOTE: the part rows' own value type, so a percentage part shows as one.
    out.valueType = first.getInt("valueType", out.valueType);
    const int64_t lv = level.toInt();
    for (int64_t i = 0; i <= lv; ++i)
        out.curr += rows.get(i).getNumber("incrVlaue");
    if (withNext == WithNext::Yes) {
        const Value next = rows.get(lv + 1);
        // At the last level next equals curr, so a caller that asked for it still gets a number to
        // show.
        out.next = next.isTable() ? out.curr + next.getNumber("incrVlaue") : out.curr;
    }
    return out;
}

// Children the cell lacks are skipped, and an option left off leaves its child untouched, so a
// reused cell keeps what an earlier call put there.
void trickRefreshIcon(engine::Node* cell, const TrickRef& trick, const TrickIconOptions& o) {
    if (!cell || trick.id.isNil()) return;
    const Value row = trickRow(trick);
    if (!row.isTable()) return;
    if (engine::Node* holder = cell->getChildByName("node_icon")) {
        // Emptied first, or a reused cell would pile up pictures.
        holder->removeAllChildren();
        Ref<engine::ImageView> icon = parts::pictureImage(row.getString("iconPath"));
        icon->setScale(o.scale);
        // A locked trick is drawn in grey by its shader; the picture itself is the same.
        if (trick.isActive)
            gCache.setShader(*icon, "normal");
        else
            gCache.setHSLGrayShader(*icon);
        holder->addChild(icon);
    }
    if (o.name)
        if (engine::Node* name = cell->getChildByName("lab_name")) {
            labeltool::setString(*name, langtool::getStr(row.get("name")));
            qualityColor(*name, row);
        }
    if (o.star)
        if (engine::Node* holder = cell->getChildByName("node_stars")) {
            holder->removeAllChildren();
            StarRowParams sp;
            sp.node = holder;
            // A nil level draws zero lit stars, while maxStar still sets the length of the row.
            sp.star = trick.level.toInt(0);
            sp.maxStar = maxStar();
            sp.scale = o.star->scale;
            sp.pos = o.star->pos;
            sp.offset = o.star->offset;
            createStarsCommon(sp);
        }
    if (o.quality)
        if (engine::Node* label = cell->getChildByName("lab_qualification")) {
            labeltool::setString(*label, numberToText(Value(row.getNumber("qualification"))));
            qualityColor(*label, row);
            if (engine::Node* title = cell->getChildByName("sm_zizhi"))
                label->setPositionX(title->getPositionX() + title->getContentSize().width + 15);
        }
    if (o.effect) refreshShine(*cell, row);
}

engine::Node* trickSetEffectDetail(engine::Node* node, const TrickRef& trick,
                                   const TrickDescOptions& o) {
    if (!node) return nullptr;
    const Value row = trickRow(trick);
    if (!row.isTable()) return nullptr;
    // The old text goes first, so a refill replaces it instead of drawing over it.
    node->removeChildByName("lab_desc");
    richtext::RichBlock block =
        richtext::createWithWidth(langtool::getStr(row.get("desc")), o.fontSize,
                                  node->getContentSize().width, {o.color.r, o.color.g, o.color.b});
    block.widget->setName("lab_desc");
    nodeex::alignCenter(*block.widget, *node);
    node->addChild(block.widget);
    // A borrowed pointer: the node holds the widget as its child, and the next call for the same
    // node removes it.
    return block.widget.get();
}

void trickPartIcon(engine::Node* node, const Value& partId, const Value& level) {
    if (!node || partId.isNil()) return;
    // Without a level the part is shown with its level-0 picture.
    const Value row = partRows().get(partId).get(level.toInt(trickGetConfig().DefLevel));
    if (!row.isTable()) return;
    engine::Node* icon = node->getChildByName("img_icon");
    // Scale and centring apply only to an image created here; an "img_icon" already in the node
    // keeps its own layout and just gets a new texture.
    if (!icon) {
        Ref<engine::ImageView> image = engine::ImageView::create();
        image->setScale(1.5);
        image->setName("img_icon");
        nodeex::alignCenter(*image, *node);
        node->addChild(image);
        icon = image.get();
    }
    spritetool::loadTextureEx(icon, row.getString("img"));
}

// Fills one row per part by index, hides the rows left over, then arranges the visible ones. A
// locked trick or one without parts hides the whole container.
void trickShowPartAddition(engine::Node* container, const engine::Node* rowTemplate,
                           const TrickState& state) {
    if (!container) return;
    if (!state.isActive || state.allPart.empty()) {
        container->setVisible(false);
        return;
    }
    // Covers both sides: with 4 existing rows and 2 parts, indices 2 and 3 are visited only to be
    // hidden.
    const size_t count = std::max(container->getChildren().size(), state.allPart.size());
    Nodes shown;
    for (size_t i = 0; i < count; ++i) {
        // Fetched anew on each pass because addChild below changes the list.
        const auto& children = container->getChildren();
        engine::Node* row = i < children.size() ? children[i].get() : nullptr;
        if (i >= state.allPart.size()) {
            if (row) row->setVisible(false);
            continue;
        }
        const TrickPartState& part = state.allPart[i];
        const TrickAddition add = trickPartAddition(Value(part.id), Value(part.level));
        auto text = getAttrNameAndValue(add.id, Value(add.curr), Value(add.valueType));
        // A part whose attribute has no text is left out, and its row is hidden so that it does
        // not show an earlier trick's bonus.
        if (!text) {
            if (row) row->setVisible(false);
            continue;
        }
        if (!row) {
            // Existing rows can be refilled without a template; only the parts beyond them are
            // then dropped.
            if (!rowTemplate) continue;
            Ref<engine::Node> clone = rowTemplate->clone();
            container->addChild(clone);
            row = clone.get();
        }
        engine::Node* name = row->getChildByName("lab_name");
        engine::Node* value = row->getChildByName("lab_value");
        if (name) labeltool::setString(*name, text->first);
        if (value) {
            labeltool::setString(*value, "+" + text->second);
            // Has to follow setString on the name, since its width depends on the new text.
            if (name) value->setPositionX(name->getPositionX() + name->getContentSize().width + 10);
        }
        row->setVisible(true);
        shown.push_back(row);
    }
    ScrollArrangeParams p;
    p.node = container;
    // Hidden rows are not passed on, so they leave no gaps in the two-column layout.
    p.items = shown;
    p.oneLine = 2;
    p.gap = {30, 10};
    p.changeSize = true;
    p.maxSize = container->getContentSize();
    arrangeItemsForScrollView(p);
    container->setVisible(true);
}

void trickRefreshAddition(engine::ListView* list, const engine::Node* lineTemplate,
                          const TrickState& state) {
    if (!list || !lineTemplate) return;
    const Value stars = tricks().get(state.id);
    const int64_t star = state.level;
    const TrickConfig& cfg = trickGetConfig();
    // One line per star level with a row, in order; lines left from an earlier fill go.
    size_t index = 0;
    for (int64_t i = 1; i <= maxStar(); ++i) {
        // A star without a row does not advance index, so item numbers can differ from stars: rows
        // at stars 1, 2 and 4 fill items 0, 1 and 2.
        if (!stars.get(i).isTable()) continue;
        engine::Widget* line = index < list->getItemCount() ? list->getItem(index) : nullptr;
        if (!line) {
            Ref<engine::Node> clone = lineTemplate->clone();
            Ref<engine::Widget> widget(dynamic_cast<engine::Widget*>(clone.get()));
            // List items must be widgets; a template whose clone is not one ends the fill here.
            if (!widget) return;
            list->pushBackCustomItem(widget);
            line = widget.get();
        }
        ++index;
        if (engine::Node* img = line->getChildByName("img_star"))
            spritetool::loadTextureEx(img, i <= star ? cfg.CommonStar : cfg.GreyStar);
        if (engine::Node* desc = line->getChildByName("node_desc")) {
            desc->removeAllChildren();
            // Each line describes its own star i, not the trick's present star, so the player can
            // compare the levels.
            trickSetEffectDetail(desc, {Value(state.id), Value(i), false}, {18, ui::TEXT_COLOR[4]});
        }
    }
    // Removes from the end, so the filled lines keep their indices: with 5 items and 3 lines,
    // items 4 and then 3 go.
    while (list->getItemCount() > index)
        list->removeItem(list->getItemCount() - 1);
}

namespace {

Value configRecord(const TrickConfig& c) {
    return makeMap({{"CommonStar", Value(c.CommonStar)},
                    {"DefLevel", c.DefLevel},
                    {"DefStar", c.DefStar},
                    {"GreyStar", Value(c.GreyStar)},
                    {"ModuleId", c.ModuleId}});
}

// {id, level, maxLv, isMax, canUp, result}; a locked trick's parts carry their id alone.
Value partRecord(const TrickPartState& p, bool unlocked) {
    if (!unlocked) return makeMap({{"id", p.id}});
    Value out = makeMap({{"id", p.id},
                         {"level", p.level},
                         {"maxLv", p.maxLv},
                         {"isMax", p.isMax},
                         {"canUp", p.canUp}});
    // The key is left out when no cost was checked, so its absence tells a reader that there is
    // nothing to pay for or compare.
    if (!p.result.isNil()) out.set("result", p.result);
    return out;
}

Value partList(const std::vector<TrickPartState>& parts, bool unlocked) {
    Value out = makeTable();
    for (const TrickPartState& p : parts)
        out.asTable().append(partRecord(p, unlocked));
    return out;
}

// {id, type, qualification, isActive, level, isMax, canActive, canUp, redDot, allPart}
Value stateRecord(const TrickState& s) {
    return makeMap({{"id", s.id},
                    {"type", s.type},
                    {"qualification", s.qualification},
                    {"isActive", s.isActive},
                    {"level", s.level},
                    {"isMax", s.isMax},
                    {"canActive", s.canActive},
                    {"canUp", s.canUp},
                    {"redDot", s.redDot},
                    {"allPart", partList(s.allPart, s.isActive)}});
}

Value stateList(const std::vector<TrickState>& states) {
    Value out = makeTable();
    for (const TrickState& s : states)
        out.asTable().append(stateRecord(s));
    return out;
}

// A state record back as the state.
TrickState stateOf(const Value& v) {
    TrickState s;
    s.id = v.getInt("id");
    s.type = v.getInt("type", s.type);
    s.qualification = v.get("qualification");
    s.isActive = v.get("isActive").truthy();
    s.level = v.getInt("level");
    s.isMax = v.get("isMax").truthy();
    s.canActive = v.get("canActive").truthy();
    s.canUp = v.get("canUp").truthy();
    s.redDot = v.get("redDot").truthy();
    if (const ::Table* parts = v.get("allPart").tablePtr())
        parts->forEachIndex([&](int64_t, const Value& p) {
            TrickPartState part;
            part.id = p.getInt("id");
            part.level = p.getInt("level");
            part.maxLv = p.getInt("maxLv");
            part.isMax = p.get("isMax").truthy();
            part.canUp = p.get("canUp").truthy();
            part.result = p.get("result");
            s.allPart.push_back(part);
        });
    return s;
}

// A record of state records by trick id; nothing for no record.
std::optional<TrickStates> statesOf(const Value& v) {
    const ::Table* t = v.tablePtr();
    if (!t) return std::nullopt;
    TrickStates states;
    t->forEach([&](const Value& id, const Value& state) {
        if (id.isNumber()) states.emplace(id.toInt(), stateOf(state));
    });
    return states;
}

// {id, level, isActive}
TrickRef trickRef(const Value& v) {
    return {v.get("id"), v.get("level"), v.get("isActive").truthy()};
}

// {scale, name, star {scale, pos, offset}, quality, effect}
TrickIconOptions iconOptions(const Value& v) {
    TrickIconOptions o;
    o.scale = v.getNumber("scale", o.scale);
    o.name = v.get("name").truthy();
    // The star row is switched on by a table; a plain true is not enough. Values missing from that
    // table keep the struct's defaults.
    if (const Value star = v.get("star"); star.isTable()) {
        TrickStarOption s;
        s.scale = star.getNumber("scale", s.scale);
        s.pos = margs::point(star.get("pos")).value_or(s.pos);
        s.offset = margs::point(star.get("offset")).value_or(s.offset);
        o.star = s;
    }
    o.quality = v.get("quality").truthy();
    o.effect = v.get("effect").truthy();
    return o;
}

// {fontSize, color}
TrickDescOptions descOptions(const Value& v) {
    TrickDescOptions o;
    o.fontSize = v.getNumber("fontSize", o.fontSize);
    // A colour that cannot be read leaves the default text colour in place.
    if (auto c = labeltool::colorOf(v.get("color"))) o.color = {c->r, c->g, c->b, c->a};
    return o;
}

// {trick id = state}
Value statesRecord(const TrickStates& states) {
    Value out = makeTable();
    for (const auto& [id, s] : states)
        out.set(id, stateRecord(s));
    return out;
}

// {id, curr, valueType, next}
Value additionRecord(const TrickAddition& a) {
    Value out = makeMap({{"id", a.id}, {"curr", a.curr}, {"valueType", a.valueType}});
    // Present only when the next level was asked for and the part was found.
    if (a.next) out.set("next", Value(*a.next));
    return out;
}

}  // namespace

Value trickStateRecord(const TrickState& state) {
    return stateRecord(state);
}

TrickState trickStateOf(const Value& record) {
    return stateOf(record);
}

// Each entry unpacks its arguments, calls the typed function and packs the result, turning an
// empty optional into nil. Paired results become lists, so their order is part of the interface
// for callers.
void addTrickEasy(Table& table) {
    table.setFunction(kModule, "trickGetConfig",
                      [](Args) { return configRecord(trickGetConfig()); });
    // (node, partId, level)
    table.setFunction(kModule, "trickPartIcon", [](Args args) {
        trickPartIcon(margs::node(margs::at(args, 0)), margs::at(args, 1), margs::at(args, 2));
    });
    table.setFunction(kModule, "trickGetOneData", [](Args args) -> Value {
        return trickGetOneData(margs::at(args, 0)).value_or(Value());
    });
    // (anyOnly)
    table.setFunction(kModule, "trickDataHandler", [](Args args) -> Value {
        // With a truthy first argument the call answers just the badge question, as a boolean or
        // nil, instead of the full record of states.
        if (margs::at(args, 0).truthy()) return margs::orNil(trickAnyRedDotOrUp());
        std::optional<TrickStates> states = trickDataHandler();
        return states ? statesRecord(*states) : Value();
    });
    // (part level map, trick row): {part states, any can be levelled, all at their cap}
    table.setFunction(kModule, "trickPartDataHandler", [](Args args) -> Value {
        std::optional<TrickParts> p = trickPartDataHandler(margs::at(args, 0), margs::at(args, 1));
        if (!p) return Value();
        // Parts computed from a level map belong to an unlocked trick, so their full records are
        // written.
        return makeList({partList(p->parts, true), p->anyCanUp, p->allMax});
    });
    // (type, selected trick id, states): {states of the type, position of the selected one}
    table.setFunction(kModule, "trickGetTricksAccType", [](Args args) -> Value {
        auto found = trickGetTricksAccType(margs::at(args, 0), margs::at(args, 1),
                                           statesOf(margs::at(args, 2)));
        if (!found) return Value();
        return makeList({stateList(found->first), found->second});
    });
    // (trickId, partId): {state, position of the part}
    table.setFunction(kModule, "trickGetTrickDataAndPartIndex", [](Args args) -> Value {
        auto found = trickGetTrickDataAndPartIndex(margs::at(args, 0), margs::at(args, 1));
        if (!found) return Value();
        return makeList({stateRecord(found->first), found->second});
    });
    // (cell, {id, level, isActive}, options)
    table.setFunction(kModule, "trickRefreshIcon", [](Args args) {
        trickRefreshIcon(margs::node(margs::at(args, 0)), trickRef(margs::at(args, 1)),
                         iconOptions(margs::at(args, 2)));
    });
    // (node, {id, level}, {fontSize, color}): nothing without the options.
    table.setFunction(kModule, "trickSetEffectDetail", [](Args args) -> Value {
        if (!margs::at(args, 2).isTable()) return Value();
        return margs::handle(Ref<engine::Node>(
            trickSetEffectDetail(margs::node(margs::at(args, 0)), trickRef(margs::at(args, 1)),
                                 descOptions(margs::at(args, 2)))));
    });
    // (container, row template, state)
    table.setFunction(kModule, "trickShowPartAddition", [](Args args) {
        trickShowPartAddition(margs::node(margs::at(args, 0)), margs::node(margs::at(args, 1)),
                              stateOf(margs::at(args, 2)));
    });
    // (list view, line template, state): nothing without one of them.
    table.setFunction(kModule, "trickRefreshAddition", [](Args args) {
        if (!margs::at(args, 2).isTable()) return;
        // The cast gives null for a node that is not a list view, and trickRefreshAddition then
        // returns without doing anything.
        trickRefreshAddition(dynamic_cast<engine::ListView*>(margs::node(margs::at(args, 0))),
                             margs::node(margs::at(args, 1)), stateOf(margs::at(args, 2)));
    });
    // (partId, level, withNext)
    table.setFunction(kModule, "trickPartAddition", [](Args args) {
        return additionRecord(
            trickPartAddition(margs::at(args, 0), margs::at(args, 1),
                              margs::at(args, 2).truthy() ? WithNext::Yes : WithNext::No));
    });
}

}  // namespace uieasy
