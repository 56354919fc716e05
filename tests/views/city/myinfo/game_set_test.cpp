// The settings screen on the real view stack: a record of an older client, the switches that ask
// first and cancelling them, the volumes that change at once, the privacy request that only a
// success applies, the notification boxes, and the record stored when the screen closes.

#include "views/city/myinfo/game_set.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "def/ui_def.h"
#include "engine/audio_engine.h"
#include "engine/ui/check_box.h"
#include "views/city/myinfo/myinfo_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opens the settings screen over records placed in local data, taps its switches and boxes, and
// reads the results back. A tap changes the screen's working record, at once or after a confirm
// box or a server reply, depending on the switch. Closing the screen writes that record to local
// data, and the settings also reach two global structures that other code can read. A display
// switch missing from the record counts as on, a missing notification box as off.
constexpr std::string_view kSettings = "city.myinfo.notification_set";

class GameSetTest : public test::MyInfoFixture {
protected:
    void TearDown() override {
        // Both structures are global and filled by the screen, so without the reset one test's
        // settings would leak into the next.
        ui::DISPLAY_SETTINGS = {};
        ui::NOTIFY_SETTINGS = {};
        MyInfoFixture::TearDown();
    }
    GameSet* open(Value actions = makeTable()) {
        return openOver<GameSet>(kSettings, {}, std::move(actions));
    }
    // True when the "on" image is visible and the "off" image hidden. A false result can also mean
    // that both or neither are visible.
    bool shownOn(GameSet& s, std::string_view shortName) {
        const std::string n(shortName);
        return at(s, "img_" + n + "_open")->isVisible() &&
               !at(s, "img_" + n + "_close")->isVisible();
    }
    // Closing is what stores the record, so tests call this before they read local data back.
    void close(GameSet& s) {
        s.onClose();
        advance(0.2);
    }
};

TEST_F(GameSetTest, AnOlderRecordShowsMissingSwitchesOnAndStoresThemOn) {
    // Only musicOn holds a usable value here: shakeOn is a string where a boolean belongs, and the
    // other switches are missing.
    userdata::setLocalData("PUSH_TEAM", makeMap({{"musicOn", false}, {"shakeOn", "yes"}}));
    GameSet* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(shownOn(*s, "music"));
    EXPECT_TRUE(shownOn(*s, "pbzd"));  // not a boolean: not set
    EXPECT_TRUE(shownOn(*s, "sdhj"));
    close(*s);
    const Value stored = userdata::getLocalData("PUSH_TEAM");
    for (const GameSet::DisplaySwitch& sw : GameSet::kDisplaySwitches) {
        SCOPED_TRACE(std::string(sw.field));
        // True is expected for each switch but musicOn, so the "yes" of shakeOn must have been
        // replaced by a real boolean.
        EXPECT_EQ(stored.get(sw.field), Value(sw.field != "musicOn"));
    }
    EXPECT_FALSE(ui::DISPLAY_SETTINGS.musicOn);
}

TEST_F(GameSetTest, StoredValueThatIsNoRecordReadsAsEmpty) {
    userdata::setLocalData("PUSH_TEAM", Value("broken"));
    GameSet* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(shownOn(*s, "yinsi"));
    close(*s);
    // The broken string has been replaced by a proper record on closing.
    EXPECT_TRUE(userdata::getLocalData("PUSH_TEAM").get("privacyOn").truthy());
}

TEST_F(GameSetTest, MusicAndSoundChangeTheVolumeAtOnce) {
    GameSet* s = open();
    ASSERT_NE(s, nullptr);
    auto& audio = engine::AudioEngine::instance();
    s->tapSwitch("musicOn");
    EXPECT_EQ(audio.getMusicVolume(), 0);
    s->tapSwitch("musicOn");
    EXPECT_EQ(audio.getMusicVolume(), 1);
    s->tapSwitch("soundOn");
    EXPECT_EQ(audio.getEffectsVolume(), 0);
    s->tapSwitch("soundOn");
    // Sound comes back at 0.7 and not at full volume as music does.
    EXPECT_DOUBLE_EQ(audio.getEffectsVolume(), 0.7);
    EXPECT_EQ(box(), nullptr);  // neither asks first
}

