#pragma once
// The draw screens on the real view stack with the shipped tables, the demo-sized player of the
// city tests and the loopback server: a draw's result screen or a reveal opened by name, the
// messages they post, and taps on their nodes by path.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "engine/touch_injection.h"
#include "engine/ui/text.h"
#include "node_text.h"
#include "uieasy/pub_easy.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/city_fixture.h"

namespace test {

// A `rewardShow` list of {item id, count} pairs.
inline Value results(std::initializer_list<std::pair<int64_t, int64_t>> entries) {
    Value list = makeTable();
    for (auto [id, count] : entries)
        list.asTable().append(makeList({id, count}));
    return list;
}

class PubFixture : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        uieasy::resetDrawService();
        messages_.listen({"MsgGuideClick", "MsgGuideEvent"});
        refreshes_.listen();
    }
    void TearDown() override {
        uieasy::resetDrawService();
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    void start(Value actions = makeTable()) {
        startServer(std::move(actions));
        openCity();
    }
    template <class T>
    T* open(std::string_view name, std::vector<Value> args) {
        ui_->stackUI(name, std::move(args));
        return dynamic_cast<T*>(ui_->getStackTopView());
    }
    // A node of the top view by dotted path below its layout root.
    engine::Node* at(std::string_view path) const {
        ViewBase* top = ui_->getStackTopView();
        return top ? nodetool::get(*top->getResourceNode(), path) : nullptr;
    }
    bool shown(std::string_view path) const {
        engine::Node* n = at(path);
        for (engine::Node* p = n; p; p = p->getParent())
            if (!p->isVisible()) return false;
        return n != nullptr;
    }
    std::string textAt(std::string_view path) const { return nodeText(at(path)); }
    void tapAt(std::string_view path) {
        engine::Node* n = at(path);
        ASSERT_NE(n, nullptr) << path;
        engine::touch::tap(engine::touch::centreOf(*n));
        // Past the click guard, so the next tap counts.
        advance(0.4);
    }
    // A view shown on the message layer (a tip, a message box) by its view name.
    ViewBase* messageLayerView(std::string_view name) const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* view = dynamic_cast<ViewBase*>(child.get());
                view && view->getViewName() == name)
                return view;
        return nullptr;
    }
    std::vector<std::string> messages(std::string_view name) const {
        std::vector<std::string> out;
        for (const std::string& line : messages_.lines)
            if (line.starts_with(std::string(name) + " ") || line == name) out.push_back(line);
        return out;
    }

    // The souls maps "draw_card_refresh_view" carried, as JSON ("none" without one).
    struct RefreshLog {
        std::vector<std::string> lines;
        void listen() {
            message::regMessage("draw_card_refresh_view", this,
                                [](RefreshLog& self, std::string_view, Args a) {
                                    self.lines.push_back(a.empty() ? "none" : jsonEncode(a[0]));
                                });
        }
        ~RefreshLog() { message::unRegTargetMessages(this); }
    };

    MessageLog messages_;
    RefreshLog refreshes_;
};

}  // namespace test
