/*
 * Turns the server's replay data into list lines: replay_rules decides the side, result, texts and
 * arrow, and the code here places them on clones of the template. onCreate checks the kind,
 * initShow starts the coroutine that adds the lines, and the end callback stores the newest key.
 * Play taps run through tapPlay, which shares replays_ and pending_ with the replies. Those
 * replies hold the panel weakly, since it may have closed in the meantime.
 */
#include "views/city/pvp/pvp_replay_panel.h"

#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/log.h"
#include "def/app_def.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/head_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/pvp/pvp_popup.h"
#include "views/city/pvp/replay_rules.h"
#include "views/common/red_dot_manager.h"

namespace {

const mvc::ViewRegistration<PVPReplayPanel> kRegistration{PVPReplayPanel::kViewName};

constexpr std::string_view kTag = "[PVP]";
constexpr std::string_view kGetReplay = "replay/get";
constexpr std::string_view kVersionChanged = "lab_zhanbao_version_change";
constexpr std::string_view kLineName = "temp_node";
constexpr int kLinesPerFrame = 2;
constexpr int kTaskBudget = 1000;

using Panel = PVPReplayPanel;

// The local key and red-dot type of the kinds that record their newest line.
struct Newest {
    std::string_view keyTemplate;
    int64_t redDot;
};
// The official kind falls through to nullopt, so its list stores no key and posts no red-dot
// update.
std::optional<Newest> newestOf(int64_t kind) {
    if (kind == replay_rules::kRanked)
        return Newest{userdata::KEY.PVP_ZQDJ_REPLAY_MAX_ID, game::RED_DOT_TYPE["pvpZQDJ"]};
    if (kind == replay_rules::kWeather)
        return Newest{userdata::KEY.PVP_FYYW_REPLAY_MAX_ID, game::RED_DOT_TYPE["pvpFYYW"]};
    return std::nullopt;
}

// Also yields null when the node found is not a Text, so callers test the result before using it.
engine::Text* textAt(engine::Node& line, std::string_view name) {
    return dynamic_cast<engine::Text*>(nodetool::get(line, name));
}

}  // namespace

void PVPReplayPanel::bindNodes() {
    panelBox_ = bind<engine::Widget>("panel_box");
    list_ = bind<engine::ListView>("panel_box.list_replay");
    template_ = bind<engine::Widget>("temp_node");
}

void PVPReplayPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void PVPReplayPanel::onCreate(Args args) {
    // Absent arguments become a null Value, and a kind that is not a whole number becomes 0, which
    // matches no known kind and takes the closing path below.
    data_ = args.empty() ? Value() : args[0];
    const Value kind = args.size() > 1 ? args[1] : Value();
    replayType_ = kind.isIntegral() ? kind.asInt() : 0;
    template_->setVisible(false);
    pvp_popup::show(*this);
    if (replayType_ != replay_rules::kRanked && replayType_ != replay_rules::kWeather &&
        replayType_ != replay_rules::kOfficial) {
        logf(LogLevel::Warn, kTag, "replay list of kind {}: not shown, the list closes",
             kind.describe());
        pvp_popup::closeNextFrame(*this);
        return;
    }
    initShow();
}

void PVPReplayPanel::initShow() {
    list_->removeAllItems();
    std::vector<replay_rules::Line> lines = replay_rules::lines(data_);
    // Must be read before the lines are moved into the lambda below, which leaves this vector
    // empty.
    const int64_t newest = replay_rules::newestKey(lines);
    asyncFor([this, lines = std::move(lines)]() mutable { return buildLines(std::move(lines)); },
             [this, newest](double, AsyncLoad::Reason reason) {
                 // A build that was broken off records nothing, so lines the player was never
                 // shown do not count as seen.
                 if (reason != AsyncLoad::Reason::Break) recordNewest(newest);
             },
             kTaskBudget, kLinesPerFrame);
}

// Takes the lines by value so that they live in the coroutine's frame; a reference could dangle
// once the first co_await suspends.
engine::Task PVPReplayPanel::buildLines(std::vector<replay_rules::Line> lines) {
    for (const replay_rules::Line& line : lines) {
        addLine(line.key, line.summary);
        co_await asyncYeild();
    }
}

