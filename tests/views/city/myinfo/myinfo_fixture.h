#pragma once
// The profile's screens on the real view stack against the loopback server: the city's player
// (level 30, VIP 4, title 3) with the records the profile and the look read, a screen opened by
// name over the city, its nodes by name, the requests sent and the message boxes shown.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "case_folder.h"
#include "engine/file_utils.h"
#include "engine/key_value_store.h"
#include "engine/touch_injection.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "utils_ui/ui/widget.h"
#include "views/city/city_fixture.h"
#include "views/common/message_box.h"

namespace test {

// A hero as the server sends it: star 3, quality 3, level 20, with that combat power.
inline Value heroArray(int64_t id, int64_t cp = 100) {
    return makeList({id, 3, 0, 3, 20, "0", makeList({1, 1, 1, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), cp, makeTable(), makeList({0, 0, 0, 0, 0}),
                     makeTable(), 0, 0});
}

class MyInfoFixture : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // The device store of this case alone: the cases of the runs in parallel share none.
        engine::KeyValueStore::closeShared();
        engine::FileUtils::instance().setWritablePath(caseFolder("myinfo").string());
        easy::loadConfig();
        userdata::setLocalData("PUSH_TEAM", Value());
        userdata::setLocalData("FEEDBACKTIME", Value());
        for (const char* name : {"my_head_icon_change", "my_title_change"})
            message::regMessage(name, this, [](MyInfoFixture& self, std::string_view msg, Args) {
                self.posted.emplace_back(msg);
            });
    }
    void TearDown() override {
        message::unRegTargetMessages(this);
        userdata::setLocalData("PUSH_TEAM", Value());
        userdata::setLocalData("FEEDBACKTIME", Value());
        engine::KeyValueStore::closeShared();
        CityFixture::TearDown();
    }

    // The server with the actions, the city, then the screen stacked over it.
    template <class T>
    T* openOver(std::string_view view, std::vector<Value> args = {}, Value actions = makeTable()) {
        if (!city_) {
            startServer(std::move(actions));
            openCity();
        }
        ui_->stackUI(view, std::move(args));
        advance(0.5);
        return dynamic_cast<T*>(ui_->getStackTopView());
    }
    bool isOpen(std::string_view view) const { return ui_->getStackViewByName(view) != nullptr; }

    template <class T = engine::Node>
    T* at(ViewBase& view, std::string_view name) const {
        engine::Node* root = view.getResourceNode();
        engine::Node* found = widgettool::member(*root, name);
        if (!found) found = root->getChildByPath(name);
        return dynamic_cast<T*>(found);
    }
    std::string textAt(ViewBase& view, std::string_view name) const {
        auto* t = at<engine::Text>(view, name);
        return t ? t->getString() : "<no text " + std::string(name) + ">";
    }
    void tapAt(ViewBase& view, std::string_view name) {
        engine::Node* n = at(view, name);
        ASSERT_NE(n, nullptr) << name;
        engine::touch::tap(engine::touch::centreOf(*n));
        advance(0.1);
    }

    // The message box on the message layer, the newest.
    MessageBox* box() const {
        MessageBox* found = nullptr;
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) found = b;
        return found;
    }
    void answerBox(bool yes) {
        // The box's touch cover of its first 0.4 s.
        advance(0.5);
        MessageBox* b = box();
        ASSERT_NE(b, nullptr);
        engine::touch::tap(engine::touch::centreOf(yes ? *b->btnConfirm() : *b->btnCancel()));
        advance(0.2);
    }
    // The requests of that action sent so far, with their fields.
    std::vector<Value> sent(std::string_view action) const {
        std::vector<Value> out;
        for (const Value& m : server_.received)
            if (m.getString("action") == action) out.push_back(m);
        return out;
    }

    std::vector<std::string> posted;
};

}  // namespace test
