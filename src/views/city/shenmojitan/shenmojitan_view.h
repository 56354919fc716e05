#pragma once
// SMJTView ("city.shenmojitan.shenmojitan", layout "ui_jitan"): the god altar. The gods stand in
// the icon row; the selected god shows its board of level fragments, five attributes with their
// spar pips, its skill and bonus lines, the action button (activation or breakthrough) and the
// respec button. A node opens the attribute popup; the action plays the fragment reveal (after
// a breakthrough the attribute burst first) and opens the level-up popup.
//
// Order: onCreate wires the controls, builds the icons and selects the first god, which reads
// the gods record (module 13) and redraws everything. "shenmojitan_attr_refresh_view" (the
// attribute popup closed after an upgrade) and "currencyRefresh" read the record again and redraw
// their parts. While the reveal or the burst runs, the input blocker covers every control; its
// actions end with the screen. Requests are owned by the screen, so a late reply does nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "config/god_altar.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ImageView;
class Node;
class TableView;
class TableViewCell;
class Text;
class Widget;
}  // namespace engine

namespace altar {

// How one god is drawn: the key of its pictures and the `TEXT_COLOR` entry of its name.
struct GodLook {
    std::string key;
    int64_t nameColour = 0;
};
// The look of gods 1 to 5; nothing for any other id.
std::optional<GodLook> godLook(int64_t godId);

// The record's `god` map: an empty map when the record or the field is missing.
Value godRecord();
config::GodTables godTables();
// The state of a god from the live record.
std::optional<config::GodState> liveGodState(int64_t godId);

// "level" directly followed by "number_<level>".
std::string levelText(int64_t level);
// The skill's description at a level: `desc` with the colour text and the value text.
std::string skillDescText(const Value& skillRow, int64_t level, int64_t colourEntry,
                          bool asPercent);

// The respec's confirmation: "tip_xidian_cost_free" with the count when free (count 0 and
// amount 0), else "tip_xidian_cost_currency" with the count and "%d%s" of the amount and the
// currency's name.
std::string respecConfirmText(int64_t count, int64_t resetTimes, double amount,
                              const std::string& currencyName);

}  // namespace altar

class SMJTView final : public ViewBase {
public:
    static constexpr ResourceFile<SMJTView> RESOURCE_FILENAME{"ui_jitan"};
    static constexpr std::string_view kViewName = "city.shenmojitan.shenmojitan";
    static constexpr int64_t JSId = 10019;
    static constexpr int64_t MaxAttr = 5;
    static constexpr int64_t MaxFragment = 5;
    static constexpr int64_t MaxLevel = 9;
    static constexpr int64_t DefLevel = 1;
    static constexpr int64_t kIconSlots = 6;
    static constexpr int64_t kRespecPriceId = 28;
    static constexpr std::string_view kHelpStart = "300";
    static constexpr std::string_view BgRes = "jitan/jitan_bj_%d.astc";
    static constexpr std::string_view MengBan = "jitan/kuang/jitan_boss_mengban.astc";
    static constexpr std::string_view SkillMengBan = "jitan/kuang/jitan_jineng_mengban.astc";
    static constexpr std::string_view ActiveRes = "shenbing_yq/jisi_jihuo.astc";
    static constexpr std::string_view UpRes = "text_yq/jiesuan_sheng.astc";
    // The burst: the order of the nodes, the step between them, the fade, the wait, the growth.
    static constexpr std::array<int64_t, 5> kBurstOrder{4, 3, 2, 1, 5};
    static constexpr double kBurstStep = 0.15;
    static constexpr double kBurstFade = 0.6;
    static constexpr double kBurstWait = 0.3;
    static constexpr double kBurstGrow = 1;
    static constexpr double kBurstShrink = 0.15;
    static constexpr double kRevealFadeIn = 0.7;
    static constexpr double kRevealFadeDown = 0.3;
    static constexpr int kRevealOpacity = 200;
    static constexpr double kPopupDelay = 0.1;

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;

    void selectGod(size_t index);
    void redraw();
    void tapAction();
    void tapAttr(int64_t slot);
    void tapBoard();
    void tapRespec();
    // The attribute burst, then the completion; public for the developer button.
    void playBurst(std::function<void()> done);

    int64_t currentGod() const { return godId_; }
    const std::optional<config::GodState>& state() const { return state_; }
    bool blocked() const;
    engine::Node* iconNode(size_t index) const;

private:
    struct AttrNode {
        engine::Widget* node = nullptr;
        engine::Node* selected = nullptr;
        engine::Node* action = nullptr;
        engine::Text* name = nullptr;
        engine::Text* level = nullptr;
        engine::Node* pipHolder = nullptr;
        std::array<engine::ImageView*, MaxFragment> pips{};
        std::optional<config::GodAttr> entry;
    };
    struct Icon {
        engine::Widget* widget = nullptr;
        int64_t godId = 0;
    };

    void readState();
    void drawSpar();
    void drawIconLabels();
    void drawName();
    void drawBless();
    void drawSkill();
    void drawBonusLines();
    void drawAttrNodes(bool switched);
    void drawBoard();
    void drawAction();
    Ref<engine::TableViewCell> skillCell(engine::TableView& table, int idx);
    void onActionDone(bool breakthrough);
    void playReveal(bool breakthrough);
    void block(bool on);
    void pulse(bool on);

    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnRespec_ = nullptr;
    engine::Button* btnAddSpar_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Button* btnTest_ = nullptr;
    engine::Text* labSpar_ = nullptr;
    engine::ImageView* imgBg_ = nullptr;
    engine::Node* iconRow_ = nullptr;
    engine::Widget* iconTemplate_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Node* nodeCombo_ = nullptr;
    engine::Widget* listSkill_ = nullptr;
    engine::Node* tipNoSkill_ = nullptr;
    engine::Widget* skillTemplate_ = nullptr;
    engine::Widget* listBonus_ = nullptr;
    engine::Widget* bonusTemplate_ = nullptr;
    engine::Node* actionNode_ = nullptr;
    engine::ImageView* actionButton_ = nullptr;
    engine::ImageView* actionBig_ = nullptr;
    engine::Node* tipBg_ = nullptr;
    engine::Widget* board_ = nullptr;
    std::array<engine::ImageView*, MaxLevel> fragments_{};
    engine::Widget* blocker_ = nullptr;
    engine::Widget* skillPanel_ = nullptr;
    engine::Node* skillsBg_ = nullptr;
    engine::Node* skillsArea_ = nullptr;
    std::array<AttrNode, MaxAttr> attrs_{};

    std::vector<Icon> icons_;
    Ref<engine::TableView> skillTable_;
    int64_t godId_ = 0;
    Value gods_;
    std::optional<config::GodState> state_;
    altar::GodLook look_;
    Value row_;
    Value skillRow_;
    bool busy_ = false;
    bool pulsing_ = false;
};
