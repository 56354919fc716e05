// The mailbox on the real view stack against the loopback server: the lines and their order, the
// first line read at once, the reading page of a taken item mail, take, take-all, delete-all, the
// badge flag written on closing and set by a new-mail push; and the rules of a mail's type and
// state and of a line's subject.

#include "views/city/mail/mail_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model_link.h"
#include "stub_views.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/city_fixture.h"
#include "views/city/mail/mail_rules.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the mailbox against scripted replies, then checks the rules behind it without a screen. A
// screen test scripts the list and the other mail actions, starts the server and calls open(),
// which also waits for the list and the first mail's read request. Taps go through helpers that
// wait for the replies, and results are read from the view's own mails, its nodes, the stubbed
// award display and the requests received. The rule tests call mail_rules directly and need
// neither server nor city.
Value mail(int64_t id, int64_t type, int64_t state, const Value& items = Value()) {
    Value m = makeMap({{"id", id},
                       {"type", type},
                       {"state", state},
                       {"subject", "Mail " + std::to_string(id)},
                       {"from", "Server"},
                       {"content", "Body"},
                       {"date", "2026-03-03 10:00:00"}});
    if (!items.isNil()) m.set("items", items);
    return m;
}
// Always carries a data field, even an empty one; the test of a reply without data therefore
// writes its reply out by hand.
Value ok(const Value& data = makeTable()) {
    return makeMap({{"code", 0}, {"data", data}});
}

class Mailbox : public test::CityFixture {
protected:
    // Replies for the whole mailbox, so a test changes just what it is about. The mails may be a
    // list or a record. The take-all reward, 900 of item 10001, matches no mail's own items, which
    // lets a test tell the two sources apart.
    Value actions(const Value& mails) const {
        return makeMap(
            {{"mail/getMailList", ok(makeMap({{"mailList", mails}}))},
             {"mail/read", ok()},
             {"mail/getReward", ok()},
             {"mail/whileGetReward", ok(makeMap({{"reward", makeMap({{"10001", 900}})}}))},
             {"mail/delete", ok()},
             {"mail/whileDelete", ok()}});
    }
    MailView* open() {
        // Opens the city on the first call and reuses it later. A test may also open it
        // beforehand, for instance to drop the city's own requests from the log.
        if (!city_) openCity();
        ui_->stackUI(MailView::kViewName, {Value(int64_t{1})});
        advance(0.5);
        EXPECT_TRUE(settle());
        advance(0.1);
        return dynamic_cast<MailView*>(ui_->getStackTopView());
    }
    std::vector<int64_t> ids(const MailView& view) const {
        std::vector<int64_t> out;
        for (const Value& m : view.mails())
            out.push_back(m.getInt("id"));
        return out;
    }
    // An ASSERT leaves just this helper, not the calling test, and needs a void function. That is
    // why open(), which returns the view, uses EXPECT.
    void tapNode(MailView& view, std::string_view path) {
        engine::Node* n = view.getResourceNode(path);
        ASSERT_NE(n, nullptr) << path;
        engine::touch::tap(engine::touch::centreOf(*n));
        ASSERT_TRUE(settle());
        advance(0.3);
    }
    void confirmBox() {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* v = dynamic_cast<ViewBase*>(child.get()))
                if (v->getViewName() == "common.message_box") {
                    // Gives the box time to finish opening before it is tapped.
                    advance(0.5);
                    engine::touch::tap(
                        engine::touch::centreOf(*v->getResourceNode("panel_box.btn_confirm")));
                    ASSERT_TRUE(settle());
                    advance(0.2);
                    // Leaves the walk over the layer's children at once, since confirming may have
                    // changed them. Falling out of the loop instead means that no box was found.
                    return;
                }
        FAIL() << "no message box";
    }
    bool mailFlag() const { return account_->get("redDot").getBool("mail"); }
};

