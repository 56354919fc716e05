#pragma once
// The newbie guide on the city's view stack: guide rows written into the loaded design tables,
// the view stack's own guide manager, and the chains it runs on the guide layer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"
#include "views/common/newbie_guide.h"
#include "views/common/newbie_guide_manager.h"

namespace test {

// A hero record as the server sends it: id, star, star step, quality, level, exp, skills ...
inline Value guideHero(int64_t id, int64_t level, int64_t skill1 = 1, int64_t starStep = 1) {
    return makeList({id, 3, starStep, 3, level, 0, makeList({skill1, 1, 1, 0}),
                     makeList({-1, -1, -1, -1, -1, -1}), 1000, makeTable(),
                     makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0});
}

class GuideFixture : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        manager_ = dynamic_cast<NewbieGuideManager*>(ui_->guideManager());
        ASSERT_NE(manager_, nullptr);
        easy::loadConfig();
        // A case run again in a table starts with no requests heard.
        server_.received.clear();
    }
    void TearDown() override {
        manager_ = nullptr;
        CityFixture::TearDown();
    }

    // Replaces the guide rows (id text -> row, keyed by number as loaded) and rebuilds the entry
    // lists by check point.
    void setRows(const Value& rows) {
        Value table = makeTable();
        rows.asTable().forEach([&](const Value& id, const Value& row) {
            table.set(Value(std::stoll(std::string(id.asString()))), row);
        });
        tsv::store().get("data").set("newbie_guide", table);
        easy::loadConfig();
    }
    void setFinished(const Value& ids) {
        setRecord(ModulesRecord::guideModule, makeMap({{"1", ids}}));
    }
    void ownHero(int64_t id, int64_t level, int64_t skill1 = 1, int64_t starStep = 1) {
        merge(makeMap({{"autoStore",
                        makeMap({{"2", makeMap({{std::to_string(id),
                                                 guideHero(id, level, skill1, starStep)}})}})}}));
    }

    // The chains on the guide layer, in the order they were added.
    std::vector<NewbieGuide*> chains() const {
        std::vector<NewbieGuide*> out;
        for (const Ref<engine::Node>& child : ui_->guideLayer().getChildren())
            if (auto* chain = dynamic_cast<NewbieGuide*>(child.get())) out.push_back(chain);
        return out;
    }
    NewbieGuide* chain() const {
        auto all = chains();
        return all.empty() ? nullptr : all.front();
    }
    // The record requests the server received: "type [ids]".
    std::vector<std::string> records() const {
        std::vector<std::string> out;
        for (const Value& m : server_.received) {
            if (m.getString("action") != "clientGuideSign/insertSign") continue;
            std::string ids;
            if (const ::Table* list = m.get("signIds").tablePtr())
                list->forEachIndex([&](int64_t, const Value& id) {
                    ids += (ids.empty() ? "" : ",") + id.describe();
                });
            out.push_back(m.get("type").describe() + " [" + ids + "]");
        }
        return out;
    }

    NewbieGuideManager* manager_ = nullptr;
};

}  // namespace test
