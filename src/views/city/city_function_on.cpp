/*
 * Announces newly opened city features: a picture with icon and title appears at the design
 * centre, flies to the feature's node and fades, then a request reports the id. init gathers the
 * target nodes and empties the queue; checkFunctionOn adds at most one due id per call, and
 * checkArray starts the front entry that can play. From there createAnimUIAndPlay, playAnim,
 * flyToTarget, finish and doThingsInPlayOver hand over to each other through delayed actions and a
 * server reply. isPlayingAnim_ holds the queue back meanwhile. init raises epoch_, so callbacks
 * left from an earlier setup do nothing.
 */
#include "views/city/city_function_on.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "app/game_net.h"
#include "base/format.h"
#include "base/log.h"
#include "config/records.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/scroll_view.h"
#include "mvc/view_base.h"
#include "settings/build_settings.h"
#include "settings/display.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/function_enter_easy.h"
#include "utils/foo/time.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/city/city_view.h"

namespace {

namespace act = engine::actions;

constexpr std::string_view kTag = "[city_function_on]";
constexpr std::string_view kReportRequest = "clientGuideSign/insertSign";
constexpr int64_t kReportType = 2;
constexpr std::string_view kBackground = "res/img/function_icon/function_on_db.astc";
constexpr std::string_view kIconFolder = "res/img/function_icon/";
constexpr std::string_view kTitleFolder = "text_yq/function_name/";
constexpr std::string_view kEffectName = "function_on";
constexpr std::string_view kBusyTip = "[只会在测试环境弹出]还在做动画呢！";
constexpr std::string_view kGuideOffTip = "新手引导已关闭 (本信息不在string_map中)";
// Seconds the layer outlives the planned animation before it removes itself.
constexpr double kLayerGrace = 1;
constexpr double kReturnLead = 0.3;
constexpr double kScrollSettle = 0.1;
constexpr double kFlightScale = 0.5;
constexpr double kFlightEaseRate = 5;
constexpr double kLandingEffectScale = 1.2;
constexpr double kEndScale = 1.3;
constexpr double kBgStartScale = 0.72;
constexpr double kPopScale = 0.59;
constexpr double kPopOvershoot = 1.24;
// This and the other frame counts below become seconds only when multiplied by kFrame.
constexpr int kRevealDelayFrames = 10;
constexpr int kBgGrowFrames = 5;
constexpr int kBgFadeFrames = 3;
constexpr int kPopFrames = 2;
constexpr int kSettleDelayFrames = 3;
constexpr int kSettleFrames = 5;
constexpr int kFlightDelayFrames = 10;

// The containers whose direct children may be feature targets, below the layout's root.
constexpr std::string_view kContainers[] = {
    "panel_btns.panel_clipV.node", "panel_btns.panel_clipH.node", "panel_left", "panel_up",
    "panel_up.panel1.node",        "panel_up.panel2.node",
};

// One flag for the whole program, not per object, so a second city view does not repeat the tip.
bool guideOffNoticeShown = false;

// Eases in and out with a rate: (2t)^rate / 2 below the middle, mirrored above it.
class EaseInOutRate final : public engine::ActionInterval {
public:
    // The base is initialised before the members, so the duration is read from inner before it is
    // moved away.
    EaseInOutRate(Ref<engine::ActionInterval> inner, double rate)
        : ActionInterval(inner->getDuration()), inner_(std::move(inner)), rate_(rate) {}
    // The inner action is never run by the engine itself; it must get its target here because
    // update drives it directly.
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        inner_->startWithTarget(target);
    }
    void stop() override {
        inner_->stop();
        ActionInterval::stop();
    }
    void update(double t) override {
        // With rate 5, t = 0.25 gives 0.5^5 / 2 = 0.0156 and t = 0.75 gives 0.9844. Both branches
        // meet at 0.5, so the motion does not jump in the middle.
        const double eased =
            t < 0.5 ? std::pow(2 * t, rate_) / 2 : 1 - std::pow(2 - 2 * t, rate_) / 2;
        inner_->update(eased);
    }

private:
    Ref<engine::ActionInterval> inner_;
    double rate_;
};

Value functionRow(int64_t id) {
    return tsv::common("function_on").get(id);
}

// A picture name of the design table inside its folder; a name that leaves it gives nothing.
std::string pictureIn(std::string_view folder, const Value& name) {
    if (!name.isString()) return {};
    const std::string_view text = name.asString();
    // The ".." test matches anywhere in the name, so "a..b" is refused as well as "../b". The
    // empty result makes pictureOrPlaceholder use the fallback picture.
    if (text.empty() || text.find("..") != std::string_view::npos || text.front() == '/' ||
        text.front() == '\\' || text.find(':') != std::string_view::npos)
        return {};
    return std::string(folder) + std::string(text) + ".astc";
}

