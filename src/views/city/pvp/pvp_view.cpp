/*
 * Fills the hub's three entries and keeps the two lockable ones current. checkState asks whether
 * an entry's function is open, compares the answer with the stored one and calls drawEntry on a
 * difference; drawEntry paints the panel and has makeTimeLabels create the labels. onTimeUpdate
 * writes to the label pointers set there, so onCreate must clear states and pointers before it
 * checks the entries. A tap stores the choice that onRebuild reads before it asks the kit to open
 * the arena.
 */
#include "views/city/pvp/pvp_view.h"

#include "app/game_ui.h"
#include "app/lib.h"
#include "base/format.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/ani_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/pvp/arena_rules.h"
#include "views/city/pvp/peak_season.h"
#include "views/common/red_dot_manager.h"

namespace {

const mvc::ViewRegistration<PVPView> kRegistration{PVPView::kViewName};

constexpr int64_t kRankedArena = 42;
constexpr int64_t kWeatherArena = 43;
constexpr int64_t kPeakArena = 44;
constexpr int64_t kChallenges = 10058;
constexpr int64_t kTimesModule = 40;
constexpr int64_t kServerEventModule = 11;
constexpr double kPressScale = 0.95;
constexpr double kTimeTitleSize = 26;
constexpr double kTimeSize = 30;
constexpr double kTimeGap = 36;
constexpr double kOpenTimeSize = 26;

// Gives nil both when the host offers no lookup and when field 2 is no table, so a caller needs
// just one isTable test before reading the event.
Value weatherEvent() {
    const uieasy::ScreenHost& h = uieasy::screenHost();
    const Value event = h.serverExInfo ? h.serverExInfo(kServerEventModule).get(2) : Value();
    return event.isTable() ? event : Value();
}

RedDotManager* redDots() {
    return gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr;
}

}  // namespace

void PVPView::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    panelZQDJ_ = bind<engine::Widget>("panel_zqdj");
    panelFYYW_ = bind<engine::Widget>("panel_fyyw");
    panelDFJJ_ = bind<engine::Widget>("panel_dfjj");
    labRemain_ = bind<engine::Text>("panel_zqdj.lab_remain");
    nodeOpenTime_ = bind("panel_zqdj.node_open_time");
    // The results are dropped because drawEntry and timeLabel find these nodes again by name under
    // their panel; renaming one means changing those lookups too.
    for (const char* panel : {"panel_fyyw", "panel_dfjj"}) {
        const std::string p(panel);
        bind(p + ".panel_use");
        bind(p + ".panel_cant_use");
        bind<engine::Text>(p + ".panel_cant_use.lab_open_condition");
        bind(p + ".node_time");
    }
}

void PVPView::onBeforeInit() {
    useParentAsBg_ = 2;
}

void PVPView::onCreate(Args) {
    const bool first = onFirstInitFlag();
    // An empty state differs from both 0 and 1, so the two checkState calls below are sure to
    // draw. With the old state kept, a rebuild under an unchanged lock would skip the draw and
    // leave the cleared label pointers null.
    fyywStatus_.reset();
    dfywStatus_.reset();
    labFyywTime_ = nullptr;
    labDfywTime_ = nullptr;
    // The layer comes back with a rebuild, whose tear-down takes it.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (first && gGameUI) gGameUI->showUniqueDarkBGLayer();
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
        uieasy::playSound(ui::SOUND_NAME["back"]);
        Ref<ViewBase> keep(this);
        onClose();
    });
    uitool::addUITouchEventListenerEnded(
        panelZQDJ_, [this](engine::Widget&) { tapZQDJ(); }, kPressScale);
    uitool::addUITouchEventListenerEnded(
        panelFYYW_, [this](engine::Widget&) { tapFYYW(); }, kPressScale);
    uitool::addUITouchEventListenerEnded(
        panelDFJJ_, [this](engine::Widget&) { tapDFYW(); }, kPressScale);
    regMsg("red_dot_update", [this](std::string_view, Args) { updateRedDot(); });
    viewSchedule(
        [this] {
            onTimeUpdate();
            return true;
        },
        1, 1);

    resetZQDJ();
    checkState(Entry::Weather);
    checkState(Entry::Peak);
    updateRedDot();
    if (!first) return;
    std::vector<engine::Node*> panels{panelZQDJ_, panelFYYW_, panelDFJJ_};
    uieasy::stripViewEnterAni(panels, ViewBase::kEnterAniSeconds);
    // The slide fades the panels with their children; a locked panel's children keep their own
    // opacity once it is done.
    auto weak = weakSelf();
    // The wait grows by 0.04 seconds for each panel after the first: three panels add 0.08 to
    // kEnterAniSeconds. Switching the cascade off earlier would take the children out of the fade.
    // The ranked panel is left out because it has no locked look.
    runAction(engine::actions::sequence(
        {engine::actions::delay(ViewBase::kEnterAniSeconds + 0.04 * (panels.size() - 1)),
         engine::actions::call([weak] {
             auto* self = dynamic_cast<PVPView*>(weak.get());
             if (!self) return;
             for (engine::Widget* p : {self->panelFYYW_, self->panelDFJJ_})
                 p->setCascadeOpacity(engine::Cascade::Off);
         })}));
}

