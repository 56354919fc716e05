#pragma once
// The common screens' fixture over the shipped design tables and their derived lookups, with the
// eight common layouts loaded as the UI root loads them, English texts, and a player whose
// currencies, item counts and module records a test sets (the kit's screen host reads them).

#include <string>

#include "base/json.h"
#include "common_screens_fixture.h"
#include "currency_player.h"
#include "def/game_def.h"
#include "engine/node_inspector.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "utils/foo/math.h"
#include "utils/langtool.h"

namespace test {

class ItemWidgetsFixture : public CommonScreensFixture {
public:
    void SetUp() override {
        CommonScreensFixture::SetUp();
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        easy::loadConfig();
        easymath::setShortNumberLocale(
            {"en", [](std::string_view key) { return langtool::getStr(Value(key)); }});
        ui_->addCommonUIResourceNode();
        uieasy::ScreenHost host = uieasy::screenHost();
        host.player = [this] { return test::playerWithCurrencies(currencies_); };
        host.itemCount = [this](const Value& id) { return items_.getNumber(id, 0); };
        host.modulesRecord = [this](int64_t record) { return modules_.get(record); };
        uieasy::setScreenHost(std::move(host));
    }
    void TearDown() override {
        easymath::setShortNumberLocale({});
        easy::resetDerivedLookups();
        CommonScreensFixture::TearDown();
    }

    // Adds (or replaces) an item row, given as JSON.
    static void itemRow(int64_t id, const char* json) {
        auto row = jsonDecode(json);
        ASSERT_TRUE(row) << json;
        tsv::common("item").set(id, *row);
    }

    // The state of the node at the path; fails the test when there is none.
    static engine::NodeState at(const engine::Node& root, std::string_view path) {
        auto s = engine::inspectNode(root, path);
        if (!s) {
            ADD_FAILURE() << "no node \"" << path << "\" in\n" << engine::describeTree(root);
            return {};
        }
        return *s;
    }

    // Generic currency id -> amount; item id -> count; record number -> modules record.
    Value currencies_ = makeTable();
    Value items_ = makeTable();
    Value modules_ = makeTable();
};

}  // namespace test
