#pragma once
// The activity hub and its pages on the real view stack, over the city's player, the shipped
// design tables and the loopback test server: running activities and progress records merged as
// the server sends them (activity_world.h), rows of activity_show replaced for a test, and a
// recording page that logs what the hub asks of it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "activity_world.h"
#include "base/number.h"
#include "config/tsv.h"
#include "engine/touch_injection.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "views/activity/activity_page.h"
#include "views/activity/activity_view.h"
#include "views/city/city_fixture.h"

namespace test {

// Rows of activity_show (JSON, activity id -> row) in place of the shipped ones while it lives.
class ScopedShowRows {
public:
    explicit ScopedShowRows(std::string_view json)
        : table_(tsv::store().get("data").get("activity_show")) {
        fixture::table(json).asTable().forEach([&](const Value& id, const Value& row) {
            const Value key = numericKey(id);
            previous_.push_back({key, table_.get(key)});
            table_.set(key, row);
        });
    }
    ~ScopedShowRows() {
        for (auto it = previous_.rbegin(); it != previous_.rend(); ++it)
            table_.set(it->first, it->second);
    }
    ScopedShowRows(const ScopedShowRows&) = delete;
    ScopedShowRows& operator=(const ScopedShowRows&) = delete;

private:
    Value table_;
    std::vector<std::pair<Value, Value>> previous_;
};

// A page that records what the hub asks of it, as "<id> create", "<id> reset", "<id> close".
class RecordingPage final : public activity::ActivityPage {
public:
    explicit RecordingPage(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    const char* typeName() const override { return "RecordingPage"; }
    void onCreate(Args args) override {
        takePageArgs(args);
        log_->push_back(activityId().describe() + " create" + (hubRoot() ? "" : " alone"));
        // A page whose first request failed removes itself.
        if (activityId() == Value(kFailingPage)) ViewBase::onClose();
    }
    static constexpr int64_t kFailingPage = 9009;
    void resetShow() override { log_->push_back(activityId().describe() + " reset"); }
    void onClose() override {
        engine::Node* hub = hubRoot();
        log_->push_back(activityId().describe() + " close" +
                        (hub && !hub->isRunning() ? " after the hub" : ""));
        ViewBase::onClose();
    }

private:
    std::shared_ptr<std::vector<std::string>> log_;
};

// The recording page registered under a view name while it lives.
class ScopedRecordingPage {
public:
    explicit ScopedRecordingPage(std::string name) : name_(std::move(name)) {
        auto log = log_;
        previous_ = mvc::replaceView(
            {name_, "", false, [log] { return Ref<ViewBase>(makeRef<RecordingPage>(log)); }});
    }
    ~ScopedRecordingPage() { mvc::restoreView(name_, std::move(previous_)); }
    ScopedRecordingPage(const ScopedRecordingPage&) = delete;
    ScopedRecordingPage& operator=(const ScopedRecordingPage&) = delete;
    const std::vector<std::string>& log() const { return *log_; }
    void clear() { log_->clear(); }

private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
    std::optional<mvc::ViewEntry> previous_;
};

class ActivityFixture : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        world_ = std::make_unique<ActivityWorld>(*account_);
        ui_->switchUI("test.plain");
    }
    void TearDown() override {
        world_.reset();
        CityFixture::TearDown();
    }
    ActivityWorld& world() { return *world_; }

    // The hub stacked with the arguments, its pages built.
    Activity* openHub(std::vector<Value> args) {
        ui_->stackUI(Activity::kViewName, std::move(args));
        advance(0.6);
        return dynamic_cast<Activity*>(ui_->getStackViewByName(Activity::kViewName));
    }
    template <class T>
    T* openPage(std::string_view view, int64_t activityId) {
        ui_->stackUI(view, {Value(activityId)});
        advance(0.6);
        return dynamic_cast<T*>(ui_->getStackViewByName(view));
    }
    static engine::Node* at(engine::Node& root, std::string_view path) {
        return root.getChildByPath(path);
    }
    static std::string textOf(engine::Node* node) {
        auto* t = dynamic_cast<engine::Text*>(node);
        return t ? t->getString() : "<no text>";
    }
    static bool shownNode(engine::Node* node) { return node && node->isVisible(); }
    static void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        engine::touch::tap(engine::touch::centreOf(*node));
    }
    // The labels of the hub's tabs, in order.
    static std::vector<std::string> tabLabels(Activity& hub) {
        std::vector<std::string> labels;
        for (engine::Button* b : hub.pageBtns())
            labels.push_back(textOf(b->getChildByName("lab_name")));
        return labels;
    }

    std::unique_ptr<ActivityWorld> world_;
};

}  // namespace test