void PVPView::onRebuild() {
    // An unset replay flag counts as false, so a peak tap alone is enough to enter again. Nothing
    // is cleared here: the same choice applies to the next rebuild until another entry is tapped
    // or the flag is set.
    if (curChoosePVP_ == "DFYW" && !rebuildFromDFYWReplay_.value_or(false))
        uieasy::functionEnterMainView(Value(kPeakArena));
}

void PVPView::resetZQDJ() {
    const double left = uieasy::getLastTimeById(Value(kChallenges));
    const double allowed = uieasy::getFunctionTimesData(Value(kChallenges));
    labRemain_->setString(formatText("%s/%s", left, allowed));
    const Value reset =
        uieasy::getModelModulesData(Value(kTimesModule), Value(kChallenges), Value(3));
    const ui::Color colour = ui::TEXT_COLOR[6];
    const std::string markup = langtool::formatStr(
        "pvp_tip_open_time",
        uieasy::rgbToHex(engine::Color3B{colour.r, colour.g, colour.b}, "#C%s#"),
        arena_rules::resetHourText(reset), "#R#");
    // The holder can still carry the text of an earlier build, which would otherwise stay beside
    // the new one. If no rich text can be made, the holder ends up empty.
    nodeOpenTime_->removeAllChildren();
    if (Ref<engine::RichText> rich = richtext::createByStr(markup, kOpenTimeSize)) {
        rich->setName(std::string(kOpenTimeName));
        nodeOpenTime_->addChild(rich);
    }
}

// Turns the open flag into 1 or 0 and draws on a change alone. With 0 stored, a function that
// opens gives 1, which is stored and drawn unlocked; the next tick finds 1 again and returns. The
// condition text and the labels are part of the draw, so they are not chosen anew while the lock
// stays the same.
void PVPView::checkState(Entry entry) {
    const int64_t function = entry == Entry::Weather ? kWeatherArena : kPeakArena;
    const int state = uieasy::functionOn(Value(function)).open ? 1 : 0;
    std::optional<int>& stored = entry == Entry::Weather ? fyywStatus_ : dfywStatus_;
    if (stored == state) return;
    stored = state;
    drawEntry(entry, state == 1);
}

void PVPView::drawEntry(Entry entry, bool unlocked) {
    engine::Widget& panel = entry == Entry::Weather ? *panelFYYW_ : *panelDFJJ_;
    const int opacity = unlocked ? 255 : kLockedOpacity;
    panel.setCascadeOpacity(engine::Cascade::Off);
    panel.setOpacity(opacity);
    // The panel's own picture is drawn at its opacity; its children keep their own.
    if (engine::Node* picture = panel.getVirtualRenderer()) picture->setOpacity(opacity);
    panel.getChildByName("panel_use")->setVisible(unlocked);
    engine::Node* locked = panel.getChildByName("panel_cant_use");
    locked->setVisible(!unlocked);
    if (!unlocked) {
        const int64_t function = entry == Entry::Weather ? kWeatherArena : kPeakArena;
        if (auto* text = dynamic_cast<engine::Text*>(locked->getChildByName("lab_open_condition")))
            text->setString(uieasy::functionOn(Value(function)).reason);
    }
    makeTimeLabels(entry);
}

