/*
 * Checks how a record of settings is merged into the global switches and what is then left in the
 * store under PUSH_TEAM. The record is the one given or, failing that, the stored one; when
 * neither can be used, the switches stay at their defaults and a full default record is stored. A
 * table of cases drives the C++ function, and further tests cover its exception and its looser
 * form as a table member.
 */
#include "uieasy/local_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "base/json.h"
#include "base/log.h"
#include "def/ui_def.h"
#include "local_store_fixture.h"
#include "log_capture.h"
#include "uieasy/common_easy.h"
#include "uieasy/table.h"
#include "utils_storage/user_data.h"

namespace {

constexpr const char* kDefaults = R"({"musicOn": true, "soundOn": true, "highFps": true,
    "effectOn": true, "shakeOn": true, "huajiOn": false, "privacyOn": false, "wctz": false,
    "shoptz": false, "tlhftz": false, "jndtz": false, "gjzxtz": false})";

class SyncLocalSettings : public test::LocalStoreFixture {
protected:
    void SetUp() override {
        LocalStoreFixture::SetUp();
        ui::reset();
    }
    void TearDown() override {
        ui::reset();
        LocalStoreFixture::TearDown();
    }

    static Value json(const char* text) {
        auto v = jsonDecode(text);
        EXPECT_TRUE(v) << text;
        return v ? *v : Value();
    }
};

TEST_F(SyncLocalSettings, TheGivenOrStoredRecordSetsTheSwitchesItHoldsAndIsStored) {
    struct Case {
        const char* name;
        const char* given;                  // nullptr: none
        std::optional<std::string> stored;  // the raw text under "PUSH_TEAM"
        ui::DisplaySettings display;
        ui::NotifySettings notify;
        const char* storedAfter;
        int warnings;
    };
    // Expected sets start from the defaults, so each names only the switches that its record
    // moves.
    ui::DisplaySettings musicOff;
    musicOff.musicOn = false;
    musicOff.huajiOn = true;
    ui::DisplaySettings soundOff;
    soundOff.soundOn = false;
    ui::NotifySettings wctz;
    wctz.wctz = true;
    ui::NotifySettings gjzxtz;
    gjzxtz.gjzxtz = true;
    // An empty string leaves its switch alone without a warning: in the first case soundOn stays
    // true, and the stored false is not consulted either. A 0 also leaves musicOn true but costs a
    // warning. In both cases the record is stored as it came, odd entries included.
    const Case cases[] = {
        {"given over stored", R"({"musicOn": false, "huajiOn": true, "soundOn": "", "wctz": true})",
         R"({"soundOn": false, "gjzxtz": true})", musicOff, wctz,
         R"({"musicOn": false, "huajiOn": true, "soundOn": "", "wctz": true})", 0},
        {"stored", nullptr, R"({"soundOn": false, "gjzxtz": true, "highFps": ""})", soundOff,
         gjzxtz, R"({"soundOn": false, "gjzxtz": true, "highFps": ""})", 0},
        {"none", nullptr, std::nullopt, {}, {}, kDefaults, 0},
        {"empty text stored", nullptr, "", {}, {}, kDefaults, 0},
        {"stored no JSON", nullptr, "{musicOn", {}, {}, kDefaults, 1},
        {"stored no record", nullptr, "true", {}, {}, kDefaults, 1},
        {"a switch that is no flag",
         R"({"musicOn": 0, "soundOn": false})",
         std::nullopt,
         soundOff,
         {},
         R"({"musicOn": 0, "soundOn": false})",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A merge touches just the switches its record holds, so without this reset the soundOn
        // that an earlier case turned off would still be off here.
        ui::reset();
        if (c.stored) {
            ASSERT_TRUE(kv().set(userdata::KEY.PUSH_TEAM, *c.stored));
        } else {
            // The case before has stored a record of its own, which would otherwise be read as
            // this one's.
            ASSERT_TRUE(kv().erase(userdata::KEY.PUSH_TEAM));
        }
        test::LogCapture log;
        uieasy::syncLocalSettings(c.given ? json(c.given) : Value());
        EXPECT_EQ(ui::DISPLAY_SETTINGS, c.display);
        EXPECT_EQ(ui::NOTIFY_SETTINGS, c.notify);
        EXPECT_TRUE(
            deepEquals(userdata::getLocalData(userdata::KEY.PUSH_TEAM), json(c.storedAfter)))
            << kv().get(userdata::KEY.PUSH_TEAM).value_or("<none>");
        EXPECT_EQ(log.count(LogLevel::Warn), static_cast<size_t>(c.warnings));
    }
}

TEST_F(SyncLocalSettings, AGivenValueThatIsNoRecordIsAProgrammingError) {
    EXPECT_THROW(uieasy::syncLocalSettings(Value("musicOn")), std::invalid_argument);
    // The exception comes before any write, so the store still has no entry.
    EXPECT_FALSE(kv().get(userdata::KEY.PUSH_TEAM).has_value());
}

TEST_F(SyncLocalSettings, TheTableMemberMergesAndStoresTheSameWay) {
    uieasy::Table t;
    uieasy::addCommonEasy(t);
    EXPECT_EQ(t.moduleOf("syncLocalSettings"), "common_easy");
    // Set by hand and absent from the record below, so it shows that the merge does not put other
    // switches back to their defaults.
    ui::DISPLAY_SETTINGS.soundOn = false;
    t.call("syncLocalSettings", json(R"({"musicOn": false})"));
    EXPECT_FALSE(ui::DISPLAY_SETTINGS.musicOn);
    EXPECT_FALSE(ui::DISPLAY_SETTINGS.soundOn);
    EXPECT_TRUE(
        deepEquals(userdata::getLocalData(userdata::KEY.PUSH_TEAM), json(R"({"musicOn": false})")));
    // From the table a value that is no record counts as none: the stored record is read again.
    t.call("syncLocalSettings", Value("musicOn"));
    EXPECT_TRUE(
        deepEquals(userdata::getLocalData(userdata::KEY.PUSH_TEAM), json(R"({"musicOn": false})")));
}

}  // namespace