Ref<engine::Node> pictureOrPlaceholder(const std::string& path) {
    return spritetool::create(path.empty() ? spritetool::getResPath("") : path);
}

// Fetched anew on each call, so the reply handler in doThingsInPlayOver can compare against the
// record as it stands after the reply.
Value shownIds() {
    return CityView::cityRecord(ModulesRecord::guideModule).get(int64_t{2});
}

}  // namespace

// Several functions share one node in the city: 24 gives 21 and 43 gives 41. Only the node lookup
// uses the result; the queue and the report keep the function's own id.
int64_t CityFunctionOn::targetOf(int64_t functionId) {
    if (functionId >= 22 && functionId <= 27) return 21;
    if (functionId >= 42 && functionId <= 44) return 41;
    if (functionId == 82) return 81;
    if (functionId == 122) return 121;
    return functionId;
}

// Reads the marks on direct children only. An id already in the map is overwritten, so the
// container scanned last wins. A missing _percent means the target needs no scrolling.
void CityFunctionOn::addTargetsOf(engine::Node* container,
                                  std::map<int64_t, Target>& marked) const {
    // collectTargets passes its path and name lookups on unchecked, so a container absent from
    // this layout simply adds nothing.
    if (!container) return;
    for (const Ref<engine::Node>& child : container->getChildren()) {
        const Value id = child->getUserField("_func_id");
        if (!id.isNumber() || id.toInt() <= 0) continue;
        const Value percent = child->getUserField("_percent");
        marked[id.toInt()] = {
            WeakRef<engine::Node>(child.get()),
            percent.isNumber() ? std::optional<double>(percent.asNumber()) : std::nullopt};
    }
}

// Rebuilds the due list and the map from function id to node from scratch. The marks on the nodes
// must be in place before this runs, as nodes marked later are not seen.
void CityFunctionOn::collectTargets() {
    engine::ScrollView* scBg = scBg_.get();
    engine::Node* layoutRoot = layoutRoot_.get();
    needAnimFunction_.clear();
    funcUIInfo_.clear();
    const Value shown = shownIds();
    const Value table = tsv::common("function_on");
    std::vector<int64_t> animated;
    if (const Table* rows = table.tablePtr()) {
        rows->forEach([&](const Value& key, const Value& row) {
            if (!key.isInt()) return;
            const Value cityAni = row.get("cityAni");
            if (!cityAni.isNumber()) return;
            const double kind = cityAni.asNumber();
            if (kind != 1 && kind != 2) return;
            animated.push_back(key.asInt());
            // Both kinds get a target, but only kind 1 is announced by itself, and only while its
            // id is not in the record.
            if (kind == 1 && !records::containsId(shown, key.asInt()))
                needAnimFunction_.push_back(key.asInt());
        });
    }
    // Descending, since checkFunctionOn takes the first open id: with 30 and 50 both due, 50 plays
    // first.
    std::sort(needAnimFunction_.begin(), needAnimFunction_.end(), std::greater<>());

    std::map<int64_t, Target> marked;
    addTargetsOf(layoutRoot, marked);
    addTargetsOf(scBg, marked);
    if (scBg) addTargetsOf(scBg->getChildByName("node_anim"), marked);
    if (layoutRoot)
        for (std::string_view path : kContainers)
            addTargetsOf(layoutRoot->getChildByPath(path), marked);
    // Ids that share a node each get their own entry, so erasing one after its report leaves the
    // others playable.
    for (int64_t id : animated)
        if (auto it = marked.find(targetOf(id)); it != marked.end()) funcUIInfo_[id] = it->second;

    // checkFunctionOn queues one id per call and checkArray drops what cannot play. An open id
    // without a node would therefore be picked on every call and keep the lower ids from their
    // turn.
    std::erase_if(needAnimFunction_, [&](int64_t id) { return !funcUIInfo_.contains(id); });
}

void CityFunctionOn::init(ViewBase& view, engine::ScrollView* scBg, engine::Node* layoutRoot) {
    // Delayed calls and replies compare their saved number with this one. It also means they will
    // not clear isPlayingAnim_ any more, so the flag is reset by hand below.
    ++epoch_;
    view_ = view.weakSelf();
    scBg_ = WeakRef<engine::ScrollView>(scBg);
    layoutRoot_ = WeakRef<engine::Node>(layoutRoot);
    collectTargets();
    while (engine::Node* old = view.getChildByName(kLayerName))
        old->removeFromParent();
    isPlayingAnim_ = false;
    lastPlayingAnimTime_.reset();
    waitAnimArray_.clear();
}

