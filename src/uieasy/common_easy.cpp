/*
 * Builds and adjusts engine nodes for screens, and registers the same functions as members of the
 * module table. The C++ functions take typed arguments; addCommonEasy wraps them in lambdas that
 * read positional arguments through margs, fill in defaults and hand nodes back as handles. Row
 * hiding runs on scroll events along two paths, one comparing positions inside the container and
 * one comparing world positions. Both keep their marks in user fields on the scroll view itself,
 * so beginAsyncListFill and endAsyncListFill have to bracket a gradual fill. The remaining helpers
 * are independent of each other and either return a value or attach nodes to the parent they are
 * given.
 */
#include "uieasy/common_easy.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "base/random.h"
#include "base/utf8.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/table_view.h"
#include "settings/display.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/langtool.h"
#include "utils_ui/cache/shader_cache.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/screen.h"

namespace uieasy {

namespace {

using engine::Node;
using engine::Vec2;
namespace act = engine::actions;

constexpr std::string_view kModule = "common_easy";
// The like record of `modules` and the daily allowances of the two like kinds.
constexpr int64_t kLikeRecord = 5;
constexpr int64_t kPvpLikeTimes = 10060;
constexpr int64_t kCpLikeTimes = 10082;
constexpr std::string_view kTag = "[uieasy]";
constexpr std::string_view kMoved = "CONTAINER_MOVED";
// Set by beginAsyncListFill and cleared by endAsyncListFill; hideBySpan heeds it for list items
// only.
constexpr std::string_view kAsyncAdding = "isInAsyncAdding_";
constexpr std::string_view kFirstAdded = "firstAdded_";
constexpr std::string_view kRefreshView = "_refreshView";
constexpr std::string_view kCoinIcon = "5_xiaotubiao_yq/%s.astc";
constexpr std::string_view kLayoutRoot = "resNode";

// Chooses where rowsOf looks: the items a ListView reports, or the direct children of the scroll
// view.
enum class Rows { ListItems, Children };

// The target of a "CONTAINER_MOVED" event; null for any other event.
engine::ScrollView* movedTarget(const Value& event) {
    if (event.get("name").toString() != kMoved) return nullptr;
    // The cast gives null for a node that is no scroll view, so callers need a single null test
    // for a wrong event and a wrong target.
    return dynamic_cast<engine::ScrollView*>(margs::node(event.get("target")));
}

// The pointers are borrowed from the target and hold only while it keeps its children. With
// ListItems, a target that is no ListView gives an empty result, which both callers treat as
// nothing to do.
std::vector<Node*> rowsOf(engine::ScrollView& target, Rows rows) {
    std::vector<Node*> out;
    if (rows == Rows::ListItems) {
        if (auto* list = dynamic_cast<engine::ListView*>(&target))
            for (engine::Widget* w : list->getItems())
                out.push_back(w);
        return out;
    }
    for (const Ref<Node>& child : target.getChildren())
        out.push_back(child.get());
    return out;
}

// Compares each row's own position with a window in the inner container's coordinates, along the
// scroll direction. An empty result means that no visibility was changed.
std::optional<int> hideByWindow(const Value& event, Rows rows) {
    engine::ScrollView* target = movedTarget(event);
    // This test comes before the first-event mark, so an event during a fill does not use up that
    // mark.
    if (!target || target->getUserField(kAsyncAdding).truthy()) return std::nullopt;
    if (!target->getUserField(kFirstAdded).truthy()) {
        target->setUserField(kFirstAdded, Value(true));
        return std::nullopt;
    }
    const std::vector<Node*> items = rowsOf(*target, rows);
    if (items.empty()) return std::nullopt;
    const Vec2 inner = target->getInnerContainerPosition();
    const engine::Size size = target->getContentSize();
    // The first row's size sets the margin for the whole list, whatever the size of the others.
    const engine::Size row = items.front()->getContentSize();
    const bool vertical = target->getDirection() == engine::ScrollDirection::Vertical;
    // The inner container moves negative as the content scrolls, so its negated position is the
    // window's near edge. With inner.y -300, a view 500 high and rows 80 high, lo is 220 and hi is
    // 880; the bounds are exclusive, so a row at 220 is hidden and one at 221 is shown.
    const double lo = vertical ? -inner.y - row.height : -inner.x - row.width;
    const double hi =
        vertical ? -inner.y + size.height + row.height : -inner.x + size.width + row.width;
    // The result is one-based: if the items at 2 to 5 of the vector are visible, it is 6. Starting
    // from 1 gives a usable index even when no row is visible.
    int last = 1;
    for (size_t i = 0; i < items.size(); ++i) {
        const double at = vertical ? items[i]->getPositionY() : items[i]->getPositionX();
        const bool visible = at > lo && at < hi;
        items[i]->setVisible(visible);
        if (visible) last = static_cast<int>(i) + 1;
    }
    return last;
}

// Works on world y only, whatever the scroll direction, and acts on the first event too, unlike
// hideByWindow.
void hideBySpan(const Value& event, Rows rows) {
    engine::ScrollView* target = movedTarget(event);
    if (!target) return;
    if (rows == Rows::ListItems && target->getUserField(kAsyncAdding).truthy()) return;
    const std::vector<Node*> items = rowsOf(*target, rows);
    if (items.empty()) return;
    // This is the world position of the target's anchor point, taken as the lower edge of the
    // view. With y 100, a first row 60 high and a target 400 high, the span is 70 to 500.
    const double y = target->convertToWorldSpaceAR({0, 0}).y;
    const double lo = y - items.front()->getContentSize().height / 2;
    const double hi = y + target->getContentSize().height;
    // Read once before the loop and reset after it, so the request to show everything lasts for
    // one pass. The early returns above leave it set for the next event.
    const bool showAll = target->getUserField(kRefreshView).truthy();
    for (Node* item : items) {
        const double iy = item->convertToWorldSpaceAR({0, 0}).y;
        // The row is taken to reach half its height to either side of its anchor point. In the
        // span 70 to 500, a row 60 high is shown from y 40 up to y 530, both included.
        const double half = item->getContentSize().height / 2;
        item->setVisible(showAll || (iy + half >= lo && iy - half <= hi));
    }
    target->setUserField(kRefreshView, Value(false));
}

// The column of levelup_exp row level.
std::optional<double> expOfRow(IsPlayer isPlayer, int64_t level) {
    // A missing row gives an empty result, while a row without the column gives 0. getLevelExpPer
    // depends on that difference to tell the top level from a level that costs nothing.
    const Value row = tsv::commonRow("levelup_exp", Value(level));
    if (row.isNil()) return std::nullopt;
    return row.getNumber(isPlayer == IsPlayer::Yes ? "player_exp" : "card_exp", 0);
}

// Scales the hover of icon i before it flies off, which is i / 30 seconds times this factor. Icon
// 10 waits 0.17 s, icon 30 waits 0.3 s and icon 31 about 0.1 s, so late icons do not wait ever
// longer.
double pauseFactor(int i) {
    if (i <= 10) return 0.5;
    if (i <= 30) return 0.3;
    if (i <= 50) return 0.1;
    if (i <= 100) return 0.05;
    return 0.02;
}

// Measures by building a temporary label, so every call costs a label; widthlimitArray calls it up
// to seven times for each line.
double labelWidth(std::string_view text, double fontSize) {
    return labeltool::newLabel(text, fontSize)->getContentSize().width;
}

}  // namespace

Ref<engine::TableView> createTableView(const TableViewOptions& o) {
    // Tested before anything is created, so a null result leaves the node unchanged.
    if (!o.node || !o.size || !o.fCell || !o.fSize || !o.fRefresh) return nullptr;
    Ref<engine::TableView> view = engine::TableView::create(*o.size);
    // Without a direction the view keeps the one the engine gave it.
    if (o.direction) view->setDirection(*o.direction);
    view->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
    view->setDataSource({o.fCell, o.fSize, o.fRefresh});
    view->setOnScroll(o.fScroll);
    view->setOnZoom(o.fZoom);
    view->setOnCellTouched(o.fTouch);
    view->setAnchorPoint(o.anchor);
    o.node->addChild(view);
    view->setPosition(o.pos);
    view->setName(o.name);
    // Comes last because loading asks the data handlers for counts, sizes and cells; by now they
    // are set and the view is named, placed and attached.
    view->reloadData();
    return view;
}

std::optional<int> hideListItemsOnScroll(const Value& event) {
    return hideByWindow(event, Rows::ListItems);
}

std::optional<int> hideSCItemsOnScroll(const Value& event) {
    return hideByWindow(event, Rows::Children);
}

void hideOffScreenViewItems(const Value& event) {
    hideBySpan(event, Rows::ListItems);
}

void hideOffScreenViewItemsSC(const Value& event) {
    hideBySpan(event, Rows::Children);
}

// Wraps the list in the same record that scripts pass, so calls from C++ and from scripts go
// through one entry point.
Value scrollMovedEvent(engine::ScrollView& list) {
    return makeMap({{"name", std::string(kMoved)}, {"target", margs::handle(Ref<Node>(&list))}});
}

// Unless the list was marked beforehand, as endAsyncListFill does, the first move only marks it
// and rows are hidden from the second move on.
void hideListItemsWhileScrolling(engine::ScrollView& list) {
    list.addEventListener([](engine::ScrollView& moved, engine::ScrollEventType type) {
        if (type == engine::ScrollEventType::ContainerMoved)
            (void)hideListItemsOnScroll(scrollMovedEvent(moved));
    });
}

// Has to be paired with endAsyncListFill: while the mark stands, the window handlers and the
// list-item span handler return without touching a row.
void beginAsyncListFill(engine::ScrollView& list) {
    list.setUserField(kAsyncAdding, Value(true));
}

void endAsyncListFill(engine::ScrollView& list) {
    // Cleared before the handler call below, which would otherwise return at once. The jump also
    // comes before that call, so the visible rows are worked out for the top position.
    list.setUserField(kAsyncAdding, Value());
    list.jumpToTop();
    // The handler takes its first event as the one that only marks the list: the mark is set
    // here so that this call sets the visible rows.
    list.setUserField(kFirstAdded, Value(true));
    (void)hideListItemsOnScroll(scrollMovedEvent(list));
}

void getSplicingString(Node* parent, const std::vector<TextPiece>& pieces) {
    if (!parent) return;
    // Running left edge of the next label. Pieces 40 and 25 wide are placed at 0 and 40, and a
    // third would start at 65.
    double x = 0;
    for (const TextPiece& piece : pieces) {
        Ref<engine::Label> label = labeltool::newLabel(
            piece.str, piece.fontSize, piece.fontPath ? *piece.fontPath : std::string_view{});
        if (piece.color) label->setTextColor(*piece.color);
        if (piece.name) label->setName(*piece.name);
        label->setAnchorPoint({0, 0.5});
        label->setPosition(x, 0);
        parent->addChild(label);
        x += label->getContentSize().width;
    }
}

// A count of 0 or less gives an empty list. The texts and names are left for the caller to fill in
// before the pieces go to getSplicingString.
std::vector<TextPiece> getSplicingStringConfig(int count, const TextStyle& style) {
    std::vector<TextPiece> out;
    for (int i = 0; i < count; ++i)
        out.push_back({"", style.fontSize, style.fontPath, style.color, std::nullopt});
    return out;
}

std::string rgbToHex(std::optional<engine::Color3B> color, std::string_view format) {
    // Returns before the format is applied, so a missing colour gives this plain text even when a
    // format was passed.
    if (!color) return "0xffffff";
    // The colour 155, 102, 68 becomes "0x9B6644".
    const std::string hex = fmt::format("0x{:02X}{:02X}{:02X}", color->r, color->g, color->b);
    return format.empty() ? hex : formatText(format, hex);
}

double getLevelExpPer(IsPlayer isPlayer, int64_t level, double exp) {
    // The cost of leaving a level stands in the next level's row: at level 4 row 5 is read, and if
    // it says 200, an exp of 50 gives 25 and an exp of 300 is capped at 100.
    const std::optional<double> need = expOfRow(isPlayer, level + 1);
    if (!need) return 100;
    // Keeps the division below from dividing by zero.
    if (*need == 0) return 0;
    return std::min(exp / *need * 100, 100.0);
}

double getLevelExpTotalUp(IsPlayer isPlayer, int64_t fromLevel, double fromExp, int64_t toLevel,
                          double toExp) {
    double sum = 0;
    // Adds the rows after fromLevel up to and including toLevel. From level 3 with 20 exp to level
    // 5 with 10, rows of 100 and 150 give 250 - 20 + 10 = 240. With equal levels the loop does not
    // run and the result is toExp - fromExp.
    for (int64_t level = fromLevel + 1; level <= toLevel; ++level)
        sum += expOfRow(isPlayer, level).value_or(0);
    return sum - fromExp + toExp;
}

// The limits are exclusive: 10 icons still give 70, 11 give 80, 26 give 100 and 41 give 130.
double coinBurstRadius(int icons) {
    if (icons > 40) return 130;
    if (icons > 25) return 100;
    if (icons > 10) return 80;
    return 70;
}

// Each icon runs its own action sequence: a short delay, a burst to a random point below the
// start, a hover and the flight to the target. The holder owns the icons, so removing it ends all
// of them together.
Ref<Node> playCoinIconFlyAnimate(Node* parent, std::string_view iconName, int count, int maxCount,
                                 double scale, Vec2 from, Vec2 to) {
    if (!parent) return nullptr;
    const std::string image = formatText(kCoinIcon, iconName);
    // A negative count or maximum becomes 0, so the loop creates no icons.
    const int n = std::max(0, std::min(count, maxCount));
    const double r = coinBurstRadius(n);
    const double screenHeight = gDisplay.newFrameSize.height;
    // Stays empty for other icon names, and the callback below then plays nothing.
    std::string sound;
    if (iconName == "yinliang") sound = ui::SOUND_NAME["receive_money"];
    if (iconName == "tili") sound = ui::SOUND_NAME["receive_drumsticks"];
    Ref<Node> batch = Node::create();
    // The callbacks live in actions of icons that the holder owns. A strong reference there would
    // make a cycle and keep the holder alive.
    WeakRef<Node> weakBatch(batch);
    Random& random = generalRandom();
    for (int i = 1; i <= n; ++i) {
        Ref<engine::Sprite> icon = engine::Sprite::createOrPlaceholder(image);
        icon->setPosition(from.x + static_cast<double>(random.nextInt(-10, 10)),
                          from.y + static_cast<double>(random.nextInt(-10, 10)));
        icon->setScale(scale);
        icon->setVisible(false);
        const double burstTime = static_cast<double>(random.nextInt(20, 30)) / 100;
        // x stays within 0.6 of the radius and y is then limited by the circle, so the point lies
        // within r of the start and never above it. With r 70 and x 42, y falls between -56 and 0.
        const double x = (random.nextDouble() * 2 - 1) * 0.6 * r;
        const double y = -random.nextDouble() * std::sqrt(r * r - x * x);
        const Vec2 burst{from.x + x, from.y + y};
        // Flies at 1000 units a second, so an icon 500 units away takes half a second.
        const double flyTime = std::hypot(to.x - burst.x, to.y - burst.y) / 1000;
        // Lower burst points get a higher z-order and are drawn in front: with a screen height of
        // 700, y 200 gives 500 and y 150 gives 550.
        batch->addChild(icon, static_cast<int>(screenHeight - burst.y));
        // A plain pointer is enough inside the icon's own actions, and a Ref would make the icon
        // keep itself alive.
        Node* self = icon.get();
        // The first delay grows by 1/600 s for every two icons: icons 2 and 3 start together and
        // icon 20 starts after 10/600 s. The sound is played once per icon, as that icon appears.
        icon->runAction(
            act::sequence({act::delay(std::floor(i / 2.0) / 600), act::call([self, sound] {
                               if (!sound.empty()) playSound(sound);
                               self->setVisible(true);
                           }),
                           act::ease(act::moveTo(burstTime, burst), engine::Easing::out(1.4)),
                           act::delay(i / 30.0 * pauseFactor(i)),
                           act::ease(act::moveTo(flyTime, to), engine::Easing::out(3)),
                           act::call([self, weakBatch] {
                               // Has to come before the removal, which may release the icon that
                               // self points to.
                               self->setVisible(false);
                               // Later arrivals find no holder to lock or one already detached,
                               // and the local Ref keeps it alive during the removal.
                               if (Ref<Node> b = weakBatch.lock()) b->removeFromParent();
                           })}));
    }
    parent->addChild(batch, static_cast<int>(screenHeight));
    return batch;
}

void getBlurBg(Node* view, Node* background) {
    if (!view || !background) return;
    Node* widget = view->getChildByName(kLayoutRoot);
    // A view without that child is left as it was, with no capture taken.
    if (!widget) return;
    widget->setVisible(false);
    screentool::BackgroundOptions options;
    options.func = [](engine::Sprite& shot) {
        Ref<engine::ProgramState> blur = shaderCache().getShader("gblur", Fresh::Yes);
        // Without the shader the picture is kept and simply stays unblurred.
        if (!blur) return;
        // The uniform is 0.4 of the frame size: 400 by 200 for a frame of 1000 by 500.
        blur->setUniform("iResolution", makeList({0.4 * gDisplay.newFrameSize.width,
                                                  0.4 * gDisplay.newFrameSize.height, 0}));
        shot.setProgramState(blur);
    };
    screentool::captureForBackgroud(*view, {background, widget}, options);
    // The root ends up visible even if it was hidden before the call.
    widget->setVisible(true);
}

Ref<engine::LayerColor> addBlackLayer() {
    Ref<engine::LayerColor> layer =
        engine::LayerColor::create({0, 0, 0, 150}, gDisplay.newFrameSize);
    // Moved by the left border so that the layer, which is as large as the frame, starts at the
    // frame's edge. The caller has to add it to a parent.
    layer->setPosition(gDisplay.border_left, 0);
    return layer;
}

Ref<engine::ProgressTimer> createProgressBar(Node* parent, std::string_view image, Vec2 position,
                                             Vec2 midpoint, Vec2 rate,
                                             engine::ProgressTimer::Type type) {
    if (!parent) return nullptr;
    Ref<engine::ProgressTimer> bar =
        engine::ProgressTimer::create(engine::Sprite::createOrPlaceholder(image));
    bar->setType(type);
    bar->setMidpoint(midpoint);
    // With the default midpoint {0, 0.5} and rate {1, 0} a bar grows from its left edge along x
    // only. The percentage is left to the caller.
    bar->setBarChangeRate(rate);
    bar->setAnchorPoint({0.5, 0.5});
    bar->setPosition(position);
    parent->addChild(bar);
    return bar;
}

Value getRealDataByTableList(const Value& candidates) {
    const ::Table* list = candidates.tablePtr();
    if (!list) return makeTable();
    // A candidate may be absent (nil) at any position, so the walk goes over the numeric keys in
    // order rather than over the sequence, which ends at the first gap.
    std::vector<double> indexes;
    // Entries under keys that are not numbers are not candidates. The sort below then fixes which
    // one counts as first, whatever order keys() gives.
    for (const Value& key : list->keys())
        if (key.isNumber()) indexes.push_back(key.asNumber());
    std::sort(indexes.begin(), indexes.end());
    for (double index : indexes) {
        const Value c = list->get(Value(index));
        if (!c.isTable() || c.asTable().length() == 0) continue;
        // The first element tells a list of rows from a single row. With nil at 1, an empty table
        // at 2 and {7, 8} at 3, the result is {{7, 8}}; a candidate {{7, 8}} comes back as it is.
        return c.get(1).isTable() ? c : makeList({c});
    }
    return makeTable();
}

// Cuts greedily: the whole rest is measured first, then ever shorter prefixes, and the first that
// fits becomes a line. The views all point into the caller's text. An empty text gives one empty
// line.
std::vector<std::string> widthlimitArray(std::string_view text, double fontSize, double lineWidth) {
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (true) {
        if (labelWidth(rest, fontSize) <= lineWidth) {
            lines.emplace_back(rest);
            return lines;
        }
        const size_t n = utf8Count(rest);
        // Cuts back in sixths of the character count rather than one by one, to limit the number
        // of labels measured. With 60 characters it tries 50, 40, 30, 20 and 10, so a line may end
        // before it is quite full.
        const size_t step = std::max<size_t>(1, n / 6);
        std::optional<std::string_view> head;
        for (size_t k = 1; k <= 6; ++k) {
            // Keeps at least one character in the prefix, so each round shortens the rest and the
            // outer loop ends.
            if (k * step >= n) break;
            const std::string_view h = utf8Prefix(rest, n - k * step);
            if (labelWidth(h, fontSize) <= lineWidth) {
                head = h;
                break;
            }
        }
        // The rest goes out whole and over-wide, so no text is lost.
        if (!head) {
            logf(LogLevel::Warn, kTag,
                 "[warning] when string limit, lineWidth is too short!! lineWidth:{} str:{}",
                 numberToText(lineWidth), rest);
            lines.emplace_back(rest);
            return lines;
        }
        lines.emplace_back(*head);
        // utf8Prefix counts characters while size() counts bytes, which is the unit remove_prefix
        // needs.
        rest.remove_prefix(head->size());
    }
}

Value randomTable(const Value& list, std::optional<int> count) {
    Value answer = makeTable();
    ::Table* from = list.tablePtr();
    // This is the caller's own table, not a copy: every element picked leaves it.
    if (!from) return answer;
    // Fixed before the loop because the list shrinks while it runs. A negative count gives an
    // empty answer, and a count above the length stops when the list is empty.
    const size_t want = count ? static_cast<size_t>(std::max(0, *count)) : from->length();
    Random& random = generalRandom();
    while (answer.asTable().length() < want && from->length() > 0) {
        const auto pick =
            static_cast<size_t>(random.nextInt(1, static_cast<int64_t>(from->length())));
        // Removing the pick prevents repeats. From {a, b, c} with count 2, picking position 2
        // twice gives {b, c} and leaves {a}.
        answer.asTable().append(from->removeAt(pick));
    }
    return answer;
}

namespace {

// The options record of createTableView; the handlers get the view's handle first.
TableViewOptions tableViewOptions(const Value& o) {
    // A value that is no function counts as absent. For the three data handlers this makes
    // createTableView return null.
    auto fn = [&](const char* key) {
        const Value f = o.get(key);
        return f.isFunction() ? f : Value();
    };
    auto self = [](engine::TableView& v) { return margs::handle(Ref<Node>(&v)); };
    TableViewOptions options;
    options.node = margs::node(o.get("node"));
    options.size = margs::size(o.get("size"));
    // Each handler captures the script function by value, so it stays callable after the options
    // record is gone.
    if (Value f = fn("fCell"); !f.isNil())
        options.fCell = [f, self](engine::TableView& v) {
            return static_cast<int>(f(self(v)).toNumber());
        };
    if (Value f = fn("fSize"); !f.isNil())
        options.fSize = [f, self](engine::TableView& v, int idx) {
            // An answer that is no size counts as a size of zero.
            return margs::size(f(self(v), idx)).value_or(engine::Size{});
        };
    if (Value f = fn("fRefresh"); !f.isNil())
        options.fRefresh = [f, self](engine::TableView& v, int idx) {
            // A node that is no table view cell turns into a null cell.
            return Ref<engine::TableViewCell>(
                dynamic_cast<engine::TableViewCell*>(margs::node(f(self(v), idx))));
        };
    // 0 is horizontal and any other number vertical; without a number the engine's own direction
    // stays.
    if (o.get("direction").isNumber())
        options.direction = o.get("direction").toNumber() == 0 ? engine::ScrollDirection::Horizontal
                                                               : engine::ScrollDirection::Vertical;
    options.anchor = margs::point(o.get("anchor")).value_or(Vec2{0, 0});
    options.pos = margs::point(o.get("pos")).value_or(Vec2{});
    options.name = o.get("name").toString();
    if (Value f = fn("fScroll"); !f.isNil())
        options.fScroll = [f, self](engine::TableView& v) { f(self(v)); };
    if (Value f = fn("fZoom"); !f.isNil())
        options.fZoom = [f, self](engine::TableView& v) { f(self(v)); };
    if (Value f = fn("fTouch"); !f.isNil())
        options.fTouch = [f, self](engine::TableView& v, engine::TableViewCell& cell) {
            f(self(v), margs::handle(Ref<Node>(&cell)));
        };
    return options;
}

// The text piece records {str, fontSize, fontPath, color, name} of a list.
std::vector<TextPiece> textPieces(const Value& list) {
    std::vector<TextPiece> pieces;
    if (const ::Table* t = list.tablePtr()) {
        t->forEachIndex([&](int64_t, const Value& p) {
            // A numeric str is turned into text by numberToText, so a script can pass a number
            // directly.
            const Value str = p.get("str");
            TextPiece piece{str.isNumber() ? numberToText(str) : str.toString(),
                            numberOf(p.get("fontSize")), std::nullopt,
                            labeltool::colorOf(p.get("color")), std::nullopt};
            if (p.get("fontPath").isString()) piece.fontPath = p.get("fontPath").toString();
            if (p.get("name").isString()) piece.name = p.get("name").toString();
            pieces.push_back(std::move(piece));
        });
    }
    return pieces;
}

// The records textPieces reads.
Value textPieceList(const std::vector<TextPiece>& pieces) {
    Value out = makeTable();
    for (const TextPiece& p : pieces) {
        Value record = makeMap({{"str", Value(p.str)}});
        // Absent fields are left out of the record, so textPieces reads them back as absent.
        if (p.fontSize) record.set("fontSize", *p.fontSize);
        if (p.fontPath) record.set("fontPath", Value(*p.fontPath));
        if (p.color)
            record.set("color",
                       margs::colorRecord({p.color->r, p.color->g, p.color->b, p.color->a}));
        if (p.name) record.set("name", Value(*p.name));
        out.asTable().append(record);
    }
    return out;
}

// {fontPath, fontSize, color}, each defaulting.
TextStyle textStyle(const Value& v) {
    // Starts from the struct's defaults and replaces only what the record holds in a usable form.
    TextStyle style;
    if (v.get("fontPath").isString()) style.fontPath = v.getString("fontPath");
    style.fontSize = v.getNumber("fontSize", style.fontSize);
    style.color = labeltool::colorOf(v.get("color")).value_or(style.color);
    return style;
}

// 0 a radial timer, anything else (default 1) a bar.
engine::ProgressTimer::Type progressType(const Value& v) {
    return v.toNumber(1) == 0 ? engine::ProgressTimer::Type::Radial
                              : engine::ProgressTimer::Type::Bar;
}

}  // namespace

bool rankCanZan(const Value& playerId, const Value& kind) {
    if (playerId.isNil() || kind.isNil()) return false;
    // A player without a record for this kind has no list here, which counts as no likes given.
    const Value liked = hostModule(kLikeRecord).get(kind).get(2);
    const ::Table* list = liked.tablePtr();
    const double given = list ? static_cast<double>(list->length()) : 0;
    // Another kind keeps the allowance 0, so the test below refuses it with the limit tip.
    double allowance = 0;
    if (kind.isNumber() && kind.asNumber() == game::ZAN_TYPE["pvp"])
        allowance = getFunctionTimesData(Value(kPvpLikeTimes));
    else if (kind.isNumber() && kind.asNumber() == game::ZAN_TYPE["cp"])
        allowance = getFunctionTimesData(Value(kCpLikeTimes));
    // With an allowance of 5, the call passes this test after 4 likes and is refused after 5.
    if (allowance <= given) {
        showTip(langtool::getStr("zan_times_reached_the_upper_limit"));
        return false;
    }
    bool already = false;
    if (list)
        list->forEachIndex([&](int64_t, const Value& id) { already = already || id == playerId; });
    if (already) {
        showTip(langtool::getStr("already_liked_today"));
        return false;
    }
    return true;
}

void addCommonEasy(Table& table) {
    using margs::at;
    table.setFunction(kModule, "rankCanZan",
                      [](Args args) { return Value(rankCanZan(at(args, 0), at(args, 1))); });
    // (options {node, size, fCell, fSize, fRefresh, direction (1 vertical, 0 horizontal), anchor,
    // pos, name, fScroll, fZoom, fTouch}); the handlers get the view's handle first.
    table.setFunction(kModule, "createTableView", [](Args args) {
        return margs::handle(Ref<Node>(createTableView(tableViewOptions(at(args, 0)))));
    });
    // Turns an empty result into nil, so a script can tell "did not run" from a row index. The
    // registered function captures only fn; the table is used just during registration.
    auto onScroll = [&table](std::string_view name, auto fn) {
        table.setFunction(kModule, name, [fn](Args args) -> Value {
            std::optional<int> last = fn(at(args, 0));
            return last ? Value(*last) : Value();
        });
    };
    onScroll("hideListItemsOnScroll", hideListItemsOnScroll);
    onScroll("hideSCItemsOnScroll", hideSCItemsOnScroll);
    table.setFunction(kModule, "hideOffScreenViewItems",
                      [](Args args) { hideOffScreenViewItems(at(args, 0)); });
    table.setFunction(kModule, "hideOffScreenViewItemsSC",
                      [](Args args) { hideOffScreenViewItemsSC(at(args, 0)); });
    table.setFunction(kModule, "getSplicingString", [](Args args) {
        getSplicingString(margs::node(at(args, 0)), textPieces(at(args, 1)));
    });
    // (count, style {fontPath, fontSize, color}): nothing without the style.
    table.setFunction(kModule, "getSplicingStringConfig", [](Args args) -> Value {
        if (!at(args, 1).isTable()) return Value();
        return textPieceList(
            getSplicingStringConfig(static_cast<int>(at(args, 0).toInt()), textStyle(at(args, 1))));
    });
    table.setFunction(kModule, "rgbToHex", [](Args args) {
        std::optional<engine::Color3B> color;
        // Alpha is dropped here, as the text has room for red, green and blue only.
        if (auto c = labeltool::colorOf(at(args, 0))) color = engine::Color3B{c->r, c->g, c->b};
        return Value(rgbToHex(color, at(args, 1).isString() ? at(args, 1).asString() : ""));
    });
    table.setFunction(kModule, "getLevelExpPer", [](Args args) {
        return Value(getLevelExpPer(at(args, 0).truthy() ? IsPlayer::Yes : IsPlayer::No,
                                    static_cast<int64_t>(at(args, 1).toNumber()),
                                    at(args, 2).toNumber()));
    });
    // The levels are cut to whole numbers, while the experience values keep their fractions.
    table.setFunction(kModule, "getLevelExpTotalUp", [](Args args) {
        return Value(getLevelExpTotalUp(
            at(args, 0).truthy() ? IsPlayer::Yes : IsPlayer::No,
            static_cast<int64_t>(at(args, 1).toNumber()), at(args, 2).toNumber(),
            static_cast<int64_t>(at(args, 3).toNumber()), at(args, 4).toNumber()));
    });
    // An absent scale counts as 1 and absent points as the origin.
    table.setFunction(kModule, "playCoinIconFlyAnimate", [](Args args) {
        return margs::handle(playCoinIconFlyAnimate(
            margs::node(at(args, 0)), at(args, 1).toString(),
            static_cast<int>(at(args, 2).toNumber()), static_cast<int>(at(args, 3).toNumber()),
            at(args, 4).toNumber(1), margs::point(at(args, 5)).value_or(Vec2{}),
            margs::point(at(args, 6)).value_or(Vec2{})));
    });
    table.setFunction(kModule, "getBlurBg", [](Args args) {
        getBlurBg(margs::node(at(args, 0)), margs::node(at(args, 1)));
    });
    table.setFunction(kModule, "addBlackLayer",
                      [](Args) { return margs::handle(Ref<Node>(addBlackLayer())); });
    table.setFunction(kModule, "createProgressBar", [](Args args) {
        return margs::handle(Ref<Node>(createProgressBar(
            margs::node(at(args, 0)), at(args, 1).toString(),
            margs::point(at(args, 2)).value_or(Vec2{}),
            margs::point(at(args, 3)).value_or(Vec2{0, 0.5}),
            margs::point(at(args, 4)).value_or(Vec2{1, 0}), progressType(at(args, 5)))));
    });
    table.setFunction(kModule, "getRealDataByTableList",
                      [](Args args) { return getRealDataByTableList(at(args, 0)); });
    table.setFunction(kModule, "widthlimitArray", [](Args args) {
        Value out = makeTable();
        for (std::string& line : widthlimitArray(at(args, 0).toString(), at(args, 1).toNumber(),
                                                 at(args, 2).toNumber()))
            out.asTable().append(Value(std::move(line)));
        return out;
    });
    table.setFunction(kModule, "randomTable", [](Args args) {
        // A count that is absent or not a number means the whole list; a fraction is cut off, so
        // 2.7 picks 2.
        std::optional<double> count = numberOf(at(args, 1));
        return randomTable(at(args, 0),
                           count ? std::optional<int>(static_cast<int>(*count)) : std::nullopt);
    });
    // These members go into the same table under the same module name.
    addGuideStoryMembers(table);
}

}  // namespace uieasy
