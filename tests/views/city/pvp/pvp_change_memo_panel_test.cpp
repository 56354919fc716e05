// The declaration editor on the real view stack against the loopback server: the stored text,
// the count and the field's limit in characters, the blank refusal, masking and the wire form,
// the callback, one request while pending, the error that keeps the editor open, and the kinds
// that close it.

#include "views/city/pvp/pvp_change_memo_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "def/app_def.h"
#include "engine/touch_injection.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "log_capture.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/wordtool.h"
#include "views/city/city_fixture.h"
#include "views/city/pvp/pvp_zqdj_view.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kMemo = PVPChangeMemoPanel::kViewName;

// Runs the editor with the text configuration and word filter loaded. The language is global and
// one test changes it, so the fixture saves it and puts it back.
class PVPChangeMemoPanelTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        wordtool::load();
        // Saved before a test body runs, so TearDown restores the value the process had and later
        // tests do not inherit "cn".
        language_ = app::LANGUAGE;
    }
    void TearDown() override {
        app::LANGUAGE = language_;
        wordtool::clear();
        CityFixture::TearDown();
    }
    void start() {
        // The first reply is bound to the value "refusea" and answers with code 5; the second
        // accepts with code 0. A test picks the refusal by typing "refuse", which gains its
        // closing "a" on the wire.
        startServer(makeMap(
            {{"memo/setMemo", makeList({makeMap({{"when", makeMap({{"value", "refusea"}})},
                                                 {"code", 5},
                                                 {"message", "this declaration cannot be saved"}}),
                                        makeMap({{"code", 0}, {"data", makeTable()}})})}}));
        openCity();
    }
    // The editor of the kind with a callback that records what it gets.
    PVPChangeMemoPanel* open(const Value& kind, bool withCallback = true) {
        // Without a callback the kind is the sole argument, as the ranked arena's button passes
        // it.
        std::vector<Value> args{kind};
        if (withCallback)
            args.push_back(Value::function([this](Args a) {
                // A call without arguments is stored as nil, so it still counts as a call.
                saved_.push_back(a.empty() ? Value() : a[0]);
                return Value();
            }));
        ui_->stackUI(kMemo, args);
        advance(0.6);
        // The result is null when the editor closed itself or another view is on top, hence the
        // ASSERT_NE after each use.
        return dynamic_cast<PVPChangeMemoPanel*>(ui_->getStackTopView());
    }
    static engine::TextField& field(PVPChangeMemoPanel& v) {
        return *dynamic_cast<engine::TextField*>(
            v.getResourceNode("panel_box.img_input_bg.input_pvp_memo"));
    }
    static std::string count(PVPChangeMemoPanel& v) {
        return dynamic_cast<engine::Text*>(v.getResourceNode("panel_box.lab_cur_len"))->getString();
    }
    // Types as the player does: the field attached, the text inserted, the input ended.
    static void type(PVPChangeMemoPanel& v, std::string_view text) {
        engine::TextField& f = field(v);
        f.attachWithIME();
        f.insertText(text);
        f.detachWithIME();
    }
    // Collects the values in order of arrival since the server started; a test with several sends
    // compares against an earlier count.
    std::vector<Value> sentValues() const {
        std::vector<Value> out;
        for (const Value& m : server_.received)
            if (m.get("action").describe() == "memo/setMemo") out.push_back(m.get("value"));
        return out;
    }
    // Looks at the top view alone, so an editor lying under another view reads as not open.
    bool isOpen() const {
        return dynamic_cast<PVPChangeMemoPanel*>(ui_->getStackTopView()) != nullptr;
    }

    std::string language_;
    // What the callback received, one entry per call.
    std::vector<Value> saved_;
};

TEST_F(PVPChangeMemoPanelTest, TheFieldStartsWithTheStoredTextAndCountsCharacters) {
    start();
    // Declarations are stored by kind. Kind 1 ends in the wire form's extra "a", which the field
    // must drop, leaving 14 characters. Kind 3 holds a number instead of text.
    setRecord(ModulesRecord::memoModule, makeMap({{"1", "Hold the line.a"}, {"3", 2026}}));
    PVPChangeMemoPanel* v = open(Value(1));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(field(*v).getString(), "Hold the line.");
    EXPECT_EQ(count(*v), "(14/15)");
    // Deleting every character counts 0.
    engine::TextField& f = field(*v);
    f.attachWithIME();
    // Fourteen deletions match the 14 characters of the stored text.
    for (int i = 0; i < 14; ++i)
        f.deleteBackward();
    EXPECT_EQ(count(*v), "(0/15)");
    // 20 letters stop at 15; 15 Chinese characters count 15.
    f.insertText("abcdefghijklmnopqrst");
    EXPECT_EQ(f.getString(), "abcdefghijklmno");
    EXPECT_EQ(count(*v), "(15/15)");
    // The field is emptied again, otherwise the limit of 15 would turn away the next insert.
    for (int i = 0; i < 15; ++i)
        f.deleteBackward();
    // Sixteen characters go in and 15 stay. Each takes three bytes in UTF-8, so a limit counted in
    // bytes would cut the text after five.
    f.insertText("一二三四五六七八九十一二三四五六");
    EXPECT_EQ(count(*v), "(15/15)");
    EXPECT_EQ(f.getString(), "一二三四五六七八九十一二三四五");
    v->onClose();
    advance(0.2);

    // A stored declaration of the wrong kind starts the field empty.
    v = open(Value(3));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(field(*v).getString(), "");
    EXPECT_EQ(count(*v), "(0/15)");
}

