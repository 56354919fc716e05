#pragma once
// CityView: the city hub ("city.view", layout "ui_main"), the root view once the player is in the
// game; every feature screen is stacked over it.
//
// Model:
// - One object lives from the first login to the next reload. Before a battle the view stack
//   stashes it (its exit drops its messages and schedule and runs onViewCleanup; tearDown strips
//   the nodes code added); after the battle the stack rebuilds it: onCreate runs again on the
//   same object, then onRebuild runs the function stored by "msgSetRebuildFunc" once. Fields
//   noted on the first creation (the last seen level, VIP level and total recharge) survive.
// - Creation, in order: the scrolling scene "resNode.sc_bg" becomes the capture view; on the
//   first creation the scene is widened to the display; the head buttons, the buildings, the
//   left column and the side menu get their handlers; the chat strip is asked for; the clock and
//   the head area are drawn; the side menu is expanded; the scene jumps to 50 %; the one-second
//   schedule and the messages are registered; the city music plays; the entry sequence starts
//   (after the forced rename, when the server asks for one).
// - Every button checks its feature and its screen before it sends or stacks anything: a
//   closed feature shows its reason, a screen that is not built yet the toast of the view
//   stack's rule (viewBuilt, app/uieasy_link.h).
// - The activity icon strip runs across the top in two rows (city_view_strip.cpp), its
//   countdowns and event displays on the one-second schedule (city_view_countdown.cpp).
// - Every arrival (creation, a closed screen, a level change) runs the entry sequence: the
//   data-change tips at any stack size, then, with nothing stacked, the guide, badges, gift and
//   popup steps (city_view_entry.cpp).
// - Every creation re-initialises the feature-unlock animations (city_function_on.h), whose
//   next due animation the entry sequence's first step asks for, and makes a new scene-effects
//   manager (city_effect_manager.h).

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "models/module_records.h"
#include "mvc/function_on_player.h"
#include "mvc/view_base.h"
#include "views/city/city_effect_manager.h"
#include "views/city/city_function_on.h"

class CityView final : public ViewBase, public FunctionOnPlayer {
public:
    static constexpr ResourceFile<CityView> RESOURCE_FILENAME{"ui_main"};
    static constexpr std::string_view kLayoutName = "ui_main";

    // The guard interval of the city's buttons and buildings.
    static constexpr double kButtonGuard = 0.5;
    static constexpr int kClockTicks = 3;
    // The side menu's moves.
    static constexpr double kMenuCollapseSeconds = 0.1;
    static constexpr double kMenuExpandDelay = 0.1;
    static constexpr double kMenuOvershootSeconds = 0.15;
    static constexpr double kMenuSettleSeconds = 0.05;
    static constexpr double kMenuOvershoot = 20;
    static constexpr double kRewardIconScale = 0.4;

    // A building: its function id, the screen it stacks (empty: an entry routine of the UI kit)
    // and the scene's scroll position at which it is in view. The unlock animations read the three
    // from the button's user fields `_func_id`, `_viewName` and `_percent`.
    struct Building {
        int64_t funcId;
        std::string_view button;
        std::string_view view;
        double percent;
    };
    static const std::vector<Building>& buildings();

    // A function of the one-second schedule, run with the view and its key (the icon
    // countdowns).
    using CountDown = std::function<void(CityView& view, std::string_view key)>;

    void bindNodes() override;
    void onCreate(Args args) override;
    void onRebuild() override;
    void onViewCleanup() override;

    // Stores the function run once by the next rebuild, replacing an earlier one.
    void setOnRebuildFunc(std::function<void()> fn) { onRebuildFunc_ = std::move(fn); }
    // Sets the field of that name; only `fromDFYWBtn` is one (another key is logged).
    void setSomeKV(std::string_view key, const Value& value);
    bool fromDFYWBtn() const { return fromDFYWBtn_; }

    // The layout's root (the named leaves of the layout are its members).
    engine::Node* uiWidget() const { return getResourceNode(); }
    std::map<std::string, CountDown, std::less<>>& countDownFuncs() { return countDownFuncs_; }
    // The level noted by the first creation; the entry sequence updates it.
    std::optional<int64_t> lastPlayerLv() const { return lastPlayerLv_; }
    bool isMenuCollapsed() const { return mIsToggleMenu_; }

    // --- Feature-unlock animations --------------------------------------------------------------
    CityFunctionOn& functionOnHandler() { return functionOn_; }
    // The scene's characters of this creation; null before the first.
    CityEffectManager* effectManager() const { return effects_.get(); }
    CityTestManager& cityTest() { return cityTest_; }
    std::optional<double> createAnimUIAndPlay(int64_t functionId, bool test) override {
        return functionOn_.createAnimUIAndPlay(functionId, test);
    }

