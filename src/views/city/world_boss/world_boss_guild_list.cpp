/*
 * Turns the list handed over at opening into a table of rows, once. rows() puts the entries in
 * ascending key order and numbers them; onCreate then clones the hidden template for each row and
 * fills it. Nothing listens for later changes, so new damage shows when the panel is opened again.
 */
#include "views/city/world_boss/world_boss_guild_list.h"

#include <algorithm>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widget.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"

namespace {

const mvc::ViewRegistration<WorldBossGuildPanel> kRegistration{WorldBossGuildPanel::kViewName};

constexpr std::string_view kPlaceIcon = "rank_yq/icon_rank_%s.astc";

}  // namespace

std::vector<WorldBossGuildPanel::Row> WorldBossGuildPanel::rows(const Value& list) {
    std::vector<std::pair<double, Value>> entries;
    if (const ::Table* t = list.tablePtr())
        t->forEach([&](const Value& key, const Value& entry) {
            // Keys may come as number texts.
            const std::optional<double> at = numberOrNumericText(key);
            // Entries under a key that is no number, or that are no tables, are dropped before the
            // numbering, so they leave no gap in the places.
            if (at && entry.isTable()) entries.emplace_back(*at, entry);
        });
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Row> out;
    for (const auto& [key, entry] : entries)
        out.push_back({textOrNumberText(entry.get("name")),
                       entry.get("score").isNil() ? "0" : textOrNumberText(entry.get("score")),
                       static_cast<int>(out.size()) + 1});
    return out;
}

void WorldBossGuildPanel::bindNodes() {
    list_ = bind<engine::ListView>("panel_bg.li_guild");
    template_ = bind<engine::Widget>("template_guild");
}

void WorldBossGuildPanel::onCreate(Args args) {
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    // The template stays in the layout as the source of the clones, so it has to be hidden itself.
    template_->setVisible(false);
    const Value data = args.empty() ? Value() : args[0];
    if (!data.isTable()) {
        logWarn("[world_boss]", "guild fighters without their list");
        closeViewSoon(*this);
        return;
    }
    list_->setScrollBarEnabled(false);
    list_->removeAllItems();
    for (const Row& r : rows(data)) {
        Ref<engine::Widget> row = nodetool::cloneShown(*template_);
        if (!row) continue;
        row->setName("row_" + std::to_string(r.place));
        if (engine::Node* name = row->getChildByName("lab_name"))
            labeltool::setString(*name, r.name);
        if (engine::Node* damage = row->getChildByName("lab_damage"))
            labeltool::setString(*damage, r.damage);
        // Icon and number exclude each other: place 3 still loads its picture, place 4 hides the
        // image and shows the label.
        const bool icon = r.place <= kIconPlaces;
        if (auto* img = dynamic_cast<engine::ImageView*>(row->getChildByName("img_no"))) {
            img->setVisible(icon);
            if (icon) img->loadTexture(formatText(kPlaceIcon, r.place));
        }
        if (engine::Node* no = row->getChildByName("lab_no")) {
            no->setVisible(!icon);
            labeltool::setString(*no, std::to_string(r.place));
        }
        list_->pushBackCustomItem(row);
    }
}
