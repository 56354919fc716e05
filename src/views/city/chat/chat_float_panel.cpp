/*
 * Keeps a small foldable window with the newest messages of all chat channels. A scheduled refresh
 * merges the channels, drops lines that have left the window and passes new entries to buildLines,
 * which makes them a few per frame through makeLine. lines_ maps channel and message key to the
 * built line and must stay in step with list_; building_ holds off further refreshes while a build
 * is running. Tapping the list opens the full chat, and tapping the fold panel changes only sizes.
 */
#include "views/city/chat/chat_float_panel.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "def/ui_def.h"
#include "mvc/view_registry.h"
#include "uieasy/chat_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/member_args.h"
#include "utils/easy/uieasy_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/widget.h"

namespace {

const mvc::ViewRegistration<ChatFloatPanel> kRegistration{ChatFloatPanel::kViewName};

constexpr std::string_view kChatView = "city.chat.chat";
constexpr std::string_view kControl = "chat_float";
constexpr int64_t kChatFunction = 192;
constexpr double kItemsMargin = 3;
constexpr double kTopPadding = 10;
constexpr double kListShorter = 5;
constexpr double kArrowBelowTop = 15;
constexpr double kFoldWidth = 60;
constexpr double kTextSize = 30;
constexpr double kLineSpacing = 4;
constexpr double kTextIndent = 100;
constexpr int kLinesPerFrame = 2;
constexpr std::string_view kBadge = "text_yq/liaotian/lt_%s.astc";

// Gives the number in the badge's file name, which is not the channel id: a guild message uses
// lt_4.astc. 3 is never returned, and system messages share 6 with any other channel.
int64_t badgeOf(int64_t channel) {
    switch (channel) {
        case uieasy::chat::Global:
            return 1;
        case uieasy::chat::Server:
            return 2;
        case uieasy::chat::Guild:
            return 4;
        case uieasy::chat::Private:
            return 5;
        default:
            return 6;
    }
}

// Turns a key of any type into text for LineKey. Storing and looking up must both go through here,
// or a line would not be found again.
std::string keyText(const Value& key) {
    return key.isString() ? std::string(key.asString()) : key.describe();
}

engine::Color3B colour3(ui::Color c) {
    return {c.r, c.g, c.b};
}

}  // namespace

void ChatFloatPanel::bindNodes() {
    panelChat_ = bind<engine::Layout>("panel_chat");
    list_ = bind<engine::ListView>("list_chat");
    panelFold_ = bind<engine::Layout>("panel_chat.panel_fold");
    imgArrow_ = bind<engine::ImageView>("img_arrow");
    lineTemplate_ = bind<engine::Layout>("panel_chat.panel_line");
}

void ChatFloatPanel::onCreate(Args) {
    lineTemplate_->setVisible(false);
    list_->setScrollBarEnabled(false);
    list_->setItemsMargin(kItemsMargin);
    list_->setPadding(0, kTopPadding, 0, 0);
    uieasy::hideListItemsWhileScrolling(*list_);
    widgetex::onClick2(*list_, [this](const widgetex::ClickPayload&) { openChat(); });
    widgetex::onClick(*panelFold_, [this](const widgetex::ClickPayload&) { toggleFold(); });
    // No sizes are set here, so the first look is that of the layout; the first tap unfolds.
    unfolded_ = false;
    viewSchedule([this] { refresh(); }, 1, 0);
}

void ChatFloatPanel::openChat() {
    // When the function is closed, the check itself is asked to show the tip and nothing opens.
    if (!uieasy::functionOn(Value(kChatFunction), uieasy::ShowTip::Yes).open) return;
    stackFromControl(kControl, kChatView);
}

void ChatFloatPanel::playEnterAnim() {
    if (engine::Node* root = getResourceNode())
        widgettool::adaptUIWidget(*root, formatText(ui::WIDGET_PATH, RESOURCE_FILENAME.name));
}

void ChatFloatPanel::toggleFold() {
    // Read before the resize, because the percentage depends on the old height and is restored at
    // the end.
    double percent = list_->getScrolledPercentVertical();
    // A list with nothing to scroll can yield 0 / 0; NaN would carry over into the jump below.
    if (std::isnan(percent)) percent = 0;
    unfolded_ = !unfolded_;
    const double height = unfolded_ ? kUnfoldedHeight : kFoldedHeight;
    const engine::Size size = panelChat_->getContentSize();
    panelChat_->setContentSize({size.width, height});
    imgArrow_->setRotation(unfolded_ ? 180 : 0);
    // For a height of 200 the arrow sits at 185 and the list becomes 195 high.
    imgArrow_->setPositionY(height - kArrowBelowTop);
    panelFold_->setContentSize({kFoldWidth, height});
    list_->setContentSize({list_->getContentSize().width, height - kListShorter});
    // The jump needs the inner size that belongs to the new height, so the layout is done first.
    list_->forceDoLayout();
    list_->jumpToPercentVertical(percent);
}

