#pragma once
// TopUI: the top currency bar ("city.topui"), made by the view stack without a parent while the
// city is the root and initialised without arguments. It attaches itself to a screen as the
// child "topUI_" and records, per stack level (0 the root), whether it shows there; the view
// stack asks it to show again as recorded when a stacked view closes. It shows the player's gold,
// again on every "currencyRefresh"; the other currencies come with the city's own screens.

#include <map>

#include "app/game_ui.h"
#include "base/ref.h"
#include "engine/ui/text.h"
#include "mvc/view_base.h"

class TopUI final : public ViewBase, public TopBarView {
public:
    static constexpr ResourceFile<TopUI> RESOURCE_FILENAME{"ui_topui"};
    static constexpr double kSlideSeconds = 0.25;
    static constexpr double kSlideDistance = 200;

    void bindNodes() override;
    // Attaches to the root, shown.
    void onCreate(Args args) override;

    // Records that the bar shows (or not) on the screen, at its stack level, and attaches it
    // there.
    void showOn(ViewBase& screen, bool shown = true);
    // The highest open stack level with a record, else the root; slides in only with an empty
    // stack.
    void resetLastShow(SlideIn slide) override;

    engine::Node* panelTop() const { return panelTop_; }

private:
    struct Record {
        WeakRef<ViewBase> screen;
        bool shown = true;
    };
    void attachTo(ViewBase& screen, bool shown);

    void onEnter() override;
    void showGold();

    engine::Node* panelTop_ = nullptr;
    engine::Text* goldLabel_ = nullptr;
    engine::Vec2 panelHome_;
    std::map<int, Record> records_;
};
