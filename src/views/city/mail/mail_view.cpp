/*
 * Shows the mailbox: a list of lines on the left and the selected mail on the right. onCreate asks
 * for the list, setMailData stores it in `mails_`, and resetView builds one entry of `lines_` per
 * mail and selects the first. Both containers refer to the same mail tables, so a state written
 * after a server reply is seen through either one. Reading, collecting and deleting wait for the
 * reply before they change a mail, its line or the list. On closing, the dots still visible decide
 * the badge flag.
 */
#include "views/city/mail/mail_view.h"

#include <algorithm>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/format.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/sprite.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "uieasy/time_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/richtext.h"
#include "views/city/mail/mail_badge.h"
#include "views/city/mail/mail_rules.h"
#include "views/common/reward_row.h"

namespace {

const mvc::ViewRegistration<MailView> kRegistration{MailView::kViewName};

constexpr std::string_view kItemMailIcon = "3_lingsansucai_yq/youxiang_wp.astc";
constexpr std::string_view kUnreadIcon = "3_lingsansucai_yq/youxiang_wd.astc";
constexpr std::string_view kReadIcon = "3_lingsansucai_yq/youxiang_yd.astc";
constexpr double kListPadding = 10;
constexpr double kArrowGap = 20;
constexpr double kItemScale = 0.9;
constexpr double kItemGap = 19;
constexpr double kBodyWidth = 1037;
constexpr double kBodyWithItems = 460;
constexpr double kBodyAlone = 610;
constexpr double kTextSize = 33;
constexpr double kTextWidth = 1000;
constexpr double kLineSpacing = 17;
constexpr double kTextInset = 18;
constexpr double kAwardDelay = 0.1;

// Gives null both for a missing child and for one of another type, so callers test the result
// before using it.
template <class T = engine::Node>
T* child(engine::Node& line, std::string_view name) {
    return dynamic_cast<T*>(nodetool::get(line, name));
}

// How long ago the server-zone date was; nothing for a date not in that form.
std::string dateAgo(const Value& date) {
    if (!date.isString()) return "";
    const std::optional<int64_t> at = timetool::getLocalTimestamp2ByStr(date.asString());
    return at ? uieasy::getTimeAgoStr(Value(*at)) : std::string();
}

engine::Color3B colour3(ui::Color c) {
    return {c.r, c.g, c.b};
}

}  // namespace

void MailView::bindNodes() {
    btnClose_ = bind<engine::Button>("panel_mail.btn_close");
    panelEmpty_ = bind<engine::Widget>("panel_mail.panel_empty");
    panelContent_ = bind<engine::Widget>("panel_mail.panel_content");
    list_ = bind<engine::ListView>("list_mail");
    btnGetAll_ = bind<engine::Button>("panel_mail.panel_content.btn_get_all");
    btnDeleteAll_ = bind<engine::Button>("panel_mail.panel_content.btn_delete_all");
    labTitle_ = bind<engine::Text>("lab_title");
    imgArrowLeft_ = bind<engine::ImageView>("img_arrow_left");
    imgArrowRight_ = bind<engine::ImageView>("img_arrow_right");
    imgItemsBg_ = bind<engine::ImageView>("img_items_bg");
    nodeItems_ = bind("node_items");
    scContent_ = bind<engine::ScrollView>("sc_content");
    labDate_ = bind<engine::Text>("lab_date");
    labSender_ = bind<engine::Text>("lab_sender");
    btnGet_ = bind<engine::Button>("panel_mail.panel_content.panel_read.btn_get");
    btnDelete_ = bind<engine::Button>("panel_mail.panel_content.panel_read.btn_delete");
    lineTemplate_ = bind<engine::Widget>("panel_line");
}

void MailView::onBeforeInit() {
    useParentAsBg_ = 1;
}

void MailView::onCreate(Args) {
    addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    // Clears what an earlier creation may have left, so no handler can act on old mails before the
    // list arrives.
    mails_.clear();
    lines_.clear();
    selected_ = Value();
    loaded_ = false;
    lineTemplate_->setVisible(false);
    // Both panels stay hidden until the reply tells whether there are mails; without a network
    // object they remain so.
    panelEmpty_->setVisible(false);
    panelContent_->setVisible(false);
    list_->setScrollBarEnabled(false);
    scContent_->setScrollBarEnabled(false);
    widgetex::onClick(
        *btnClose_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    widgetex::onClick(*btnGet_, [this](const widgetex::ClickPayload&) { receiveMail(); });
    widgetex::onClick(*btnGetAll_, [this](const widgetex::ClickPayload&) { receiveAll(); });
    widgetex::onClick(*btnDelete_, [this](const widgetex::ClickPayload&) { removeMail(); });
    widgetex::onClick(*btnDeleteAll_, [this](const widgetex::ClickPayload&) { removeAll(); });
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "mail/getMailList",
        [this](const Value& reply) {
            const Value data = reply.get("data");
            // A reply without a data table leaves nothing to show, so the view closes.
            if (!data.isTable()) {
                onClose();
                return;
            }
            setMailData(data);
            resetView(true);
        },
        {}, ReplyOwner(this));
}

