/*
 * Builds gem records and canned server replies, and runs a city with three heroes for the tests
 * derived from it. A test puts its gems and treasures into the store, starts the server with its
 * replies, then drives the screens by taps. Each message listened for is written to one shared
 * list as a line of text, so tests can check both order and arguments. The listeners point at the
 * fixture and must be removed before it goes.
 */
#pragma once
// The gem screens' fixture: the city against the loopback server with heroes, treasures and gems
// as the server sends them, the messages the screens post, and small readers of nodes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "engine/ui/text.h"
#include "suit_records.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"
#include "views/city/suit_gem/gem_rules.h"
#include "views/city/suit_gem/suit_rules.h"
#include "views/common/message_box.h"

namespace test {

// A gem record with five extra lines leading (qualities 2 to 6 unless given) and its main line.
inline Value gemRecord(int64_t item, int64_t level, int64_t holder, int64_t main = 1,
                       int64_t locked = 0, Value locks = makeList({0, 0, 0, 0, 0}),
                       Value qualities = makeList({2, 3, 4, 5, 2})) {
    Value lines = makeTable();
    for (int64_t k = 1; k <= 5; ++k)
        lines.asTable().append(makeList({4 + k, 3, 10 * k, 100, qualities.get(k)}));
    // The main line comes last, in sixth place, and carries no quality.
    lines.asTable().append(makeList({main, 1, 300, 1200}));
    // The holder is a treasure's id, with 0 for a free gem.
    return makeList({level, 0, 2, 100, item, lines, holder, locked, std::move(locks)});
}

// With the default argument the reply succeeds but changes no record.
inline Value gemOk(const Value& autoStore = makeTable()) {
    return makeMap({{"code", 0}, {"data", makeMap({{"autoStore", autoStore}})}});
}

inline Value gemRefused() {
    return makeMap({{"code", 5}, {"message", "refused"}});
}

// Values share their tables, so the copy keeps "when" out of the caller's reply.
inline Value gemWhen(const Value& fields, const Value& reply) {
    Value r = reply.deepCopy();
    r.set("when", fields);
    return r;
}

class GemFixture : public CityFixture {
public:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        setPlayer({{"level", 60}});
        merge(makeMap({{"autoStore", makeMap({{"2", makeMap({{"1", suitHero(1, 60)},
                                                             {"2", suitHero(2, 60)},
                                                             {"3", suitHero(3, 60)}})}})}}));
        // The name comes first, then each argument as JSON after a space, as in
        // "suit_view_sync_select 1 2 2 null".
        for (std::string_view name : {suit::kResetCenter, suit::kShowCp, suit::kSyncSelect,
                                      gem::kAttributesChange, std::string_view("MsgGuideEvent")})
            message::regMessage(name, this, [](GemFixture& self, std::string_view n, Args args) {
                std::string line(n);
                for (const Value& a : args)
                    line += " " + jsonEncode(a);
                self.posted_.push_back(line);
            });
    }
    void TearDown() override {
        // Unregistered first, so that nothing the base class posts while closing reaches this
        // object.
        message::unRegTargetMessages(this);
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    void setGems(const Value& gems) { setRecord(ModulesRecord::gemModule, gems); }
    void setTreasures(const Value& treasures) {
        setRecord(ModulesRecord::treasureModule, treasures);
    }
    // Time runs on both sides of settle(), 0.6 seconds in all; a test that checks a shorter state
    // must tap by itself.
    void tapNode(engine::Node* n) {
        ASSERT_NE(n, nullptr);
        engine::touch::tap(engine::touch::centreOf(*n));
        advance(0.3);
        settle();
        advance(0.3);
    }
    static std::string textOf(engine::Node* n) {
        auto* t = dynamic_cast<engine::Text*>(n);
        return t ? t->getString() : "<none>";
    }
    MessageBox* messageBox() const {
        MessageBox* box = nullptr;
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<MessageBox*>(child.get())) box = b;
        return box;
    }
    // Removes everything on the message layer, open boxes included.
    void clearToasts() {
        ui_->messageLayer().removeAllChildren();
        advance(0.2);
    }
    std::vector<std::string> postedOf(std::string_view name) const {
        std::vector<std::string> out;
        // Matches the whole name up to the first space; a line without arguments is compared in
        // full.
        for (const std::string& p : posted_)
            if (p.substr(0, p.find(' ')) == name) out.push_back(p);
        return out;
    }

    std::vector<std::string> posted_;
};

}  // namespace test
