#pragma once
// The kit's widget fixture with a recording screen host: a message layer in the running scene,
// views made by name as plain nodes that remember their arguments, a view stack of names, the
// requests sent (answered by the test through `replies`), the toasts shown, and the player's
// record, items and module records as plain tables a test fills.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/json.h"
#include "kit_widgets.h"
#include "uieasy/screen_host.h"
#include "utils/message.h"

class KitScreens : public KitWidgets {
protected:
    struct View {
        std::string name;
        std::vector<Value> args;
        std::string layer;  // "message" for the message layer, "stack" for the view stack
        bool dialog = false;
        Ref<engine::Node> node;
    };
    struct Request {
        std::string name;
        std::vector<Value> args;
        std::function<void(const Value&)> onSuccess;
        std::function<void(const Value&)> onError;  // only for requests sent with one
    };

    void SetUp() override {
        KitWidgets::SetUp();
        message::init();
        messageLayer_ = addNode("messageLayer");
        uieasy::ScreenHost h;
        h.messageLayer = [this] { return messageLayer_.get(); };
        h.createView = [this](std::string_view name, engine::Node& parent,
                              std::vector<Value> args) {
            Ref<engine::Node> node = engine::Node::create();
            node->setName(std::string(name));
            parent.addChild(node, static_cast<int>(parent.getChildrenCount()));
            views_.push_back({std::string(name), std::move(args), "message", false, node});
            return node;
        };
        h.addToRootLayer = [this](engine::Node& view, std::string_view layer) {
            for (View& v : views_)
                if (v.node.get() == &view) v.dialog = layer == "messageLayer";
        };
        h.stackUI = [this](std::string_view name, std::vector<Value> args) {
            Ref<engine::Node> node = engine::Node::create();
            node->setName(std::string(name));
            views_.push_back({std::string(name), std::move(args), "stack", false, node});
            stack_.emplace_back(name);
            return node;
        };
        h.isTheViewInTop = [this](std::string_view name) {
            return !stack_.empty() && stack_.back() == name;
        };
        h.getCommonUINode = [this](std::string_view layout, std::string_view child) {
            return templates_ ? templates_(layout, child) : nullptr;
        };
        h.doServerLogic = [this](std::string_view name, std::vector<Value> args,
                                 std::function<void(const Value&)> onSuccess) {
            requests_.push_back({std::string(name), std::move(args), std::move(onSuccess), {}});
        };
        h.doServerLogicWithError = [this](std::string_view name, std::vector<Value> args,
                                          std::function<void(const Value&)> onSuccess,
                                          std::function<void(const Value&)> onError) {
            requests_.push_back(
                {std::string(name), std::move(args), std::move(onSuccess), std::move(onError)});
        };
        h.setServerTsv = [this](std::string_view name, const Value& rows) {
            serverTsv_.set(Value(name), rows);
        };
        h.player = [this] { return player_; };
        h.itemCount = [this](const Value& id) { return items_.getNumber(id, 0); };
        h.modulesRecord = [this](int64_t id) { return modules_.get(Value(id)); };
        h.serverExInfo = [this](int64_t id) { return serverEx_.get(Value(id)); };
        h.activity = [this](int64_t id) { return activities_.get(Value(id)); };
        h.serverTsv = [this](std::string_view name) { return serverTsv_.get(Value(name)); };
        h.guildTechnology = [this](int64_t tree, int64_t index) {
            return technology_.get(Value(tree)).getNumber(Value(index), 0);
        };
        h.mergeModule = [this](int64_t id, const Value& data) {
            merged_.push_back(std::to_string(id) + " " + jsonEncode(data));
        };
        h.refreshTopUI = [this] { ++topRefreshes_; };
        uieasy::setScreenHost(std::move(h));
    }
    void TearDown() override {
        uieasy::setScreenHost({});
        message::init();
        KitWidgets::TearDown();
    }

    // The views made, as "name" or "name arg arg ..." with the arguments described.
    std::vector<std::string> viewLines() const {
        std::vector<std::string> lines;
        for (const View& v : views_) {
            std::string line = v.layer + " " + v.name;
            for (const Value& a : v.args)
                line += " " + (a.isString() ? std::string(a.asString()) : jsonEncode(a));
            lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::string> requestNames() const {
        std::vector<std::string> names;
        for (const Request& r : requests_)
            names.push_back(r.name);
        return names;
    }
    // The toasts shown, in order: the text each "common.tip" was made with.
    std::vector<std::string> tips() const {
        std::vector<std::string> texts;
        for (const View& v : views_)
            if (v.name == "common.tip") texts.push_back(v.args.empty() ? "" : v.args[0].toString());
        return texts;
    }
    // The params of the last message box; nil without one.
    Value lastBox() const {
        for (auto it = views_.rbegin(); it != views_.rend(); ++it)
            if (it->name == "common.message_box") return it->args.empty() ? Value() : it->args[0];
        return Value();
    }
    // Presses a button of the last message box ("yesCb" or "noCb").
    void press(std::string_view button) {
        const Value cb = lastBox().get(Value(button));
        ASSERT_TRUE(cb.isFunction()) << button;
        cb.call({});
    }
    // Answers the oldest open request with code 0 and the data.
    void reply(const Value& data = makeTable()) {
        ASSERT_FALSE(requests_.empty());
        Request r = std::move(requests_.front());
        requests_.pop_front();
        answered_.push_back(r.name);
        if (r.onSuccess) r.onSuccess(makeMap({{"code", 0}, {"data", data}}));
    }

    // Refuses the oldest open request with the code and the reply's extra members; a request
    // sent without an error callback gets none (the standard panel's case).
    void refuse(int64_t code = 5, const Value& extra = makeTable()) {
        ASSERT_FALSE(requests_.empty());
        Request r = std::move(requests_.front());
        requests_.pop_front();
        Value reply = makeMap({{"code", code}, {"message", "refused"}});
        if (const ::Table* t = extra.tablePtr())
            t->forEach([&](const Value& k, const Value& v) { reply.set(k, v); });
        if (r.onError) r.onError(reply);
    }

    Ref<engine::Node> messageLayer_;
    std::vector<View> views_;
    std::vector<std::string> stack_;
    std::deque<Request> requests_;
    std::vector<std::string> answered_;
    std::vector<std::string> merged_;
    std::function<Ref<engine::Node>(std::string_view, std::string_view)> templates_;
    Value player_ = makeTable();
    Value items_ = makeTable();
    Value modules_ = makeTable();
    Value serverEx_ = makeTable();
    Value serverTsv_ = makeTable();
    Value activities_ = makeTable();
    Value technology_ = makeTable();
    int topRefreshes_ = 0;
};
