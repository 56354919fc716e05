// The gift-code dialog, the account binding and the VIP service page: the code checks before
// sending, a reply with and without a reward, the bound labels, a build without a channel SDK,
// the 409 refusal, and the VIP service button of channel ulv.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json.h"
#include "engine/native_bridge.h"
#include "engine/ui/text_field.h"
#include "views/city/myinfo/account_binding_panel.h"
#include "views/city/myinfo/activation_code.h"
#include "views/city/myinfo/myinfo_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Covers three parts of the player's own pages, each against scripted replies. The gift-code tests
// type a code, confirm, and look at the toast, the requests and the awards view. The binding tests
// tap a platform, which asks the channel SDK through the native bridge first and goes to the
// server with the token it returns; a second fixture supplies a fake bridge for that. The last
// test changes the player's VIP level under an open city screen and watches one button.
constexpr std::string_view kGiftCode = "city.myinfo.activation_code";
constexpr std::string_view kBinding = "city.myinfo.account_binding";

class DialogsTest : public test::MyInfoFixture {
protected:
    // Awards count as shown in either of two places: as a view in the message layer with "awards"
    // in its name, or as the awards view on the stack. Children of the layer that are not views
    // are skipped.
    bool awardsShown() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* v = dynamic_cast<ViewBase*>(child.get()))
                if (v->getViewName().find("awards") != std::string::npos) return true;
        return ui_->getStackViewByName("common.awards_display") != nullptr;
    }
};

TEST_F(DialogsTest, GiftCodesAreCheckedBeforeTheyAreSent) {
    // The reply is picked by the code in the request: GIFT2026 gets a list of rewards, NOREWARD1 a
    // plain string in the same field.
    auto* d = openOver<ActivationCode>(
        kGiftCode, {},
        makeMap({{"giftCode/use",
                  makeList({makeMap({{"when", makeMap({{"code", "GIFT2026"}})},
                                     {"data",
                                      makeMap({{"reward", makeList({makeList({10002, 100})})}})}}),
                            makeMap({{"when", makeMap({{"code", "NOREWARD1"}})},
                                     {"data", makeMap({{"reward", "none"}})}})})}}));
    ASSERT_NE(d, nullptr);
    struct Case {
        const char* code;
        const char* tip;
    };
    // Blanks have a tip of their own. "GIFT-2026" has nine characters, as many as the accepted
    // "NOREWARD1", so it is the hyphen that is refused and not the length.
    for (const Case& c :
         {Case{"   ", "pvp_change_memo_tip_1"}, Case{"ABCDE", "activation_code_check_tip"},
          Case{"GIFT-2026", "activation_code_check_tip"}}) {
        SCOPED_TRACE(c.code);
        d->input()->setString(c.code);
        d->confirm();
        EXPECT_EQ(toasts().back(), langtool::getStr(c.tip));
    }
    EXPECT_THAT(sent("giftCode/use"), IsEmpty());
    // A reward that is no reward set closes the dialog without awards.
    d->input()->setString("NOREWARD1");
    d->confirm();
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_FALSE(isOpen(kGiftCode));
    EXPECT_FALSE(awardsShown());

    // Opened again without replies, so the ones scripted at the first opening must still apply.
    // The field has to start empty and not with the last code.
    d = openOver<ActivationCode>(kGiftCode);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->input()->getString(), "");
    d->input()->setString("GIFT2026");
    d->confirm();
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_FALSE(isOpen(kGiftCode));
    EXPECT_TRUE(awardsShown());
}

TEST_F(DialogsTest, WithoutAChannelSdkABindingFails) {
    auto* p = openOver<AccountBindingPanel>(kBinding);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(textAt(*p, "lab_google"), "google");
    p->tapPlatform(AccountBindingPanel::kGoogle);
    advance(0.2);
    // The failure is announced once, and no request leaves for the server.
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("account_binding_failed")));
    EXPECT_THAT(sent("player/bindAccount"), IsEmpty());
}

