#pragma once
// PVPView ("city.pvp.pvp", layout "ui_pvp"): the arena hub behind the city's arena building. Its
// three entries lead into the ranked, the weather and the peak arena through the kit's feature
// entry: the ranked entry shows the day's challenges and the hour they reset, the weather and
// peak entries their lock, their condition and, while their event or season runs, a title and a
// countdown; each carries its arena's badge.
//
// Lifecycle: every build (the first and each rebuild after a battle) clears the entries' states
// and countdown labels, draws the three entries and the badges, and starts the one-second timer
// (first tick a second after the build), which draws an entry again only when its lock changes
// and moves the countdowns on. The title and countdown labels are made once per panel and keep
// their title while the hub lives. The entries slide in on the first build only. The last
// entry tapped survives rebuilds: after a peak tap the rebuild enters the peak arena again,
// unless the peak arena's replay asked otherwise (setRebuildFromDFYWReplay).

#include <optional>
#include <string>

#include "base/value.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Text;
class Widget;
}  // namespace engine

class PVPView final : public ViewBase {
public:
    static constexpr ResourceFile<PVPView> RESOURCE_FILENAME{"ui_pvp"};
    static constexpr std::string_view kViewName = "city.pvp.pvp";
    static constexpr int kLockedOpacity = 70;
    static constexpr double kBadgeScale = 1.3;
    // Node names of the labels an entry makes while its event or season runs.
    static constexpr std::string_view kTimeTitleName = "lab_time_title";
    static constexpr std::string_view kTimeLabelName = "lab_time";
    static constexpr std::string_view kOpenTimeName = "rich_open_time";

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onRebuild() override;

    void setRebuildFromDFYWReplay(bool fromReplay) { rebuildFromDFYWReplay_ = fromReplay; }
    std::optional<bool> rebuildFromDFYWReplay() const { return rebuildFromDFYWReplay_; }
    const std::optional<std::string>& curChoosePVP() const { return curChoosePVP_; }

    // The entries' taps.
    void tapZQDJ();
    void tapFYYW();
    void tapDFYW();
    // One tick of the timer.
    void onTimeUpdate();
    void updateRedDot();

private:
    enum class Entry { Weather, Peak };
    void resetZQDJ();
    void checkState(Entry entry);
    void drawEntry(Entry entry, bool unlocked);
    void makeTimeLabels(Entry entry);
    engine::Text* timeLabel(engine::Widget& panel, std::string_view name, std::string_view title);

    engine::Button* btnEnd_ = nullptr;
    engine::Widget* panelZQDJ_ = nullptr;
    engine::Widget* panelFYYW_ = nullptr;
    engine::Widget* panelDFJJ_ = nullptr;
    engine::Text* labRemain_ = nullptr;
    engine::Node* nodeOpenTime_ = nullptr;

    std::optional<std::string> curChoosePVP_;
    std::optional<bool> rebuildFromDFYWReplay_;
    std::optional<int> fyywStatus_;
    std::optional<int> dfywStatus_;
    engine::Text* labFyywTime_ = nullptr;
    engine::Text* labDfywTime_ = nullptr;
};
