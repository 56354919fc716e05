// The naming dialog of a team preset over a stacked screen: the default name, the 6-character
// limit, the masked name it posts, the hook of the screen below, and the ways out that save
// nothing.

#include "views/city/myinfo/activation_team_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_ui_fixture.h"
#include "config/tsv.h"
#include "engine/touch_injection.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "mvc/view_registry.h"
#include "utils/message.h"
#include "utils/wordtool.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the naming dialog on the live view stack with real typing and real taps. The fixture puts
// one word into the forbidden list, opens the login view as a base, and collects the argument of
// each save message in a vector. A host screen stacked under the dialog collects what it is handed
// through the listener hook. Comparing these two records separates the masked name that is posted
// from the entered name that the screen below receives.
constexpr std::string_view kDialog = "city.myinfo.activation_team_name";

// A screen below the dialog that offers the hook.
class NamingHost final : public test::PlainView, public TeamNameListener {
public:
    static constexpr ResourceFile<NamingHost> RESOURCE_FILENAME{"ui_test_plain"};
    // Stores a copy, because the view passed in need not outlive the call.
    void callBackSave(std::string_view name) override { names.emplace_back(name); }
    std::vector<std::string> names;
};
const mvc::ViewRegistration<NamingHost> kHostRegistration{"test.naming_host"};

class NamingDialog : public test::GameUIFixture {
protected:
    void SetUp() override {
        GameUIFixture::SetUp();
        // A forbidden word of the test's own.
        Value store = tsv::store();
        store.get("data").set("forbidden_words",
                              makeMap({{1, makeMap({{"en", "cheat"}, {"cn", "cheat"}})}}));
        // Has to follow the table change above, so that the load finds the test's word.
        wordtool::load();
        ui_->switchUI("login.view");
        message::regMessage("save_team_count_change", this,
                            [](NamingDialog& self, std::string_view, Args args) {
                                self.posted.push_back(args.empty() ? "<none>" : args[0].toString());
                            });
    }
    void TearDown() override {
        // The handler refers to this fixture, which gtest destroys after the test, so it is
        // removed before that.
        message::unRegTargetMessages(this);
        GameUIFixture::TearDown();
    }

    // The local reference ends on return, so the raw pointer is good only while the view stack
    // holds the dialog. A fatal assertion cannot be used in a function that returns a value, so
    // callers must check for null themselves.
    ActivationTeamName* open() {
        Ref<ViewBase> v = ui_->stackUI(kDialog);
        auto* dialog = dynamic_cast<ActivationTeamName*>(v.get());
        EXPECT_NE(dialog, nullptr);
        // The stack's touch cover of the first 0.4 s.
        wait(0.5);
        return dialog;
    }
    // Types into the field as the input method does: attached, the text, Return.
    static void type(engine::TextField& field, std::string_view erase, std::string_view text) {
        field.attachWithIME();
        // One delete for each byte, which equals one for each character with the ASCII names
        // erased here: "Preset" takes six.
        for (size_t i = 0; i < erase.size(); ++i)
            field.deleteBackward();
        field.insertText(std::string(text) + "\n");
    }
    static void tap(engine::Node& node) { engine::touch::tap(engine::touch::centreOf(node)); }
    bool dialogOpen() const { return ui_->getStackViewByName(kDialog) != nullptr; }

    std::vector<std::string> posted;
};

TEST_F(NamingDialog, ItStartsWithTheDefaultNameAndKeepsSixCharacters) {
    ActivationTeamName* dialog = open();
    ASSERT_NE(dialog, nullptr);
    engine::TextField& field = *dialog->inputName();
    EXPECT_EQ(field.getString(), "Preset");
    EXPECT_EQ(field.getPlaceHolder(), "Tap to enter a name");
    EXPECT_EQ(field.getMaxLength(), 6);
    EXPECT_TRUE(field.isMaxLengthEnabled());
    // Six characters, counted in UTF-8 characters.
    type(field, field.getString(), "Dragons\xC3\xA9");
    EXPECT_EQ(field.getString(), "Dragon");
    // Seven characters of three bytes each, 21 bytes in all. A limit of six bytes would keep two
    // of them, so a length of 6 proves that characters are counted.
    type(field, field.getString(),
         "\xE9\xBE\x99\xE9\xBE\x99\xE9\xBE\x99\xE9\xBE\x99\xE9\xBE\x99"
         "\xE9\xBE\x99\xE9\xBE\x99");
    EXPECT_EQ(field.getStringLength(), 6u);
}

TEST_F(NamingDialog, ConfirmPostsTheMaskedNameAndHandsTheEnteredOneToTheScreenBelow) {
    struct Case {
        const char* name;
        const char* typed;  // nullptr: the field untouched
        const char* entered;
        const char* saved;
    };
    const Case cases[] = {
        {"the default name", nullptr, "Preset", "Preset"},
        {"a name of the player's", "Aces", "Aces", "Aces"},
        {"a cleared field", "", "", "**"},
        {"blanks only", "   ", "   ", "**"},
        {"a forbidden word", "cheat!", "cheat!", "*****!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The fixture is shared by all the cases, so the messages of the previous one must go; the
        // host is new each time and starts with no names.
        posted.clear();
        // Stacked before the dialog, so that the host is the screen directly below it on confirm.
        Ref<ViewBase> below = ui_->stackUI("test.naming_host");
        auto* host = dynamic_cast<NamingHost*>(below.get());
        ASSERT_NE(host, nullptr);
        ActivationTeamName* dialog = open();
        ASSERT_NE(dialog, nullptr);
        // A null leaves "Preset" in place, while an empty string still types: six deletes and
        // Return, which clears the field.
        if (k.typed) type(*dialog->inputName(), dialog->inputName()->getString(), k.typed);
        tap(*dialog->btnConfirm());
        EXPECT_FALSE(dialogOpen());
        // Exactly one post for each confirm. In "cheat!" the five letters of the word become five
        // stars and the "!" stays, while the host gets the text unmasked.
        EXPECT_THAT(posted, ElementsAre(k.saved));
        EXPECT_THAT(host->names, ElementsAre(k.entered));
        below->onClose();
    }
}

TEST_F(NamingDialog, CancelAndATapOutsideCloseItWithoutASave) {
    ActivationTeamName* dialog = open();
    ASSERT_NE(dialog, nullptr);
    tap(*dialog->btnCancel());
    EXPECT_FALSE(dialogOpen());
    open();
    engine::touch::tap({20, 20});
    EXPECT_FALSE(dialogOpen());
    // Checked once at the end, so it covers both ways out.
    EXPECT_THAT(posted, IsEmpty());
}

}  // namespace
