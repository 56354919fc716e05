/*
 * Loads a layout and turns it into a screen that is placed, translated and searchable by leaf
 * name. getWidgetFromFile runs the steps in order: sprite sheets, node tree, adaptUIWidget, then
 * traversalUINodeNamesForEasy. Adaptation entries come from one static table shared by all
 * layouts, filled on demand and reset by setAdaptConfig. What belongs to a single screen lives in
 * user fields of its nodes: the position before adaptation, the layout mark and, on the root, the
 * index that member reads. clean goes by the layout mark, which the traversal sets.
 */
#include "utils_ui/ui/widget.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

#include "base/format.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/actions.h"
#include "engine/content_files.h"
#include "engine/label.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "settings/display.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/ui/labeltool.h"

namespace widgettool {

namespace {

constexpr std::string_view kTag = "[widget]";
constexpr std::string_view kMembersField = "uiMembers_";
// The tag of the entrance slide, so adapting again replaces a slide still running.
constexpr int kSlideTag = 0x7a13;

// The names a node answers to by itself: its operations and those the extensions add.
constexpr std::string_view kNodeOperations[] = {
    "addChild",
    "addClickEventListener",
    "addTouchEventListener",
    "alignCenter",
    "alignCenterX",
    "cleanup",
    "clone",
    "convertToNodeSpace",
    "convertToWorldSpace",
    "followObjAPLeftX",
    "followObjAPRightX",
    "get",
    "getAP2FourDirDis",
    "getAnchorPoint",
    "getBoundingBox",
    "getChildByName",
    "getChildByTag",
    "getChildren",
    "getChildrenCount",
    "getColor",
    "getContentSize",
    "getLocalZOrder",
    "getName",
    "getOpacity",
    "getParent",
    "getPosition",
    "getPositionX",
    "getPositionY",
    "getRotation",
    "getScale",
    "getScaleX",
    "getScaleY",
    "getTag",
    "getUserField",
    "isEnabled",
    "isRunning",
    "isTouchEnabled",
    "isVisible",
    "multiget",
    "onClick",
    "onClick1",
    "onClick2",
    "onDrawClick",
    "onLongTouch",
    "pause",
    "removeAllChildren",
    "removeChild",
    "removeChildByName",
    "removeChildByTag",
    "removeFromParent",
    "resume",
    "runAction",
    "setAnchorPoint",
    "setColor",
    "setContentSize",
    "setEnabled",
    "setLocalZOrder",
    "setName",
    "setOpacity",
    "setPosition",
    "setPositionX",
    "setPositionY",
    "setRotation",
    "setScale",
    "setScaleX",
    "setScaleY",
    "setTag",
    "setTouchEnabled",
    "setUserField",
    "setVisible",
    "stopAllActions",
    "stopAction",
};

class Members : public RefCounted {
public:
    std::map<std::string, WeakRef<engine::Node>, std::less<>> byName;
};

Members* membersOf(const engine::Node& root) {
    return dynamic_cast<Members*>(root.getUserField(kMembersField).objectPtr());
}

// The part of the path after its last "/".
std::string_view fileNameOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// --- The adaptation table -------------------------------------------------------------------

struct AdaptTable {
    bool loaded = false;
    Value config;  // the content file's table
    std::map<std::string, std::vector<engine::LayoutAdaptation>, std::less<>> sections;
};

AdaptTable& adaptTable() {
    static AdaptTable t;
    return t;
}

const Value& adaptConfig() {
    AdaptTable& t = adaptTable();
    if (t.loaded) return t.config;
    // Set before the read, so a missing or broken file is tried once and then stands as an empty
    // table until setAdaptConfig resets it.
    t.loaded = true;
    t.config = makeTable();
    if (!engine::content::exists(kAdaptConfigFile)) return t.config;
    auto text = engine::content::readText(kAdaptConfigFile);
    auto doc = text ? jsonDecode(*text) : Result<Value>(text.error());
    if (!doc || !doc->isTable()) {
        logError(kTag, std::string(kAdaptConfigFile) + ": " +
                           (doc ? std::string("not an object") : doc.error().message));
        return t.config;
    }
    t.config = *doc;
    return t.config;
}

std::vector<engine::LayoutAdaptation> configEntries(std::string_view member) {
    Value section = adaptConfig().get(Value(member));
    if (section.isNil()) return {};
    auto entries = engine::readLayoutAdaptation(
        section, std::string(kAdaptConfigFile) + "." + std::string(member));
    if (!entries) {
        logError(kTag, entries.error().message);
        return {};
    }
    return *entries;
}

// The layout's own section, read from its file the first time it is asked for.
const std::vector<engine::LayoutAdaptation>& layoutSection(std::string_view layoutPath) {
    AdaptTable& t = adaptTable();
    std::string_view file = fileNameOf(layoutPath);
    if (auto it = t.sections.find(file); it != t.sections.end()) return it->second;
    // Stays empty when the file cannot be read, is not a JSON object or has no valid section. The
    // empty list is stored like any other, so the file is not tried again.
    std::vector<engine::LayoutAdaptation> entries;
    if (auto text = engine::content::readText(layoutPath)) {
        if (auto doc = jsonDecode(*text); doc && doc->isTable()) {
            if (Value section = doc->get("adaptation"); !section.isNil()) {
                auto read = engine::readLayoutAdaptation(section, std::string(layoutPath));
                if (read) entries = std::move(*read);
            }
        }
    }
    return t.sections.emplace(std::string(file), std::move(entries)).first->second;
}

// An entry replaces its namesake whole, not field by field: {a, b} merged with {b', c} gives {a,
// b', c}, and an edge set only in b is gone.
void mergeInto(std::vector<engine::LayoutAdaptation>& out,
               const std::vector<engine::LayoutAdaptation>& over) {
    for (const auto& e : over) {
        auto same = std::find_if(out.begin(), out.end(), [&](const engine::LayoutAdaptation& o) {
            return o.node == e.node;
        });
        if (same != out.end())
            *same = e;
        else
            out.push_back(e);
    }
}

// --- Adapting --------------------------------------------------------------------------------

engine::Vec2 originPos(engine::Node& node) {
    Value saved = node.getUserField(kOriginPosField);
    // Once saved, this position wins over the current one, so a move made by code after the first
    // adaptation is lost when the layout is adapted again.
    if (saved.isTable()) return {saved.getNumber("x"), saved.getNumber("y")};
    engine::Vec2 p = node.getPosition();
    node.setUserField(kOriginPosField, makeMap({{"x", p.x}, {"y", p.y}}));
    return p;
}

void place(engine::Node& node, const engine::LayoutAdaptation& e) {
    engine::Vec2 p = originPos(node);
    const double dx = gDisplay.designOrigin.x;
    const double dy = gDisplay.designOrigin.y;
    // The reserve acts on the side edges only. With designOrigin.x at 100 and a reserve of 30, a
    // left node at 50 goes to 50 - 100 + 30 = -20 and a right node at 900 to 900 + 100 - 30 = 970;
    // with ignoreBorder they land at -50 and 1000. An x or y of 0 keeps that coordinate.
    const double r = e.ignoreBorder ? 0 : gDisplay.border_reserve_space.x;
    if (e.x == -1) p.x = p.x - dx + r;
    if (e.x == 1) p.x = p.x + dx - r;
    if (e.y == 1) p.y = p.y + dy;
    if (e.y == -1) p.y = p.y - dy;
    node.setPosition(p);
}

// The node must already stand at its final place: it is shifted out by its own size and moved back
// by the same amount. With a width of 200, slide 1 starts 200 to the left and moves by +200.
void slideIn(engine::Node& node, const engine::LayoutAdaptation& e) {
    engine::Size box = node.getBoundingBox().size;
    engine::Vec2 away;
    switch (e.slide) {
        case 1:
            away = {-box.width, 0};
            break;
        case 2:
            away = {box.width, 0};
            break;
        case 3:
            away = {0, box.height};
            break;
        case 4:
            away = {0, -box.height};
            break;
        default:
            return;
    }
    // The moves are relative, so an old slide left running would add its remaining way to the new
    // one and the node would end off its place.
    node.stopActionsByTag(kSlideTag);
    node.setPosition(node.getPosition() + away);
    namespace act = engine::actions;
    auto slide = act::sequence(
        {act::ease(act::moveBy(e.slideSeconds, away * -1), engine::Easing::in(2)), act::call([] {
             // Runs once for each sliding node, after its move; a slide stopped before its end
             // posts neither message.
             message::postMessage("ViewMoveAniDown");
             message::postMessage("MsgGuideEvent", 14);
         })});
    slide->setTag(kSlideTag);
    node.runAction(slide);
}

// --- Indexing --------------------------------------------------------------------------------

void indexBelow(engine::Node& node, Members& members) {
    std::vector<Ref<engine::Node>> children = node.getChildren();
    for (const Ref<engine::Node>& c : children) {
        c->setUserField(engine::kLayoutMark, true);
        // A node with children only passes the walk on: it becomes no member and its name is not
        // translated.
        if (!c->getChildren().empty()) {
            indexBelow(*c, members);
            continue;
        }
        const std::string& name = c->getName();
        if (!isNodeOperation(name) && !members.byName.count(name))
            members.byName.emplace(name, WeakRef<engine::Node>(c.get()));
        // Outside the test above, so a leaf whose name was already taken still gets its text.
        translate(*c);
    }
}

void cleanBelow(engine::Node& node) {
    // A copy, since removeFromParent changes the child list during the loop.
    std::vector<Ref<engine::Node>> children = node.getChildren();
    for (const Ref<engine::Node>& c : children) {
        if (!engine::isFromLayoutFile(*c))
            c->removeFromParent();
        else if (!c->getChildren().empty())
            cleanBelow(*c);
    }
}

}  // namespace

bool isNodeOperation(std::string_view name) {
    return std::find(std::begin(kNodeOperations), std::end(kNodeOperations), name) !=
           std::end(kNodeOperations);
}

void setAdaptConfig(const Value& table) {
    AdaptTable& t = adaptTable();
    t.sections.clear();
    // A given table counts as loaded, so the file is not read over it; nil makes the next lookup
    // read the file. The sections cleared above are read again in both cases.
    t.loaded = !table.isNil();
    t.config = table.isNil() ? Value() : table;
}

std::vector<engine::LayoutAdaptation> adaptEntriesFor(std::string_view layoutPath) {
    std::string file(fileNameOf(layoutPath));
    std::vector<engine::LayoutAdaptation> entries = configEntries("defaultNodes");
    std::vector<engine::LayoutAdaptation> own = configEntries(file);
    // Later merges win, so the order sets the rank: if defaultNodes gives "top" an x of -1, the
    // table's member 0 and the layout's own section 1, the result is 1.
    mergeInto(own, layoutSection(layoutPath));
    mergeInto(entries, own);
    return entries;
}

Result<UIWidget> getWidgetFromFile(std::string_view name) {
    UIWidget out;
    if (engine::content::exists(kSheetListFile)) {
        auto text = engine::content::readText(kSheetListFile);
        auto doc = text ? jsonDecode(*text) : Result<Value>(text.error());
        if (!doc) logError(kTag, std::string(kSheetListFile) + ": " + doc.error().message);
        Value list = doc ? doc->get(std::string(name) + ".json") : Value();
        // The list counts from 1 and ends at the first entry that is not a string, so a gap hides
        // what follows it.
        for (int64_t i = 1; list.get(i).isString(); ++i) {
            std::string sheet(list.get(i).asString());
            // Cuts the 6 characters of ".plist": "ui/a.plist" gives "ui/a.astc", while a name
            // without that ending, such as "ui/a", just gets ".astc" added.
            std::string texture = sheet.ends_with(".plist")
                                      ? sheet.substr(0, sheet.size() - 6) + ".astc"
                                      : sheet + ".astc";
            logDebug("", formatText(" [widget] ui/Json/%s.json, load plist: %s %s", name, sheet,
                                    texture));
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet, texture);
            out.plists.push_back(std::move(sheet));
        }
    }
    auto tree = engine::loadLayout(name);
    if (!tree) {
        logError(kTag, tree.error().message);
        return tree.error();
    }
    const std::string path = engine::layoutPath(name);
    // The layout's own section as loaded now, so a patched layout is not read twice.
    adaptTable().sections[std::string(fileNameOf(path))] = tree->getAdaptation();
    out.root = tree->getRoot();
    adaptUIWidget(*out.root, path);
    traversalUINodeNamesForEasy(*out.root, path);
    return out;
}

