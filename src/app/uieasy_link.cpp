/*
 * Connects the UI kit to the running game: two tables of callbacks are filled with functions over
 * the view stack, the models, the SDK and the server link, and are then handed to the kit. The
 * lambdas look up gGameUI, gGameModel and gGameSdk at the call and do not keep them, so installing
 * needs none of them and a later replacement is picked up. A lambda that tests for such an object
 * and finds none gives back an empty value or does nothing, with a few exceptions noted below.
 * Opening a screen by name mostly goes through viewBuilt, which logs a missing one.
 */
#include "app/uieasy_link.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/game_sdk.h"
#include "app/game_ui.h"
#include "app/lib.h"
#include "app/uieasy_net_link.h"
#include "base/log.h"
#include "battle/battle_data_check.h"
#include "engine/layer.h"
#include "models/account.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/items.h"
#include "models/modules.h"
#include "models/plain_models.h"
#include "models/push.h"
#include "models/server_ex_info.h"
#include "mvc/battle_resources.h"
#include "mvc/guide_starter.h"
#include "mvc/preloading_screen.h"
#include "mvc/red_dot_cards.h"
#include "mvc/story_dialogue.h"
#include "mvc/ui_module.h"
#include "mvc/view_base.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/guild_easy.h"
#include "uieasy/host.h"
#include "uieasy/recharge_easy.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"

namespace {

constexpr std::string_view kPreloadingView = "common.preloading";
constexpr std::string_view kStoryDialogueView = "common.juqing_panel";
constexpr int kPreloadingZ = 1;
constexpr std::string_view kBattleResourceModule = "battle.preload_res";

// The co_return makes this a coroutine, so the caller gets a task that it can await like a real
// resource run and that ends without work.
engine::Task noBattleResources() {
    co_return;
}

// The battle screen's resource run (a module of the screens' library, loaded by name).
engine::Task visitBattleResources(const Value& battle) {
    Ref<UiModule> module = mvc::findModule(kBattleResourceModule);
    // The cast gives null for an absent module as well as for one of another type, so both cases
    // end at the warning below and the battle still goes on with the empty task.
    if (auto* visitor = dynamic_cast<mvc::BattleResourceVisitor*>(module.get()))
        return visitor->visit(battle);
    logf(LogLevel::Warn, "[GameUI]", "no module {}: the battle loads no resources",
         kBattleResourceModule);
    return noBattleResources();
}

}  // namespace

// Gives the one dialogue held in juqingSington, or null. Only StoryDialogueUse::Make creates it,
// and only while that slot is empty, so later talks reuse the same view; any other use just looks.
StoryDialogue* storyDialogue(StoryDialogueUse use) {
    if (!gGameUI) return nullptr;
    if (!gGameUI->juqingSington() && use == StoryDialogueUse::Make &&
        viewBuilt(kStoryDialogueView)) {
        Ref<ViewBase> view = gGameUI->createView(kStoryDialogueView, &gGameUI->juqingLayer());
        if (view) {
            // Creating and initialising a view are separate steps, and the view is put in the slot
            // only after init, so a later caller finds it ready for use.
            view->init({});
            gGameUI->setJuqingSington(view);
        }
    }
    // An empty slot, a view that could not be made and a view of another type all come out as
    // null, so callers have a single test to make.
    return dynamic_cast<StoryDialogue*>(gGameUI->juqingSington());
}

// Asks the registry and creates nothing, so it can be called before a request is sent. A miss is
// logged, with the control that led to it when one is named; the tip for the player appears only
// with MissingView::Tip.
bool viewBuilt(std::string_view name, std::string_view control, MissingView missing) {
    if (mvc::findView(name)) return true;
    if (control.empty()) {
        logf(LogLevel::Warn, "[GameUI]", "no screen {}: not opened", name);
    } else {
        logf(LogLevel::Warn, "[GameUI]", "no screen {} for {}: not opened", name, control);
    }
    if (missing == MissingView::Tip) uieasy::showTip(langtool::getStr("to_be_continued"));
    return false;
}

// Opens a screen in answer to a control. The view stack is tested first, so without one there is
// neither a log line nor a tip; a missing screen gives both. Null comes back in either case, so
// callers must test the result.
Ref<ViewBase> stackFromControl(std::string_view control, std::string_view name,
                               std::vector<Value> args) {
    if (!gGameUI || !viewBuilt(name, control, MissingView::Tip)) return nullptr;
    return gGameUI->stackUI(name, std::move(args));
}