void MailView::setMailData(const Value& data) {
    mails_ = mail_rules::mailList(data);
    // The bulk buttons test this flag, so an empty list that has arrived can be told from one
    // still awaited.
    loaded_ = true;
}

// Brings the panels into line with `mails_`. Pass true after a new list, which recreates all
// lines; pass false after a change of state or a removal, where the existing widgets are kept. In
// both cases the selection returns to the first line, and that may send a read request for it.
void MailView::resetView(bool rebuild) {
    panelEmpty_->setVisible(mails_.empty());
    panelContent_->setVisible(!mails_.empty());
    if (rebuild) {
        list_->removeAllItems();
        lines_.clear();
        for (const Value& mail : mails_) {
            lines_.push_back(createMailItem(mail));
            list_->pushBackCustomItem(lines_.back().widget);
        }
    }
    list_->setPadding(0, kListPadding, 0, kListPadding);
    list_->forceDoLayout();
    if (!lines_.empty()) selectMail(0);
}

// Makes a line by cloning the template, which is itself hidden, so the clone has to be made
// visible. Labels absent from the template are skipped.
MailView::Line MailView::createMailItem(const Value& mail) {
    Line line{refCast<engine::Widget>(lineTemplate_->clone()), mail};
    engine::Widget& w = *line.widget;
    w.setVisible(true);
    if (auto* t = child<engine::Text>(w, "lab_subject"))
        t->setString(mail_rules::lineSubject(mail.get("subject")));
    if (auto* t = child<engine::Text>(w, "lab_time")) t->setString(dateAgo(mail.get("date")));
    if (auto* t = child<engine::Text>(w, "lab_from"))
        t->setString(uieasy::fmtServerPushStr(mail.get("from")));
    if (engine::Node* mark = nodetool::get(w, "img_select")) mark->setVisible(false);
    changeMailDisplayAccState(line);
    // The handler captures the mail, not its index: indices shift when dropLines removes lines
    // above it, so the current index is searched at each click.
    widgetex::onClick(w, [this, mail](const widgetex::ClickPayload&) {
        for (size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i].mail == mail) selectMail(i);
    });
    return line;
}

// Sets the icon and dot from the mail's present state, and has to be called after each state
// change. Item mail keeps one icon throughout; the read and unread icons belong to the other
// mails. The dot matters beyond display, since onClose reads it.
void MailView::changeMailDisplayAccState(const Line& line) {
    const Value& mail = line.mail;
    std::string_view icon = kReadIcon;
    if (mail_rules::typeOf(mail) == 1)
        icon = kItemMailIcon;
    else if (mail_rules::stateOf(mail) == 0)
        icon = kUnreadIcon;
    if (auto* image = child<engine::ImageView>(*line.widget, "img_icon")) image->loadTexture(icon);
    if (engine::Node* dot = nodetool::get(*line.widget, "img_dot"))
        dot->setVisible(mail_rules::showsDot(mail));
}

// Finds the line by its mail, as a reply may arrive after the line was removed; then the result is
// null. The pointer is good until `lines_` next changes.
const MailView::Line* MailView::lineOf(const Value& mail) const {
    for (const Line& line : lines_)
        if (line.mail == mail) return &line;
    return nullptr;
}

// Marks the line, makes its mail the selected one and shows it. A mail in state 0 is first
// reported as read, and its page is drawn in the reply; for other states the page is drawn at
// once.
void MailView::selectMail(size_t index) {
    if (index >= lines_.size()) return;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (engine::Node* mark = nodetool::get(*lines_[i].widget, "img_select"))
            mark->setVisible(i == index);
    const Value mail = lines_[index].mail;
    selected_ = mail;
    if (mail_rules::stateOf(mail) != 0 || !gGameNet) {
        refreshRigthPage(mail);
        return;
    }
    gGameNet->doServerLogic(
        "mail/read",
        [this, mail](const Value&) {
            // Tested again because another reply may have moved the state on meanwhile; writing 1
            // over a 2 would make a collected mail look uncollected. Item mail goes to 1 here too
            // and keeps its dot, as it is not taken yet.
            if (mail_rules::stateOf(mail) == 0) mail.set("state", int64_t{1});
            if (const Line* line = lineOf(mail)) changeMailDisplayAccState(*line);
            refreshRigthPage(mail);
        },
        {mail.get("id")}, ReplyOwner(this));
}

