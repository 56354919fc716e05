#pragma once
// Stand-in screens for the lifetime of a test: under the given view names, a recording screen
// (its arguments kept, a full-screen panel, any tap on the panel closes it), so that stack
// messages, the top bar's records and the city's entry sequence run as they do with real
// screens. A name that has a real screen stands for the stub until the registry ends, and then
// for its real screen again.
//
//   test::StubViews stubs({"city.card.card", "city.gonggao"});
//   ... tap the heroes button ...
//   EXPECT_EQ(stubs.openedLines(), (std::vector<std::string>{"city.card.card"}));

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "mvc/view_base.h"
#include "mvc/view_registry.h"

namespace test {

struct StubOpening {
    std::string name;
    std::vector<Value> args;
};

// One stand-in screen; it records its first creation in the registry's list.
class StubView final : public ViewBase {
public:
    explicit StubView(std::shared_ptr<std::vector<StubOpening>> log) : log_(std::move(log)) {}
    const char* typeName() const override { return "StubView"; }

    void onCreate(Args args) override {
        args_.assign(args.begin(), args.end());
        if (onFirstInitFlag()) log_->push_back({getViewName(), args_});
        // The panel goes with a tear-down and comes back with the rebuild.
        addSwallowTouchLayer();
    }
    const std::vector<Value>& args() const { return args_; }

private:
    std::shared_ptr<std::vector<StubOpening>> log_;
    std::vector<Value> args_;
};

class StubViews {
public:
    explicit StubViews(std::vector<std::string> names) {
        for (std::string& name : names) {
            auto log = log_;
            mvc::ViewEntry entry{name, "", false,
                                 [log] { return Ref<ViewBase>(makeRef<StubView>(log)); }};
            replaced_.push_back({name, mvc::replaceView(std::move(entry))});
        }
    }
    ~StubViews() {
        for (auto it = replaced_.rbegin(); it != replaced_.rend(); ++it)
            mvc::restoreView(it->name, std::move(it->previous));
    }
    StubViews(const StubViews&) = delete;
    StubViews& operator=(const StubViews&) = delete;

    // The stubs opened so far, in order.
    const std::vector<StubOpening>& opened() const { return *log_; }
    // The same as "name arg arg ...", each argument described.
    std::vector<std::string> openedLines() const {
        std::vector<std::string> lines;
        for (const StubOpening& o : *log_) {
            std::string line = o.name;
            for (const Value& a : o.args)
                line += " " + (a.isString() ? std::string(a.asString()) : a.describe());
            lines.push_back(line);
        }
        return lines;
    }
    void clear() { log_->clear(); }

private:
    struct Replaced {
        std::string name;
        std::optional<mvc::ViewEntry> previous;
    };
    std::shared_ptr<std::vector<StubOpening>> log_ = std::make_shared<std::vector<StubOpening>>();
    std::vector<Replaced> replaced_;
};

// Views taken out of the registry while the object lives, as if their screens were not built
// yet; their registrations come back when it goes.
class MissingViews {
public:
    explicit MissingViews(std::vector<std::string> names) {
        for (std::string& name : names) {
            mvc::ViewEntry placeholder{name, "", false, [] { return Ref<ViewBase>(); }};
            std::optional<mvc::ViewEntry> previous = mvc::replaceView(std::move(placeholder));
            mvc::restoreView(name, std::nullopt);
            removed_.push_back({name, std::move(previous)});
        }
    }
    ~MissingViews() {
        for (auto it = removed_.rbegin(); it != removed_.rend(); ++it)
            mvc::restoreView(it->name, std::move(it->previous));
    }
    MissingViews(const MissingViews&) = delete;
    MissingViews& operator=(const MissingViews&) = delete;

private:
    struct Removed {
        std::string name;
        std::optional<mvc::ViewEntry> previous;
    };
    std::vector<Removed> removed_;
};

}  // namespace test
