/*
 * Finds, on the screen in front, the rectangle a guide step should point at, and reads the hero
 * selection for pick steps. hookFocus tries the battle view for its own kind, then a screen that
 * answers kinds itself, then the one concrete view that belongs to the kind, and turns each view's
 * result into a Focus. Selection calls go through a small adapter that pickScreen makes anew.
 * Nothing is cached here: each call reads gGameUI again, so an answer holds only for the screen of
 * that moment.
 */
#include "views/common/newbie_guide_hooks.h"

#include <memory>

#include "app/game_ui.h"
#include "engine/ui/widget.h"
#include "views/battle/view.h"
#include "views/city/card/card_info/card_info_view.h"
#include "views/city/card/card_view.h"
#include "views/city/task/task_view.h"
#include "views/city/zone/chapter_view.h"
#include "views/city/zone/level_view.h"
#include "views/common/select_heros/select_heros_view.h"

namespace newbie_guide {

namespace {

ViewBase* stackTop() {
    return gGameUI ? gGameUI->getStackTopView() : nullptr;
}

// An empty stack and a screen of another type give the same null, because dynamic_cast passes null
// through. View may also be an interface such as FocusScreen that is no ViewBase: the cast then
// goes across to the screen's other base.
template <class View>
View* topAs() {
    return dynamic_cast<View*>(stackTop());
}

template <class F>
std::optional<Focus> named(const F& focus) {
    if (!focus) return std::nullopt;
    return Focus{focus->rect, Value(focus->name), Value()};
}

std::optional<Focus> pair(const std::optional<std::pair<engine::Rect, std::string>>& focus) {
    if (!focus) return std::nullopt;
    return Focus{focus->first, Value(focus->second), Value()};
}

// The battle view's hook answers {rect {x, y, width, height}, widget name, card id}.
std::optional<Focus> battleCard(const Value& x) {
    // The battle view is the root, so it can only be pointed into while no screen is stacked over
    // it.
    if (!gGameUI || stackTop()) return std::nullopt;
    auto* battle = dynamic_cast<battleview::BattleView*>(gGameUI->getUIRoot());
    if (!battle) return std::nullopt;
    const Value answer = battle->setGuideBattleCardInView(x);
    const Value r = answer.get(1);
    if (!r.isTable()) return std::nullopt;
    return Focus{engine::Rect(r.getNumber("x"), r.getNumber("y"), r.getNumber("width"),
                              r.getNumber("height")),
                 answer.get(2), answer.get(3)};
}

class SelectionPick final : public PickScreen {
public:
    explicit SelectionPick(SelectHerosView& view) : view_(view) {}
    std::pair<bool, int64_t> chosenNum(int64_t total) const override {
        // The total is raised to 0 before the cast: -1 as size_t would wrap to a huge number of
        // heroes.
        auto [enough, chosen] =
            view_.checkChosenNum(static_cast<size_t>(std::max<int64_t>(0, total)));
        return {enough, static_cast<int64_t>(chosen)};
    }
    bool cardChosen(int64_t heroId) const override { return view_.checkCardChosen(heroId); }
    std::optional<engine::Rect> heroCell(int64_t heroId) override {
        return view_.setGuideSelectInView(heroId);
    }
    std::optional<engine::Rect> freeCell(int64_t index) override {
        // Indexes start at 1 here, so 0 or a negative index asks for the first cell.
        return view_.setGuideSelectInView2(static_cast<size_t>(std::max<int64_t>(1, index)));
    }

private:
    SelectHerosView& view_;
};

// Lets pickScreen hand out an owned object for a screen it must not own: deleting the forwarder
// leaves the screen alone. It holds a bare reference, so it must not outlive the screen.
class ForwardPick final : public PickScreen {
public:
    explicit ForwardPick(PickScreen& screen) : screen_(screen) {}
    std::pair<bool, int64_t> chosenNum(int64_t total) const override {
        return screen_.chosenNum(total);
    }
    bool cardChosen(int64_t heroId) const override { return screen_.cardChosen(heroId); }
    std::optional<engine::Rect> heroCell(int64_t heroId) override {
        return screen_.heroCell(heroId);
    }
    std::optional<engine::Rect> freeCell(int64_t index) override { return screen_.freeCell(index); }

private:
    PickScreen& screen_;
};

}  // namespace

ViewBase* topmostView() {
    if (!gGameUI) return nullptr;
    if (ViewBase* top = stackTop()) return top;
    return gGameUI->getUIRoot();
}

std::optional<Focus> hookFocus(std::string_view kind, const Value& x, const Value& y) {
    if (kind == "battleCard") return battleCard(x);
    // Such a screen's answer is final, even an empty one; the kinds below are then not tried.
    if (auto* screen = topAs<FocusScreen>()) return screen->guideFocus(kind, x, y);
    if (kind == "card") {
        if (auto* v = topAs<CardView>()) return named(v->setGuideCardInView(x.toInt()));
    } else if (kind == "task") {
        if (auto* v = topAs<TaskView>()) return named(v->setGuideTaskInView(x));
    } else if (kind == "chapter") {
        if (auto* v = topAs<ChapterView>()) return pair(v->setGuideChapterInView(x.toInt()));
    } else if (kind == "level") {
        if (auto* v = topAs<LevelView>()) return pair(v->setGuideLevelInView(x.toInt()));
    } else if (kind == "cardInfo") {
        if (auto* v = topAs<CardInfoView>())
            return named(v->setGuideCardInfoInView(x.toString(), y.toString()));
    }
    return std::nullopt;
}

bool centreFunction(const Value& functionId) {
    // Unlike hookFocus's screens, the root view can answer here too. True means that the hook was
    // called, not that the function's card was found.
    auto* screen = dynamic_cast<CentreScreen*>(topmostView());
    if (!screen) return false;
    screen->setFuncItemCenter(functionId);
    return true;
}

std::unique_ptr<PickScreen> pickScreen() {
    if (auto* v = topAs<SelectHerosView>()) return std::make_unique<SelectionPick>(*v);
    if (auto* v = topAs<PickScreen>()) return std::make_unique<ForwardPick>(*v);
    return nullptr;
}

std::optional<std::set<int64_t>> chosenCards(std::string_view viewName) {
    auto* v = dynamic_cast<SelectHerosView*>(topmostView());
    if (!v || v->getViewName() != viewName) return std::nullopt;
    return v->getChosenCardsHashTb();
}

}  // namespace newbie_guide
