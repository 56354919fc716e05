#pragma once
// DevControls: the battle view's developer controls, made only while editorEnabled(): text
// buttons on uiLayer to pause and resume, to kill every enemy or every own unit, to fill the MP
// of either side, to note MP gains for the head numbers, to shrink the map to half its size, to
// hide the units' debug labels, and a slider for the global time scale (0 to 2).

#include <vector>

#include "base/ref.h"
#include "engine/node.h"

namespace battleview {

class BattleView;

class DevControls {
public:
    static constexpr int kZOrder = 1000;
    // The blackboard flag of the MP-gain button.
    static constexpr std::string_view kShowAddMp = "showAddMp";

    explicit DevControls(BattleView& view);
    ~DevControls();

    engine::Node& root() const { return *root_; }

private:
    void addButton(const char* title, std::function<void()> onTap);

    BattleView& view_;
    Ref<engine::Node> root_;
    int count_ = 0;
    bool halfMap_ = false;
    bool roleInfo_ = true;
    bool showAddMp_ = false;
};

}  // namespace battleview