    // --- The head area (names of the game) ----------------------------------------------------
    // Head, name with title, combat power, VIP level, the channel's points and binding button,
    // the VIP service button.
    void refershMyinfo();
    void checkVipKefu();
    // "<time_zone text> MM/DD hh:mm" of the server's date in the build's zone; empty on kev.
    void refreshClock();

    // --- Buildings and side buttons -----------------------------------------------------------
    void initBuildingsBtns();
    void initLeftBtns();
    void initRightBtns();
    void initDownBtns();
    // The tap action of a building's button.
    void enterBuildingsCheck(engine::Widget& button);
    // The mystery shop building: opaque while the shop can be shown, translucent while the
    // feature is open, hidden otherwise.
    void checkBuildingsFuncOpen();
    // The panel of the next function-open reward.
    void checkFunctionOnReward();
    // Collapses or expands the side menu.
    void toggleMenu();

    // --- The start-up popups and the time-limited gifts ---------------------------------------
    // Stacks the popup queue "city.popup.popup" once per run (gvars.popupViewShowed, set
    // first), when no screen is stacked and no guide shows.
    void showPopUpViews();
    // Stacks the time-limited gift panel for the highest gift id that still has a pack to buy
    // when the gift record's `record` holds a pack key not seen before.
    void checkNewTimeLimitGift();

    // The player record, a modules or server record and a running activity's formatted record
    // of the running model; nil without one.
    static Value cityPlayer();
    static Value cityRecord(ModulesRecord record);
    static Value cityServerRecord(ServerExRecord record);
    static Value runningActivity(int64_t id);
    static bool onChannel(std::string_view channel);

    // --- The activity icon strip ------------------------------------------------------------
    // A strip icon: its row (1 or 2), widget name, when it shows and what its tap does.
    struct StripIcon {
        int row;
        std::string_view name;
        std::function<bool()> shown;
        std::function<void(CityView& city, engine::Widget& icon)> tap;
        // The activity of a plain countdown; 0 for none.
        int64_t plainCountDown = 0;
    };
    static const std::vector<StripIcon>& stripIcons();
    static constexpr std::string_view kGiftIconPrefix = "btn_time_limit_gift_";
    static constexpr double kIconGap = 5;
    static constexpr double kRowCollapseSeconds = 0.2;
    static constexpr double kRowFollowDelay = 0.15;
    static constexpr double kRowFollowSeconds = 0.1;
    static constexpr double kRowElasticPeriod = 2;
    static constexpr double kGuildBossEnterDelay = 0.3;

    // Builds the strip: both rows filled from the icon table, packed from their right ends,
    // their taps, pictures and countdowns set up.
    void initUpBtns();
    void checkRightUpPlayIcons();
    // A strip icon by name (the layout's or a gift icon); null when the rows lack it.
    engine::Widget* stripIcon(std::string_view name) const;
    const std::vector<std::string>& playIcons(int row) const {
        return playIcons_[row == 1 ? 0 : 1];
    }
    bool isStripExpanded() const { return rightUpBtnIsZhankaiState_; }
    void collapseStrip();
    void expandStrip();
    // Redraws the featured hero of the draw icon.
    void refreshFeaturedHero();

    // --- Countdowns and event states --------------------------------------------------------
    void checkCountDownFuncs();
    void updateCountDown() { onOneSecondCountDowns(); }
    void checkWorldBossCountDown(bool skipPictures = false);
    void checkFYYWCountDown();
    void checkDFYWCountDown();
    void checkGuildFBCountDown();
    void checkLimitTimeGift();
    void checkLimitTimeGiftCountDown();
    // The online reward icon's tap: a claim once its time is reached, else a preview.
    void onlineRewardTap();

    // --- Entry sequence and badges ----------------------------------------------------------
    // Steps of the entry sequence, after the first wait and then apart.
    static constexpr double kEntryFirstDelay = 0.5;
    static constexpr double kEntryStepDelay = 0.1;
    static constexpr double kSevenDayBadgeDelay = 0.2;
    struct RedDotEntry {
        int64_t type;
        std::string_view control;
        engine::Vec2 position;
    };
    static const std::vector<RedDotEntry>& redDotTier(int tier);
    void checkDataChangeTip();
    void checkRedDotList(int tier);
    void checkActivity305();
    // "red_dot_update": every tier that lists the type is tested again, once.
    void onRedDotUpdate(const Value& type);
    // Where the badge tiers ask whether a badge is due; empty: the red-dot manager.
    using RedDotSource = std::function<bool(int64_t type)>;
    void setRedDotSource(RedDotSource source) { redDotSource_ = std::move(source); }

private:
    struct BuildingNodes {
        const Building* building = nullptr;
        engine::Button* button = nullptr;
        engine::Button* overlay = nullptr;
    };

    static void clearActivityRefresh();
    // The pack keys that the gift record's `record` lists now.
    static std::set<std::string> giftPackKeys();