// Redraws the whole right side for one mail: title, item row, body text, date, sender and buttons.
// Old icons and text are removed first, so it can be called repeatedly.
void MailView::refreshRigthPage(const Value& mail) {
    labTitle_->setString(uieasy::fmtServerPushStr(mail.get("subject")));
    // The width is read after the new title is set. A title centred at 500 and 200 wide puts the
    // arrows at 380 and 620.
    const double half = labTitle_->getContentSize().width / 2;
    imgArrowLeft_->setPositionX(labTitle_->getPositionX() - half - kArrowGap);
    imgArrowRight_->setPositionX(labTitle_->getPositionX() + half + kArrowGap);

    nodeItems_->removeAllChildren();
    const std::vector<std::pair<Value, Value>> items = mail.get("items").isTable()
                                                           ? uieasy::rewardItems(mail.get("items"))
                                                           : std::vector<std::pair<Value, Value>>{};
    const bool taken = mail_rules::itemMailTaken(mail);
    // Icons are collected first because the row can be centred only once its full width is known.
    std::vector<Ref<engine::Node>> icons;
    double width = 0;
    for (const auto& [id, count] : items) {
        if (!count.isNumber()) continue;
        uieasy::ItemIconParams params;
        params.light = true;
        // A taken mail still lists its items; the flag is passed on so that each icon can reflect
        // it.
        Ref<engine::Node> icon = reward_row::icon(id, count, params, kItemScale, taken);
        if (!icon) continue;
        width += icon->getContentSize().width * kItemScale;
        icons.push_back(icon);
    }
    // An empty row is handled apart because size() - 1 would wrap around for an unsigned 0.
    width += icons.empty() ? 0 : kItemGap * static_cast<double>(icons.size() - 1);
    const double rowWidth = imgItemsBg_->getContentSize().width;
    // Three icons 100 wide scale to 90 and need 270 + 38 = 308; in a row of 1000 they start at
    // 346, with centres at 391, 500 and 609. A row wider than its background starts at 0 instead
    // of a negative place.
    double x = std::max(0.0, rowWidth / 2 - width / 2);
    for (const Ref<engine::Node>& icon : icons) {
        const double w = icon->getContentSize().width * kItemScale;
        icon->setAnchorPoint({0.5, 0.5});
        icon->setPositionX(x + w / 2);
        x += w + kItemGap;
        nodeItems_->addChild(icon);
    }
    const bool row = !icons.empty();
    imgItemsBg_->setVisible(row);
    nodeItems_->setVisible(row);

    // Without items the text area takes over their space and grows from 460 to 610.
    const double height = row ? kBodyWithItems : kBodyAlone;
    scContent_->setContentSize({kBodyWidth, height});
    engine::Layout* inner = scContent_->getInnerContainer();
    inner->removeAllChildren();
    richtext::RichBlock body = richtext::createWithWidth(
        uieasy::fmtServerPushStr(mail.get("content")), kTextSize, kTextWidth,
        colour3(ui::TEXT_COLOR[9]), std::nullopt, kLineSpacing);
    const double textHeight = body.size.height + kTextInset;
    // The inner container is never lower than the visible area, which keeps short text at the top.
    // Text 100 high in the 610 area has its top edge at 592; text 700 high makes the container 718
    // and starts at 700.
    const double innerHeight = std::max(height, textHeight);
    scContent_->setInnerContainerSize({kBodyWidth, innerHeight});
    if (body.widget) {
        body.widget->setName("rich_text");
        body.widget->setAnchorPoint({0, 1});
        body.widget->setPosition({kTextInset, innerHeight - kTextInset});
        inner->addChild(body.widget);
    }
    // Comes after the new size and text, so each mail opens at its beginning whatever the last
    // scroll position was.
    scContent_->jumpToTop();

    labDate_->setString(mail.getString("ymd"));
    labSender_->setString(formatText("%s:%s", langtool::getStr("mail_sender_name"),
                                     uieasy::fmtServerPushStr(mail.get("from"))));
    // Exactly one button shows: item mail must be collected before it can be deleted, and other
    // mail has nothing to collect.
    const bool deletable = mail_rules::deletable(mail);
    btnDelete_->setVisible(deletable);
    btnGet_->setVisible(!deletable);
}

void MailView::receiveMail() {
    const Value mail = selected_;
    const ::Table* items = mail.get("items").tablePtr();
    // This also covers an empty selection, which has no item table.
    if (!items || items->empty() || !gGameNet) return;
    gGameNet->doServerLogic(
        "mail/getReward",
        [this, mail](const Value&) {
            // State 3 counts as taken, so the dot goes and the mail can be deleted. It stays in
            // this list, though mailList would leave out an item mail that arrives with state 3.
            mail.set("state", int64_t{3});
            if (const Line* line = lineOf(mail)) changeMailDisplayAccState(*line);
            resetView(false);
            // The awards come from the captured mail, since resetView has just moved the selection
            // to the first line.
            uieasy::showAwards(mail.get("items"));
        },
        {mail.get("id")}, ReplyOwner(this));
}

