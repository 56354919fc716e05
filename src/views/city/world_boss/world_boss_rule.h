#pragma once
// WorldBossRulePanel ("city.world_boss.world_boss_rule"): the world boss's rules on page 1 and,
// on page d + 1, the bosses of day d (the server's `worldBoss` rows) with their times, the
// personal and guild ranking rewards and the kill rewards. Argument: the lobby's reward tables
// (`worldBossReward`). The page titles and rule lines come from `help_page` row 3000; without it
// or the reward tables the panel closes. Closing posts "world_boss_show_view".

#include <string>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class ListView;
class Node;
class Widget;
}  // namespace engine

class WorldBossRulePanel final : public ViewBase {
public:
    static constexpr ResourceFile<WorldBossRulePanel> RESOURCE_FILENAME{"ui_world_boss_rule"};
    static constexpr std::string_view kViewName = "city.world_boss.world_boss_rule";
    static constexpr int64_t kHelpRow = 3000;

    // The place range of a ranking row {first, last, ...}: "1:", "2-3:", "11<future>:", or "".
    static std::string rankRange(const Value& row);

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void onClose() override;

    void onChangePage(size_t page);
    size_t pageCount() const { return titles_.size(); }
    size_t currentPage() const { return page_; }

private:
    void initView();
    void showAwards(int64_t day);
    double genAwards(engine::Node& holder, const Value& rows);

    engine::ListView* pages_ = nullptr;
    engine::ListView* content_ = nullptr;
    engine::Widget* templateBtn_ = nullptr;
    engine::Widget* templateRule_ = nullptr;
    engine::Widget* templateAwards_ = nullptr;
    engine::Widget* templateOneAward_ = nullptr;
    Value gr_;
    Value jt_;
    Value killPerson_;
    Value killAll_;
    std::vector<std::string> titles_;
    std::string ruleText_;
    std::vector<Ref<engine::Widget>> buttons_;
    size_t page_ = 0;
    bool closed_ = false;
};
