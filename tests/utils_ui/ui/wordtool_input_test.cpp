/*
 * Types into a text field and checks what wordtool's listener leaves in it and what it tells the
 * screen. The store of the fixture forbids "ab" in English; a test chooses platform and mask, adds
 * the listener, attaches the field, inserts text and closes the input. told_ collects the reported
 * pairs of text and event, so the tests see the order of the reports as well as the final string.
 */
#include "utils_ui/ui/wordtool_input.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "def/app_def.h"
#include "presentation_fixture.h"
#include "store_fixture.h"
#include "utils/wordtool.h"

namespace {

using engine::TextFieldEventType;

class WordtoolInputTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        app::LANGUAGE = "en";
        app::PLATFORM = app::DESKTOP_PLATFORM;
        wordtool::load();
        field_ = engine::TextField::create();
    }
    void TearDown() override {
        // A test that stopped early may leave the field attached, so the input is closed before
        // the presentation goes.
        field_->detachWithIME();
        app::LANGUAGE.clear();
        app::PLATFORM = app::DESKTOP_PLATFORM;
        wordtool::load();
        PresentationFixture::TearDown();
    }
    // Records what the screen is told.
    wordtool::TextChange recorder() {
        return [this](const std::string& text, TextFieldEventType event) {
            told_.emplace_back(text, event);
        };
    }

    // A member is built before SetUp() runs, so the forbidden word is in the store when SetUp()
    // calls wordtool::load().
    fixture::ScopedStore store_{{}, {{"forbidden_words", R"({"1": {"en": "ab"}})"}}};
    Ref<engine::TextField> field_;
    std::vector<std::pair<std::string, TextFieldEventType>> told_;
};

TEST_F(WordtoolInputTest, MasksOnTheDesktopAsThePlayerTypes) {
    wordtool::load();
    wordtool::addListener(*field_, "*", recorder());
    field_->attachWithIME();
    field_->insertText("xa");
    // The forbidden word is complete only across both inserts: "xa" passes, then "xaby" becomes
    // "x**y". The filter therefore has to look at the whole text, not at the inserted piece.
    field_->insertText("by");
    field_->deleteBackward();
    field_->detachWithIME();
    EXPECT_EQ(field_->getString(), "x**");
    EXPECT_EQ(told_, (decltype(told_){{"xa", TextFieldEventType::InsertText},
                                      {"x**y", TextFieldEventType::InsertText},
                                      {"x**", TextFieldEventType::DeleteBackward},
                                      {"x**", TextFieldEventType::DetachWithIme}}));
}

TEST_F(WordtoolInputTest, OnPhonesOnlyTheClosedInputIsFiltered) {
    wordtool::load();
    app::PLATFORM = app::Platform::Android;
    // An empty mask cuts the word out, so "xaby" ends as "xy"; the insertion itself is not
    // reported on this platform.
    wordtool::addListener(*field_, "", recorder());
    field_->attachWithIME();
    field_->insertText("xaby");
    EXPECT_EQ(field_->getString(), "xaby");
    field_->detachWithIME();
    EXPECT_EQ(field_->getString(), "xy");
    EXPECT_EQ(told_, (decltype(told_){{"xy", TextFieldEventType::DetachWithIme}}));
}

// Masking gives "**" for a text it refuses without a word; written back, the field could never
// be emptied.
TEST_F(WordtoolInputTest, TextWithoutForbiddenWordsIsNeverRewritten) {
    struct Case {
        const char* what;
        const char* language;
        const char* typed;
        int deletes;
        const char* kept;
    };
    const Case cases[] = {
        {"emptied", "en", "x", 1, ""},
        {"blank", "en", "  ", 0, "  "},
        {"digits only in cn", "cn", "123", 0, "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::LANGUAGE = c.language;
        // A new field for each case, so the listener and text of the one before play no part.
        Ref<engine::TextField> field = engine::TextField::create();
        told_.clear();
        wordtool::addListener(*field, "*", recorder());
        field->attachWithIME();
        field->insertText(c.typed);
        for (int i = 0; i < c.deletes; ++i)
            field->deleteBackward();
        field->detachWithIME();
        EXPECT_EQ(field->getString(), c.kept);
        // back() on an empty vector is undefined, so the test stops here if nothing was reported.
        ASSERT_FALSE(told_.empty());
        EXPECT_EQ(told_.back(), std::pair(std::string(c.kept), TextFieldEventType::DetachWithIme));
    }
}

TEST_F(WordtoolInputTest, WithoutAMaskTheTextStays) {
    wordtool::load();
    // No mask is not the same as an empty one: "ab" stays in the text instead of being cut out.
    wordtool::addListener(*field_, std::nullopt, recorder());
    field_->attachWithIME();
    field_->insertText("xaby\n");  // a line feed ends the input
    EXPECT_EQ(field_->getString(), "xaby");
    // The line feed closes the input without a call to detachWithIME() and is not part of the
    // text.
    EXPECT_EQ(told_, (decltype(told_){{"xaby", TextFieldEventType::InsertText},
                                      {"xaby", TextFieldEventType::DetachWithIme}}));
}

}  // namespace
