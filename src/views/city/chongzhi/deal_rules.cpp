/*
 * Computes tab states, prices, conversion counts and button states purely from the values passed
 * in, with silver prices coming from buy_silver. DealView fills Inputs and shows the resulting
 * TabState; the stamina panel uses the conversion and button functions. StepRepeat alone keeps
 * state between calls: press, then advance every frame, then release.
 */
#include "views/city/chongzhi/deal_rules.h"

#include <algorithm>
#include <cmath>

namespace deal {

namespace {

// The order matters: DealView pairs entry i with tab button i, and tabOf falls back to the first
// entry.
const std::vector<Tab> kTabs = {
    {1, kSilver, 10057, 0, 10134},
    {2, kHeroExp, 10053, 4, 10135},
    {3, kStamina, 10056, 1, 0},
};

}  // namespace

const std::vector<Tab>& tabs() {
    return kTabs;
}

const Tab& tabOf(std::optional<int64_t> currency) {
    for (const Tab& t : kTabs)
        if (currency && t.currency == *currency) return t;
    return kTabs.front();
}

std::optional<Money> calculateMoney(int64_t n, int64_t playerLevel,
                                    const buy_silver::SilverBonus& bonus) {
    n = std::min(n, buy_silver::kLastPricedPurchase);
    if (!buy_silver::tierFor(n)) return std::nullopt;
    return Money{buy_silver::goldOf(n), buy_silver::silverWithBonus(n, playerLevel, bonus)};
}

std::optional<double> heroExpTotal(const Inputs& in, int64_t used, int64_t count) {
    double total = 0;
    // The price function takes the number of buys already made: used 3 and count 2 ask for 3 and
    // 4.
    for (int64_t bought = used; bought < used + count; ++bought) {
        const std::optional<double> p = in.price ? in.price(bought) : std::nullopt;
        if (!p) return std::nullopt;
        total += *p;
    }
    return total;
}

TabState tabState(const Tab& tab, const Inputs& in) {
    TabState s;
    if (tab.freeTimesId != 0) {
        s.freeAllowance = in.freeAllowance;
        s.freeLeft = std::max<int64_t>(0, in.freeAllowance - in.freeUsed);
    }
    s.used = in.used;
    s.allowance = in.allowance;
    if (tab.currency == kSilver) {
        // Silver tiers go by the number of the buy itself, hence used + 1, while the price list
        // below is asked with the buys already made.
        const std::optional<Money> m = calculateMoney(in.used + 1, in.playerLevel, in.silverBonus);
        s.priced = m.has_value();
        if (m) {
            s.price = static_cast<double>(m->gold);
            s.amount = m->silver;
        }
    } else {
        const std::optional<double> p = in.price ? in.price(in.used) : std::nullopt;
        s.priced = p.has_value();
        s.price = p.value_or(0);
        s.amount = in.amountPerBuy;
    }
    if (s.freeLeftOver()) s.price = 0;
    if (tab.currency == kHeroExp) {
        double total = 0;
        // Adds prices until the next one exceeds the gold: with 100 gold and prices 30, 40 and 50
        // it stops at two buys.
        for (int64_t bought = in.used; bought < in.allowance; ++bought) {
            const std::optional<double> p = in.price ? in.price(bought) : std::nullopt;
            if (!p || total + *p > in.gold) break;
            total += *p;
            ++s.affordable;
        }
    }
    return s;
}

int64_t conversionMaximum(double stamina, double itemStamina, double owned) {
    const double room = static_cast<double>(kStaminaCeiling) - stamina;
    if (room <= 0) return 1;
    // An item without stamina counts as 1, which also avoids dividing by zero.
    const double each = itemStamina > 0 ? itemStamina : 1;
    const double most = std::min(std::floor(room / each), std::floor(owned));
    return std::max<int64_t>(1, static_cast<int64_t>(most));
}

CountButtons countButtons(int64_t count, int64_t maximum) {
    if (maximum <= 1) return {};
    if (count <= 1) return {false, true, true, true};
    if (count >= maximum) return {true, false, false, false};
    // With a maximum of 15, plus ten is on up to count 5 and off from 6. At count 1 it stays on
    // even for a smaller maximum, and the caller limits the step.
    if (count > maximum - 10) return {true, true, false, true};
    return {true, true, true, true};
}

double StepRepeat::intervalAfter(int repeats) {
    if (repeats == 0) return 0.2;
    if (repeats < 10) return 0.1;
    if (repeats < 30) return 0.08;
    if (repeats < 80) return 0.05;
    if (repeats < 150) return 0.02;
    return 0.002;
}

void StepRepeat::press() {
    held_ = true;
    repeats_ = 0;
    untilNext_ = intervalAfter(0);
}

int StepRepeat::advance(double dt) {
    if (!held_) return 0;
    int steps = 0;
    // Time left over carries into the next wait: a single 0.35 s frame after a press gives two
    // steps and leaves 0.05 s to wait.
    untilNext_ -= dt;
    // A small tolerance keeps sums of frame times from missing a step due on the frame.
    while (untilNext_ <= 1e-9) {
        ++steps;
        ++repeats_;
        untilNext_ += intervalAfter(repeats_);
    }
    return steps;
}

int StepRepeat::release() {
    if (!held_) return 0;
    held_ = false;
    return 1;
}

}  // namespace deal