// Fills the table locally and hands it over in one move, so the kit is not given a half-filled
// one. It ends by installing the screen table too: one call sets up both.
void installUieasyHost() {
    uieasy::Host host;
    host.closeUIRoot = [] {
        if (gGameUI) gGameUI->closeUIRoot();
    };
    host.switchUI = [](std::string_view name) {
        if (gGameUI) gGameUI->switchUI(name);
    };
    host.cityPlistFiles = [] {
        return gGameUI ? gGameUI->cityPlistFilesTb() : std::set<std::string>{};
    };
    host.timerNode = []() -> engine::Node* { return gGameUI ? &gGameUI->baseLayer() : nullptr; };
    // Two kinds of nothing must stay apart here: nullopt says that there is no usable model, while
    // a nil Value says that the model is there but has no such card.
    host.getCard = [](const Value& cardId) -> std::optional<Value> {
        if (!gGameModel || gGameModel->isCleaned()) return std::nullopt;
        Ref<Card> card = gGameModel->cards().getCard(cardId);
        return card ? card->kvData() : Value();
    };
    // The result is keyed by card id, and an id for which getCard finds no card is left out. An
    // empty table thus means that no card was found, and nullopt that there is no usable model.
    host.ownedCards = []() -> std::optional<Value> {
        if (!gGameModel || gGameModel->isCleaned()) return std::nullopt;
        Value out = makeTable();
        for (const auto& entry : gGameModel->cards().getAllCards().order_pairs())
            if (Ref<Card> card = gGameModel->cards().getCard(entry.first))
                out.set(entry.first, card->kvData());
        return out;
    };
    // The cost is read from the cache of the red dot manager and not worked out here. No UI, a
    // manager that is no RedDotCards, no cached entry and an entry without params all give
    // nullopt, so the caller cannot tell them apart.
    host.cardStarUpCost = [](const Value& cardId) -> std::optional<Value> {
        const auto* cards =
            gGameUI ? dynamic_cast<const RedDotCards*>(gGameUI->redDotManager()) : nullptr;
        const std::optional<Value> cache = cards ? cards->getCardCache(cardId) : std::nullopt;
        if (!cache || cache->get("params").isNil()) return std::nullopt;
        return cache->get("params");
    };
    // Only the lack of a usable model gives nullopt; what the record returns for the id is passed
    // on as it is.
    host.timedItem = [](const Value& instanceId) -> std::optional<Value> {
        if (!gGameModel || gGameModel->isCleaned()) return std::nullopt;
        return gGameModel->modules().record(ModulesRecord::timedItemModule).get(instanceId);
    };
    host.rootView = []() -> engine::Node* { return gGameUI ? gGameUI->getUIRoot() : nullptr; };
    host.currencyWorldPos = [](std::optional<CurrencyPanel> panel) -> std::optional<engine::Vec2> {
        TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr;
        return bar ? bar->getCurrencyWorldPos(panel) : std::nullopt;
    };
    // The kit opens screens that may not be built yet (the tips, the battle, a screen after a
    // reply): those are skipped with a warning rather than raised.
    host.stackUI = [](std::string_view name, const std::vector<Value>& args) -> engine::Node* {
        if (!gGameUI || !viewBuilt(name)) return nullptr;
        return gGameUI->stackUI(name, args).get();
    };
    host.switchUIWith = [](std::string_view name, const std::vector<Value>& args) {
        if (gGameUI && viewBuilt(name)) gGameUI->switchUI(name, args);
    };
    host.finishedGuides = []() -> Value {
        if (!gGameModel || gGameModel->isCleaned()) return Value();
        return gGameModel->modules().record(ModulesRecord::guideModule).get(1);
    };
    // Without a UI, or with a guide manager that is no GuideStarter, the condition counts as not
    // met.
    host.checkGuideCondition = [](const Value& guideId, const Value& params) {
        const auto* guides =
            gGameUI ? dynamic_cast<const GuideStarter*>(gGameUI->guideManager()) : nullptr;
        return guides && guides->checkGuideCondition(guideId, params);
    };
    host.showGuide = [](const Value& guideId) {
        if (auto* guides = gGameUI ? dynamic_cast<GuideStarter*>(gGameUI->guideManager()) : nullptr)
            guides->showGuide(guideId);
    };
    // Read at the call, so the kit sees the current gvars and not those of the time of
    // installation.
    host.gvars = [] { return gvars; };
    // The single story dialogue, made on the story layer at the first talk and kept in
    // juqingSington until GameUI is cleaned.
    host.startTalk = [](const Value& talkId, std::function<void()> done) {
        StoryDialogue* dialogue = storyDialogue(StoryDialogueUse::Make);
        if (!dialogue) {
            logf(LogLevel::Warn, "[GameUI]", "no story dialogue: talk {} skipped",
                 talkId.describe());
            // The caller goes on from done, so a skipped talk must still run it; otherwise
            // whatever waits for the end of the talk would stop here. On the normal path done is
            // handed to the dialogue instead.
            if (done) done();
            return;
        }
        dialogue->startTalk(talkId, std::move(done));
    };
    // The preloading screen at z 1 on the message layer, so it outlives the root below it.
    host.refuseBattle = [](const Value& battle) -> std::optional<std::string> {
        // The sense is turned round: an empty optional means that the data passed the check, and a
        // string is the checker's reason for refusing it.
        if (auto checked = battle::checkBattleData(battle); !checked)
            return checked.error().message;
        return std::nullopt;
    };
    host.refuseBattleInput = [](const Value& input) -> std::optional<std::string> {
        if (auto checked = battle::checkBattleInput(input); !checked)
            return checked.error().message;
        return std::nullopt;
    };
    host.visitBattleResources = visitBattleResources;
    host.showPreloading = [](uieasy::Host::Preloading p) {
        if (!gGameUI || !viewBuilt(kPreloadingView)) return;
        Ref<ViewBase> view = gGameUI->createView(kPreloadingView, &gGameUI->messageLayer());
        view->setLocalZOrder(kPreloadingZ);
        // The view is already on the message layer when its type is tested, so one of the wrong
        // type has to be taken off again or it would stay above the game.
        auto* screen = dynamic_cast<PreloadingScreen*>(view.get());
        if (!screen) {
            logf(LogLevel::Warn, "[GameUI]", "{} is no preloading screen", kPreloadingView);
            view->removeFromParent();
            return;
        }
        // Set before startLoading, so that a load which fails at once already finds its error
        // handler.
        screen->setAfterLoadError(std::move(p.afterError));
        screen->startLoading(std::move(p.load), std::move(p.finish), p.budget, p.minSeconds);
    };
    uieasy::setHost(std::move(host));
    installScreenHost();
}

