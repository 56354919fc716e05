/*
 * Turns gem records into plain values for the gem screens, without touching a node or writing
 * anything back. choiceEntries flattens the gem list into entries, and filterEntries answers with
 * indexes into that same vector. sortGems looks both gems up by id on each comparison instead, so
 * it works without entries. upgradeView joins a gem's record, its level table and a projection
 * into finished text and a bar percentage.
 */
#include "views/city/suit_gem/gem_rules.h"

#include <algorithm>

#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "uieasy/gem_easy.h"
#include "uieasy/treasure_easy.h"
#include "utils/langtool.h"

namespace gem {
namespace {

constexpr int64_t kExtraLine = 3;

int64_t baseAttrOf(const Value& record) {
    int64_t found = 0;
    if (const ::Table* lines = record.get(6).tablePtr())
        lines->forEachIndex([&](int64_t, const Value& line) {
            // found doubles as the stop flag, since the walk itself goes on. Lines with
            // (attribute, type) of (2, 3), (3, 1), (1, 1) give 3: the first is skipped for its
            // type, the last because found is already set.
            if (found || !line.isTable() || line.getInt(2) == kExtraLine) return;
            const int64_t attr = line.getInt(1);
            if (attr >= 1 && attr <= 3) found = attr;
        });
    return found;
}

// A gem's treasure: its instance id when the gem is socketed (above 0), else nothing.
std::optional<double> holderOf(const Value& record) {
    const double holder = record.getNumber(7);
    return holder > 0 ? std::optional(holder) : std::nullopt;
}

size_t lineCount(const Value& record) {
    const ::Table* lines = record.get(6).tablePtr();
    return lines ? lines->length() : 0;
}

}  // namespace

std::vector<Entry> choiceEntries() {
    std::vector<Entry> out;
    std::optional<uieasy::GemList> list = uieasy::gemGetData(uieasy::Mounted::Include);
    if (!list) return out;
    list->gems.asTable().forEach([&](const Value& id, const Value& record) {
        Entry e;
        e.gemId = id;
        e.itemId = record.get(5);
        e.baseAttr = baseAttrOf(record);
        e.quality = tsv::commonRow("item", e.itemId).getInt("itemQuality", 0);
        // A holder whose treasure has no record leaves boundHero nil, so hideBound keeps that gem.
        if (std::optional<double> holder = holderOf(record))
            if (std::optional<Value> treasure = uieasy::treasureGetOneData(Value(*holder))) {
                const Value wearer = treasure->get(3);
                if (wearer.toNumber(0) > 0) e.boundHero = wearer;
            }
        out.push_back(std::move(e));
    });
    return out;
}

bool sortGems(const Value& a, const Value& b) {
    std::optional<Value> ga = uieasy::gemGetOneData(a);
    std::optional<Value> gb = uieasy::gemGetOneData(b);
    // False both ways round when neither has a record, which a strict order needs.
    if (!ga || !gb) return ga.has_value() && !gb.has_value();
    // Free gems read as holder 0, before every socketed one; socketed ones by the higher holder.
    const double ha = holderOf(*ga).value_or(0), hb = holderOf(*gb).value_or(0);
    if ((ha == 0) != (hb == 0)) return ha == 0;
    if (ha != hb) return ha > hb;
    const int64_t ba = baseAttrOf(*ga), bb = baseAttrOf(*gb);
    if (ba != bb) return ba < bb;
    const double la = ga->getNumber(1), lb = gb->getNumber(1);
    if (la != lb) return la > lb;
    const double wa = ga->getNumber(3), wb = gb->getNumber(3);
    if (wa != wb) return wa > wb;
    const size_t na = lineCount(*ga), nb = lineCount(*gb);
    if (na != nb) return na > nb;
    return uieasy::gemFlagSet(ga->get(8)) && !uieasy::gemFlagSet(gb->get(8));
}

Shown filterEntries(const std::vector<Entry>& entries, int64_t attr, bool hideBound) {
    Shown s;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Dropped here, an entry reaches neither list, so afterBox is always a subset of byAttr.
        if (attr != 0 && entries[i].baseAttr != attr) continue;
        s.byAttr.push_back(i);
        if (!hideBound || !entries[i].bound()) s.afterBox.push_back(i);
    }
    return s;
}

std::optional<UpgradeView> upgradeView(const Value& gemId, double selected, bool anyMarked) {
    std::optional<Value> record = uieasy::gemGetOneData(gemId);
    std::optional<std::vector<double>> toLevel = uieasy::gemGetExpToTheLv(gemId);
    std::optional<uieasy::GemProjection> projection = uieasy::gemProjectLevel(gemId, selected);
    if (!record || !toLevel || !projection) return std::nullopt;
    const int64_t level = record->getInt(1);
    const int64_t maxLevel = static_cast<int64_t>(toLevel->size());
    const std::string levelWord = langtool::getStr(Value("level"));
    const std::string highest = "(" + langtool::getStr(Value("highest")) + ")";
    UpgradeView v;
    // projectedMax makes the update panel refuse new marks for a gem already at the top.
    if (level >= maxLevel) {
        v.levelText = formatText("%s %s%s", levelWord, level, highest);
        v.expShown = false;
        v.projectedMax = true;
        return v;
    }
    // Neighbouring table entries differ by the cost of one level: with {0, 100, 250} at level 2,
    // next is 150. With 30 held and 45 selected the text is "75/150" and the bar 50.
    const double next = (*toLevel)[level] - (*toLevel)[level - 1];
    const double held = record->getNumber(2) + selected;
    v.expText = formatText("%s/%s", numberToText(held), numberToText(next));
    // Food worth several levels pushes held past next, so the bar is capped while the text keeps
    // the full sum. A step of zero counts as full, avoiding the division.
    v.percent = next > 0 ? std::clamp(held / next * 100, 0.0, 100.0) : 100;
    // From level 3 to a projected 5 this reads " +2"; marks too small for a level still show "
    // +0".
    const std::string gain =
        anyMarked ? formatText(" +%s", projection->level - std::max<int64_t>(level, 1)) : "";
    v.projectedMax = projection->atMax;
    v.levelText = formatText("%s %s%s", levelWord, level, projection->atMax ? highest : gain);
    v.expShown = !projection->atMax;
    return v;
}

double oreTimeScale(size_t n) {
    if (n <= 1) return 1;
    return n <= 5 ? 1.4 : 2.2;
}

}  // namespace gem