    void bindButtonNodes();
    // The developer panel of the scene effects (city_view_effects.cpp).
    void initTestPanel();
    void playTestAnimation();
    void registerMessages();
    void onOneSecond();
    void onViewClose(int stackSize, std::string_view viewName);
    // The entry sequence of the city; its steps come with their own work.
    void delayProcessLogic();
    // Opens the level-up panel when the level is above the one the city saw last.
    void checkLevelUp();
    // The guides of the city check point, then those of the next story stage.
    void checkGuide();
    void startWithForcedRename();
    void initHeadBtns();
    void showPoints(const Value& player);
    // The building whose button or overlay this widget is.
    const BuildingNodes* buildingOf(const engine::Widget& widget) const;
    void sendNotices();
    void openLink(std::string_view urlSetting, std::string_view flag, std::string_view linkType);
    void placeRewardIcon(const Value& functionRow, int64_t functionId);
    void placeMenuStrips(bool collapsed, bool animate);
    // The node of the layout by leaf name or path, or null when the layout lacks it.
    template <class T>
    T* optionalNode(std::string_view name) const {
        return dynamic_cast<T*>(layoutNode(name));
    }
    engine::Node* layoutNode(std::string_view name) const;

    // The strip's row node (1 or 2).
    engine::Node* rowNode(int row) const;
    void layoutRow(int row);
    void setUpStripIcon(const StripIcon& icon, engine::Widget& widget);
    void setUpIconPictures();
    void setUpFirstRechargeIcon(engine::Widget& widget, std::string_view view, int64_t activity);
    void moveRow(engine::Node& row, engine::Vec2 to, double delay, double seconds, bool elastic);
    void onOneSecondCountDowns();
    // A fresh copy of the time template on the icon, replacing an earlier one.
    engine::Node* addTimeNode(engine::Node& icon);
    void setUpPlainCountDown(std::string_view name, int64_t activity);
    void setUpFlashSaleCountDown();
    void setUpOnlineCountDown();
    void removeGiftIcon(const std::string& name);
    void runEntryStep(int step);
    void showSevenDayBadge();

    engine::ScrollView* scene_ = nullptr;
    engine::Layout* panelAvatar_ = nullptr;
    engine::Node* nodeName_ = nullptr;
    engine::Text* labPower_ = nullptr;
    engine::Text* labVip_ = nullptr;
    engine::Text* labSysTime_ = nullptr;
    engine::Button* btnHead_ = nullptr;
    engine::Button* btnVip_ = nullptr;
    engine::Button* btnVipFaltrin_ = nullptr;
    engine::Node* sprPoints_ = nullptr;
    engine::Text* labPoints_ = nullptr;

    engine::Button* btnMail_ = nullptr;
    engine::Button* btnFriend_ = nullptr;
    engine::Button* btnRank_ = nullptr;
    engine::Button* btnNotice_ = nullptr;
    engine::Button* btnFans_ = nullptr;
    engine::Button* btnGroup_ = nullptr;
    engine::Layout* panelReward_ = nullptr;
    engine::Text* labRewardName_ = nullptr;
    engine::Text* labRewardState_ = nullptr;

    engine::Button* btnTrick_ = nullptr;
    engine::Button* btnAltar_ = nullptr;
    engine::Button* btnBag_ = nullptr;
    engine::Button* btnHeroes_ = nullptr;
    engine::Button* btnChapters_ = nullptr;
    engine::Button* btnTasks_ = nullptr;
    engine::Layout* panelBtns_ = nullptr;
    engine::Layout* clipV_ = nullptr;
    engine::Layout* clipH_ = nullptr;
    engine::Node* stripV_ = nullptr;
    engine::Node* stripH_ = nullptr;

    std::vector<BuildingNodes> buildingNodes_;
    engine::Node* imgShop_ = nullptr;
    engine::Node* imgShopOverlay_ = nullptr;

    Ref<ViewBase> chatFloat_;
    std::map<std::string, CountDown, std::less<>> countDownFuncs_;
    bool mIsToggleMenu_ = false;
    std::optional<int64_t> lastPlayerLv_;
    std::optional<int64_t> lastPlayerVipLv_;
    std::optional<double> playerTotalRecharge_;
    std::function<void()> onRebuildFunc_;
    bool fromDFYWBtn_ = false;
    int refreshCheckTick_ = kClockTicks;
    std::optional<int64_t> curPoint_;
    // The time-limited gift pack keys already seen, from the first look on.
    std::optional<std::set<std::string>> seenGiftPacks_;
    std::vector<std::string> playIcons_[2];
    std::set<std::string, std::less<>> palyIconsHash_;
    bool rightUpBtnIsZhankaiState_ = true;
    // The gift icons the strip made, by name.
    std::map<std::string, Ref<engine::Widget>, std::less<>> giftIcons_;
    bool serviceTapSet_ = false;
    RedDotSource redDotSource_;
    int giftRebuilds_ = 0;
    CityFunctionOn functionOn_;
    CityTestManager cityTest_;
    Ref<CityEffectManager> effects_;
};
