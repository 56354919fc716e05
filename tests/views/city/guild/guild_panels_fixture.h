#pragma once
// What the tests of the guild's joining, settings and routine screens share: the city's player
// and model against the loopback server, a membership merge, and finding and tapping nodes of
// the stacked screens and of the message boxes.

#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "uieasy/guild_easy.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"

namespace test {

inline Value okReply(const Value& data = makeTable()) {
    return makeMap({{"code", 0}, {"data", data}});
}

// The merge that makes the player (500012) a member of guild 5, with the job given.
inline Value guildMembership(int64_t job = 2, const Value& guild = makeTable()) {
    Value info = makeMap({{"guildId", 5}, {"name", "Fifth Hand"}, {"level", 1}});
    if (guild.isTable())
        guild.asTable().forEach([&](const Value& k, const Value& v) { info.set(k, v); });
    return makeMap(
        {{"autoStore",
          makeMap({{"0", makeMap({{"guildId", 5}})},
                   {"6", info},
                   {"5", makeMap({{"1", makeMap({{"500012", makeMap({{"job", job}})}})}})}})}});
}

class GuildPanelsFixture : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        uieasy::resetGuildData();
        ui_->switchUI("test.plain");
    }
    void TearDown() override {
        message::unRegTargetMessages(this);
        uieasy::resetGuildData();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    // The first node of that name below the root, depth first.
    static engine::Node* find(engine::Node& root, std::string_view name) {
        for (const Ref<engine::Node>& c : root.getChildren()) {
            if (c->getName() == name) return c.get();
            if (engine::Node* n = find(*c, name)) return n;
        }
        return nullptr;
    }
    void tapNode(engine::Node& n) {
        engine::touch::tap(engine::touch::centreOf(n));
        advance(0.1);
    }
    // The message boxes of a layer (the message layer's dialogs, the top layer's error panel).
    static std::vector<ViewBase*> boxesOf(engine::Node& layer) {
        std::vector<ViewBase*> found;
        for (const Ref<engine::Node>& child : layer.getChildren())
            if (auto* v = dynamic_cast<ViewBase*>(child.get());
                v && v->getViewName() == "common.message_box")
                found.push_back(v);
        return found;
    }
    ViewBase* box() const {
        const std::vector<ViewBase*> found = boxesOf(ui_->messageLayer());
        return found.empty() ? nullptr : found.front();
    }
    int boxes() const { return static_cast<int>(boxesOf(ui_->messageLayer()).size()); }
    // Taps a button ("btn_confirm", "btn_cancel") of the open message box, or of the error
    // panel with ErrorPanel::Yes.
    enum class ErrorPanel { No, Yes };
    void answerBox(std::string_view button, ErrorPanel error = ErrorPanel::No) {
        const std::vector<ViewBase*> found =
            boxesOf(error == ErrorPanel::Yes ? ui_->topLayer() : ui_->messageLayer());
        ViewBase* b = found.empty() ? nullptr : found.front();
        ASSERT_TRUE(b);
        engine::Node* n = find(*b, button);
        ASSERT_TRUE(n) << button;
        advance(1.1);  // the box takes one tap a second
        tapNode(*n);
    }
    template <class T = engine::Node>
    static T* at(ViewBase& view, std::string_view path) {
        return dynamic_cast<T*>(view.getResourceNode()->getChildByPath(path));
    }
};

}  // namespace test