TEST_F(Mailbox, LinesByIdTheFirstReadAtOnceATakenMailDimmed) {
    const Value items = makeMap({{"10001", 500}});
    // A record with keys in no useful order: the lines must follow the ids downwards, whatever the
    // keys are.
    startServer(actions(makeMap({{"a", mail(3, 0, 1)},
                                 {"b", mail(9, 1, 2, items)},
                                 {"c", mail(5, 1, 3, items)},
                                 {"d", mail(12, 0, 0)},
                                 {"e", makeMap({{"type", 0}})}})));
    openCity();
    // Drops what the city itself asked for, so the requests seen below come from opening the
    // mailbox.
    server_.received.clear();
    MailView* view = open();
    ASSERT_NE(view, nullptr);
    // State 3 is not listed; a mail without id is skipped.
    EXPECT_THAT(ids(*view), ElementsAre(12, 9, 3));
    EXPECT_THAT(sent("mail/read"), ElementsAre(R"({"mailId":12})"));
    // The view's own copy went from 0 to 1 with the read request, which is also why the dot is
    // gone.
    EXPECT_EQ(view->mails()[0].getInt("state"), 1);
    engine::Widget* first = view->list().getItems()[0];
    EXPECT_FALSE(nodetool::get(*first, "img_dot")->isVisible());
    EXPECT_TRUE(nodetool::get(*first, "img_select")->isVisible());

    // Mail 9 is an item mail in state 2, already taken: its item carries a tick, and the page
    // offers delete where an untaken mail offers take.
    engine::touch::tap(engine::touch::centreOf(*view->list().getItems()[1]));
    advance(0.3);
    EXPECT_EQ(view->selectedMail().getInt("id"), 9);
    engine::Node* row = view->getResourceNode("panel_mail.panel_content.panel_read.node_items");
    ASSERT_EQ(row->getChildren().size(), 1u);
    EXPECT_NE(nodetool::get(*row->getChildren()[0], "img_tick"), nullptr);
    EXPECT_TRUE(
        view->getResourceNode("panel_mail.panel_content.panel_read.btn_delete")->isVisible());
    EXPECT_FALSE(view->getResourceNode("panel_mail.panel_content.panel_read.btn_get")->isVisible());
    EXPECT_EQ(view->getResourceNode("panel_mail.panel_content.panel_read.sc_content")
                  ->getContentSize()
                  .height,
              460);
}

TEST_F(Mailbox, TakeShowsTheMailsOwnItemsAndTakeAllTheReplysReward) {
    const Value items = makeMap({{"10002", 50}});
    // Mail 7 comes first and is selected on opening. It has been read but not taken, so it can
    // still be taken.
    startServer(actions(
        makeList({mail(7, 1, 1, items), mail(4, 1, 0, makeMap({{"901", 1}})), mail(2, 0, 1)})));
    test::StubViews stubs({"common.awards_display"});
    MailView* view = open();
    ASSERT_NE(view, nullptr);
    tapNode(*view, "panel_mail.panel_content.panel_read.btn_get");
    // Taking one mail sets state 3. A mail that arrives in that state is left out of the list, but
    // this one keeps its line while the screen stays open.
    EXPECT_EQ(view->mails()[0].getInt("state"), 3);
    ASSERT_EQ(stubs.opened().size(), 1u);
    // The reply to a single take holds no reward, so the 50 can come just from the mail's own
    // items.
    EXPECT_EQ(stubs.opened()[0].args.at(0).get(Value(int64_t{10002})), Value(int64_t{50}));
    // The line keeps its item-mail icon without the dot; the first line is selected again.
    engine::Widget* line = view->list().getItems()[0];
    EXPECT_FALSE(nodetool::get(*line, "img_dot")->isVisible());
    EXPECT_NE(dynamic_cast<engine::ImageView*>(nodetool::get(*line, "img_icon"))
                  ->getPictureName()
                  .find("youxiang_wp"),
              std::string::npos);
    // Closes the award on top, so that the mailbox can be tapped again.
    ui_->getStackTopView()->onClose();
    advance(0.5);

    stubs.clear();
    engine::touch::tap(
        engine::touch::centreOf(*view->getResourceNode("panel_mail.panel_content.btn_get_all")));
    // Steps until mail 4 is marked as taken, state 2 here instead of the 3 of a single take.
    // Waiting longer would run past the short gap before the award opens.
    ASSERT_TRUE(test::pumpUntil([&] { return view->mails()[1].getInt("state") == 2; },
                                test::kCityWatchdogFrames));
    EXPECT_THAT(stubs.opened(), IsEmpty());  // the reward follows 0.1 s later
    advance(0.2);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(0).get(Value(int64_t{10001})), Value(int64_t{900}));
}

