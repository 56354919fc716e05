#pragma once
// functionOpenRwardsPanel ("common.function_open_reward", layout "ui_funtion_reward"): the
// one-time rewards of unlocked features, stacked by the city without arguments. One entry per
// `function_on_reward` row whose feature exists in this build (`isOpen` 1), built once; each
// refresh (at opening and whenever a screen above it closes) sets the entries' buttons from the
// unlock test and the claimed list of record 69 and orders them claimable, locked, claimed, each
// group in table order, keeping the list's scroll position. Closing posts
// "refesh_main_view_function_reward". NOTE: the class name is the game's own spelling.

#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class ListView;
class Widget;
}  // namespace engine

class functionOpenRwardsPanel final : public ViewBase {
public:
    static constexpr ResourceFile<functionOpenRwardsPanel> RESOURCE_FILENAME{"ui_funtion_reward"};
    static constexpr std::string_view kClaim = "functionOn/getReward";
    static constexpr std::string_view kChapterView = "city.zone.chapter";
    static constexpr double kIconScale = 0.65;

    // The entry's status; higher comes first.
    enum class Status { Claimed = 0, Locked = 1, Claimable = 2 };

    struct Entry {
        int64_t order = 0;  // the row's place in `function_on_reward`
        int64_t functionId = 0;
        Status status = Status::Locked;
        Ref<engine::Widget> node;
    };

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 3; }
    void onCreate(Args args) override;
    void onClose() override;

    // Sets every entry's buttons and status from the player, then orders the list.
    void refresh();
    // Sends the claim of the entry's feature.
    void claim(int64_t functionId);

    // In display order.
    const std::vector<Entry>& entries() const { return entries_; }
    engine::ListView* list() const { return list_; }

private:
    void buildEntries();
    void fillEntry(Entry& entry, const Value& reward);
    void setStatus(Entry& entry);

    engine::ListView* list_ = nullptr;
    engine::Widget* template_ = nullptr;
    engine::Button* btnEnd_ = nullptr;
    std::vector<Entry> entries_;
};