// Compares the newest kWindow entries with the lines already built and changes only the
// difference.
void ChatFloatPanel::refresh() {
    // A skipped round loses nothing, since the next one compares the whole window afresh.
    if (building_) return;
    const Value all = uieasy::getAllTypeChatData();
    std::vector<Value> entries;
    for (int64_t channel : uieasy::chat::kChannels) {
        std::vector<Value> some = uieasy::chatEntries(channel, all.get(Value(channel)));
        entries.insert(entries.end(), some.begin(), some.end());
    }
    entries = uieasy::newestChatEntries(std::move(entries), kWindow);

    // The channel is part of the key, so equal `k` values in two channels remain two lines.
    std::set<LineKey> kept;
    for (const Value& e : entries)
        kept.insert({e.getInt("chatType"), keyText(e.get("k"))});
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (kept.count(it->first)) {
            ++it;
            continue;
        }
        // The index is looked up while the map still holds the line; a line no longer in the list
        // gives a negative index and is only dropped from the map.
        const int index = list_->getIndex(it->second.get());
        if (index >= 0) list_->removeItem(static_cast<size_t>(index));
        // erase returns the following entry, so the loop must not step on its own here.
        it = lines_.erase(it);
    }
    std::vector<Value> fresh;
    for (const Value& e : entries)
        if (!lines_.count({e.getInt("chatType"), keyText(e.get("k"))})) fresh.push_back(e);
    // With nothing new the list is not moved, which leaves the player's scroll position alone; new
    // lines make it jump to the bottom.
    if (fresh.empty()) return;
    building_ = true;
    // buildLines yields once per entry, so 10 entries get a budget of 12. The size has to be read
    // here, before the lambda moves the vector away.
    const int budget = static_cast<int>(fresh.size()) + 2;
    asyncFor([this, fresh = std::move(fresh)]() mutable { return buildLines(std::move(fresh)); },
             [this](double, AsyncLoad::Reason) {
                 // Cleared whatever the reason for the end; left set, it would stop all later
                 // refreshes.
                 building_ = false;
                 list_->forceDoLayout();
                 list_->jumpToBottom();
             },
             budget, kLinesPerFrame);
}

// Takes the entries by value so that they live in the coroutine across its yields. An entry whose
// line could not be made is not recorded, so the next refresh tries it again.
engine::Task ChatFloatPanel::buildLines(std::vector<Value> entries) {
    for (const Value& e : entries) {
        if (Ref<engine::Widget> line = makeLine(e)) {
            lines_[{e.getInt("chatType"), keyText(e.get("k"))}] = line;
            list_->pushBackCustomItem(line);
        }
        co_await asyncYeild();
    }
}

Ref<engine::Widget> ChatFloatPanel::makeLine(const Value& entry) const {
    Ref<engine::Widget> line = refCast<engine::Widget>(lineTemplate_->clone());
    if (!line) return nullptr;
    line->setVisible(true);
    const int64_t channel = entry.getInt("chatType");
    const Value message = entry.get("data");
    auto* badge = dynamic_cast<engine::ImageView*>(line->getChildByName("img_badge"));
    if (badge) badge->loadTexture(formatText(kBadge, badgeOf(channel)));

    const std::string text = uieasy::chatDisplayText(channel, message);
    std::string markup;
    // System text is used as markup as it stands. For the other channels name and text are
    // escaped, so that codes typed by a player show as plain characters.
    if (channel == uieasy::chat::System) {
        markup = text;
    } else {
        const Value sender = message.get("player");
        const std::string name = richtext::escape(sender.getString("name"));
        const std::string mark = uieasy::rgbToHex(colour3(ui::TEXT_COLOR[6]), "#C%s#");
        // Server and guild lines show the name alone; the remaining channels add the sender's
        // server after it.
        if (channel == uieasy::chat::Server || channel == uieasy::chat::Guild)
            markup = formatText("%s%s:#R#%s", mark, name, richtext::escape(text));
        else
            markup = formatText("%s%s%s:#R#%s", mark, name,
                                uieasy::getActualServerIDString(sender.get("playerId")),
                                richtext::escape(text));
    }
    const double width = line->getContentSize().width - kTextIndent;
    richtext::RichBlock block = richtext::createWithWidth4Chat(
        markup, kTextSize, width, colour3(ui::TEXT_COLOR[1]), std::nullopt, kLineSpacing);
    const double badgeHeight = badge ? badge->getContentSize().height : 0;
    // A short text must not make the line lower than its badge: text 30 high beside a badge of 40
    // gives 40.
    const double height = std::max(block.size.height, badgeHeight);
    if (block.widget) {
        block.widget->setName("rich_line");
        // Anchored by its top left corner at y 0, the text first hangs below the line; the shift
        // that follows lifts it into place.
        block.widget->setAnchorPoint({0, 1});
        block.widget->setPosition({kTextIndent, 0});
        line->addChild(block.widget);
    }
    // Runs after the text is added so that badge and text move together. With a height of 80, the
    // top of the text goes from 0 to 80, the upper edge of the line.
    for (const Ref<engine::Node>& child : line->getChildren())
        child->setPositionY(child->getPositionY() + height);
    line->setContentSize({line->getContentSize().width, height});
    return line;
}
