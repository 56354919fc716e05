/*
 * Builds the pieces the guild boss screens share from config rows, event data and the player's
 * cards. bossFigure and playOnce work as a pair: the first records "stand" in a user field on the
 * figure, the second compares with that field and updates it, so an animation set on the figure
 * directly would leave the record out of date. Reward icons and stamina marks are cleared before
 * they are rebuilt, so a refresh can simply call again. adoptEventData writes to the cached event
 * data rather than to a node.
 */
#include "views/city/guild/guild_fb/guild_fb_parts.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/format.h"
#include "def/ui_def.h"
#include "engine/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/guild_fb_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/tips_easy.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/guild/guild_fb/guild_fb_rules.h"

namespace guild_fb {

namespace {

constexpr double kIconGap = 10;
constexpr std::string_view kMark = "guild_yq/fuben/legion_fb_jia1.astc";
constexpr std::string_view kLastAnimation = "guild_fb_animation";

}  // namespace

Ref<engine::SkeletonAnimation> bossFigure(int64_t heroId, std::string_view scaleColumn,
                                          double shiftX) {
    const Value row = uieasy::guildFBBossDisplay(heroId);
    const double scale = row.getNumber(Value(scaleColumn), 1);
    uieasy::SpineParams params;
    params.anim = "stand";
    params.scale = scale;
    Ref<engine::SkeletonAnimation> figure = uieasy::createHeroSpine(Value(heroId), params);
    if (!figure) return nullptr;
    // Taking the absolute value first mirrors the figure whatever sign the scale came with; a bare
    // minus would turn an already mirrored one back.
    figure->setScaleX(-std::abs(figure->getScaleX()));
    const Value offset = row.get("offset");
    double x = 0, y = 0;
    // The offset counts only as a pair, otherwise it is 0. It is scaled like the figure, while the
    // shift is added as it is: offset 10, 20 at scale 0.5 with shift 3 gives 8, 10.
    if (const ::Table* t = offset.tablePtr(); t && t->length() == 2) {
        x = offset.get(int64_t{1}).toNumber() * scale;
        y = offset.get(int64_t{2}).toNumber() * scale;
    }
    figure->setPosition({x + shiftX, y});
    figure->setUserField(std::string(kLastAnimation), Value("stand"));
    return figure;
}

void playOnce(engine::SkeletonAnimation& figure, const std::string& animation) {
    const Value last = figure.getUserField(std::string(kLastAnimation));
    // A repeated request is dropped, so a refresh doesn't restart a running animation. One that
    // has already ended isn't replayed either until another has been set in between.
    if (last.isString() && last.asString() == animation) return;
    figure.setUserField(std::string(kLastAnimation), Value(animation));
    figure.setAnimation(0, animation, animation == "stand");
}

void rewardIcons(engine::Node& holder, const Value& rewards, double scale) {
    holder.removeAllChildren();
    std::vector<std::pair<Value, Value>> entries;
    if (const ::Table* t = rewards.tablePtr())
        t->forEach([&](const Value& id, const Value& count) { entries.emplace_back(id, count); });
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first.toNumber() < b.first.toNumber(); });
    double x = 0;
    for (const auto& [item, count] : entries) {
        Ref<engine::Node> icon = uieasy::createItem(item, count);
        // An item without an icon is skipped before x moves, so it leaves no gap in the row.
        if (!icon) continue;
        icon->setName(formatText("item_%s",
                                 item.isString() ? std::string(item.asString()) : item.describe()));
        icon->setScale(scale);
        // The width is scaled before it is used: icons 80 wide at scale 0.5 take 40 each, which
        // puts their centres at 20 and 70.
        const double w = icon->getContentSize().width * scale;
        icon->setPosition({x + w / 2, 0});
        x += w + kIconGap;
        if (auto* widget = dynamic_cast<engine::Widget*>(icon.get())) {
            widget->setTouchEnabled(true);
            const Value id = item;
            widgetex::onClick(*widget, [id, widget](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), makeMap({{"itemId", id}}),
                                     widget);
            });
        }
        holder.addChild(icon);
    }
}

void setPicture(engine::ImageView& image, const std::string& path) {
    image.setVisible(!path.empty());
    if (!path.empty()) image.loadTexture(path);
}

void refreshBottom(engine::Node& bottom, int64_t round, const Value& personal,
                   const Value& config) {
    const Counters c = counters(personal, config);
    if (auto* lab = dynamic_cast<engine::Text*>(nodetool::get(bottom, "lab_round")))
        lab->setString(std::to_string(round));
    if (auto* lab = dynamic_cast<engine::Text*>(nodetool::get(bottom, "lab_challenge_times")))
        lab->setString(c.challenges);
    if (auto* lab = dynamic_cast<engine::Text*>(nodetool::get(bottom, "lab_percent")))
        lab->setString(c.stamina);
    auto* bar = dynamic_cast<engine::LoadingBar*>(nodetool::get(bottom, "bar_stamina"));
    if (bar) bar->setPercent(c.staminaPercent);
    engine::Node* marks = nodetool::get(bottom, "node_add_one");
    if (!marks) return;
    // Old marks go first, or each refresh would add another set on top.
    marks->removeAllChildren();
    const double width = bar ? bar->getContentSize().width : 0;
    for (int64_t i = 1; i <= c.marks; ++i) {
        Ref<engine::Sprite> mark = engine::Sprite::create(kMark);
        if (!mark) continue;
        mark->setName(formatText("mark_%s", i));
        mark->setPosition({markX(i, c.marks, width), 0});
        marks->addChild(mark);
    }
}

void adoptEventData(Args args, size_t index) {
    // Without a table at the index the cached data stays as it is, so a screen can call this on
    // every creation.
    if (args.size() > index && args[index].isTable()) uieasy::setGuildFBServerData(args[index]);
}

std::vector<int64_t> ownedHeroIds() {
    std::vector<int64_t> ids;
    if (!gGameModel) return ids;
    gGameModel->cards().getAllCards().walk([&](const Value& id, const Value&) {
        // Ids that aren't whole numbers are left out of the list.
        if (id.isIntegral()) ids.push_back(id.asInt());
        return true;
    });
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace guild_fb