TEST_F(PVPChangeMemoPanelTest, ConfirmSendsTheMaskedTextInWireForm) {
    struct Case {
        const char* what;
        const char* language;
        const char* typed;
        std::optional<const char*> sent;  // nothing: refused before sending
        const char* callback;
    };
    // The text is masked first and gets its "a" last: in Chinese "2026" becomes "**" and goes out
    // as "**a". The callback gets the masked text without the "a". A leading space is kept, so "
    // a" is sent as " aa".
    const Case cases[] = {
        {"spaces only", "en", "   ", std::nullopt, ""},
        {"a space and a letter", "en", " a", " aa", " a"},
        {"a year in English", "en", "2026", "2026a", "2026"},
        {"a year in Chinese", "cn", "2026", "**a", "**"},
        {"a forbidden word", "en", "no cheat here", "no ***** herea", "no ***** here"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The refused case leaves its editor open, so the screens are cleared before the next one.
        clearScreens();
        app::LANGUAGE = c.language;
        // Loaded again after the language is set, because the same "2026" is masked in Chinese and
        // kept in English.
        wordtool::load();
        saved_.clear();
        // The server's list grows over the whole loop, so each case is measured from its own
        // start.
        const size_t before = sentValues().size();
        PVPChangeMemoPanel* v = open(Value(2));
        ASSERT_NE(v, nullptr);
        // Emptied first so that the sent text consists of the typed characters alone.
        field(*v).setString("");
        type(*v, c.typed);
        v->tapConfirm();
        ASSERT_TRUE(settle());
        advance(0.1);
        const std::vector<Value> sent = sentValues();
        // A refusal must leave no trace but the toast: no request, no callback, and the editor
        // still on top.
        if (!c.sent) {
            EXPECT_EQ(sent.size(), before);
            EXPECT_THAT(toasts(), ElementsAre("Please enter some text."));
            EXPECT_TRUE(isOpen());
            EXPECT_THAT(saved_, IsEmpty());
            continue;
        }
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back(), Value(*c.sent));
        EXPECT_THAT(saved_, ElementsAre(Value(c.callback)));
        EXPECT_FALSE(isOpen());
    }
}

TEST_F(PVPChangeMemoPanelTest, OneRequestWhilePendingAndAnErrorKeepsTheEditorOpen) {
    start();
    PVPChangeMemoPanel* v = open(Value(1));
    ASSERT_NE(v, nullptr);
    // The capture starts before the tap so that it holds the error line logged when the reply
    // arrives.
    test::LogCapture log;
    field(*v).setString("refuse");
    v->tapConfirm();
    // The second tap comes while the first request is unanswered and must not send another.
    v->tapConfirm();
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_EQ(sentValues().size(), 1u);
    EXPECT_THAT(saved_, IsEmpty());
    // The standard error panel shows; the editor stays and can send again.
    EXPECT_TRUE(log.contains("onServerError message:this declaration cannot be saved"));
    // The editor is checked through its weak reference and its parent, not through isOpen(), which
    // would fail if the error panel were the top view.
    const WeakRef<ViewBase> editor = v->weakSelf();
    ASSERT_NE(editor.get(), nullptr);
    ASSERT_NE(editor->getParent(), nullptr);
    field(*v).setString("Hello");
    // This send goes through because the refused reply has ended the pending state.
    v->tapConfirm();
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sentValues(), ElementsAre(Value("refusea"), Value("Helloa")));
    EXPECT_THAT(saved_, ElementsAre(Value("Hello")));
    EXPECT_FALSE(isOpen());
}

TEST_F(PVPChangeMemoPanelTest, AKindMissingOrOutOfRangeClosesTheEditor) {
    start();
    // The kinds that open are 1 to 3, so 0 and 4 test both edges. The nil case opens the view with
    // no argument at all.
    for (const Value& kind : {Value(), Value(0), Value(4), Value("pvp")}) {
        SCOPED_TRACE(kind.describe());
        test::LogCapture log;
        if (kind.isNil())
            ui_->stackUI(kMemo);
        else
            ui_->stackUI(kMemo, {kind});
        advance(0.6);
        EXPECT_FALSE(isOpen());
        // The log line shows that the editor itself chose to close, which isOpen() alone would not
        // tell from a view that did not open.
        EXPECT_TRUE(log.contains("the editor closes"));
    }
}

TEST_F(PVPChangeMemoPanelTest, TheRankedArenasMemoButtonOpensKindOneWithoutACallback) {
    start();
    // The stub takes the editor's place under its name and records the arguments it was opened
    // with.
    test::StubViews stubs({std::string(kMemo)});
    ui_->stackUI(PVPZQDJView::kViewName, {makeMap({{"rank", 10}, {"pkData", makeList({})}})});
    advance(0.6);
    auto* ranked = dynamic_cast<PVPZQDJView*>(ui_->getStackTopView());
    ASSERT_NE(ranked, nullptr);
    engine::touch::tap(engine::touch::centreOf(*ranked->getResourceNode("btn_memo")));
    advance(0.2);
    ASSERT_EQ(stubs.opened().size(), 1u);
    // Exactly one argument: the kind 1, with no callback after it.
    EXPECT_THAT(stubs.opened()[0].args, ElementsAre(Value(1)));
}

}  // namespace
