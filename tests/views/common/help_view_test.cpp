/*
 * Drives the help screen from its start id to the rows on display: a block of help_page rows is
 * chosen, their texts are found by key, split at "|" and parsed for tags, and the resulting lines
 * are laid out in a list. Tests write pages and texts into the shared data tables first, then open
 * the screen, because it gathers them while opening. Rows are built over several frames, so frames
 * must be stepped before the list is read. Helpers turn rows and tabs into short strings, while
 * layout tests compare node positions and sizes directly.
 */
#include "views/common/help_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_screens_fixture.h"
#include "developer_build.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "log_capture.h"
#include "settings/build_settings.h"

namespace {

using ::testing::ElementsAre;

// Pages and texts added by a test go into the same tables the screen reads. The page table is
// built anew for each test, so added pages do not carry over.
class HelpViewTest : public test::CommonScreensFixture {
public:
    void SetUp() override {
        CommonScreensFixture::SetUp();
        // The shipped help pages, beside the shipped texts the fixture loads.
        auto text = engine::content::readText("res/config/data/help_page.json");
        // A failed assertion leaves only this function, so the remaining setup is skipped.
        ASSERT_TRUE(text);
        auto doc = jsonDecode(*text);
        ASSERT_TRUE(doc);
        Ref<Table> rows = Table::make();
        // JSON object keys are strings, while addPage() stores its rows under integers; converting
        // the keys here lets both kinds of row be found by number.
        doc->asTable().forEach(
            [&](const Value& k, const Value& row) { rows->set(numericKey(k), row); });
        data().set("help_page", Value(std::move(rows)));
    }
    // The returned value is a handle on the shared table, so setting something through it changes
    // what the screen will read.
    static Value data() { return tsv::store().get("data"); }
    // A help page row and the texts of its keys.
    static void addPage(int64_t id, const Value& row) { data().get("help_page").set(id, row); }
    // The key is the page's "explain" pattern with %s replaced by an index from 0 up to and
    // including "number": a number of 2 asks for the texts _0, _1 and _2.
    static void addText(const std::string& key, const std::string& text) {
        data().get("string_map").set(key, makeMap({{"en", text}}));
    }