bool MailView::haveMailWithAttachment() const {
    return std::any_of(mails_.begin(), mails_.end(), mail_rules::itemMailNotTaken);
}

bool MailView::haveMailCanRemove() const {
    return std::any_of(mails_.begin(), mails_.end(), mail_rules::deletable);
}

// Collects the items of every mail with one request. The local list is checked first, so a message
// box replaces the request when there is nothing to collect.
void MailView::receiveAll() {
    if (!loaded_) return;
    if (!haveMailWithAttachment()) {
        uieasy::showMessageBox(makeMap(
            {{"content", langtool::getStr("mail_no_mail_can_get")}, {"yesText", "sm_confirm"}}));
        return;
    }
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "mail/whileGetReward",
        [this](const Value& reply) {
            for (const Line& line : lines_)
                if (mail_rules::itemMailNotTaken(line.mail)) {
                    // State 2 marks the mail as taken but, unlike 3, does not meet the leftOut
                    // rule.
                    line.mail.set("state", int64_t{2});
                    changeMailDisplayAccState(line);
                }
            resetView(false);
            const Value data = reply.get("data");
            const Value reward = data.isTable() ? data.get("reward") : Value();
            // `reward` is captured by value because the reply handler has returned by the time the
            // delayed action runs.
            engine::performWithDelay(
                *this, [reward] { uieasy::showAwards(reward); }, kAwardDelay);
        },
        {}, ReplyOwner(this));
}

// Removes the matching mails from `mails_`, `lines_` and the list widget together, so the three
// stay in step. The predicate runs on both containers and must give the same answer each time.
// Callers follow with resetView(false) to lay out the rest and select again.
void MailView::dropLines(const std::function<bool(const Value&)>& drop) {
    mails_.erase(std::remove_if(mails_.begin(), mails_.end(), drop), mails_.end());
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (!drop(it->mail)) {
            ++it;
            continue;
        }
        // The index is asked for anew on each round because earlier removals shift it, and before
        // the erase because the line still holds the widget.
        const int index = list_->getIndex(it->widget.get());
        if (index >= 0) list_->removeItem(static_cast<size_t>(index));
        it = lines_.erase(it);
    }
    // If the selected mail was among those removed, the selection is emptied, so the single-mail
    // buttons have nothing to act on.
    if (std::none_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.mail == selected_; }))
        selected_ = Value();
}

void MailView::removeMail() {
    const Value mail = selected_;
    if (!mail.isTable() || !mail_rules::deletable(mail) || !gGameNet) return;
    gGameNet->doServerLogic(
        "mail/delete",
        [this, mail](const Value&) {
            // Compares with the mail captured when the request was sent, as the player may have
            // selected another one by the time of the reply.
            dropLines([&mail](const Value& m) { return m == mail; });
            resetView(false);
        },
        {mail.get("id")}, ReplyOwner(this));
}

void MailView::removeAll() {
    if (!loaded_) return;
    if (!haveMailCanRemove()) {
        uieasy::showMessageBox(makeMap(
            {{"content", langtool::getStr("mail_no_mail_can_remove")}, {"yesText", "sm_confirm"}}));
        return;
    }
    // The message box may be answered after this view is gone, so its callback holds a weak
    // reference and does nothing when that yields null.
    const WeakRef<ViewBase> weak = weakSelf();
    uieasy::showMessageBox(makeMap({{"content", langtool::getStr("mail_tip_one_click_delete")},
                                    {"yesText", "sm_confirm"},
                                    {"noText", "sm_cancel"},
                                    {"yesCb", Value::function([weak](Args) {
                                         auto* self = dynamic_cast<MailView*>(weak.get());
                                         if (!self || !gGameNet) return Value();
                                         gGameNet->doServerLogic(
                                             "mail/whileDelete",
                                             [self](const Value&) {
                                                 self->dropLines(mail_rules::removedAfterDeleteAll);
                                                 self->resetView(false);
                                             },
                                             {}, ReplyOwner(self));
                                         return Value();
                                     })},
                                    {"noCb", Value::function([](Args) { return Value(); })}}));
}

// Sets the badge from the dots as they stand now, before the base class closes the view. One
// visible dot is enough to keep it on; with no lines left it is turned off.
void MailView::onClose() {
    const bool unread = std::any_of(lines_.begin(), lines_.end(), [](const Line& line) {
        const engine::Node* dot = nodetool::get(*line.widget, "img_dot");
        return dot && dot->isVisible();
    });
    mail_badge::setMailFlag(unread);
    ViewBase::onClose();
}