TEST_F(GameSetTest, SwitchesThatAskFirstChangeOnlyOnConfirm) {
    GameSet* s = open();
    ASSERT_NE(s, nullptr);
    struct Case {
        const char* field;
        const char* shortName;
        const char* askOff;
        const char* askOn;  // nullptr: switching on does not ask
    };
    const std::vector<Case> cases = {
        {"effectOn", "texiao", "set_close_texiao", "set_open_texiao"},
        {"highFps", "gsxp", "set_close_gsxp", "set_open_gsxp"},
        {"shakeOn", "pbzd", "set_close_pbzd", nullptr},
    };
    // Each case starts switched on and goes through cancel, confirm and switching on again, so it
    // leaves its switch as it found it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        s->tapSwitch(c.field);
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(box()->contentText(), langtool::getStr(c.askOff));
        // Cancelling must leave both the record and the images as they were.
        answerBox(false);
        EXPECT_TRUE(s->record().get(c.field).truthy());
        EXPECT_TRUE(shownOn(*s, c.shortName));
        s->tapSwitch(c.field);
        answerBox(true);
        EXPECT_FALSE(s->record().get(c.field).truthy());
        EXPECT_FALSE(shownOn(*s, c.shortName));
        s->tapSwitch(c.field);
        // shakeOn has no question for switching on, so its third tap has to take effect without an
        // answer.
        if (c.askOn) {
            ASSERT_NE(box(), nullptr);
            EXPECT_EQ(box()->contentText(), langtool::getStr(c.askOn));
            answerBox(true);
        }
        EXPECT_TRUE(s->record().get(c.field).truthy());
    }
}

TEST_F(GameSetTest, PrivacyChangesOnlyWhenTheRequestSucceeds) {
    // The replies are used in order: the first request is refused with code 5 and the second
    // accepted.
    GameSet* s = open(makeMap(
        {{"player/setPrivacy", makeList({makeMap({{"code", 5}, {"message", "no"}}),
                                         makeMap({{"code", 0}, {"data", makeTable()}})})}}));
    ASSERT_NE(s, nullptr);
    // Not set: shown on; switching it off sends status 1.
    s->tapSwitch("privacyOn");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(s->record().get("privacyOn").truthy());
    EXPECT_THAT(toasts(), IsEmpty());
    // The same tap again: the refusal left the switch on, so this one asks to switch off once
    // more.
    s->tapSwitch("privacyOn");
    ASSERT_TRUE(settle());
    EXPECT_FALSE(s->record().get("privacyOn").truthy());
    EXPECT_FALSE(shownOn(*s, "yinsi"));
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("set_yinsi_close")));
    const std::vector<Value> requests = sent("player/setPrivacy");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].get("status"), Value(1));
}

TEST_F(GameSetTest, ANotificationBoxTickedAndUntickedEndsAsItWas) {
    userdata::setLocalData("PUSH_TEAM", makeMap({{"shoptz", true}}));
    GameSet* s = open();
    ASSERT_NE(s, nullptr);
    auto* wctz = at<engine::CheckBox>(*s, "cb_wctz");
    auto* shoptz = at<engine::CheckBox>(*s, "cb_shoptz");
    ASSERT_NE(wctz, nullptr);
    EXPECT_TRUE(shoptz->isSelected());
    // Two rounds with one tap on each box: wctz goes on and off again, shoptz off and on again.
    for (int k = 0; k < 2; ++k) {
        engine::touch::tap(engine::touch::centreOf(*wctz));
        advance(0.1);
        engine::touch::tap(engine::touch::centreOf(*shoptz));
        advance(0.6);
    }
    close(*s);
    const Value stored = userdata::getLocalData("PUSH_TEAM");
    // The box was missing from the record, yet closing stores an explicit false for it.
    EXPECT_EQ(stored.get("wctz"), Value(false));  // not set ends off
    EXPECT_EQ(stored.get("shoptz"), Value(true));
    EXPECT_TRUE(ui::NOTIFY_SETTINGS.shoptz);
}

}  // namespace