// Finds or makes one label under the panel's node_time. The text is used on creation alone; a
// label found by name is returned as it is. The holder owns the label, so the returned pointer is
// good while the holder keeps that child.
engine::Text* PVPView::timeLabel(engine::Widget& panel, std::string_view name,
                                 std::string_view text) {
    engine::Node* holder = panel.getChildByName("node_time");
    if (auto* made = dynamic_cast<engine::Text*>(holder->getChildByName(name))) return made;
    const bool title = name == kTimeTitleName;
    Ref<engine::Text> label = labeltool::newText(text, title ? kTimeTitleSize : kTimeSize);
    label->setName(std::string(name));
    // The pair sits around the holder's origin: with a gap of 36 the title goes to y = 18 and the
    // time to y = -18.
    label->setPosition({0, title ? kTimeGap / 2 : -kTimeGap / 2});
    holder->addChild(label);
    return label.get();
}

void PVPView::makeTimeLabels(Entry entry) {
    if (entry == Entry::Weather) {
        // Without a running event labFyywTime_ keeps its value, null after a build, and
        // onTimeUpdate then skips the countdown.
        if (!uieasy::checkCityFYYWIconShow()) return;
        timeLabel(*panelFYYW_, kTimeTitleName, langtool::getStr("activity_time_left"));
        labFyywTime_ = timeLabel(*panelFYYW_, kTimeLabelName, "");
        return;
    }
    if (!uieasy::checkCityDFYWIconShow()) {
        timeLabel(*panelDFJJ_, kTimeTitleName, langtool::getStr("pvp_next_open_time"));
        // This fixed text stays because onTimeUpdate repeats the checkCityDFYWIconShow test before
        // it writes to the label.
        labDfywTime_ =
            timeLabel(*panelDFJJ_, kTimeLabelName, langtool::getStr("pvp_tip_stay_tuned"));
        return;
    }
    const bool roundRobin =
        arena_rules::peakStatus(arena_rules::peakSeason()) == arena_rules::kPeakRoundRobin;
    timeLabel(*panelDFJJ_, kTimeTitleName,
              langtool::getStr(roundRobin ? "dfyw_time_tip3" : "dfyw_time_tip2"));
    labDfywTime_ = timeLabel(*panelDFJJ_, kTimeLabelName, "");
}

void PVPView::onTimeUpdate() {
    // The lock check comes first because its draw can create the label, which is then filled in
    // the same tick. A countdown label is made empty and gets its first text here.
    checkState(Entry::Weather);
    const Value weather = weatherEvent();
    if (labFyywTime_ && weather.isTable())
        labFyywTime_->setString(arena_rules::weatherTimeLeft(
            arena_rules::secondsLeft(weather.get("endTimer"), timetool::getTime())));
    checkState(Entry::Peak);
    if (labDfywTime_ && uieasy::checkCityDFYWIconShow())
        labDfywTime_->setString(arena_rules::peakTimeLeft(arena_rules::secondsLeft(
            arena_rules::peakSeason().get("endStatusTimer"), timetool::getTime())));
}

void PVPView::updateRedDot() {
    RedDotManager* manager = redDots();
    const auto shows = [manager](std::string_view type) {
        // A missing manager or an unknown type name gives false, so the panel is still handled,
        // but without a badge.
        const std::optional<int64_t> id = game::RED_DOT_TYPE.find(type);
        return manager && id && manager->isShowRedDot(Value(*id));
    };
    const std::pair<engine::Widget*, std::string_view> badges[] = {
        {panelZQDJ_, "pvpZQDJ"}, {panelFYYW_, "pvpFYYW"}, {panelDFJJ_, "pvpDFJJ"}};
    for (const auto& [panel, type] : badges) {
        const engine::Size size = panel->getContentSize();
        uieasy::addRedDot(panel, engine::Vec2{size.width - 20, size.height - 20}, shows(type), 1,
                          kBadgeScale);
    }
}

void PVPView::tapZQDJ() {
    curChoosePVP_ = "ZQDJ";
    uieasy::functionEnterMainView(Value(kRankedArena), {}, {}, "panel_zqdj");
    postMsg("MsgGuideClick", Value("panel_zqdj"));
}

void PVPView::tapFYYW() {
    curChoosePVP_ = "FYYW";
    uieasy::functionEnterMainView(Value(kWeatherArena), {}, {}, "panel_fyyw");
}

void PVPView::tapDFYW() {
    curChoosePVP_ = "DFYW";
    // This message goes out, and the choice is stored, even when the season check below turns the
    // tap away.
    postMsg("msgSetKeyValue", Value("fromDFYWBtn"), Value(false));
    const Value season = arena_rules::peakSeason();
    if (!arena_rules::peakEnterable(season, timetool::getTime())) return;
    uieasy::functionEnterMainView(Value(kPeakArena), {}, {}, "panel_dfjj");
}
