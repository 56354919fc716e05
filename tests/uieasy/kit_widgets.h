#pragma once
// The sample content under the kit's widget tests: the shipped design tables with their derived
// lookups, the shipped manifest with the icon sheets the city loads (and the hero screens'
// "juese_yq" sheet), English texts, and a host whose owned heroes, their cached star-up costs,
// timed items, modules records, item counts and currencies a test sets.
// withoutArt takes pictures and frames out of the manifest, to see a widget fall back.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/file.h"
#include "base/json.h"
#include "config/tsv.h"
#include "currency_player.h"
#include "def/app_def.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/node.h"
#include "engine/node_inspector.h"
#include "engine/resource_manifest.h"
#include "engine/sprite_frame_cache.h"
#include "presentation_fixture.h"
#include "uieasy/host.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "utils/foo/math.h"
#include "utils/langtool.h"

class KitWidgets : public PresentationFixture {
protected:
    static constexpr std::string_view kHeroSheet = "res/ui/Resources/juese_yq/juese_yq";

    void SetUp() override {
        PresentationFixture::SetUp();
        previousLanguage_ = app::LANGUAGE;
        setLanguage("en");
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        easy::loadConfig();
        loadSheets();
        uieasy::Host host;
        host.getCard = [this](const Value& id) -> std::optional<Value> { return cards_.get(id); };
        host.ownedCards = [this]() -> std::optional<Value> { return cards_; };
        host.cardStarUpCost = [this](const Value& id) -> std::optional<Value> {
            const Value cost = starUpCosts_.get(id);
            return cost.isNil() ? std::nullopt : std::optional<Value>(cost);
        };
        host.timedItem = [this](const Value& id) -> std::optional<Value> {
            return timedItems_.get(id);
        };
        uieasy::setHost(std::move(host));
        uieasy::ScreenHost screen;
        screen.modulesRecord = [this](int64_t record) { return modules_.get(record); };
        screen.itemCount = [this](const Value& id) { return items_.getNumber(id, 0); };
        // The player record holds each generic currency under its field.
        screen.player = [this] { return test::playerWithCurrencies(currencies_); };
        uieasy::setScreenHost(std::move(screen));
    }
    void TearDown() override {
        uieasy::setScreenHost({});
        uieasy::setHost({});
        easy::resetDerivedLookups();
        tsv::clear();
        setLanguage(previousLanguage_);
        easymath::setShortNumberLocale({});
        PresentationFixture::TearDown();
    }

    static void setLanguage(const std::string& language) {
        app::LANGUAGE = language;
        easymath::setShortNumberLocale(
            {language, [](std::string_view key) { return langtool::getStr(Value(key)); }});
    }

    static void loadSheets() {
        auto& frames = engine::SpriteFrameCache::instance();
        // The preload list names sheets that the sample does not hold yet.
        auto load = [&](std::string_view base) {
            const std::string sheet = std::string(base) + ".plist";
            if (engine::ResourceManifest::instance().findSheet(sheet))
                frames.addSpriteFramesWithFile(sheet, std::string(base) + ".astc");
        };
        for (std::string_view base : ui::COMMON_PRELOAD_PLISTS)
            load(base);
        load(kHeroSheet);
    }

    // The shipped manifest without the named pictures and frames, its sheets loaded again.
    static void withoutArt(std::initializer_list<std::string_view> names) {
        editManifest([&](const Value& doc) {
            for (std::string_view name : names) {
                doc.get("pictures").asTable().set(Value(name), Value());
                doc.get("sheets").asTable().forEach([&](const Value&, const Value& sheet) {
                    sheet.get("frames").asTable().set(Value(name), Value());
                });
            }
        });
    }
    // The shipped manifest with more pictures (64 x 64).
    static void withArt(std::initializer_list<std::string_view> pictures) {
        editManifest([&](const Value& doc) {
            for (std::string_view name : pictures)
                doc.get("pictures").asTable().set(Value(name), makeList({64, 64}));
        });
    }

    // The state of the node at the path below the widget; fails the test when there is none.
    static engine::NodeState at(const engine::Node& widget, std::string_view path) {
        auto s = engine::inspectNode(widget, path);
        if (!s) {
            ADD_FAILURE() << "no node \"" << path << "\" in\n" << engine::describeTree(widget);
            return {};
        }
        return *s;
    }
    static bool has(const engine::Node& widget, std::string_view path) {
        return engine::inspectNode(widget, path).has_value();
    }

    Value cards_ = makeTable();
    Value starUpCosts_ = makeTable();  // card id -> the {id, count} costs of its next star step
    Value timedItems_ = makeTable();
    // Record number -> modules record; item id -> count; generic currency id -> amount.
    Value modules_ = makeTable();
    Value items_ = makeTable();
    Value currencies_ = makeTable();

private:
    template <class Edit>
    static void editManifest(Edit edit) {
        auto text = readWholeFile(std::string(GAME_RES_DIR) + "/manifest.json");
        ASSERT_TRUE(text);
        auto doc = jsonDecode(*text);
        ASSERT_TRUE(doc);
        edit(*doc);
        clearCaches();
        ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(*doc));
        loadSheets();
    }

    std::string previousLanguage_;
};
