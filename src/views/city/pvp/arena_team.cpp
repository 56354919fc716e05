/*
 * Reads a defence team from the team store and lays out its heads as a row while adding up their
 * power. defenceHeroes returns nil for a missing team, which layHeads accepts by leaving the
 * holder empty and returning 0.
 */
#include "views/city/pvp/arena_team.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "engine/ui/widget.h"
#include "uieasy/head_easy.h"
#include "uieasy/host.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"

namespace arena_team {

namespace {

constexpr int64_t kTeamModule = 2;

}  // namespace

Value defenceHeroes(int64_t teamKind) {
    const Value team = uieasy::hostModule(kTeamModule).get(teamKind);
    const Value heros = team.isTable() ? team.get("heros") : Value();
    return heros.isTable() ? heros : Value();
}

double layHeads(engine::Node& holder, const Value& heros, double scale, double gap) {
    holder.removeAllChildren();
    if (!heros.isTable()) return 0;
    struct Head {
        Value id;
        Ref<engine::Widget> node;
    };
    // Heads are collected before any is placed, since their positions depend on the sorted order.
    std::vector<Head> heads;
    double power = 0;
    heros.asTable().forEachIndex([&](int64_t, const Value& id) {
        const uieasy::Host& host = uieasy::host();
        const std::optional<Value> owned = host.getCard ? host.getCard(id) : std::nullopt;
        if (!owned || !owned->isTable()) return;
        const Value kv = *owned;
        Ref<engine::Widget> head = uieasy::createOwnHeroHead(
            id, makeMap({{"star", kv.get("star")}, {"starStep", kv.get("starStep")}}));
        // Leaving before the addition keeps the sum to the heroes whose heads are shown.
        if (!head) return;
        power += kv.get("cp").isNumber() ? kv.get("cp").asNumber() : 0;
        head->setName("head_" + id.describe());
        heads.push_back({id, head});
    });
    std::stable_sort(heads.begin(), heads.end(), [](const Head& a, const Head& b) {
        return uieasy::sortHerosInTeamByCardId(a.id, b.id);
    });
    double x = 0;
    for (auto it = heads.rbegin(); it != heads.rend(); ++it) {
        it->node->setScale(scale);
        it->node->setAnchorPoint({0, 0.5});
        it->node->setPosition({x, 0});
        holder.addChild(it->node);
        // The content size is unscaled, so it is multiplied here: width 100, scale 0.5 and gap 10
        // put the heads at 0, 60 and 120.
        x += it->node->getContentSize().width * scale + gap;
    }
    return power;
}

}  // namespace arena_team
