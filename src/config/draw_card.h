#pragma once
// Recruitment rules over `draw_card`: the guaranteed-result counters, the pages and their
// buttons, and what a draw request does when the player touches a draw button.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/value.h"

namespace draw_card {

// Draw types up to this one are the permanent pools; higher types are featured pools.
inline constexpr int64_t kLastPermanentType = 6;

struct Counters {
    std::optional<int64_t> first;   // draws left in the first cycle; none: hidden
    std::optional<int64_t> second;  // draws left in the second cycle (featured pools)
};

// The counters of a page from its single-draw row and the draw counter record (numbered module
// 34). Permanent pools count `totalDrawTimes` of the single type plus ten times that of the
// ten-fold type; featured pools read `oTimes` and `sTimes` of the record of the single type (an
// even type counts as the odd one below). A cycle cell that is absent or not above 0 hides its
// counter.
Counters guaranteeCounters(const Value& singleRow, const Value& drawRecord);

struct Page {
    int64_t pageShowId = 0;
    int64_t singleDrawId = 0;  // the row on button 1; 0 when the page has none
    int64_t tenDrawId = 0;     // the row on button 10; 0 when the page has none
    bool featured = false;     // its single draw is of a featured type
};

// The recruitment pages in ascending `pageShowId`: each row with `openCtrl` 1, and each row with
// `openCtrl` 2 whose draw id an open activity names, fills its page's button.
std::vector<Page> recruitmentPages(std::span<const int64_t> activityDrawIds);

enum class DrawAction { Send, BuyTickets, NotEnough };

struct DrawDecision {
    DrawAction action = DrawAction::NotEnough;
    std::string request;      // for Send: "drawCard/draw" or "drawCardUp/draw"
    int64_t ticketItem = 0;   // the ticket of `costItem`
    int64_t ticketCount = 0;  // for BuyTickets: `drawTimes`; else the count one draw consumes
    int64_t buyCurrency = 0;  // for BuyTickets: `costItemBuyType`
};

// What touching a draw button does: the draw goes ahead with a free draw left (types 1 and 3
// only; freeDrawsLeft is the remainder of their allowance) or with enough tickets; otherwise a
// draw-ticket item opens the ticket purchase, any other ticket the not-enough prompt.
DrawDecision decideDraw(const Value& row, int64_t freeDrawsLeft, int64_t ticketsHeld,
                        bool ticketIsDrawTicket);

}  // namespace draw_card
