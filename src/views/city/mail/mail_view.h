#pragma once
// The mailbox: the player's mails, highest id first, one shown on the reading page, with the
// take, take-all, delete and delete-all requests.
//
// Model: the list is fetched once when the screen opens and afterwards changed only by the
// replies of its requests, which set the states a mail goes through (mail_rules.h). Every line
// holds its mail's record, shared with the list, so a state change shows on the line when it is
// redrawn. After every reset the first line is selected. Closing writes the mail badge flag of
// the account: whether a line still shows its dot.

#include <vector>

#include "base/value.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "mvc/view_base.h"

class MailView final : public ViewBase {
public:
    static constexpr ResourceFile<MailView> RESOURCE_FILENAME{"ui_mail"};
    static constexpr std::string_view kViewName = "city.mail.mail";

    const char* typeName() const override { return "MailView"; }
    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onClose() override;

    // The listed mails, highest id first.
    const std::vector<Value>& mails() const { return mails_; }
    engine::ListView& list() const { return *list_; }
    // The mail on the reading page, nil before one is selected.
    const Value& selectedMail() const { return selected_; }

private:
    struct Line {
        Ref<engine::Widget> widget;
        Value mail;
    };

    void setMailData(const Value& data);
    void resetView(bool rebuild);
    Line createMailItem(const Value& mail);
    void changeMailDisplayAccState(const Line& line);
    void selectMail(size_t index);
    void refreshRigthPage(const Value& mail);  // NOTE: the client's spelling
    void receiveMail();
    void receiveAll();
    void removeMail();
    void removeAll();
    bool haveMailWithAttachment() const;
    bool haveMailCanRemove() const;
    void dropLines(const std::function<bool(const Value&)>& drop);
    const Line* lineOf(const Value& mail) const;

    engine::Button* btnClose_ = nullptr;
    engine::Widget* panelEmpty_ = nullptr;
    engine::Widget* panelContent_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Button* btnGetAll_ = nullptr;
    engine::Button* btnDeleteAll_ = nullptr;
    engine::Text* labTitle_ = nullptr;
    engine::ImageView* imgArrowLeft_ = nullptr;
    engine::ImageView* imgArrowRight_ = nullptr;
    engine::ImageView* imgItemsBg_ = nullptr;
    engine::Node* nodeItems_ = nullptr;
    engine::ScrollView* scContent_ = nullptr;
    engine::Text* labDate_ = nullptr;
    engine::Text* labSender_ = nullptr;
    engine::Button* btnGet_ = nullptr;
    engine::Button* btnDelete_ = nullptr;
    engine::Widget* lineTemplate_ = nullptr;

    std::vector<Value> mails_;
    std::vector<Line> lines_;
    Value selected_;
    bool loaded_ = false;
};