// Null for an unknown id and also when the node has been destroyed since collectTargets, as the
// map holds weak references.
engine::Node* CityFunctionOn::targetNode(int64_t functionId) const {
    auto it = funcUIInfo_.find(functionId);
    return it == funcUIInfo_.end() ? nullptr : it->second.node.get();
}

void CityFunctionOn::checkFunctionOn() {
    if (developerAids() && !gBuildSettings.GUIDE_OPEN) {
        if (!guideOffNoticeShown) uieasy::showTip(kGuideOffTip);
        guideOffNoticeShown = true;
        return;
    }
    for (int64_t id : needAnimFunction_) {
        // An entry leaves the queue when it starts to play, so the id now playing can be queued a
        // second time here; the reply handler removes that copy.
        const bool queued = std::any_of(waitAnimArray_.begin(), waitAnimArray_.end(),
                                        [&](const Entry& e) { return e.functionId == id; });
        if (queued || !uieasy::functionOn(Value(id)).open) continue;
        logf(LogLevel::Debug, kTag, "queued {}", id);
        waitAnimArray_.push_back({1, id, false});
        break;
    }
    // Runs even when nothing was added, so that older entries get their turn and a stuck animation
    // is noticed.
    checkArray();
}

void CityFunctionOn::checkArray() {
    if (isPlayingAnim_) {
        // The timeout frees the queue when the chain broke off before finish or the reply never
        // came. At exactly kStuckSeconds it still waits.
        if (!lastPlayingAnimTime_ || timetool::getTime() - *lastPlayingAnimTime_ <= kStuckSeconds)
            return;
        logWarn(kTag, "an animation ran past its time: the queue goes on");
        isPlayingAnim_ = false;
        lastPlayingAnimTime_.reset();
    }
    // An entry that cannot play (its target went with an earlier report) does not hold the
    // entries behind it.
    while (!waitAnimArray_.empty()) {
        // Copied, because erasing the front would leave a reference to it dangling.
        const Entry entry = waitAnimArray_.front();
        waitAnimArray_.erase(waitAnimArray_.begin());
        if (createAnimUIAndPlay(entry.functionId, entry.test)) return;
    }
}

// Returns the seconds the show is expected to take, or nothing when it cannot play; checkArray
// uses the result only as a yes or no.
std::optional<double> CityFunctionOn::createAnimUIAndPlay(int64_t functionId, bool test) {
    Ref<ViewBase> view = view_.lock();
    const Value row = functionRow(functionId);
    auto target = funcUIInfo_.find(functionId);
    if (!view || target == funcUIInfo_.end() || !target->second.node || !row.isTable()) {
        logf(LogLevel::Debug, kTag, "{} has no target or row: not played", functionId);
        return std::nullopt;
    }
    logf(LogLevel::Debug, kTag, "plays {}", functionId);

    while (engine::Node* old = view->getChildByName(kLayerName))
        old->removeFromParent();
    Ref<engine::LayerColor> layer =
        nodetool::addSwallowTouchesLayer(*view, SwallowTap([] {
            if (developerAids()) uieasy::showTip(kBusyTip);
        }),
                                         {0, 0, 0, 0}, "close", kLayerName);
    layer->setLocalZOrder(kLayerZOrder);
    // The layer's opacity is the dark veil alone. If it cascaded, setting it to 0 at landing would
    // hide the icon before its own fade.
    layer->setCascadeOpacity(engine::Cascade::Off);

    Ref<engine::Node> node = makeRef<engine::Node>();
    node->setName(std::string(kNodePrefix) + std::to_string(functionId));
    // Needed the other way round here: flyToTarget fades only this node, and the pictures must
    // fade with it.
    node->setCascadeOpacity(engine::Cascade::On);
    // The id and the test flag travel on the node, where flyToTarget and finish read them back.
    node->setUserField("functionId", functionId);
    node->setUserField("test", test);
    Ref<engine::Node> bg = spritetool::create(kBackground);
    bg->setName("sp_bg");
    Ref<engine::Node> icon = pictureOrPlaceholder(pictureIn(kIconFolder, row.get("functionIcon")));
    icon->setName("sp_icon");
    Ref<engine::Node> title =
        pictureOrPlaceholder(pictureIn(kTitleFolder, row.get("functionNameImg")));
    title->setName("sp_title");
    // Sets the title below the icon's centre: an icon 150 high puts it at -(50 + 5) = -55.
    title->setPositionY(-(icon->getContentSize().height / 3 + 5));
    uieasy::SpineParams params;
    params.anim = "stand";
    Ref<engine::Node> effect = uieasy::createCommonSpine(
        formatText(ui::SPINE_MAIN_PATH, kEffectName, kEffectName), params);
    // An empty node stands in for a missing spine, so the later lookups of "spine_eff" find
    // something to show and scale; the casts to SkeletonAnimation then skip the animation calls.
    if (!effect) effect = makeRef<engine::Node>();
    effect->setName("spine_eff");
    for (const Ref<engine::Node>& part : {bg, icon, title, effect}) {
        part->setVisible(false);
        node->addChild(part);
    }
    node->setPosition(layer->convertToNodeSpace(gDisplay.designCenter));
    layer->addChild(node);

    double remaining = kTotalTime;
    const std::optional<double> percent = target->second.percent;
    engine::ScrollView* scBg = scBg_.get();
    // The layer's own action stores this callback, so a strong reference to the layer would form a
    // cycle.
    const WeakRef<engine::Node> weakLayer(layer.get());
    const uint64_t epoch = epoch_;
    auto start = [this, node, weakLayer, epoch] {
        if (epoch != epoch_ || !weakLayer) return;
        weakLayer->setOpacity(kVeilOpacity);
        playAnim(node, weakLayer);
    };
    // Scrolls only when the target's place is at least kOffsetPercent away from the current one.
    // The start then waits for the scroll plus a short settling time, so the target stands still
    // when its position is read.
    if (percent && scBg &&
        std::abs(*percent - scBg->getScrolledPercentHorizontal()) >= kOffsetPercent) {
        scBg->scrollToPercentHorizontal(*percent, kScrollTime, engine::Attenuate::No);
        layer->runAction(
            act::sequence({act::delay(kScrollTime + kScrollSettle), act::call(start)}));
    } else {
        // kTotalTime counts the scroll, so its share is taken off when there is none.
        remaining -= kScrollTime;
        start();
    }
    // A fallback that stops the touch-swallowing layer from staying over the city if the chain
    // never reaches finish, which normally removes it earlier.
    layer->runAction(act::sequence({act::delay(remaining + kLayerGrace), act::removeSelf()}));
    return remaining + kReturnLead;
}

