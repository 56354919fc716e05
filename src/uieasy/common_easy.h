#pragma once
// The UI kit's common screen helpers (module common_easy, with common_easy_guide.h): table views
// with reused cells, hiding the rows of a list that are out of sight, rows of differently styled
// text pieces, colours as hexadecimal text, level progress from the experience table, the coin
// shower into the top bar, the blurred backdrop, the dimming layer, progress bars, the monster wave
// to show, the splitting of a long text into lines of limited width and a random pick from a list.
// Nothing here keeps state.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine/ui/scroll_view.h"
#include "uieasy/table.h"

namespace engine {
class LayerColor;
class TableView;
class TableViewCell;
}  // namespace engine

namespace uieasy {

// The options of createTableView; node, size and the three data handlers are required.
struct TableViewOptions {
    engine::Node* node = nullptr;
    std::optional<engine::Size> size;
    std::function<int(engine::TableView&)> fCell;
    std::function<engine::Size(engine::TableView&, int idx)> fSize;
    std::function<Ref<engine::TableViewCell>(engine::TableView&, int idx)> fRefresh;
    std::optional<engine::ScrollDirection> direction;
    engine::Vec2 anchor{0, 0};
    engine::Vec2 pos;
    std::string name;
    std::function<void(engine::TableView&)> fScroll;
    std::function<void(engine::TableView&)> fZoom;
    std::function<void(engine::TableView&, engine::TableViewCell&)> fTouch;
};
// A table view with reused cells under the node, its data loaded; null when a required option is
// missing. A vertical one fills from the top down.
Ref<engine::TableView> createTableView(const TableViewOptions& options);

// A scroll event as list and scroll views deliver it: {name, target}. The handlers act on
// "CONTAINER_MOVED" only. The target's user fields: isInAsyncAdding_ (rows are being added: do
// nothing), firstAdded_ (set on the first event, which does nothing else), _refreshView (show
// every row once).
//
// Shows the rows inside the visible area widened by one row on each side and hides the others;
// the last visible row's index (at least 1), nothing when it did not run. The SC form walks the
// children of a scroll view instead of the items of a list view.
std::optional<int> hideListItemsOnScroll(const Value& event);
std::optional<int> hideSCItemsOnScroll(const Value& event);
// The "CONTAINER_MOVED" event of a list, as the handlers above read it.
Value scrollMovedEvent(engine::ScrollView& list);
// Keeps the rows of a list outside its view hidden while it scrolls (the list's one listener).
void hideListItemsWhileScrolling(engine::ScrollView& list);
// A list filled a few rows a frame: the handlers leave it alone until the fill ends; the end
// jumps to the top and sets the visible rows.
void beginAsyncListFill(engine::ScrollView& list);
void endAsyncListFill(engine::ScrollView& list);
// Shows the rows whose vertical world span meets the target's.
void hideOffScreenViewItems(const Value& event);
void hideOffScreenViewItemsSC(const Value& event);

struct TextPiece {
    std::string str;
    std::optional<double> fontSize;
    std::optional<std::string> fontPath;
    std::optional<engine::Color4B> color;
    std::optional<std::string> name;
};
// The pieces as labels edge to edge from x 0, anchored at their left middle.
void getSplicingString(engine::Node* parent, const std::vector<TextPiece>& pieces);
struct TextStyle {
    std::string fontPath = "font_yq/FZShengSKSJW_Da1.ttf";
    double fontSize = 10;
    engine::Color4B color{155, 102, 68, 255};
};
// count pieces of that style with empty texts.
std::vector<TextPiece> getSplicingStringConfig(int count, const TextStyle& style = {});

// "0x" and two upper-case hexadecimal digits each of red, green and blue, put into the format
// when one is given; "0xffffff" without a colour.
std::string rgbToHex(std::optional<engine::Color3B> color, std::string_view format = {});

enum class IsPlayer { No, Yes };
// The percentage 0 to 100 of the way to the next level (player_exp or card_exp of levelup_exp
// row level + 1); 100 at a level without a next row (the top), 0 when that row needs nothing.
double getLevelExpPer(IsPlayer isPlayer, int64_t level, double exp);
// The experience gained between the two states; rows the table lacks count 0.
double getLevelExpTotalUp(IsPlayer isPlayer, int64_t fromLevel, double fromExp, int64_t toLevel,
                          double toExp);

// Burst radius of the coin shower by the number of icons.
double coinBurstRadius(int icons);
// min(count, maxCount) icons of "5_xiaotubiao_yq/<icon>.astc" burst from `from` (parent space)
// and fly to `to`; the first to arrive removes the whole shower. The holder, added to the parent
// at z-order the screen height.
Ref<engine::Node> playCoinIconFlyAnimate(engine::Node* parent, std::string_view iconName, int count,
                                         int maxCount, double scale, engine::Vec2 from,
                                         engine::Vec2 to);

// Captures the background with the view's layout root ("resNode") into the blurred picture
// "shotNode" under the view.
void getBlurBg(engine::Node* view, engine::Node* background);
// A black layer of opacity 150 over the whole screen, not yet added.
Ref<engine::LayerColor> addBlackLayer();
// A progress timer of the picture, anchored at its centre, added to the parent.
Ref<engine::ProgressTimer> createProgressBar(
    engine::Node* parent, std::string_view image, engine::Vec2 position,
    engine::Vec2 midpoint = {0, 0.5}, engine::Vec2 rate = {1, 0},
    engine::ProgressTimer::Type type = engine::ProgressTimer::Type::Bar);

// The first non-empty list of the candidates, a single row wrapped in a list; empty when none.
Value getRealDataByTableList(const Value& candidates);
// The text cut into lines at most lineWidth wide in the default font; a piece that no cut makes
// fit stays whole, with a warning.
std::vector<std::string> widthlimitArray(std::string_view text, double fontSize, double lineWidth);
// Moves count (default: all) random elements of the list, in the order picked, into the answer.
Value randomTable(const Value& list, std::optional<int> count = {});

// The module's members in the table: these and those of common_easy_guide.h.
void addCommonEasy(Table& table);

// Whether a like of the player of that kind (game::ZAN_TYPE: pvp 1, cp 2) may be sent today: the
// kind's daily allowance (function_times 10060 for pvp, 10082 for cp, none for another kind)
// must be above the likes given today (field 2 of the kind's entry in modules record 5), and the
// player not among them. A refusal shows its tip; the allowance is tested first.
bool rankCanZan(const Value& playerId, const Value& kind);

}  // namespace uieasy
