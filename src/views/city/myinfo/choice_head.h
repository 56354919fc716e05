#pragma once
// The single-purpose pickers of the look, stacked screens that close on a tap outside:
//   ChoiceHead ("city.myinfo.choose_head", heads): the owned heroes and skins; a tap sends the
//     head with the current frame, also the worn one.
//   ChoiceHead ("city.myinfo.choose_frame", frames) and ChoiceTitlePanel
//     ("city.myinfo.choose_title"): the owned block, then the not-owned block under their
//     headings. A tap on an owned entry other than the worn one sends the change; on a
//     not-owned entry it shows its `unlockWay` text. Timed entries count down once a second on
//     the screen's timer, which ends with the screen and once none is listed; one that runs out
//     rebuilds the list and posts the look's message once.
// A successful change posts "my_head_icon_change" or "my_title_change" and closes the picker.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "mvc/view_base.h"
#include "views/city/myinfo/look_state.h"

namespace engine {
class ListView;
}

class ChoiceHead : public ViewBase {
public:
    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    myinfo::LookKind kind() const { return kind_; }
    // A tap on the entry of that id, as its cell takes it.
    void tapEntry(int64_t id, bool owned);
    // The ids listed, owned block first, and the countdown texts shown, in list order.
    const std::vector<int64_t>& ownedIds() const { return owned_; }
    const std::vector<int64_t>& notOwnedIds() const { return notOwned_; }
    std::vector<std::string> countdownTexts() const;

protected:
    explicit ChoiceHead(myinfo::LookKind kind) : kind_(kind) {}

private:
    struct Countdown {
        WeakRef<engine::Node> label;
        double expiry = 0;
    };
    void buildList();
    void addHeading(std::string_view key);
    void addRows(const std::vector<int64_t>& ids, bool owned,
                 const std::vector<std::optional<double>>& expiries);
    Ref<engine::Node> makeCell(int64_t id, bool timed);
    // One second of the countdown; false once nothing timed is listed.
    bool tick();

    myinfo::LookKind kind_;
    engine::Node* panelBox_ = nullptr;
    engine::ListView* list_ = nullptr;
    myinfo::LookState look_;
    std::vector<int64_t> owned_;
    std::vector<int64_t> notOwned_;
    std::vector<Countdown> countdowns_;
    bool ticking_ = false;
};

class ChoiceHeadIcons final : public ChoiceHead {
public:
    static constexpr ResourceFile<ChoiceHeadIcons> RESOURCE_FILENAME{"ui_main_set_icon"};
    ChoiceHeadIcons() : ChoiceHead(myinfo::LookKind::Head) {}
};

class ChoiceHeadFrames final : public ChoiceHead {
public:
    static constexpr ResourceFile<ChoiceHeadFrames> RESOURCE_FILENAME{"ui_change_my_frame"};
    ChoiceHeadFrames() : ChoiceHead(myinfo::LookKind::Frame) {}
};

class ChoiceTitlePanel final : public ChoiceHead {
public:
    static constexpr ResourceFile<ChoiceTitlePanel> RESOURCE_FILENAME{"ui_change_title"};
    ChoiceTitlePanel() : ChoiceHead(myinfo::LookKind::Title) {}
};