// Fills the second table, the one for the kit's screens, under the same rule: look the game
// objects up at the call. The kit handles views as plain engine nodes, so callbacks that need a
// ViewBase cast back to it.
void installScreenHost() {
    // Treats a cleaned model like a missing one, so the callbacks below need just a null test. The
    // lambda captures nothing, so the copies they keep remain valid after this function returns.
    auto model = []() -> GameModel* {
        return gGameModel && !gGameModel->isCleaned() ? gGameModel : nullptr;
    };
    uieasy::ScreenHost host;
    host.messageLayer = []() -> engine::Node* {
        return gGameUI ? &gGameUI->messageLayer() : nullptr;
    };
    // The view goes straight onto the given parent and not onto the view stack. init has to be
    // called here, since createView takes no arguments for the screen; a failed creation skips it
    // and returns null.
    host.createView = [](std::string_view name, engine::Node& parent,
                         std::vector<Value> args) -> Ref<engine::Node> {
        if (!gGameUI) return nullptr;
        Ref<ViewBase> view = gGameUI->createView(name, &parent);
        if (view) view->init(std::move(args));
        return view;
    };
    // A node that is no ViewBase stays where it is; layoutRoot below answers null for such a node.
    host.addToRootLayer = [](engine::Node& view, std::string_view layer) {
        if (auto* v = dynamic_cast<ViewBase*>(&view)) v->addToRootLayer(layer);
    };
    host.layoutRoot = [](engine::Node& view) -> engine::Node* {
        auto* v = dynamic_cast<ViewBase*>(&view);
        return v ? v->getResourceNode() : nullptr;
    };
    // A screen the kit stacks after a request (a reveal, a result) that is not built yet is
    // skipped with the log line; the entry routines asked viewBuilt before their request.
    host.stackUI = [](std::string_view name, std::vector<Value> args) -> Ref<engine::Node> {
        if (!gGameUI || !viewBuilt(name)) return nullptr;
        return gGameUI->stackUI(name, std::move(args));
    };
    // MissingView::Tip is fixed here, so when the kit asks on behalf of a control, the player is
    // told about a missing screen and does not just see nothing happen.
    host.viewBuilt = [](std::string_view name, std::string_view control) {
        return viewBuilt(name, control, MissingView::Tip);
    };
    host.refreshTopUI = [] {
        if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->refresh();
    };
    host.isTheViewInTop = [](std::string_view name) {
        return gGameUI && gGameUI->isTheViewInTop(name);
    };
    host.getCommonUINode = [](std::string_view layout,
                              std::string_view child) -> Ref<engine::Node> {
        return gGameUI ? gGameUI->getCommonUINode(layout, child) : nullptr;
    };
    host.doServerLogic = uieasyDoServerLogic;
    host.doServerLogicWithError = uieasyDoServerLogicWithError;
    host.doServerLogicWithErrorHandle = uieasyDoServerLogicWithErrorHandle;
    host.replyTimeOut = uieasyReplyTimeOut;
    // The kit passes the callback last and the SDK takes it first. Without an SDK the callback
    // gets a failure answer before this call returns, so the buyer's screen is not left waiting.
    host.sdkPay = [](const Value& order, std::function<void(const Value&)> cb) {
        if (gGameSdk) {
            gGameSdk->pay(std::move(cb), order);
        } else if (cb) {
            cb(GameSdk::failureAnswer());
        }
    };
    // Without an SDK this does nothing and cb is not called, unlike in sdkPay.
    host.sdkConsumeProduct = [](const Value& params, std::function<void(const Value&)> cb) {
        if (gGameSdk) gGameSdk->consumeProduct(std::move(cb), params);
    };
    host.player = [model] {
        GameModel* m = model();
        return m ? m->player().data() : Value();
    };
    // Zero stands for no usable model as well as for no such item owned. A whole count stays exact
    // in a double up to 2^53.
    host.itemCount = [model](const Value& id) -> double {
        GameModel* m = model();
        return m ? static_cast<double>(m->items().getOneItemById(id)) : 0;
    };
    host.modulesRecord = [model](int64_t id) {
        GameModel* m = model();
        return m ? m->modules().get(Value(id)) : Value();
    };
    host.serverExInfo = [model](int64_t id) {
        GameModel* m = model();
        return m ? m->serverExInfo().get(Value(id)) : Value();
    };
    host.pushMessages = [model] {
        GameModel* m = model();
        return m ? m->push().messages() : Value();
    };
    // Reads the formatted data, not the plain record that serverExInfo gives, and in two steps:
    // for id 12 it takes entry 8 of formatData and then entry 12 of that.
    host.activity = [model](int64_t id) {
        GameModel* m = model();
        return m ? m->serverExInfo().formatData().get(Value(8)).get(Value(id)) : Value();
    };
    host.serverTsv = [](std::string_view name) { return ::serverTsv().get(name); };
    // Writes under the same name by which the callback above reads, so rows set here replace the
    // earlier ones for that name.
    host.setServerTsv = [](std::string_view name, const Value& rows) {
        ::serverTsv().set(Value(name), rows);
    };
    // syncUpdate takes a table keyed by module id, so the data of a single module is wrapped
    // first: id 5 with data d goes in as {5: d}. Without a usable model the data is dropped.
    host.mergeModule = [model](int64_t id, const Value& data) {
        if (GameModel* m = model()) m->modules().syncUpdate(makeMap({{Value(id), data}}));
    };
    // The same lookup as account below with the key "recordPlayer"; both give nil without a usable
    // model.
    host.accountRoles = [model] {
        GameModel* m = model();
        return m ? m->account().get("recordPlayer") : Value();
    };
    host.account = [model](std::string_view key) {
        GameModel* m = model();
        return m ? m->account().get(Value(key)) : Value();
    };
    host.recharge = uieasy::recharge;
    host.guildInfo = [model] {
        GameModel* m = model();
        return m ? m->guildInfo().data() : Value();
    };
    host.guildExInfo = [model](int64_t id) {
        GameModel* m = model();
        return m ? m->guildExInfo().get(Value(id)) : Value();
    };
    // There is no model test in this one: the kit's own helper finds the value, and the two ids
    // only have to be packed into one Tech, tree first.
    host.guildTechnology = [](int64_t tree, int64_t skill) {
        return uieasy::getGuildTechnologValue(uieasy::guild::Tech{tree, skill});
    };
    uieasy::setScreenHost(std::move(host));
}
