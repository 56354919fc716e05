#pragma once
// GemView ("city.suit_gem.gem"): the gems the player's heroes carry, for raising them. The hero
// list on the left with each hero's four gem marks, the chosen hero's four treasure positions in
// the centre with the gem of each socket, and the upgrade or wash panel on the right for the
// chosen gem. Closing tells the suit screen below what to select; its prompts to go and equip
// close it on the position to fill.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "views/city/suit_gem/suit_rules.h"

namespace engine {
class Button;
class ListView;
class Node;
class Widget;
}  // namespace engine

class GemView final : public ViewBase {
public:
    static constexpr ResourceFile<GemView> RESOURCE_FILENAME{"ui_bs"};
    static constexpr std::string_view kViewName = "city.suit_gem.gem";
    static constexpr double kCloseDelay = 0.1;

    enum class Status { Default = 0, HaveGem = 1, NoSuit = 2, NoGem = 3 };
    struct Position {
        int64_t number = 1;
        Status status = Status::Default;
        engine::Widget* node = nullptr;
        engine::Widget* gemNode = nullptr;
        Value treasureId;
        Value gemId;
    };
    struct Selection {
        Value heroId;
        int64_t position = 0;  // 0: none noted yet
        Value treasureId;
        Value gemId;
    };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;
    void onClose() override;

    const Position& position(int64_t n) const { return positions_[n - 1]; }
    const Selection& selection() const { return selection_; }
    engine::Node* panelHost() const { return nodeRight_; }
    engine::Node* heroCell(const Value& heroId) const;
    const std::string& spinePath() const { return spinePath_; }

    void selectHero(const Value& heroId);
    void selectPosition(int64_t n);
    void openTab(engine::Button* tab);

private:
    void buildHeroList(const Value& wanted);
    void drawMarks(engine::Node& cell, const Value& heroId);
    void loadPositions();
    void showGemSpine(const Value& gemId);
    void followGem(const Position& p);
    void confirmThenClose(std::string_view text, int64_t n, const Value& treasureId);

    engine::ListView* heroList_ = nullptr;
    engine::Node* nodeRight_ = nullptr;
    engine::Node* nodeSpine_ = nullptr;
    engine::Button* btnEnd_ = nullptr;
    engine::Button* btnUp_ = nullptr;
    engine::Button* btnWash_ = nullptr;
    engine::Node* tplSelectHero_ = nullptr;
    std::array<Position, suit::kPositions> positions_{};

    std::map<std::string, engine::Widget*> heroCells_;
    std::vector<Value> heroOrder_;
    Selection selection_;
    Value firstTarget_;
    engine::Button* chosenTab_ = nullptr;
    engine::Node* heroMarker_ = nullptr;
    engine::Node* centreMarker_ = nullptr;
    std::string spinePath_;
    bool closing_ = false;
};
