#pragma once
// CardBWPanel ("city.card.card_baowu.card_baowu"): the right panel of the hero info hub that shows
// the hero's four treasure positions with the summed treasure, suit and gem attributes, wears
// the best free treasures at once ("treasure/whileWear") or takes them all off, one
// "treasure/unWear" after another, and opens the treasure screens.
//
// Model: the positions as last drawn are kept; a redraw compares them with the worn treasures
// (listed by ascending position) and animates what came and went, or just draws when asked to
// draw without animation (creation, another hero). The animations run as actions of the
// position nodes, and the touch layer that covers the tab meanwhile is a child of the panel, so
// leaving the tab mid-animation leaves nothing behind.

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "uieasy/treasure_easy.h"
#include "views/city/card/card_info/right_panel.h"

namespace engine {
class Button;
class Widget;
}  // namespace engine

class CardBWPanel final : public ViewBase, public CardRightPanel {
public:
    static constexpr ResourceFile<CardBWPanel> RESOURCE_FILENAME{"ui_card_info_baowu"};
    static constexpr std::string_view kViewName = "city.card.card_baowu.card_baowu";
    static constexpr std::string_view kSuitView = "city.suit_gem.suit";
    static constexpr std::string_view kMasterView = "city.baowu.baowu_master";
    static constexpr std::string_view kHelpView = "common.help_view";
    static constexpr std::string_view kSuitEffectView = "city.baowu.baowu_suit_effect";
    static constexpr std::string_view kStrengthenView = "city.baowu.baowu_qh";
    static constexpr int kPositions = 4;
    static constexpr double kIconScale = 0.8;

    // When the k-th gain (from 1) of one redraw starts, in seconds.
    static double gainStart(int k);
    // How long the touch layer stays after a redraw with that many gains and losses.
    static double blockTime(int gains, int losses);

    void bindNodes() override;
    void onCreate(Args args) override;

    bool canReset() const override { return true; }
    void resetView(int64_t heroId, bool force) override;
    engine::Node* uiWidget() const override { return getResourceNode(); }

    void wearAll();
    void unloadAll();

    // --- What tests read ------------------------------------------------------------------
    // Position -> treasure id as last drawn.
    const std::map<int, Value>& drawnPositions() const { return drawn_; }
    bool blocked() const;

private:
    enum class Animate { No, Yes };
    void redraw(Animate animate, bool readWorn = true);
    void drawPositions(Animate animate);
    void drawPosition(int pos);
    engine::Node* effectOf(int pos);
    void playGain(int pos, int k);
    void playLoss(int pos, int k);
    void block(double seconds);
    void drawAttributes();
    void drawButtons();
    void endUnload();

    std::array<engine::Widget*, kPositions> positions_{};
    engine::Widget* treasureBlock_ = nullptr;
    engine::Widget* suitBlock_ = nullptr;
    engine::Widget* suitList_ = nullptr;
    engine::Widget* suitTemplate_ = nullptr;
    engine::Widget* gemBlock_ = nullptr;
    engine::Widget* gemList_ = nullptr;
    engine::Button* btnWearAll_ = nullptr;
    engine::Button* btnUnloadAll_ = nullptr;
    engine::Button* btnStrengthen_ = nullptr;
    engine::Button* btnMaster_ = nullptr;
    engine::Button* btnRule_ = nullptr;
    engine::Button* btnSuit_ = nullptr;

    int64_t heroId_ = 0;
    std::vector<uieasy::TreasureEntry> worn_;  // by ascending position
    std::map<int, Value> drawn_;               // position -> treasure id
    std::vector<Value> unloadQueue_;
    Value unloadFromCp_;
};
