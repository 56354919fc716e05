/*
 * Drives the running client through a list of steps. Text is read into Step records and checked in
 * full before anything runs; Driver::tick then makes one try of the current step per call, and the
 * try answers that the step holds, waits or failed. StepProgress carries what a step must remember
 * between tries and is renewed when the step holds. A wait that outlasts its time-out fails with
 * the last finding as its reason, and the failure keeps a description of the views on the screen.
 * Opening a view and waiting for it to be still share openingClock, which says whose virtual
 * pacing is on.
 */
#include "app/drive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <initializer_list>

#include "app/game_ui.h"
#include "base/clock.h"
#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "base/random.h"
#include "base/ref.h"
#include "engine/director.h"
#include "engine/geometry.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/node_inspector.h"
#include "engine/touch_injection.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_field.h"
#include "engine/ui/widget.h"
#include "mvc/view_base.h"
#include "mvc/view_registry.h"
#include "settings/display.h"
#include "utils_ui/ui/nodetool.h"

namespace drive {

namespace {

constexpr std::string_view kTag = "[drive]";
// The touch id of the drive: the window's mouse, since the drive taps as the mouse does.
constexpr int kTouchId = 0;
// A still view: nothing of it moves, or this long after it was first shown.
constexpr double kStillCap = 2;
// How far inside the screen's edges a tap outside a view lands.
constexpr double kEdgeInset = 8;

// --- Reading a drive ---------------------------------------------------------------------------

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

struct StepForm {
    std::string_view key;
    StepKind kind;
    std::array<std::string_view, 2> members;  // beside the key and "timeout"; empty: none
};

// The parser works from this table: the key that names a step's kind also holds its main value,
// and members lists what else the step may carry. A new kind needs a row here, a case in
// describeStep and one in Driver::tick.
constexpr StepForm kForms[] = {
    {"wait", StepKind::Wait, {}},
    {"tap", StepKind::Tap, {}},
    {"tapOutside", StepKind::TapOutside, {}},
    {"type", StepKind::Type, {"text", "textFromEnv"}},
    {"frames", StepKind::Frames, {}},
    {"expect", StepKind::Expect, {"text", "visible"}},
    {"dump", StepKind::Dump, {}},
    {"shot", StepKind::Shot, {}},
    {"open", StepKind::Open, {"args"}},
    {"scrollTo", StepKind::ScrollTo, {}},
};

const StepForm* formOf(std::string_view key) {
    for (const StepForm& f : kForms)
        if (f.key == key) return &f;
    return nullptr;
}

// The empty-key test matters because unused slots of members are empty texts: without it a member
// with an empty name would match such a slot and pass as known.
bool isKnownMember(const StepForm& form, std::string_view key) {
    return key == form.key || key == "timeout" ||
           (!key.empty() &&
            std::find(form.members.begin(), form.members.end(), key) != form.members.end());
}

// Checks in the order kind, unknown members, time-out, then what the kind itself needs, and
// returns at the first fault with the step's origin in front. Environment variables are read here
// too, so a variable that is not set stops the drive before its first step.
Result<Step> parseStep(const Value& record, const std::string& origin, const EnvLookup& env) {
    auto refuse = [&](const std::string& why) { return Error{origin + ": " + why}; };
    const Table* t = record.tablePtr();
    if (!t || t->isSequence() || t->empty()) return refuse("a step is a record");
    const StepForm* form = nullptr;
    std::string named;  // the first member that is no time-out
    t->forEach([&](const Value& k, const Value&) {
        const std::string key = k.toString();
        // The first member that names a kind decides. In a record with both "tap" and "wait" the
        // second one is then refused below as no member of the first one's step.
        if (const StepForm* f = formOf(key); f && !form) form = f;
        if (named.empty() && key != "timeout") named = key;
    });
    if (!form)
        return refuse(named.empty() ? "a step without a kind" : "unknown step " + quoted(named));
    std::string unknown;
    t->forEach([&](const Value& k, const Value&) {
        if (unknown.empty() && !isKnownMember(*form, k.toString())) unknown = k.toString();
    });
    if (!unknown.empty())
        return refuse(quoted(unknown) + " is no member of a " + quoted(form->key) + " step");

    Step step;
    step.kind = form->kind;
    step.origin = origin;
    const Value timeout = record.get("timeout");
    if (!timeout.isNil()) {
        // Written as a negated comparison so that a NaN, for which every comparison is false, is
        // refused along with zero and negative numbers.
        if (!timeout.isNumber() || !(timeout.asNumber() > 0) || timeout.asNumber() > 3600)
            return refuse("timeout is not a number of seconds from 0 to 3600");
        step.timeout = timeout.asNumber();
    }
    const Value main = record.get(Value(form->key));
    switch (form->kind) {
        case StepKind::Frames:
            if (!main.isIntegral() || main.asInt() < 0 || main.asInt() > 100000000)
                return refuse("frames is not a whole number from 0");
            step.frames = main.asInt();
            return step;
        case StepKind::Dump:
        case StepKind::Shot:
            if (!main.isString() || main.asString().empty())
                return refuse(std::string(form->key) + " is not a file name");
            // The picture is written as PNG whatever the name says.
            if (form->kind == StepKind::Shot && !hasExtension(main.asString(), ".png"))
                return refuse("shot is not a .png file name");
            step.file = std::string(main.asString());
            return step;
        default:
            break;
    }
    // The kinds that are left all have a path as their main value; frames, dump and shot have
    // returned above.
    if (!main.isString()) return refuse(std::string(form->key) + " is not a path");
    Result<NodePath> path = parsePath(main.asString());
    if (!path) return refuse(path.error().message);
    step.path = std::move(*path);
    if (form->kind == StepKind::TapOutside && !step.path.parts.empty())
        return refuse("tapOutside names a view alone");
    if (form->kind == StepKind::Open) {
        if (!step.path.parts.empty()) return refuse("open names a view alone");
        // A misspelt screen name is refused while the drive is read, not when the step's turn
        // comes.
        if (!mvc::findView(step.path.view))
            return refuse(quoted(step.path.view) + " names no screen");
        const Value args = record.get("args");
        if (!args.isNil()) {
            const Table* list = args.tablePtr();
            // The empty test lets an empty list through whatever isSequence says of a table
            // without entries.
            if (!list || (!list->empty() && !list->isSequence()))
                return refuse("args is not a list");
            list->forEachIndex([&](int64_t, const Value& v) { step.args.push_back(v); });
        }
        return step;
    }
    if (form->kind == StepKind::Type || form->kind == StepKind::Tap ||
        form->kind == StepKind::ScrollTo) {
        if (step.path.parts.empty()) return refuse(std::string(form->key) + " names a node");
    }
    if (form->kind == StepKind::Type) {
        const Value text = record.get("text");
        const Value fromEnv = record.get("textFromEnv");
        // Equal answers mean that both are given or neither is, and either case is refused.
        if (text.isNil() == fromEnv.isNil())
            return refuse("a type step has one of text and textFromEnv");
        if (!text.isNil()) {
            if (!text.isString()) return refuse("text is not a text");
            step.text = std::string(text.asString());
        } else {
            if (!fromEnv.isString() || fromEnv.asString().empty())
                return refuse("textFromEnv is not a variable name");
            std::optional<std::string> secret = env(std::string(fromEnv.asString()));
            if (!secret) return refuse(std::string(fromEnv.asString()) + " is not set");
            step.text = std::move(*secret);
            // Marks the text for Driver::fail, which replaces it with stars in the failure report.
            step.secret = true;
        }
        step.hasText = true;
    }
    if (form->kind == StepKind::Expect) {
        const Value text = record.get("text");
        const Value visible = record.get("visible");
        if (!text.isNil()) {
            if (!text.isString()) return refuse("text is not a text");
            step.text = std::string(text.asString());
            // Kept apart from the text itself, so that expecting an empty text differs from
            // expecting nothing about the text.
            step.hasText = true;
        }
        if (!visible.isNil()) {
            if (!visible.isBool()) return refuse("visible is not true or false");
            step.visible = visible.asBool();
        }
    }
    return step;
}

// --- Finding views and nodes -------------------------------------------------------------------

bool isShown(const engine::Node& node) {
    return node.isRunning() && node.isVisibleInTree();
}

// A view can be visible while its layout root is hidden, and then shows nothing of its layout; the
// layout's own flag is therefore asked too. A view without a layout is judged by itself.
bool isViewShown(const ViewBase& view) {
    const engine::Node* layout = view.getResourceNode();
    return isShown(view) && (!layout || layout->isVisible());
}

// The topmost view of that name on a layer.
ViewBase* viewOnLayer(const engine::Node& layer, std::string_view name) {
    const auto& children = layer.getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* view = dynamic_cast<ViewBase*>(it->get());
        if (view && view->getViewName() == name) return view;
    }
    return nullptr;
}

// The first match wins in the order root, stack, top layer, guide layer, message layer, so a
// stacked view hides one of the same name on a layer.
ViewBase* findView(std::string_view name) {
    if (!gGameUI) return nullptr;
    if (ViewBase* root = gGameUI->getUIRoot(); root && root->getViewName() == name) return root;
    if (ViewBase* stacked = gGameUI->getStackViewByName(name)) return stacked;
    const engine::Node* layers[] = {&gGameUI->topLayer(), &gGameUI->guideLayer(),
                                    &gGameUI->messageLayer()};
    for (const engine::Node* layer : layers) {
        if (ViewBase* view = viewOnLayer(*layer, name)) return view;
    }
    return nullptr;
}

// The children a path steps through: a view's layout root gives way to its own children.
std::vector<engine::Node*> pathChildren(const engine::Node& node) {
    std::vector<engine::Node*> out;
    const auto* view = dynamic_cast<const ViewBase*>(&node);
    const engine::Node* layout = view ? view->getResourceNode() : nullptr;
    for (const Ref<engine::Node>& child : node.getChildren()) {
        // For a node that is no view layout is null and matches no child, so the children come
        // back as they are. For a view, paths skip the layout root: a button right under it is
        // written view/button.
        if (child.get() == layout) {
            for (const Ref<engine::Node>& inner : layout->getChildren())
                out.push_back(inner.get());
        } else {
            out.push_back(child.get());
        }
    }
    return out;
}

// A view answers to its node name as well as to its view name, so a view nested in another can be
// a step of a path by either.
bool matchesName(const engine::Node& node, std::string_view name) {
    if (node.getName() == name) return true;
    const auto* view = dynamic_cast<const ViewBase*>(&node);
    return view && view->getViewName() == name;
}

// The nodes of that name below `node`, in tree order, without entering the views inside it.
std::vector<engine::Node*> descendantsNamed(const engine::Node& node, std::string_view name) {
    std::vector<engine::Node*> found;
    std::vector<engine::Node*> pending = pathChildren(node);
    // The stack is popped from the back, so children go on in reverse to come off in tree order.
    // With children A and B, B is pushed first, A is popped, and A's own children are visited
    // before B.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        engine::Node* n = pending.back();
        pending.pop_back();
        if (matchesName(*n, name)) found.push_back(n);
        // A nested view can itself be found, but what is inside it is not searched; a path has to
        // name that view before it can reach its nodes.
        if (dynamic_cast<ViewBase*>(n)) continue;
        std::vector<engine::Node*> children = pathChildren(*n);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return found;
}

std::string partText(const PathPart& part) {
    return part.index ? part.name + "[" + std::to_string(part.index) + "]" : part.name;
}

struct Lookup {
    ViewBase* view = nullptr;
    engine::Node* node = nullptr;
    std::string miss;  // why there is no node
};

// Resolves a path from the live tree on each call. The view stays set even when a later part is
// missed, which lets closedUnder tell a view that is gone from a node that is not there yet.
Lookup lookUp(const NodePath& path) {
    Lookup out;
    out.view = findView(path.view);
    if (!out.view) {
        out.miss = "no view " + path.view;
        return out;
    }
    engine::Node* at = out.view;
    std::string where = path.view;
    for (const PathPart& part : path.parts) {
        std::vector<engine::Node*> candidates;
        for (engine::Node* child : pathChildren(*at))
            if (matchesName(*child, part.name)) candidates.push_back(child);
        // Direct children come first and the deeper search runs only when none matches, so a
        // deeper node of the same name does not make a direct child ambiguous.
        if (candidates.empty()) candidates = descendantsNamed(*at, part.name);
        if (candidates.empty()) {
            out.miss = where + " has no node " + part.name;
            return out;
        }
        // An index of 0 means that the path gave none, which is accepted only when the name is
        // unique. With three nodes named item, item is a miss, item[2] takes candidates[1], and
        // item[4] is a miss by the check below.
        if (part.index == 0 && candidates.size() > 1) {
            out.miss = where + " has " + std::to_string(candidates.size()) + " nodes named " +
                       part.name + "; name one as " + part.name + "[n]";
            return out;
        }
        if (part.index > static_cast<int>(candidates.size())) {
            out.miss = where + " has " + std::to_string(candidates.size()) + " nodes named " +
                       part.name + ", not " + std::to_string(part.index);
            return out;
        }
        at = candidates[part.index ? part.index - 1 : 0];
        where += "/" + partText(part);
    }
    out.node = at;
    return out;
}

// "btn_ok of common.message_box": a node by its name (its kind without one) and its view.
std::string nodeLabel(const engine::Node& node) {
    if (const auto* view = dynamic_cast<const ViewBase*>(&node))
        return "the view " + view->getViewName();
    std::string label = node.getName().empty() ? std::string(node.typeName()) : node.getName();
    for (const engine::Node* up = node.getParent(); up; up = up->getParent()) {
        if (const auto* view = dynamic_cast<const ViewBase*>(up))
            return label + " of " + view->getViewName();
        if (!up->getParent()) break;
        // Reached when no view stands above the node. A parent without a parent is the top of the
        // tree, so up is one level below it: in top > layer > box > btn the label is "btn on
        // layer". A node directly under the top gets its label alone.
        if (!up->getParent()->getParent()) return label + " on " + up->getName();
    }
    return label;
}

// Why a found node is not shown: itself, or the first hidden node above it.
std::string hiddenReason(const engine::Node& node) {
    if (!node.isRunning()) return "is not in the running scene";
    if (!node.isVisible()) return "is hidden";
    for (const engine::Node* up = node.getParent(); up; up = up->getParent())
        if (!up->isVisible()) return "is hidden with " + nodeLabel(*up);
    return "is hidden";
}

bool isWithin(const engine::Node& node, const engine::Node& ancestor) {
    for (const engine::Node* n = &node; n; n = n->getParent())
        if (n == &ancestor) return true;
    return false;
}

// What would take a touch at the point before the target: nothing when the target (or a node
// inside it, or one around it) is the first to claim it, or when nothing claims it.
std::optional<std::string> coverAt(const engine::Node& target, engine::Vec2 at) {
    // Walks the offers in the dispatcher's order and stops at the first one related to the target,
    // so whatever would be asked after it does not count as a cover.
    auto& dispatcher = engine::Director::instance().getTouchDispatcher();
    for (const engine::TouchDispatcher::Offer& offer : dispatcher.offersAt(at)) {
        const bool swallows = offer.listener->isSwallowTouches();
        // An offer without a node has nothing to compare with the target; it counts as a cover
        // only if it swallows the touch, otherwise the touch goes on to the next.
        if (!offer.node) {
            if (swallows) return std::string("a listener of fixed priority");
            continue;
        }
        const engine::Node& n = *offer.node;
        if (isWithin(n, target) || isWithin(target, n)) return std::nullopt;
        const auto* widget = dynamic_cast<const engine::Widget*>(&n);
        // A widget can be asked whether the point hits it. For other nodes the answer would need
        // the listener to run, so they are taken to claim the touch.
        const bool claims = widget ? widget->hitTest(at) : true;
        if (claims && swallows) return nodeLabel(n);
    }
    return std::nullopt;
}

engine::Rect screenRect() {
    return engine::Rect(engine::Vec2(0, 0), gDisplay.newFrameSize);
}

std::string pointText(engine::Vec2 p) {
    return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
}

// Why a tap on the node at that point would not reach it now; nothing when it would.
std::optional<std::string> tapObstacle(const engine::Node& node, engine::Vec2 at) {
    if (!isShown(node)) return hiddenReason(node);
    const auto* widget = dynamic_cast<const engine::Widget*>(&node);
    if (widget && !widget->isEnabled()) return std::string("is disabled");
    if (!screenRect().containsPoint(at)) return "lies off the screen at " + pointText(at);
    if (widget && !widget->isClippingParentContainsPoint(at))
        return "lies outside the visible part of its scroll view at " + pointText(at);
    if (std::optional<std::string> cover = coverAt(node, at)) return "is covered by " + *cover;
    return std::nullopt;
}

// Counts over the whole subtree, hidden nodes included, with a stack of its own instead of
// recursion; the order of the visit does not matter to the sum.
size_t runningActions(const engine::Node& root) {
    size_t n = 0;
    std::vector<const engine::Node*> pending{&root};
    while (!pending.empty()) {
        const engine::Node* node = pending.back();
        pending.pop_back();
        n += node->getNumberOfRunningActions();
        for (const Ref<engine::Node>& child : node->getChildren())
            pending.push_back(child.get());
    }
    return n;
}

ViewBase* topView() {
    if (!gGameUI) return nullptr;
    if (ViewBase* top = gGameUI->getStackTopView()) return top;
    return gGameUI->getUIRoot();
}

// The line goes into the log and into the failure report. The type case names the field and leaves
// out the text, so a text taken from the environment does not reach the log this way.
std::string describeStep(const Step& s) {
    switch (s.kind) {
        case StepKind::Wait:
            return std::string(s.still ? "wait until still for " : "wait for ") + s.path.text;
        case StepKind::Tap:
            return "tap " + s.path.text;
        case StepKind::TapOutside:
            return "tap outside " + s.path.text;
        case StepKind::Type:
            return "type into " + s.path.text;
        case StepKind::Frames:
            return std::to_string(s.frames) + " frames";
        case StepKind::Expect: {
            std::string d = "expect " + s.path.text + (s.visible ? " shown" : " hidden");
            if (s.hasText) d += " reading \"" + s.text + "\"";
            return d;
        }
        case StepKind::Dump:
            return "dump the top view to " + s.file;
        case StepKind::Shot:
            return "shot to " + s.file;
        case StepKind::Open:
            return "open " + s.path.view;
        case StepKind::ScrollTo:
            return "scroll to " + s.path.text;
    }
    return {};
}

// Rounds to tenths in whole numbers: 2.04 gives 20 tenths and "2.0 s", 0.25 gives 3 tenths and
// "0.3 s". Meant for times from zero up, since a negative value would put a minus sign on both
// parts.
std::string secondsText(double s) {
    const long tenths = std::lround(s * 10);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

}  // namespace

// --- Paths and files ---------------------------------------------------------------------------

Result<NodePath> parsePath(std::string_view text) {
    NodePath path;
    path.text = std::string(text);
    if (text.empty()) return Error{"an empty path"};
    size_t start = 0;
    bool first = true;
    while (true) {
        const size_t slash = text.find('/', start);
        const std::string_view piece = text.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (piece.empty()) return Error{"path " + quoted(text) + " has an empty name"};
        if (first) {
            if (piece.find_first_of("[]") != std::string_view::npos)
                return Error{"path " + quoted(text) + " starts with no view name"};
            path.view = std::string(piece);
            first = false;
        } else {
            PathPart part;
            const size_t open = piece.find('[');
            if (open == std::string_view::npos) {
                if (piece.find(']') != std::string_view::npos)
                    return Error{"path " + quoted(text) + ": bad name " + quoted(piece)};
                part.name = std::string(piece);
            } else {
                const std::string_view digits = piece.substr(open + 1);
                // digits still ends with the bracket: for item[3] it is "3]", while item[] leaves
                // "]" alone and is too short to count as closed.
                const bool closed = digits.size() >= 2 && digits.back() == ']';
                const std::string_view number =
                    closed ? digits.substr(0, digits.size() - 1) : std::string_view{};
                // Six digits at most keep the number well inside an int, so atoi cannot overflow.
                const bool whole = !number.empty() && number.size() <= 6 &&
                                   std::all_of(number.begin(), number.end(),
                                               [](char c) { return c >= '0' && c <= '9'; });
                // Refuses an index without a name such as [2], anything but digits such as
                // item[x], and item[0], since 0 is what lookUp takes for no index.
                if (open == 0 || !whole || std::atoi(std::string(number).c_str()) < 1)
                    return Error{"path " + quoted(text) + ": bad name " + quoted(piece) +
                                 " (name[n] counts from 1)"};
                part.name = std::string(piece.substr(0, open));
                part.index = std::atoi(std::string(number).c_str());
            }
            path.parts.push_back(std::move(part));
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path;
}

// Gives all the steps or the first error, never part of a drive. An empty list is accepted and
// gives no steps, with which a Driver is done from the start.
Result<std::vector<Step>> parseDrive(std::string_view text, std::string_view name,
                                     const EnvLookup& env) {
    const std::string file(name);
    Result<Value> doc = jsonDecode(text);
    if (!doc) return Error{file + ": " + doc.error().message};
    const Table* list = doc->tablePtr();
    if (!list || (!list->isSequence() && !list->empty()))
        return Error{file + ": a drive is a list of steps"};
    std::vector<Step> steps;
    Error error;
    bool failed = false;
    list->forEachIndex([&](int64_t i, const Value& v) {
        // The walk over the list is not broken off, so after the first error the remaining entries
        // are passed over and that error is the one returned.
        if (failed) return;
        Result<Step> step = parseStep(v, file + " step " + std::to_string(i), env);
        if (!step) {
            error = step.error();
            failed = true;
            return;
        }
        steps.push_back(std::move(*step));
    });
    if (failed) return error;
    return steps;
}

Result<std::vector<Step>> loadDrive(const std::string& path) {
    Result<std::string> text = readWholeFile(path);
    if (!text) return Error{path + ": " + text.error().message};
    // An unset variable comes back as nothing and is refused by parseStep, while one that is set
    // but empty comes back as an empty text and is accepted.
    return parseDrive(*text, path, [](const std::string& var) -> std::optional<std::string> {
        const char* value = std::getenv(var.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

std::vector<Step> openSteps(const std::string& view, std::vector<Value> args,
                            const std::string& dumpFile, double cityTimeout) {
    std::vector<Step> steps;
    // The reference points into the vector, and the next add may move the vector's contents, so
    // each step must be filled in before the following one is added. The number in the origin is
    // taken after the insertion and so counts from 1.
    auto add = [&](StepKind kind) -> Step& {
        Step& s = steps.emplace_back();
        s.kind = kind;
        s.origin = "--open step " + std::to_string(steps.size());
        return s;
    };
    Step& city = add(StepKind::Wait);
    city.path.view = city.path.text = std::string(GameUI::kCityView);
    city.timeout = cityTimeout;
    Step& open = add(StepKind::Open);
    open.path.view = open.path.text = view;
    open.args = std::move(args);
    Step& shown = add(StepKind::Wait);
    shown.path.view = shown.path.text = view;
    // The dump that may follow runs only after this wait holds, so it shows the view after its
    // opening and not halfway through it.
    shown.still = true;
    if (!dumpFile.empty()) add(StepKind::Dump).file = dumpFile;
    return steps;
}

std::string describeViewStack() {
    if (!gGameUI) return "no view stack (the client is not running)";
    std::string out = "view stack: root ";
    ViewBase* root = gGameUI->getUIRoot();
    out += root ? root->getViewName() : std::string("none");
    // Stack positions count from 1 up to and including the top index; the root is written
    // separately above. A position without a view is shown as "?" to keep the places of the others
    // readable.
    for (int i = 1; i <= gGameUI->getUIStackTopIdx(); ++i) {
        ViewBase* view = gGameUI->getStackViewByIdx(i);
        out += i == 1 ? "; stacked " : ", ";
        out += view ? view->getViewName() : std::string("?");
    }
    const std::pair<const char*, const engine::Node*> layers[] = {
        {"message layer", &gGameUI->messageLayer()},
        {"guide layer", &gGameUI->guideLayer()},
        {"top layer", &gGameUI->topLayer()},
    };
    for (const auto& [label, layer] : layers) {
        std::string views;
        for (const Ref<engine::Node>& child : layer->getChildren()) {
            const auto* view = dynamic_cast<const ViewBase*>(child.get());
            if (!view || view->getViewName().empty()) continue;
            views += (views.empty() ? "" : ", ") + view->getViewName();
        }
        if (!views.empty()) out += std::string("\n") + label + ": " + views;
    }
    if (!gGameUI->lastPanelText().empty()) out += "\nlast panel: " + gGameUI->lastPanelText();
    return out;
}

// --- Running -----------------------------------------------------------------------------------

// What the current step has seen so far.
struct StepProgress {
    bool started = false;
    double startedAt = 0;
    // Set by closedUnder once the view has been found, after which a missing view means that it
    // closed and not that it is still to come.
    bool sawView = false;
    // When a still wait first found the view shown and past its opening; kStillCap counts from
    // here.
    std::optional<double> shownAt;
    // Tries made so far by a frames step.
    int64_t frames = 0;
    // A tap held for one frame: its point and its node.
    bool pressed = false;
    // The end or the cancelling of the touch is sent at the point where it began, even if the node
    // has moved since.
    engine::Vec2 pressAt;
    // Weak, because the node may be destroyed in the frame between press and release; tryTouch
    // then gets null and fails the step instead of typing into a dead field.
    WeakRef<engine::Node> pressedNode;
    bool released = false;
    // What stands in the way, for the failure at the time-out.
    std::string finding;
    // open: the clock runs whole frames from the frame the view is stacked on.
    bool wholeFrames = false;
    // scrollTo: the scroll view has been moved once.
    bool scrolled = false;
};

namespace {

// Set while the drive runs the clock in whole frames for a view's opening (the virtual pacing
// a battle run sets of its own is not the drive's to end).
bool openingClock = false;

// When the pacing is virtual already the flag is left as it is: if a battle set that pacing,
// openingClockOff finds the flag clear and does not end it.
void openingClockOn() {
    engine::Director& director = engine::Director::instance();
    if (director.getPacing() == engine::Pacing::Virtual) return;
    director.setPacing(engine::Pacing::Virtual);
    openingClock = true;
}

// Does nothing unless openingClockOn made the switch, so it can be called from each way a step may
// end.
void openingClockOff() {
    if (!openingClock) return;
    engine::Director::instance().setPacing(engine::Pacing::RealTime);
    openingClock = false;
}

// One try of a step: it holds, it waits (its finding says for what), or it failed.
struct Attempt {
    enum class Outcome { Holds, Waiting, Failed };
    Outcome outcome = Outcome::Waiting;
    std::string failure;

    static Attempt holds() { return {Outcome::Holds, {}}; }
    static Attempt waiting() { return {}; }
    static Attempt failed(std::string why) { return {Outcome::Failed, std::move(why)}; }
};

// A step on a view that the step saw before and that is gone now fails at once.
std::optional<Attempt> closedUnder(const Step& step, StepProgress& p, const Lookup& found) {
    // Remembers the sighting as a side effect, so it has to run on each try of a step that needs
    // its view to stay. A view that was never seen only waits, as it may still open.
    if (found.view) {
        p.sawView = true;
        return std::nullopt;
    }
    if (!p.sawView) return std::nullopt;
    return Attempt::failed(step.path.view + " closed under the step");
}

std::string about(const Step& step, const std::string& what) {
    return step.path.text + " " + what;
}

// Passes through stages, each leaving its own finding: the node exists, it is shown, it is not
// disabled. A plain wait holds there; a still one goes on until the opening is over and the
// actions have run out.
Attempt tryWait(const Step& step, StepProgress& p) {
    const Lookup found = lookUp(step.path);
    if (std::optional<Attempt> closed = closedUnder(step, p, found)) return *closed;
    if (!found.node) {
        p.finding = found.miss;
        return Attempt::waiting();
    }
    const bool viewAlone = step.path.parts.empty();
    // A path of a view alone also needs the view's layout to be visible; a path to a node asks
    // about that node.
    if (viewAlone ? !isViewShown(*found.view) : !isShown(*found.node)) {
        p.finding =
            about(step, viewAlone ? std::string("is not shown yet") : hiddenReason(*found.node));
        return Attempt::waiting();
    }
    if (const auto* w = dynamic_cast<const engine::Widget*>(found.node); w && !w->isEnabled()) {
        p.finding = about(step, "is disabled");
        return Attempt::waiting();
    }
    if (!step.still) return Attempt::holds();
    if (found.view && found.view->isOpening()) {
        // Clearing the time makes the cap count from the end of the opening, so a long opening
        // does not use it up.
        p.shownAt.reset();
        p.finding = about(step, "still plays its opening");
        return Attempt::waiting();
    }
    if (!p.shownAt) p.shownAt = clocks::frameTime();
    const size_t moving = runningActions(*found.node);
    if (moving == 0) {
        // Ends the virtual pacing that tryOpen may have left on; the exit through the cap below
        // has to do the same.
        openingClockOff();
        return Attempt::holds();
    }
    // An action that repeats for ever would keep the count above zero for good. After 2 seconds of
    // frame time the view is taken as still, and the log says how many actions were left.
    if (clocks::frameTime() - *p.shownAt >= kStillCap) {
        logf(LogLevel::Info, kTag, "{}: {} still runs {} actions after {}", step.origin,
             step.path.view, moving, secondsText(kStillCap));
        openingClockOff();
        return Attempt::holds();
    }
    p.finding = about(step, "still runs " + std::to_string(moving) + " actions");
    return Attempt::waiting();
}

Attempt tryExpect(const Step& step, StepProgress& p) {
    const Lookup found = lookUp(step.path);
    // A step that expects something hidden is met by a view that has closed, so only a step that
    // expects it shown fails when the view goes.
    if (step.visible) {
        if (std::optional<Attempt> closed = closedUnder(step, p, found)) return *closed;
    }
    const bool shown =
        found.node && (step.path.parts.empty() ? isViewShown(*found.view) : isShown(*found.node));
    // A missing node counts as not shown. With visible false it therefore passes here and, having
    // no node whose text could be read, holds.
    if (shown != step.visible) {
        p.finding = !found.node ? found.miss
                    : shown     ? about(step, "is shown")
                                : about(step, hiddenReason(*found.node));
        return Attempt::waiting();
    }
    if (step.hasText && found.node) {
        const std::optional<std::string> text = engine::inspectNode(*found.node).text;
        // An absent text compares unequal to every text, so expecting "" is not met by a node that
        // has no text at all.
        if (text != step.text) {
            p.finding =
                about(step, text ? "reads \"" + *text + "\"" : std::string("reads no text"));
            return Attempt::waiting();
        }
    }
    return Attempt::holds();
}

// Where a tap on the target lands: its centre, or for a tap outside a view the first place near
// the screen's corners and edges where the view's touch layer takes it.
std::optional<engine::Vec2> tapPoint(const Step& step, StepProgress& p,
                                     const engine::Node& target) {
    if (step.kind != StepKind::TapOutside) {
        const engine::Vec2 centre = engine::touch::centreOf(target);
        // An obstacle is a reason to wait and not a failure, since a cover may close or a button
        // become enabled before the time-out.
        if (std::optional<std::string> why = tapObstacle(target, centre)) {
            p.finding = about(step, *why);
            return std::nullopt;
        }
        return centre;
    }
    const engine::Rect r = screenRect();
    // On a screen of 1280 by 720 the inset of 8 gives x from 8 to 1272 and y from 8 to 712, with
    // middles at 640 and 360. The four corners are tried first, then the middles of the edges.
    const double x0 = r.getMinX() + kEdgeInset, x1 = r.getMaxX() - kEdgeInset;
    const double y0 = r.getMinY() + kEdgeInset, y1 = r.getMaxY() - kEdgeInset;
    const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    std::string obstacle;
    for (engine::Vec2 candidate :
         {engine::Vec2(x0, y0), engine::Vec2(x1, y0), engine::Vec2(x0, y1), engine::Vec2(x1, y1),
          engine::Vec2(xm, y0), engine::Vec2(xm, y1), engine::Vec2(x0, ym), engine::Vec2(x1, ym)}) {
        std::optional<std::string> why = tapObstacle(target, candidate);
        if (!why) return candidate;
        // Keeps the reason of the first place tried; the finding names that one for all eight.
        if (obstacle.empty()) obstacle = *why;
    }
    p.finding = "every place beside " + step.path.view + " " + obstacle;
    return std::nullopt;
}

// A tap, a tap outside or typing: the touch begins once the node can take it, ends one frame
// later, and typing follows the end.
Attempt tryTouch(const Step& step, StepProgress& p) {
    // The tick after the press only ends the touch. A tap is complete with that, while typing
    // waits one more tick and goes on in the branch below.
    if (p.pressed && !p.released) {
        engine::touch::ended(p.pressAt, kTouchId);
        p.released = true;
        return step.kind == StepKind::Type ? Attempt::waiting() : Attempt::holds();
    }
    if (p.pressed) {
        // The tap should have made the field the attached one. If the node is gone or another
        // field has the input, the text would go astray, so the step fails before inserting
        // anything.
        auto* field = dynamic_cast<engine::TextField*>(p.pressedNode.get());
        if (!field || engine::TextField::getAttachedField() != field)
            return Attempt::failed(about(step, "took no typing after the tap"));
        // Inserting may make the field give up the input, so the attachment is asked again before
        // the Return is sent.
        field->insertText(step.text);
        // Return, as a player ends the input.
        if (engine::TextField::getAttachedField() == field) field->insertText("\n");
        return Attempt::holds();
    }
    const Lookup found = lookUp(step.path);
    if (std::optional<Attempt> closed = closedUnder(step, p, found)) return *closed;
    engine::Node* target = found.node;
    if (step.kind == StepKind::TapOutside && found.view) {
        // The touch layer that the view keeps as a child is the target here and not the view, so
        // tapObstacle accepts a point only where that layer would get the touch.
        target = found.view->getChildByName(nodetool::kSwallowLayerName);
        if (!target) {
            p.finding = about(step, "takes no taps outside it (it has no " +
                                        std::string(nodetool::kSwallowLayerName) + ")");
            return Attempt::waiting();
        }
    }
    if (!target) {
        p.finding = found.miss;
        return Attempt::waiting();
    }
    // Waiting would not turn the node into a text field, so this fails at once.
    if (step.kind == StepKind::Type && !dynamic_cast<engine::TextField*>(target))
        return Attempt::failed(about(step, "is no text field"));
    const std::optional<engine::Vec2> at = tapPoint(step, p, *target);
    if (!at) return Attempt::waiting();
    engine::touch::began(*at, kTouchId);
    // Set before the claims are looked at: if the touch went elsewhere and the step fails,
    // Driver::fail sees a touch that is down and cancels it.
    p.pressed = true;
    p.pressAt = *at;
    p.pressedNode = WeakRef<engine::Node>(target);
    // tapPoint could only predict who takes the touch; this asks who did. A first claim by the
    // target, by a node inside it or by one around it is accepted, and so is a touch that nobody
    // claimed.
    const std::vector<Ref<engine::Node>> claims =
        engine::Director::instance().getTouchDispatcher().claimsOf(kTouchId);
    if (!claims.empty() && claims.front() && !isWithin(*claims.front(), *target) &&
        !isWithin(*target, *claims.front()))
        return Attempt::failed("the touch went to " + nodeLabel(*claims.front()));
    return Attempt::waiting();
}

// Scrolls the scroll view that holds the node so that the node's centre comes to the middle of
// the part of it on the screen (as near as its edges allow); holds once the centre is on the
// screen and inside that part.
Attempt tryScrollTo(const Step& step, StepProgress& p) {
    const Lookup found = lookUp(step.path);
    if (std::optional<Attempt> closed = closedUnder(step, p, found)) return *closed;
    if (!found.node || !isShown(*found.node)) {
        p.finding = !found.node ? found.miss : about(step, hiddenReason(*found.node));
        return Attempt::waiting();
    }
    const engine::Vec2 centre = engine::touch::centreOf(*found.node);
    engine::ScrollView* scroll = nullptr;
    // Starts at the parent and stops at the nearest scroll view, so a target that is a scroll view
    // itself is moved by the one around it.
    for (engine::Node* n = found.node->getParent(); n && !scroll; n = n->getParent())
        scroll = dynamic_cast<engine::ScrollView*>(n);
    const auto* widget = dynamic_cast<const engine::Widget*>(found.node);
    // The screen alone is not enough: a centre on the screen can still be cut off by the clipping
    // parent. Both are needed for a later tap on the node to pass tapObstacle.
    const bool inView = screenRect().containsPoint(centre) &&
                        (!widget || widget->isClippingParentContainsPoint(centre));
    if (inView) return Attempt::holds();
    if (!scroll) return Attempt::failed(about(step, "lies off the screen in no scroll view"));
    // One move is all a step gets. The try after it measures again, and if the centre is still out
    // of view the edges of the scroll view have held it back, so the step fails instead of pushing
    // on until the time-out.
    if (p.scrolled)
        return Attempt::failed(about(
            step, "stays off the screen at " + pointText(centre) + " after its scroll view moved"));
    const engine::Vec2 low = scroll->convertToWorldSpace(engine::Vec2());
    const engine::Vec2 high = scroll->convertToWorldSpace(
        engine::Vec2(scroll->getContentSize().width, scroll->getContentSize().height));
    const engine::Rect screen = screenRect();
    // The part of the scroll view on the screen. The corners are ordered first, since a flipped
    // node would swap them. A view from x = -50 to 700 on a screen 1280 wide gives 0 to 700, with
    // its middle at 350.
    const double x0 = std::max(std::min(low.x, high.x), screen.getMinX());
    const double x1 = std::min(std::max(low.x, high.x), screen.getMaxX());
    const double y0 = std::max(std::min(low.y, high.y), screen.getMinY());
    const double y1 = std::min(std::max(low.y, high.y), screen.getMaxY());
    if (x0 >= x1 || y0 >= y1)
        return Attempt::failed(about(step, "lies in a scroll view off the screen"));
    const engine::Vec2 target((x0 + x1) / 2, (y0 + y1) / 2);
    // Both points are turned into the scroll view's own space before they are subtracted, so its
    // scale is allowed for: 500 screen units are 500 at scale 1 and 1000 at scale 0.5.
    const engine::Vec2 by = scroll->convertToNodeSpace(target) - scroll->convertToNodeSpace(centre);
    scroll->scrollBy(by);
    p.scrolled = true;
    p.finding = about(step, "lies off the screen at " + pointText(centre));
    return Attempt::waiting();
}

// A file the step wrote, or why it could not.
Attempt written(const std::string& file, const Result<void>& result) {
    if (!result) return Attempt::failed("cannot write " + file + ": " + result.error().message);
    return Attempt::holds();
}

// Writes the stack's top view, or the root when nothing is stacked, to the file as indented JSON.
// Having no view is something to wait for, but a failed write ends the drive.
Attempt tryDump(const Step& step, StepProgress& p) {
    ViewBase* top = topView();
    if (!top) {
        p.finding = "there is no view to dump";
        return Attempt::waiting();
    }
    const std::string tree = jsonEncode(engine::inspectTree(*top), JsonStyle::Pretty);
    return written(step.file, writeFileAtomic(step.file, tree + "\n"));
}

constexpr uint64_t kOpenSeed = 20260101;

// Takes two tries when the view has to be opened: the first puts the clock on whole frames, the
// second stacks the view, so that the view begins on such a frame.
Attempt tryOpen(const Step& step, StepProgress& p) {
    if (!gGameUI || !gGameUI->getUIRoot()) {
        p.finding = "there is no root view";
        return Attempt::waiting();
    }
    // The root itself (the city) is opened already: its tree is the one to dump.
    if (gGameUI->rootIs(step.path.view)) return Attempt::holds();
    // What the screen draws at random (a suggested name) is the same in every run, so that its
    // tree holds.
    generalRandom().seed64(kOpenSeed);
    // So is what it plays over time: the view's first frames are whole frames, and a view with an
    // opening timeline keeps them until it is still (the wait after), so its end is the same
    // frame in every run.
    if (!p.wholeFrames) {
        p.wholeFrames = true;
        openingClockOn();
        p.finding = "the clock's next whole frame";
        return Attempt::waiting();
    }
    // The generator has been seeded again on this try as well, so numbers drawn during the frame
    // in between do not change what the view draws.
    gGameUI->stackUI(step.path.view, step.args);
    // A view without an opening gives the clock back at once. With one the clock stays virtual
    // until a still wait holds or the drive fails.
    if (ViewBase* top = gGameUI->getStackTopView(); !top || !top->isOpening()) openingClockOff();
    return Attempt::holds();
}

}  // namespace

Driver::Driver(std::vector<Step> steps, Shot shot)
    : steps_(std::move(steps)),
      shot_(std::move(shot)),
      progress_(std::make_unique<StepProgress>()) {
    // tick tries a step only in the Running state, so an empty drive is finished without a try.
    if (steps_.empty()) state_ = State::Done;
}

// Defined here because the unique_ptr needs the full StepProgress to delete it, and that type is
// defined in this file.
Driver::~Driver() = default;

// Gathers the report while the views still stand as they did at the failure, and hides secret
// texts only after both texts are complete, since the tree may repeat what was typed into a field.
void Driver::fail(const std::string& line) {
    state_ = State::Failed;
    openingClockOff();
    failureLine_ = line;
    failureState_ = describeViewStack();
    if (ViewBase* top = topView()) {
        failureState_ += "\ntop view " + top->getName() + ":\n" + engine::describeTree(*top);
    }
    for (const Step& s : steps_) {
        // An empty text would be found at every position and never used up, so it is passed over.
        // The steps are all gone through, because a text typed by an earlier step may still be on
        // the screen.
        if (!s.secret || s.text.empty()) continue;
        for (std::string* text : {&failureLine_, &failureState_}) {
            // The search goes on behind the three stars, so a secret that is itself a star is not
            // found again in its own replacement.
            for (size_t at = text->find(s.text); at != std::string::npos;
                 at = text->find(s.text, at + 3))
                text->replace(at, s.text.size(), "***");
        }
    }
    // The touch of a tap that could not finish ends as a finger leaving would.
    if (progress_->pressed && !progress_->released)
        engine::touch::cancelled(progress_->pressAt, kTouchId);
}

Driver::State Driver::tick() {
    // Once done or failed the state stays, and further calls return it without doing anything.
    if (state_ != State::Running) return state_;
    if (current_ >= steps_.size()) return state_ = State::Done;
    const Step& step = steps_[current_];
    StepProgress& p = *progress_;
    if (!p.started) {
        p.started = true;
        // The time-out counts from the first try of the step and not from the start of the drive,
        // so a slow step takes no time from those after it.
        p.startedAt = clocks::frameTime();
        logf(LogLevel::Debug, kTag, "{}: {}", step.origin, describeStep(step));
    }
    Attempt attempt;
    // An exception out of a view's code or a file call becomes a failed step with its text as the
    // reason, so the report is still made and a touch that is down still ends.
    try {
        switch (step.kind) {
            case StepKind::Wait:
                attempt = tryWait(step, p);
                break;
            case StepKind::Expect:
                attempt = tryExpect(step, p);
                break;
            case StepKind::Tap:
            case StepKind::TapOutside:
            case StepKind::Type:
                attempt = tryTouch(step, p);
                break;
            case StepKind::Frames:
                // The count is compared before it goes up: with 3 frames the first three tries see
                // 0, 1 and 2 and wait, and the fourth holds. With 0 the first try holds.
                if (p.frames++ >= step.frames) attempt = Attempt::holds();
                break;
            case StepKind::Dump:
                attempt = tryDump(step, p);
                break;
            case StepKind::Shot:
                // shot_ may be empty, as for a run without a window; the step then fails instead
                // of calling it.
                attempt = shot_ ? written(step.file, shot_(step.file))
                                : Attempt::failed("a shot needs the window");
                break;
            case StepKind::Open:
                attempt = tryOpen(step, p);
                break;
            case StepKind::ScrollTo:
                attempt = tryScrollTo(step, p);
                break;
        }
    } catch (const std::exception& e) {
        attempt = Attempt::failed(e.what());
    }
    // A touch that is down waits for its end whatever the time-out says.
    if (attempt.outcome == Attempt::Outcome::Waiting && !p.pressed &&
        clocks::frameTime() - p.startedAt > step.timeout)
        attempt = Attempt::failed("not done after " + secondsText(step.timeout) + ": " + p.finding);
    if (attempt.outcome == Attempt::Outcome::Failed) {
        fail(step.origin + ": " + describeStep(step) + ": " + attempt.failure);
    } else if (attempt.outcome == Attempt::Outcome::Holds) {
        // The next step begins on the next tick with fresh progress. Without the renewal it would
        // inherit the old press, sighting and start time, and a second tap would think its touch
        // was already over.
        ++current_;
        *progress_ = StepProgress{};
        if (current_ >= steps_.size()) state_ = State::Done;
    }
    return state_;
}

}  // namespace drive