void PVPReplayPanel::addLine(int64_t key, const Value& summary) {
    Ref<engine::Widget> line = refCast<engine::Widget>(template_->clone());
    if (!line) return;
    // The clone comes from the template that onCreate hid, so it has to be made visible itself.
    line->setVisible(true);
    line->setName(std::string(kLineName));
    const replay_rules::Side side =
        replay_rules::playerSide(summary, uieasy::hostPlayer().get("playerId"));
    const bool won = replay_rules::playerWon(summary, side);
    if (engine::Node* mark = nodetool::get(*line, "img_win")) mark->setVisible(won);
    if (engine::Node* mark = nodetool::get(*line, "img_fail")) mark->setVisible(!won);

    if (engine::Node* holder = nodetool::get(*line, "node_head")) {
        // The head is that of playerData1 whichever side the player was on; an entry that is no
        // table leads to a null avatar.
        const Value challenger = summary.get("playerData1");
        const Value avatar = challenger.isTable() ? challenger.get("avatar") : Value();
        if (Ref<engine::Widget> head = uieasy::createPlayerHead(makeMap({{"avatar", avatar}}))) {
            head->setScale(kHeadScale);
            holder->addChild(head);
        }
    }

    const replay_rules::LineTexts texts =
        replay_rules::lineTexts(replayType_, summary, side, app::CHANNEL.value_or(std::string()));
    engine::Text* result = textAt(*line, "lab_result");
    if (engine::Text* challenge = textAt(*line, "lab_challenge"))
        challenge->setString(texts.challenge);
    if (result) result->setString(texts.result);
    // x is the running left edge for what follows the result text, so the text must be set before
    // its width is read. A result at 100 that is 60 wide gives 100 + 60 + 8 = 168.
    double x = result ? result->getPositionX() + result->getContentSize().width + kTextGap : 0;
    engine::Node* arrowHolder = nodetool::get(*line, "node_arrow");
    if (arrowHolder && texts.arrow != replay_rules::Arrow::None) {
        const std::string_view picture =
            texts.arrow == replay_rules::Arrow::Up ? UpArrow : DownArrow;
        Ref<engine::ImageView> arrow = engine::ImageView::create(picture);
        arrow->setName("img_arrow");
        arrow->setScale(kArrowScale);
        // Anchored at its left middle, the arrow starts exactly at the holder's position, which is
        // moved to x.
        arrow->setAnchorPoint({0, 0.5});
        arrowHolder->setPositionX(x);
        arrowHolder->addChild(arrow);
        // The content size ignores the node's own scale, hence the factor: a picture 50 wide moves
        // x from 168 to 168 + 30 + 8 = 206. Without an arrow the number stays at 168.
        x += arrow->getContentSize().width * kArrowScale + kTextGap;
    }
    if (engine::Text* gain = textAt(*line, "lab_gain")) {
        gain->setVisible(texts.number.has_value());
        if (texts.number) {
            gain->setString(texts.number->text);
            gain->setPositionX(x);
            // A number without a colour of its own takes the result text's size and colour, so
            // both read as one phrase.
            if (texts.number->colour)
                gain->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[*texts.number->colour]));
            else if (result) {
                gain->setFontSize(result->getFontSize());
                gain->setTextColor(result->getTextColor());
            }
        }
    }
    const Value data = summary.get("serverData");
    if (engine::Text* time = textAt(*line, "lab_time"))
        time->setString(replay_rules::timeSince(data.isTable() ? data.get("time") : Value(),
                                                timetool::getTime()));

    if (auto* play = dynamic_cast<engine::Button*>(nodetool::get(*line, "btn_lingqu"))) {
        play->setVisible(texts.playable);
        // Copied into the click handler, because the summary belongs to the coroutine's lines and
        // does not outlive them.
        const Value replayId = summary.get("replayId");
        widgetex::onClick(*play,
                          [this, replayId](const widgetex::ClickPayload&) { tapPlay(replayId); });
    }
    line->setTag(static_cast<int>(key));
    list_->pushBackCustomItem(line);
}

void PVPReplayPanel::recordNewest(int64_t newest) {
    const std::optional<Newest> n = newestOf(replayType_);
    if (!n) return;
    const std::string key = userdata::keyWith(n->keyTemplate, uieasy::hostPlayer().get("playerId"));
    const Value stored = userdata::getLocalData(key);
    const int64_t seen = stored.isIntegral() ? stored.asInt() : 0;
    // Any difference counts, not just a higher key: with 57 stored, 60 is written and posted,
    // while opening the same list again stops here.
    if (seen == newest) return;
    userdata::setLocalData(key, Value(newest));
    // Without a game UI, or when its manager is of another type, the update goes out as a general
    // message instead.
    if (auto* manager = gGameUI ? dynamic_cast<RedDotManager*>(gGameUI->redDotManager()) : nullptr)
        manager->postRedDotUpdateMsg(n->redDot);
    else
        message::postMessage("red_dot_update", Value(n->redDot));
}

// Tries the cache first, then drops the tap if the id is already pending, and only then asks the
// server.
void PVPReplayPanel::tapPlay(const Value& replayId) {
    if (!replayId.isIntegral()) {
        logf(LogLevel::Warn, kTag, "replay line without a whole replayId ({}): nothing played",
             replayId.describe());
        return;
    }
    const int64_t id = replayId.asInt();
    if (auto cached = replays_.find(id); cached != replays_.end()) {
        uieasy::playReplay(cached->second);
        return;
    }
    if (pending_.count(id) || !gGameNet) return;
    // The id blocks further taps until it is erased, so both the reply and the error handler must
    // erase it.
    pending_.insert(id);
    const WeakRef<ViewBase> weak = weakSelf();
    gGameNet->doServerLogicWithErrorHandle(
        kGetReplay,
        [weak, id](const Value& reply) {
            auto* panel = dynamic_cast<Panel*>(weak.get());
            if (!panel) return;
            panel->pending_.erase(id);
            const Value data = reply.get("data");
            const Value record = data.isTable() ? data.get("replays").get(id) : Value();
            // A reply without the record caches nothing, so the next tap on this line asks the
            // server again.
            if (!record.isTable()) {
                uieasy::showTip(langtool::getStr(Value(kVersionChanged)));
                return;
            }
            panel->replays_[id] = record;
            uieasy::playReplay(record);
        },
        [weak, id](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            if (auto* panel = dynamic_cast<Panel*>(weak.get())) panel->pending_.erase(id);
            return true;
        },
        {Value(id)}, ReplyOwner(this));
}