TEST_F(Mailbox, DeleteAllRemovesOnlyReadTextAndTakenItemMails) {
    struct Case {
        const char* name;
        Value mails;
        std::vector<std::string> requests;
        std::vector<int64_t> left;
    };
    const Value items = makeMap({{"10001", 5}});
    // In the first case 5, 2 and 1 go: two read text mails and a taken item mail. Mail 4 is unread
    // and mail 3 still holds its items, so both stay, and 4, now on top, is read at once; hence
    // the second request. The last case has nothing to delete, so neither box nor request appears.
    const Case cases[] = {
        {"read, unread and taken",
         makeList({mail(1, 0, 1), mail(2, 1, 2, items), mail(3, 1, 0, items), mail(4, 0, 0),
                   mail(5, 0, 1)}),
         {"mail/whileDelete", "mail/read"},
         {4, 3}},
        // The highest was read on opening and goes; the unread one stays and is read next.
        {"unread text mails",
         makeList({mail(1, 0, 0), mail(2, 0, 0)}),
         {"mail/whileDelete", "mail/read"},
         {1}},
        {"only item mails not taken", makeList({mail(1, 1, 0, items)}), {}, {1}},
    };
    // One list reply per case, used in turn as the screen is opened, so the order must match that
    // of the cases.
    Value turns = makeTable();
    for (const Case& c : cases)
        turns.asTable().append(ok(makeMap({{"mailList", c.mails}})));
    Value script = actions(Value());
    script.set("mail/getMailList", turns);
    startServer(script);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailView* view = open();
        ASSERT_NE(view, nullptr);
        // Opening may already have read a mail; that request must not count towards the deletion.
        server_.received.clear();
        tapNode(*view, "panel_mail.panel_content.btn_delete_all");
        if (!c.requests.empty()) confirmBox();
        EXPECT_EQ(received(), c.requests);
        EXPECT_EQ(ids(*view), c.left);
        clearScreens();
    }
}

TEST_F(Mailbox, ClosingWritesTheBadgeFlagAndANewMailPushSetsIt) {
    Value script = actions(Value());
    // One list for each of the two openings. In the first, mail 2 is read on opening and mail 1
    // stays unread, so closing sets the flag; in the second nothing is unread and closing clears
    // it.
    script.set("mail/getMailList",
               makeList({ok(makeMap({{"mailList", makeList({mail(1, 0, 0), mail(2, 0, 0)})}})),
                         ok(makeMap({{"mailList", makeList({mail(3, 0, 1)})}}))}));
    startServer(script);
    MailView* view = open();
    ASSERT_NE(view, nullptr);
    view->onClose();
    advance(0.3);
    EXPECT_TRUE(mailFlag());  // mail 1 is still unread

    view = open();
    ASSERT_NE(view, nullptr);
    view->onClose();
    advance(0.3);
    EXPECT_FALSE(mailFlag());
    installPushHost("");
    // The flag was false a moment ago and the mailbox is closed, so it can be set here just by the
    // push.
    server_.server().pushAll(
        jsonEncode(makeMap({{"code", 0}, {"data", makeMap({{"functionType", 2}})}})));
    advance(0.5);
    EXPECT_TRUE(mailFlag());
}

