/*
 * Works out the lobby's areas, random waits, avatar scale and lookups for the world boss screens.
 * The visible width, the areas built from it and the candidate heroes are computed once and kept
 * in one shared Module until reset() clears it. Every random rule goes through draw(), whose
 * source can be replaced and is stored apart from that cache.
 */
#include "views/city/world_boss/world_boss_config.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/format.h"
#include "base/random.h"
#include "config/tsv.h"
#include "settings/display.h"

namespace world_boss_config {

namespace {

constexpr double kDesignWidth = 1920;
constexpr double kDesignHeight = 1080;
constexpr double kMiddleX = 960;

struct Module {
    std::optional<double> visibleWidth;
    std::optional<Ranges> ranges;
    std::optional<std::vector<int64_t>> candidates;
};

// Kept outside Module, so reset() leaves a replaced source in place.
std::function<double()>& drawSource() {
    static std::function<double()> source;
    return source;
}

Module& module() {
    static Module m;
    return m;
}

struct TitleEntry {
    std::string_view member;
    std::string_view picture;
};
constexpr std::array<TitleEntry, 2> kTitles{{{"ID2501", ID2501}, {"ID2502", ID2502}}};

}  // namespace

// A width of 2340 gives m = 210: Wait spans x -210 to 2130, Re1 260 to 960 and Re2 960 to 1660.
// The revive areas thus stay 260 units inside the visible edges on wide screens...
Ranges rangesFor(double v) {
    const double m = (v - kDesignWidth) / 2;
    const double half = v / 2;
    Ranges r;
    r.Wait = {-m, kDesignWidth + m, 50, 200};
    r.Re1 = {50 + m, kMiddleX, 50, 200};
    r.Re2 = {kMiddleX, 1870 - m, 50, 200};
    r.WaitCheck = {half - 800, half + 800, 50, 200};
    r.BossCheck = {half - 400, half + 400, 230, 280};
    r.AtkL = {half - 280, half - 238, 300, 340};
    r.AtkR = {kMiddleX + 68, kMiddleX + 208, 300, 340};
    return r;
}

double visibleWidth() {
    Module& m = module();
    if (!m.visibleWidth) m.visibleWidth = gDisplay.newFrameSize.width;
    return *m.visibleWidth;
}

double margin() {
    return (visibleWidth() - kDesignWidth) / 2;
}

const Ranges& Range() {
    Module& m = module();
    if (!m.ranges) m.ranges = rangesFor(visibleWidth());
    return *m.ranges;
}

// Range() and candidateHeroes() return references into the Module, so none of them may be held
// across this call.
void reset() {
    module() = Module{};
}

int64_t drawWith(double r, int64_t a, int64_t b) {
    // For a = 3, b = 20 and r = 0.5 this is floor(9) + 3 = 12.
    return static_cast<int64_t>(std::floor(r * static_cast<double>(b - a + 1))) + a;
}

int64_t draw(int64_t a, int64_t b) {
    const std::function<double()>& source = drawSource();
    return drawWith(source ? source() : generalRandom().nextDouble(), a, b);
}

void setDrawSource(std::function<double()> source) {
    drawSource() = std::move(source);
}

const std::vector<int64_t>& candidateHeroes() {
    Module& m = module();
    if (!m.candidates) {
        std::vector<int64_t> ids;
        // The table's own order is not fixed, so the candidates go by id.
        if (const Table* rows = tsv::common("card_handbook").tablePtr()) {
            rows->forEach([&](const Value& key, const Value& row) {
                if (!key.isIntegral() || !row.isTable()) return;
                const Value open = row.get("isOpen");
                if (open.isNumber() && open.toNumber() == 1) ids.push_back(key.toInt());
            });
        }
        std::sort(ids.begin(), ids.end());
        m.candidates = std::move(ids);
    }
    return *m.candidates;
}

std::optional<int64_t> getRandomCardID() {
    const std::vector<int64_t>& ids = candidateHeroes();
    if (ids.empty()) return std::nullopt;
    const int64_t at = draw(1, static_cast<int64_t>(ids.size()));
    // The clamp covers a source that returns 1: with five heroes drawWith then gives 6, which
    // would index past the end.
    return ids[static_cast<size_t>(std::clamp<int64_t>(at, 1, ids.size()) - 1)];
}

int64_t NPCCountChange() {
    // The result is fixed, yet one value is still taken from the draw source, which matters to a
    // source that replays a sequence.
    return draw(2, 2);
}
int64_t NPCWaitToBoss() {
    return draw(1, 10);
}
int64_t NPCWaitKill() {
    return draw(3, 20);
}
int64_t NPCFindPause() {
    return draw(1, 3);
}
int64_t BattleDie() {
    return draw(1, 3);
}
int64_t NPCGhostBack() {
    return draw(1, 15);
}

double getNPCScale(double y) {
    if (y <= Ranges{}.RoadAreaY) return NPCScale;
    // At y = 324 the scale is 756 / 1080 = 0.7; from y = 540 upward the lower limit of 0.5
    // applies.
    return std::max(NPCBattleScale, (kDesignHeight - y) / kDesignHeight);
}

double getNPCScale(const Value& y) {
    return y.isNumber() ? getNPCScale(y.toNumber()) : NPCScale;
}

int64_t teamSize(int64_t killsToday) {
    // Two kills give 5 heroes, nine give 3 + 6 = 9, and a negative count gives 3.
    return BaseTeamSize + std::clamp<int64_t>(killsToday, 0, MaxKillTimes);
}

int64_t instanceOfWeather(const Value& weather) {
    // Nil becomes weather 1 and so 90001. A value that is no whole number becomes 0, which fails
    // the range test and ends at the default instance.
    const int64_t w = weather.isNil() ? 1 : (weather.isIntegral() ? weather.toInt() : 0);
    if (w >= 1 && w <= static_cast<int64_t>(Weather2INSID.size()))
        return Weather2INSID[static_cast<size_t>(w - 1)];
    return instanceId;
}

std::optional<std::string_view> titlePicture(std::string_view member) {
    for (const TitleEntry& e : kTitles)
        if (e.member == member) return e.picture;
    return std::nullopt;
}

std::optional<std::string_view> bossTitlePicture(const Value& bossCardId) {
    // Nil is looked up as "ID0", which has no entry in kTitles, so the result is empty.
    const Value id = bossCardId.isNil() ? Value(0) : bossCardId;
    return titlePicture(formatText("ID%s", id));
}

}  // namespace world_boss_config