    // The reference holds nothing; a test that closes the screen and then inspects it must keep
    // its own Ref.
    HelpView& open(const Value& args) {
        Ref<ViewBase> view = ui_->stackUI("common.help_view", {args});
        auto* help = dynamic_cast<HelpView*>(view.get());
        EXPECT_NE(help, nullptr);
        return *help;
    }
    // Every row's texts, left to right: a label's text, "[image]" or "[icon]".
    static std::vector<std::string> rows(const HelpView& view) {
        std::vector<std::string> out;
        // Children are told apart by class: a label gives its text, another widget counts as an
        // icon and what remains as a picture. A row without children gives an empty string, which
        // is how blank rows appear in the expectations.
        for (engine::Widget* row : view.list()->getItems()) {
            std::string line;
            for (const Ref<engine::Node>& child : row->getChildren()) {
                if (!line.empty()) line += " | ";
                if (auto* label = dynamic_cast<engine::Label*>(child.get()))
                    line += label->getString();
                else if (dynamic_cast<engine::Widget*>(child.get()))
                    line += "[icon]";
                else
                    line += "[image]";
            }
            out.push_back(line);
        }
        return out;
    }
    // A tab reads as its name, its label and "(shown)" when disabled, for example "801 Basics
    // (shown)". The current page's tab is the disabled one, so it cannot be chosen again.
    static std::vector<std::string> tabTexts(const HelpView& view) {
        std::vector<std::string> out;
        for (engine::Button* tab : view.tabs()) {
            auto* label = dynamic_cast<engine::Text*>(tab->getChildByName("sm_rule"));
            out.push_back(tab->getName() + " " + (label ? label->getString() : "?") +
                          (tab->isEnabled() ? "" : " (shown)"));
        }
        return out;
    }
};

TEST_F(HelpViewTest, TabsNamedByTag104ShowTheFirstTabsPage) {
    HelpView& view = open(makeMap({{"startId", 800}}));
    advance(0.5);
    // Four pages but three tabs: the screen opens on 801, the first page that has a tab, not on
    // 800.
    ASSERT_EQ(view.pages().size(), 4u);
    // These are text keys; the tabs themselves show the texts found under them.
    EXPECT_THAT(view.tabNames(), ElementsAre("help_tab_801", "help_tab_802", "help_tab_803"));
    EXPECT_THAT(tabTexts(view), ElementsAre("801 Basics (shown)", "802 Rewards", "803 Tips"));
    // The title and the tab row take turns: a block with tabs shows the row and hides the title.
    EXPECT_FALSE(view.titleArea()->isVisible());
    EXPECT_TRUE(view.tabRow()->isVisible());
    EXPECT_EQ(view.shownPage(), 801);
    EXPECT_THAT(rows(view),
                ElementsAre("How the arena works", "You fight the defence teams of other players.",
                            "Each win raises your rank; a loss lowers it a little.", "[image]",
                            "Daily reward: | [icon] | [icon] | [icon]"));
    // The tabs stand 210 apart; the shown one is disabled and lit.
    EXPECT_EQ(view.tabs()[1]->getPositionX() - view.tabs()[0]->getPositionX(), 210);
    auto* shown = dynamic_cast<engine::Text*>(view.tabs()[0]->getChildByName("sm_rule"));
    const ui::Color lit = ui::TEXT_COLOR[1];
    EXPECT_EQ(shown->getTextColor(), (engine::Color4B{lit.r, lit.g, lit.b, lit.a}));

    // A tab's tap shows its page; the screen stays.
    engine::touch::tap(engine::touch::centreOf(*view.tabs()[2]));
    advance(0.5);
    EXPECT_EQ(view.shownPage(), 803);
    EXPECT_THAT(tabTexts(view), ElementsAre("801 Basics", "802 Rewards", "803 Tips (shown)"));
    // The tap landed on a tab, so it must not count as a tap beside the screen, which would close
    // it.
    EXPECT_NE(view.getParent(), nullptr);
    EXPECT_GT(view.list()->getItemCount(), 2u);
}

TEST_F(HelpViewTest, ABlockWithoutTabsShowsItsFirstRow) {
    // Help 100: one page, whose tag 10 replaces the default title.
    HelpView& view = open(makeMap({{"startId", 100}}));
    advance(0.5);
    EXPECT_TRUE(view.tabs().empty());
    // The start id names the block; the page shown is the row 101 found in it.
    EXPECT_EQ(view.shownPage(), 101);
    EXPECT_TRUE(view.titleArea()->isVisible());
    EXPECT_EQ(view.labTitle()->getString(), "Game Rules");
    // Text and size both come from tag 10; without one the title is "Rules" at size 20.
    EXPECT_EQ(view.labTitle()->getFontSize(), 36);
    EXPECT_THAT(rows(view), ElementsAre("Collect heroes, raise them and send them into battle.",
                                        "Tap outside this panel to close it."));

    // A block of one row at 900: no tabs even with a tag 104 naming three.
    addPage(900, makeMap({{"explain", "help_900_%s"}, {"number", 0}}));
    addText("help_900_0", "<c104>help_tab_801\\help_tab_802\\help_tab_803</c>only page");
    // The start id is passed as text here and must be read as the number 900.
    HelpView& single = open(makeMap({{"startId", "900"}}));
    advance(0.5);
    EXPECT_TRUE(single.tabs().empty());
    // The tag 104 is taken out of the text even though no tabs come of it.
    EXPECT_THAT(rows(single), ElementsAre("only page"));
}

TEST_F(HelpViewTest, AStartIdThatIsNoNumberShowsAnEmptyListUnderTheDefaultTitle) {
    // The last id is a proper number but leads to no page, and has to end the same way as the
    // values that are no number.
    for (const Value& id : {Value("abc"), Value(), Value(makeTable()), Value(12345)}) {
        SCOPED_TRACE(id.describe());
        HelpView& view = open(makeMap({{"startId", id}}));
        // Closing takes the view off the stack; this reference keeps it alive through the frames
        // stepped afterwards.
        Ref<ViewBase> keep(&view);
        advance(0.3);
        EXPECT_EQ(view.list()->getItemCount(), 0u);
        EXPECT_TRUE(view.titleArea()->isVisible());
        EXPECT_EQ(view.labTitle()->getString(), "Rules");
        EXPECT_EQ(view.labTitle()->getFontSize(), 20);
        view.onClose();
        advance(0.5);
    }
    // Not a record at all.
    Ref<ViewBase> bare = ui_->stackUI("common.help_view", {Value(800)});
    advance(0.3);
    EXPECT_EQ(dynamic_cast<HelpView&>(*bare).list()->getItemCount(), 0u);
}

TEST_F(HelpViewTest, AKeyWithoutTextIsLoggedAndSkipped) {
    // A number of 2 asks for three texts, and the one with index 1 is deliberately not added
    // below.
    addPage(9700, makeMap({{"explain", "help_9700_%s"}, {"number", 2}, {"spacing", 10}}));
    addText("help_9700_0", "first");
    addText("help_9700_2", "third");
    test::LogCapture log;
    const int level = debugLevel();
    // The level is raised just for the opening, when the texts are gathered and the messages
    // logged. It is put back before the first assertion, so a failure cannot leave it raised for
    // later tests.
    setDebugLevel(2);
    HelpView& view = open(makeMap({{"startId", 9700}}));
    setDebugLevel(level);
    advance(0.3);
    ASSERT_EQ(view.pages().size(), 1u);
    // The missing text leaves no gap: the third one directly follows the first.
    EXPECT_EQ(view.pages()[0].texts.size(), 2u);
    EXPECT_THAT(rows(view), ElementsAre("first", "third"));
    EXPECT_TRUE(log.contains("help startId: 9700"));
    EXPECT_EQ(
        log.count(LogLevel::Warn, "[help] 帮助文本 key: help_9700_1 未配置！ 请检查是否需要它！"),
        1u);
    // Rows are as high as 15 plus the spacing.
    EXPECT_EQ(view.list()->getItem(0)->getContentSize().height, 25);

    // A page whose keys all lack text is an empty list.
    addPage(650, makeMap({{"explain", "help_650_%s"}, {"number", 1}}));
    HelpView& empty = open(makeMap({{"startId", 650}}));
    advance(0.3);
    EXPECT_EQ(empty.list()->getItemCount(), 0u);
}

TEST_F(HelpViewTest, ALongTextBecomesSeveralRowsAndHidesTheRestOfItsLine) {
    addPage(500, makeMap({{"explain", "help_500_%s"}, {"number", 0}, {"leftOffset", 30}}));
    // 100 characters of 15 points (the test metric at size 30): wider than 1211.
    const std::string longText(100, 'a');
    // The "|" ends the first line, so "short" is a line of its own and must survive whatever
    // happens to the long one. The long piece also sets colour 5 and size 20, which its wrapped
    // rows have to keep.
    addText("help_500_0", "<c102>10002</c><c50>" + longText + "\\5\\20</c>|short");
    HelpView& view = open(makeMap({{"startId", 500}}));
    advance(0.5);
    const std::vector<std::string> shown = rows(view);
    ASSERT_EQ(shown.size(), 3u);
    // Exact equality also shows that the icon standing before the text on that line is not
    // displayed.
    EXPECT_EQ(shown[0] + shown[1], longText);
    EXPECT_EQ(shown[2], "short");
    // The wrapped rows start where the text would have: after the icon.
    engine::Node* label = view.list()->getItem(0)->getChildren()[0].get();
    // The left offset is 30. A larger x shows that the icon's width still counts, although the
    // icon itself is gone.
    EXPECT_GT(label->getPositionX(), 30);
    auto* text = dynamic_cast<engine::Label*>(label);
    EXPECT_EQ(text->getFontSize(), 20);
    const ui::Color c5 = ui::TEXT_COLOR[5];
    EXPECT_EQ(text->getTextColor(), (engine::Color4B{c5.r, c5.g, c5.b, c5.a}));
}

TEST_F(HelpViewTest, ElementsStandLeftToRightAfterTheOffsetAndTheShifts) {
    addPage(
        400,
        makeMap({{"explain", "help_400_%s"}, {"number", 0}, {"leftOffset", 40}, {"spacing", 6}}));
    // Three lines: one with text, shift, icon and text, an empty one between the two bars, and one
    // whose only item has no row in the item table.
    addText("help_400_0", "ab<c0>10</c><c102>902\\3\\0.5</c>cd||<c102>777</c>");
    HelpView& view = open(makeMap({{"startId", 400}}));
    advance(0.5);
    ASSERT_EQ(view.list()->getItemCount(), 3u);
    engine::Widget* row = view.list()->getItem(0);
    // The shift moves what follows but adds no node, so four elements give three children.
    ASSERT_EQ(row->getChildrenCount(), 3u);
    engine::Node* ab = row->getChildren()[0].get();
    engine::Node* icon = row->getChildren()[1].get();
    engine::Node* cd = row->getChildren()[2].get();
    EXPECT_EQ(ab->getPositionX(), 40);
    // The label starts at the offset 40; its width and the shift of 10 then place the icon.
    EXPECT_EQ(icon->getPositionX(), 40 + ab->getContentSize().width + 10);
    // The next element follows the icon's scaled width, not its full width.
    EXPECT_EQ(cd->getPositionX(), icon->getPositionX() + icon->getContentSize().width * 0.5);
    EXPECT_EQ(icon->getScale(), 0.5);
    // The row takes the icon's scaled height and the spacing; everything is centred in it.
    const double height = icon->getContentSize().height * 0.5 + 6;
    EXPECT_EQ(row->getContentSize().height, height);
    EXPECT_EQ(ab->getPositionY(), height / 2);
    EXPECT_EQ(icon->getPositionY(), height / 2);
    // An empty piece adds an empty row; an item without a row is left out.
    EXPECT_EQ(view.list()->getItem(1)->getChildrenCount(), 0u);
    // A row without content is 15 high plus the spacing of 6.
    EXPECT_EQ(view.list()->getItem(1)->getContentSize().height, 21);
    EXPECT_EQ(view.list()->getItem(2)->getChildrenCount(), 0u);

    // An icon's tap shows the item's tips.
    engine::touch::tap(engine::touch::centreOf(*icon));
    advance(0.1);
    ASSERT_EQ(ui_->getStackTopView()->getViewName(), "common.tips.tips_entrance");
    const std::vector<Value>& args = ui_->getStackTopView()->initArgs();
    ASSERT_GE(args.size(), 2u);
    // The second argument carries the item, with the count of 3 from the tag's second field.
    EXPECT_EQ(args[1].get("itemId"), Value(902));
    EXPECT_EQ(args[1].get("count"), Value(3));
}

TEST_F(HelpViewTest, PicturesOutsideThePackageOrMissingShowThePlaceholder) {
    addPage(300, makeMap({{"explain", "help_300_%s"}, {"number", 0}}));
    // One good path, then a path climbing out of the package, an absolute one, a web address, and
    // a path inside the package with no file behind it.
    addText("help_300_0",
            "<c101>help_yq/help_arena.astc\\0.5</c>|<c101>../../etc/passwd.astc</c>|"
            "<c101>/abs.astc</c>|<c101>http://x/y.astc</c>|<c101>help_yq/none.astc</c>");
    test::LogCapture log;
    HelpView& view = open(makeMap({{"startId", 300}}));
    advance(0.3);
    std::vector<std::string> pictures;
    for (engine::Widget* row : view.list()->getItems()) {
        // at() throws on an empty row, so a picture that was left out fails the test instead of
        // being read past the end.
        auto* sprite = dynamic_cast<engine::Sprite*>(row->getChildren().at(0).get());
        pictures.push_back(sprite ? sprite->getPictureName() : "<none>");
    }
    const std::string placeholder = "3_lingsansucai_yq/weizhi_avatar.astc";
    EXPECT_THAT(pictures, ElementsAre("help_yq/help_arena.astc", placeholder, placeholder,
                                      placeholder, placeholder));
    // The three outside paths are warned about; the missing file lies inside the package and gets
    // the placeholder without this warning.
    EXPECT_EQ(log.count(LogLevel::Warn, "picture outside the package"), 3u);
    // The row is as high as the picture unscaled.
    EXPECT_EQ(view.list()->getItem(0)->getContentSize().height, 120);
    // The tag's scale shrinks the picture itself, not the height its row takes.
    EXPECT_EQ(view.list()->getItem(0)->getChildren()[0]->getScale(), 0.5);
}

TEST_F(HelpViewTest, RewardBracketsShowOneRowEachOnlyWithBrackets) {
    // Help 802 is a reward page: only the first line of each text shows.
    const Value serverTsv = makeList({
        makeMap({{"min", 1}, {"max", 1}, {"rewards", makeList({makeList({10002, 50})})}}),
        makeMap(
            {{"min", 2},
             {"max", "3"},
             {"rewards", makeList({makeList({10002, 20}), makeList({"", 5}), makeList({10001})})}}),
        makeMap({{"min", 4}, {"max", -1}, {"rewards", makeTable()}}),
        makeMap({{"min", "x"}, {"max", 5}}),
        makeMap({{"min", 6}, {"max", "-1"}}),
    });
    HelpView& view = open(makeMap({{"startId", 800}, {"serverTsv", serverTsv}}));
    // Help 800 opens on 801, so the reward page has to be chosen explicitly. Rendering starts
    // afresh for it before any frame has been stepped.
    view.showPage(802);
    advance(0.5);
    // Equal bounds give one rank; 2 and the text "3" give "2 - 3", where the reward with an empty
    // id is dropped, leaving two icons of three. An upper bound of -1, as number or text, reads
    // "last". The bracket whose lower bound is no number still takes up a row, an empty one.
    EXPECT_THAT(rows(view),
                ElementsAre("Rank 1 | [icon]", "Rank 2 - 3 | [icon] | [icon]", "Rank 4 - last",
                            "Rank 6 - last", "", "Rewards are sent by mail every day at 21:00."));
    // The first icon starts at the column width (260) from the line's start (40), each next one
    // after the one before; icons are at 0.6.
    engine::Widget* second = view.list()->getItem(1);
    engine::Node* first = second->getChildren()[1].get();
    EXPECT_EQ(first->getPositionX(), 40 + 260);
    EXPECT_EQ(first->getScale(), 0.6);
    // 300 is where the first icon starts; the second follows its width at 0.6.
    EXPECT_EQ(second->getChildren()[2]->getPositionX(), 300 + first->getContentSize().width * 0.6);
    // The bracket's label takes the tag's colour 12.
    auto* label = dynamic_cast<engine::Label*>(second->getChildren()[0].get());
    const ui::Color c12 = ui::TEXT_COLOR[12];
    EXPECT_EQ(label->getTextColor(), (engine::Color4B{c12.r, c12.g, c12.b, c12.a}));

    // Without brackets the reward line adds nothing at all.
    HelpView& bare = open(makeMap({{"startId", 800}}));
    bare.showPage(802);
    advance(0.5);
    EXPECT_THAT(rows(bare), ElementsAre("Rewards are sent by mail every day at 21:00."));
}

TEST_F(HelpViewTest, RowsAreAddedOneLinePerFrame) {
    addPage(200, makeMap({{"explain", "help_200_%s"}, {"number", 0}}));
    std::string text = "line 1";
    for (int i = 2; i <= 120; ++i)
        text += "|line " + std::to_string(i);
    addText("help_200_0", text);
    HelpView& view = open(makeMap({{"startId", 200}}));
    // The count is noted after every frame and only differences are compared, so the test does not
    // depend on how many rows the first frame brings.
    std::vector<size_t> counts;
    for (int frame = 0; frame < 5; ++frame) {
        director().stepFrame(0.01);
        counts.push_back(view.list()->getItemCount());
    }
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_EQ(counts[i] - counts[i - 1], 1u);
    // After 100 frames the rest comes at once.
    advance(1.1);
    // 5 frames and then 110 make 115, fewer than the 120 lines, so one row per frame could not
    // have got this far; the remainder must have come in one go.
    EXPECT_EQ(view.list()->getItemCount(), 120u);
    // The flag is back at 0 once rendering has ended.
    EXPECT_EQ(app_.uiCoroutineFlag, 0);
    // Finished: at the top, the rows below the visible area hidden.
    EXPECT_EQ(view.list()->getScrolledPercentVertical(), 0);
    EXPECT_TRUE(view.list()->getItem(0)->isVisible());
    // Hiding rows outside the visible area must not remove them: all 120 still count as items.
    EXPECT_FALSE(view.list()->getItem(119)->isVisible());

    // Showing a page while one renders ends that rendering first.
    view.showPage(201);
    director().stepFrame(0.01);
    director().stepFrame(0.01);
    view.showPage(201);
    advance(2);
    // A total above 120 would mean that rows of two renderings had ended up in one list.
    EXPECT_EQ(view.list()->getItemCount(), 120u);
}

TEST_F(HelpViewTest, ATapBesideTheScreenClosesIt) {
    HelpView& view = open(makeMap({{"startId", 100}}));
    // The view is inspected after it has closed, so the test needs its own hold on it.
    Ref<ViewBase> keep(&view);
    advance(0.5);
    tapBackdrop();
    advance(0.1);
    EXPECT_EQ(view.getParent(), nullptr);
    // The closing sound is played exactly once for the tap.
    EXPECT_EQ(played("ui/button_close"), 1);
}

TEST_F(HelpViewTest, TheDeveloperPanelRebuildsTheScreenForAnyHelpId) {
    // The skip comes before the editor flag is changed, so a skipped run leaves the flag alone.
    SKIP_WITHOUT_DEVELOPER_BUILD();
    // This has to be set before the screen opens, because the controls are shown or hidden while
    // opening.
    gBuildSettings.EDITOR_ENABLE = true;
    HelpView& view = open(makeMap({{"startId", 800}}));
    advance(0.5);
    engine::Node* choice = view.getResourceNode("choice1");
    engine::Node* panel = view.getResourceNode("panel_test1");
    ASSERT_TRUE(choice->isVisible());
    engine::touch::tap(engine::touch::centreOf(*choice));
    EXPECT_TRUE(panel->isVisible());
    auto* input =
        dynamic_cast<engine::TextField*>(view.getResourceNode("panel_test1.test_helpid1"));
    // The field already holds an id, so closing the panel untouched asks for help 100.
    EXPECT_EQ(input->getString(), "100");
    engine::touch::tap(engine::touch::centreOf(*view.getResourceNode("panel_test1.close1")));
    advance(0.5);
    EXPECT_FALSE(panel->isVisible());
    // The same view is rebuilt in place: it stays on the stack, its start id changes from 800 to
    // 100, and the tabs give way to a title.
    EXPECT_NE(view.getParent(), nullptr);
    EXPECT_EQ(view.startId(), 100);
    EXPECT_TRUE(view.tabs().empty());
    EXPECT_EQ(view.labTitle()->getString(), "Game Rules");
    gBuildSettings.EDITOR_ENABLE = false;
}

TEST_F(HelpViewTest, TheDeveloperPanelIsHiddenOutsideTheEditor) {
    // Set explicitly, so the result does not depend on what ran before.
    gBuildSettings.EDITOR_ENABLE = false;
    HelpView& view = open(makeMap({{"startId", 800}}));
    // Checked without stepping a frame, so the controls must be hidden as soon as the screen is
    // open.
    EXPECT_FALSE(view.getResourceNode("choice1")->isVisible());
    EXPECT_FALSE(view.getResourceNode("panel_test1")->isVisible());
}

}  // namespace
