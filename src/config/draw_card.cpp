/*
 * Answers three separate recruitment questions and keeps no state between calls: how many draws
 * are left in a guarantee cycle, which rows sit on which page, and what a touched button leads to.
 * The counters and the button decision work on rows the caller passes in, while the page list
 * reads the `draw_card` table itself and returns row ids.
 */
#include "config/draw_card.h"

#include <algorithm>
#include <map>

#include "base/value_order.h"
#include "config/tsv.h"

namespace draw_card {

namespace {

// A cycle length, when the cell holds one; a 0 would make the counter a division by zero.
std::optional<int64_t> cycleOf(const Value& row, const char* cell) {
    Value v = row.get(cell);
    if (!v.isNumber() || v.toInt() <= 0) return std::nullopt;
    return v.toInt();
}

// The result runs from 1 to cycle and is never 0: with a cycle of 10, 9 draws made leave 1, and 10
// made start over at 10. The cycle must be above 0, which cycleOf ensures.
int64_t leftInCycle(int64_t cycle, int64_t made) {
    return cycle - (std::max<int64_t>(made, 0) % cycle);
}

}  // namespace

Counters guaranteeCounters(const Value& singleRow, const Value& drawRecord) {
    Counters c;
    int64_t type = singleRow.getInt("drawType");
    auto first = cycleOf(singleRow, "baodi1");
    if (type <= kLastPermanentType) {
        // Types 3 and 4 both end up at 3 here. With 7 stored under 3 and 2 under 4, made is 7 + 20
        // = 27, and a cycle of 10 leaves 3.
        if (type % 2 == 0) --type;
        Value totals = drawRecord.get("totalDrawTimes");
        int64_t made = totals.getInt(type) + 10 * totals.getInt(type + 1);
        if (first) c.first = leftInCycle(*first, made);
        return c;
    }
    if (type % 2 == 0) --type;
    Value pool = drawRecord.get(type);
    if (first) c.first = leftInCycle(*first, pool.getInt("oTimes"));
    if (auto second = cycleOf(singleRow, "baodi2")) {
        c.second = leftInCycle(*second, pool.getInt("sTimes"));
    }
    return c;
}

std::vector<Page> recruitmentPages(std::span<const int64_t> activityDrawIds) {
    // Keyed by page id, so the copy at the end comes out in ascending order.
    std::map<int64_t, Page> pages;
    const Table* t = tsv::common("draw_card").tablePtr();
    if (!t) return {};
    for (const Value& key : sortedKeys(*t)) {
        if (!key.isInt()) continue;
        int64_t id = key.asInt();
        Value row = t->get(key);
        int64_t ctrl = row.getInt("openCtrl");
        bool offered =
            ctrl == 1 || (ctrl == 2 && std::find(activityDrawIds.begin(), activityDrawIds.end(),
                                                 id) != activityDrawIds.end());
        if (!offered) continue;
        int64_t pageId = row.getInt("pageShowId");
        Page& page = pages[pageId];
        page.pageShowId = pageId;
        // A count other than 10 lands on the single button. If two offered rows claim the same
        // button, the later key wins.
        if (row.getInt("drawTimes") == 10) {
            page.tenDrawId = id;
        } else {
            page.singleDrawId = id;
            page.featured = row.getInt("drawType") > kLastPermanentType;
        }
    }
    std::vector<Page> out;
    for (auto& [id, page] : pages)
        out.push_back(page);
    return out;
}

DrawDecision decideDraw(const Value& row, int64_t freeDrawsLeft, int64_t ticketsHeld,
                        bool ticketIsDrawTicket) {
    DrawDecision d;
    int64_t type = row.getInt("drawType");
    Value cost = row.get("costItem").get(1);
    d.ticketItem = cost.getInt(1);
    d.ticketCount = cost.getInt(2);
    bool hasFreeAllowance = type == 1 || type == 3;
    // A ticketCount of 0 is met by holding none.
    if ((hasFreeAllowance && freeDrawsLeft > 0) || ticketsHeld >= d.ticketCount) {
        d.action = DrawAction::Send;
        d.request = type <= kLastPermanentType ? "drawCard/draw" : "drawCardUp/draw";
        return d;
    }
    if (ticketIsDrawTicket) {
        d.action = DrawAction::BuyTickets;
        d.ticketCount = row.getInt("drawTimes");
        d.buyCurrency = row.getInt("costItemBuyType");
        return d;
    }
    d.action = DrawAction::NotEnough;
    return d;
}

}  // namespace draw_card