TEST_F(Mailbox, AReplyWithoutDataClosesTheScreen) {
    // A successful code with the request's tag but no data: the screen has nothing to list and
    // must take itself off the stack.
    startServer(makeMap(
        {{"mail/getMailList", makeMap({{"text", R"({"code":0,"requestTag":{requestTag}})"}})}}));
    openCity();
    ui_->stackUI(MailView::kViewName, {Value(int64_t{1})});
    advance(0.5);
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_EQ(ui_->getUIStackTopIdx(), 0);
}

TEST(MailRules, TypeAndStateDecideEveryPlace) {
    struct Case {
        Value type;
        Value state;
        bool notTaken, taken, dot, deletable, removed, leftOut;
    };
    // Type 0 is a text mail, where state 1 means read. Type 1 is an item mail, which keeps its dot
    // when read and loses it when taken, in state 2 or 3. An unread text mail is deletable by
    // itself yet survives delete-all, and state 3 alone keeps an item mail off the list.
    const Case cases[] = {
        {Value(int64_t{0}), Value(int64_t{0}), false, false, true, true, false, false},
        {Value(int64_t{0}), Value(int64_t{1}), false, false, false, true, true, false},
        {Value(int64_t{1}), Value(int64_t{0}), true, false, true, false, false, false},
        {Value(int64_t{1}), Value(int64_t{1}), true, false, true, false, false, false},
        {Value(int64_t{1}), Value(int64_t{2}), false, true, false, true, true, false},
        {Value(int64_t{1}), Value(int64_t{3}), false, true, false, true, true, true},
        {Value("x"), Value("y"), false, false, true, true, false, false},  // both count 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.describe() + "/" + c.state.describe());
        const Value m = makeMap({{"type", c.type}, {"state", c.state}});
        EXPECT_EQ(mail_rules::itemMailNotTaken(m), c.notTaken);
        EXPECT_EQ(mail_rules::itemMailTaken(m), c.taken);
        EXPECT_EQ(mail_rules::showsDot(m), c.dot);
        EXPECT_EQ(mail_rules::deletable(m), c.deletable);
        EXPECT_EQ(mail_rules::removedAfterDeleteAll(m), c.removed);
        EXPECT_EQ(mail_rules::leftOut(m), c.leftOut);
    }
}

TEST(MailRules, SubjectsAreCutToTwentySevenBytesOnACharacterBoundary) {
    const std::string cjk = "\xe5\x85\xac";  // three bytes
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += cjk;
    struct Case {
        std::string subject;
        std::string line;
    };
    // Up to 27 bytes stay as they are; a longer subject keeps 27 and gets the dots on top of them.
    // Ten characters of three bytes make 30, and the cut at 27 leaves nine whole ones.
    const Case cases[] = {
        {std::string(27, 'a'), std::string(27, 'a')},
        {std::string(28, 'b'), std::string(27, 'b') + "..."},
        {ten, ten.substr(0, 27) + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        EXPECT_EQ(mail_rules::lineSubject(Value(c.subject)), c.line);
    }
    // A subject that is a number is shown as its text.
    EXPECT_EQ(mail_rules::lineSubject(Value(int64_t{12345})), "12345");
}

TEST(MailRules, ListsTakeListOrRecordAndGiveTheDate) {
    // A mailList that is neither list nor record gives no mails instead of failing.
    EXPECT_THAT(mail_rules::mailList(makeMap({{"mailList", "none"}})), IsEmpty());
    const std::vector<Value> list = mail_rules::mailList(
        makeMap({{"mailList", makeList({mail(1, 0, 0), makeMap({{"id", 4}, {"date", "bad"}})})}}));
    ASSERT_EQ(list.size(), 2u);
    // Mail 4 sorts before mail 1. Its date cannot be read and gives an empty day, but the mail is
    // kept; mail 1 keeps the day without the time.
    EXPECT_EQ(list[0].getString("ymd"), "");
    EXPECT_EQ(list[1].getString("ymd"), "2026-03-03");
}

}  // namespace