void adaptUIWidget(engine::Node& root, std::string_view layoutPath) {
    std::vector<engine::LayoutAdaptation> entries = adaptEntriesFor(layoutPath);
    // Entries whose node this layout lacks are passed over, as defaultNodes serves every layout.
    // Placing is done before the slides, because slideIn takes the current position as its goal.
    for (const auto& e : entries) {
        if (engine::Node* child = root.getChildByName(e.node)) place(*child, e);
    }
    for (const auto& e : entries) {
        if (e.slide == 0) continue;
        if (engine::Node* child = root.getChildByName(e.node)) slideIn(*child, e);
    }
}

void traversalUINodeNamesForEasy(engine::Node& root, std::string_view) {
    // A second call starts a new index in place of the old one and also marks nodes that code has
    // added since, so clean will then keep them.
    auto members = makeRef<Members>();
    root.setUserField(kMembersField, Value::object(members));
    indexBelow(root, *members);
}

void translate(engine::Node& node) {
    auto placeholder = dynamic_cast<engine::TextField*>(&node) ? langtool::Placeholder::Yes
                                                               : langtool::Placeholder::No;
    std::optional<langtool::LayoutText> t = langtool::layoutText(node.getName(), placeholder);
    if (!t) return;
    if (t->kind == langtool::LayoutText::Kind::Placeholder) {
        if (auto* f = dynamic_cast<engine::TextField*>(&node)) f->setPlaceHolder(t->text);
        return;
    }
    if (!labeltool::setString(node, t->text))
        logWarn(kTag, "\"" + node.getName() + "\" has \"sm_\" in its name but shows no text");
}

void clean(engine::Node& root) {
    cleanBelow(root);
}

// Null has three causes: the root was never indexed, no leaf took the name, or the leaf is gone.
// The pointer does not own the node, and a leaf taken out of the tree but held elsewhere is still
// found.
engine::Node* member(const engine::Node& root, std::string_view name) {
    Members* m = membersOf(root);
    if (!m) return nullptr;
    auto it = m->byName.find(name);
    return it == m->byName.end() ? nullptr : it->second.get();
}

}  // namespace widgettool