// Counted in frames from here, the pictures appear at 10, start to settle at 13 and flyToTarget
// begins at 23. The start time saved here is what checkArray measures its timeout from.
void CityFunctionOn::playAnim(Ref<engine::Node> node, WeakRef<engine::Node> layer) {
    auto* effect = dynamic_cast<engine::SkeletonAnimation*>(node->getChildByName("spine_eff"));
    if (effect) effect->setAnimation(0, "stand", false);
    node->getChildByName("spine_eff")->setVisible(true);
    isPlayingAnim_ = true;
    lastPlayingAnimTime_ = timetool::getTime();

    engine::Node* bg = node->getChildByName("sp_bg");
    engine::Node* icon = node->getChildByName("sp_icon");
    engine::Node* title = node->getChildByName("sp_title");
    // Raw pointers are enough, because the last call of the sequence holds a reference to node,
    // their parent. The icon and title jump from 0.59 to 1.24 in 2 frames, one frame before settle
    // brings them back to 1.
    auto reveal = [bg, icon, title] {
        bg->setOpacity(0);
        bg->setScale(kBgStartScale);
        bg->setVisible(true);
        bg->runAction(act::spawn(
            {act::scaleTo(kBgGrowFrames * kFrame, 1), act::fadeIn(kBgFadeFrames * kFrame)}));
        for (engine::Node* part : {icon, title}) {
            part->setScale(kPopScale);
            part->setVisible(true);
            part->runAction(act::scaleTo(kPopFrames * kFrame, kPopOvershoot));
        }
    };
    auto settle = [icon, title] {
        for (engine::Node* part : {icon, title})
            part->runAction(act::scaleTo(kSettleFrames * kFrame, 1));
    };
    const uint64_t epoch = epoch_;
    node->runAction(act::sequence({act::delay(kRevealDelayFrames * kFrame), act::call(reveal),
                                   act::delay(kSettleDelayFrames * kFrame), act::call(settle),
                                   act::delay(kFlightDelayFrames * kFrame),
                                   act::call([this, node, layer, epoch] {
                                       if (epoch == epoch_) flyToTarget(node, layer);
                                   })}));
}