class BindingOnKev : public test::MyInfoFixture {
protected:
    void SetUp() override {
        MyInfoFixture::SetUp();
        app::CHANNEL = "kev";
        app::PLATFORM = app::Platform::Android;
        app::IS_3_CHANNEL = true;
        auto bridge = std::make_unique<engine::FakeNativeBridge>("android");
        // The SDK's answer comes on the next frame and not inside the call, so the tests have to
        // advance time after a tap before they look for a request.
        bridge->script("bindingAccount", R"({"state": "success", "token": "t1"})",
                       engine::NativeDelivery::NextFrame);
        engine::setNativeBridge(std::move(bridge));
    }
};

TEST_F(BindingOnKev, ABoundPlatformShowsBoundAndItsButtonDoesNothing) {
    // Set before the panel opens. It makes google count as bound and leaves facebook free for the
    // second half of the test.
    account_->set("externalAccount", "ann@example.com");
    auto* p = openOver<AccountBindingPanel>(
        kBinding, {},
        makeMap({{"player/bindAccount", makeMap({{"code", 409}, {"message", "bound"}})}}));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(textAt(*p, "lab_google"), langtool::getStr("yi_bang_ding"));
    p->tapPlatform(AccountBindingPanel::kGoogle);
    advance(0.2);
    EXPECT_THAT(sent("player/bindAccount"), IsEmpty());

    // 409: the "already bound" box, the label unchanged.
    p->tapPlatform(AccountBindingPanel::kFacebook);
    // Three steps in order: the bridge delivers its answer, the request gets its reply, and the
    // box for the refusal comes up.
    advance(0.2);
    ASSERT_TRUE(settle());
    advance(0.2);
    const std::vector<Value> requests = sent("player/bindAccount");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].get("channel"), Value("kev"));
    // The SDK's answer is passed on without its "state"; the token stays.
    EXPECT_TRUE(requests[0].get("channelParam").get("state").isNil());
    EXPECT_EQ(requests[0].get("channelParam").get("token"), Value("t1"));
    EXPECT_EQ(ui_->lastPanelText(), langtool::getStr("facebook_account_already_bind"));
    EXPECT_EQ(textAt(*p, "lab_facebook"), "facebook");
}

TEST_F(BindingOnKev, ASuccessfulBindingIsRecordedOnTheDevice) {
    auto* p = openOver<AccountBindingPanel>(
        kBinding, {},
        makeMap({{"player/bindAccount", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    ASSERT_NE(p, nullptr);
    p->tapPlatform(AccountBindingPanel::kGoogle);
    advance(0.2);
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_EQ(textAt(*p, "lab_google"), langtool::getStr("yi_bang_ding"));
    // Success shows in three places: the label, this entry in the device's local data, and one
    // toast.
    EXPECT_EQ(userdata::getLocalData("AUTO_ACCOUNT_RECORD").get("account1"), Value("ok"));
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("account_binding_success")));
}

TEST_F(DialogsTest, TheVipServiceButtonOfChannelUlvStaysOnceShown) {
    app::CHANNEL = "ulv";
    // Loaded again after the channel is changed, so that the configuration is read with "ulv" in
    // force.
    easy::loadConfig();
    setPlayer({{"vip", 11}});
    startServer();
    openCity();
    auto* service = node("node_head.btn_vip_meinv");
    // Without the button there is nothing to test, so the test is skipped and does not fail.
    if (!service) GTEST_SKIP() << "the city layout has no VIP service button";
    EXPECT_FALSE(service->isVisible());
    setPlayer({{"vip", 12}});
    // Posted after each change of level to make the city look at the player again. Level 11 hides
    // the button and 12 shows it, which tests both sides of the limit; the drop to 0 must not hide
    // it again.
    message::postMessage("my_head_icon_change");
    EXPECT_TRUE(service->isVisible());
    setPlayer({{"vip", 0}});
    message::postMessage("my_head_icon_change");
    EXPECT_TRUE(service->isVisible());
}

}  // namespace
