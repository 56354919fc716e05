#pragma once
// The follows screen: the players the host follows, a search with recommended players, the news
// of followers and friendly duels (whose replays can be watched and shared to the world chat)
// and the hot list of the most followed players.
//
// Model: each tab keeps the entries of its last reply (its cache) until the screen closes or a
// message drops it, so a tab switch asks the server only for a tab without one. A reply is drawn
// only while its tab is selected. Each tab has a pool of row copies of its template, grown to the
// longest list seen and reused by position. The handled follow notices are read from the device
// store at opening, pruned by every news draw and written back when the screen leaves.

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/value.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "mvc/view_base.h"

class FriendView final : public ViewBase {
public:
    static constexpr ResourceFile<FriendView> RESOURCE_FILENAME{"ui_friend"};
    static constexpr std::string_view kViewName = "city.friend.friend";
    static constexpr int64_t kFriendDuel = 10085;

    enum class Tab { Following = 0, Search, News, Hot };
    static constexpr size_t kTabs = 4;

    const char* typeName() const override { return "FriendView"; }
    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;
    void onViewCleanup() override;

    void selectTab(Tab tab);
    Tab selectedTab() const { return selected_; }
    // The entries of the tab's last reply, none while it has no cache.
    const std::optional<std::vector<Value>>& cache(Tab tab) const { return page(tab).cache; }
    size_t poolSize(Tab tab) const { return page(tab).pool.size(); }
    engine::ListView& list(Tab tab) const { return *page(tab).list; }
    const std::set<int64_t>& handledNotices() const { return handled_; }

private:
    struct Page {
        engine::Button* tab = nullptr;
        engine::Text* label = nullptr;
        engine::Widget* panel = nullptr;
        engine::ListView* list = nullptr;
        engine::Widget* rowTemplate = nullptr;
        std::optional<std::vector<Value>> cache;
        std::vector<Ref<engine::Widget>> pool;
        bool loading = false;
    };
    const Page& page(Tab tab) const { return pages_[static_cast<size_t>(tab)]; }
    Page& page(Tab tab) { return pages_[static_cast<size_t>(tab)]; }

    void loadTab(Tab tab);
    void drawTab(Tab tab);
    void readFollowData();
    engine::Widget& rowAt(Tab tab, size_t index);
    void fillPlayerRow(engine::Widget& row, const Value& entry);
    bool fillNewsRow(engine::Widget& row, const Value& entry);
    void openCardOnTap(engine::Widget& row, const Value& id);
    void fillHotRow(engine::Widget& row, size_t rank, const Value& entry);
    void setNewsDot();
    void markHandled(const Value& entry);
    void followFromSearch(const Value& playerId);
    void followBack(const Value& entry);
    void share(const Value& replayId);
    void watch(const Value& replayId);
    void searchByIdOrName();
    void fetchRecommendation();
    void onWatched(const Value& playerId);
    void onUnwatched(const Value& playerId);
    void storeHandled() const;

    std::array<Page, kTabs> pages_;
    engine::Text* labFocusNum_ = nullptr;
    engine::Text* labFansNum_ = nullptr;
    engine::Button* btnTeam_ = nullptr;
    engine::TextField* inputServer_ = nullptr;
    engine::TextField* inputName_ = nullptr;
    engine::Button* btnAdd_ = nullptr;
    engine::Button* btnRefresh_ = nullptr;
    engine::Button* btnClose_ = nullptr;

    Tab selected_ = Tab::Following;
    std::set<int64_t> handled_;
    std::set<int64_t> followed_;
    double fans_ = 0;
    Value hostId_;
    std::string handledKey_;
    std::string newestKey_;
    std::string shareKey_;
};