void CityFunctionOn::flyToTarget(Ref<engine::Node> node, WeakRef<engine::Node> layer) {
    engine::Node* parent = node->getParent();
    const int64_t id = node->getUserField("functionId").toInt();
    auto target = funcUIInfo_.find(id);
    // Without a living target the destination stays the node's own place: distance and flight time
    // are 0, it lands where it is, and the chain still reaches finish.
    engine::Vec2 destination = node->getPosition();
    if (parent && target != funcUIInfo_.end() && target->second.node) {
        engine::Node* to = target->second.node.get();
        destination = parent->convertToNodeSpace(to->convertToWorldSpaceAR({0, 0}));
        // Moves the aim from the anchor to the middle of a target in the scrolled scene: with a
        // bottom anchor and height 120 it adds 120 * 0.5 = 60, with a centred anchor nothing.
        if (target->second.percent)
            destination.y += to->getContentSize().height * std::abs(to->getAnchorPoint().y - 0.5);
    }
    const engine::Vec2 from = node->getPosition();
    const double distance = std::hypot(destination.x - from.x, destination.y - from.y);
    // The time grows with the distance, so near and far targets are reached at the same average
    // speed.
    const double flight = distance / kMoveSpeed;

    engine::Node* bg = node->getChildByName("sp_bg");
    auto* effect = node->getChildByName("spine_eff");
    const uint64_t epoch = epoch_;
    auto land = [effect, layer] {
        // The scale multiplies with the node's, which is 0.5 after the flight: the effect starts
        // at 0.6 and grows to 1.56 as the node goes to 1.3.
        effect->setScale(kLandingEffectScale);
        effect->setVisible(true);
        if (auto* spine = dynamic_cast<engine::SkeletonAnimation*>(effect))
            spine->setAnimation(0, "stand2", false);
        if (layer) layer->setOpacity(0);
        uieasy::screenShake(kShakeType);
    };
    // The background goes before the flight, so only the icon, title and effect travel. One easing
    // wraps the move and the shrink together, which keeps them on the same curve.
    node->runAction(act::sequence(
        {act::delay(kSpineAnimEnd), act::call([bg] { bg->setVisible(false); }),
         makeRef<EaseInOutRate>(
             act::spawn({act::moveTo(flight, destination), act::scaleTo(flight, kFlightScale)}),
             kFlightEaseRate),
         act::call(land), act::delay(kMoveAndScaleWait),
         act::spawn({act::fadeOut(kScaleAndFade), act::scaleTo(kScaleAndFade, kEndScale)}),
         act::call([this, node, layer, epoch] {
             if (epoch == epoch_) finish(node, layer);
         })}));
}

void CityFunctionOn::finish(const Ref<engine::Node>& node, WeakRef<engine::Node> layer) {
    // Both values are read before the layer goes, since node refers to the callback's own capture
    // and the removal may destroy that action.
    const Value id = node->getUserField("functionId");
    const bool test = node->getUserField("test").truthy();
    if (layer) layer->removeFromParent();
    // A real entry keeps isPlayingAnim_ set until its report is answered, so the next animation
    // waits for the server. A test entry is not reported and frees the queue below.
    if (id.isNumber() && id.toInt() > 0 && !test) {
        doThingsInPlayOver(id.toInt());
        return;
    }
    isPlayingAnim_ = false;
}

void CityFunctionOn::doThingsInPlayOver(int64_t functionId) {
    Ref<ViewBase> view = view_.lock();
    if (!view || !gGameNet) {
        // With no report possible the id stays in the due list, and a later checkFunctionOn can
        // play it again.
        isPlayingAnim_ = false;
        return;
    }
    const uint64_t epoch = epoch_;
    gGameNet->doServerLogicWithErrorHandle(
        kReportRequest,
        [this, functionId, epoch](const Value&) {
            // After a new init the flag and lists belong to the new setup, so an old reply must
            // not touch them.
            if (epoch != epoch_) return;
            isPlayingAnim_ = false;
            // A reply that does not record the id leaves it due; asking again at once would
            // only repeat the same report.
            if (!records::containsId(shownIds(), functionId)) {
                logf(LogLevel::Warn, kTag, "the report of {} was not recorded: it stays due",
                     functionId);
                return;
            }
            funcUIInfo_.erase(functionId);
            std::erase(needAnimFunction_, functionId);
            // Queued again while its report was on the way.
            std::erase_if(waitAnimArray_,
                          [&](const Entry& e) { return e.functionId == functionId; });
            // Carries on with the next open id at once, so several due features play one after
            // another without an outside call.
            checkFunctionOn();
        },
        [this, epoch](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            // A failed report only frees the queue; the id stays due, and no new check is started
            // from here.
            if (epoch == epoch_) isPlayingAnim_ = false;
            return false;
        },
        {Value(kReportType), makeList({functionId})}, ReplyOwner(view.get()));
}
