/*
 * Fills a ranking list from holder records, spreading the row building over several frames.
 * onCreate normalises the arguments and calls initRankList, which drops entries that are not
 * records and starts buildRows as a cooperative task. buildRows clones the hidden template, has
 * refreshItem fill the clone and yields after each rank. A holder's rank is its position among the
 * kept entries and is not read from the record.
 */
#include "views/city/guanpin/guanpin_detail_rank.h"

#include <string>

#include "base/format.h"
#include "base/log.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/head_easy.h"
#include "utils/langtool.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/guanpin/guanpin_rules.h"

namespace {

const mvc::ViewRegistration<GPDetailRank> kRegistration{GPDetailRank::kViewName};

constexpr std::string_view kTag = "[guanpin]";
constexpr std::string_view kRowName = "rank_item";
constexpr int kRowsPerFrame = 2;

template <class T>
T* partOf(engine::Node& row, std::string_view name) {
    return dynamic_cast<T*>(nodetool::get(row, name));
}

}  // namespace

void GPDetailRank::bindNodes() {
    list_ = bind<engine::ListView>("panel_box.list_rank");
    template_ = bind<engine::Widget>("rank_item");
}

void GPDetailRank::onCreate(Args args) {
    const Value seats = args.empty() ? Value() : args[0];
    seats_ = seats.isNumber() ? seats.toInt() : 0;
    const Value holders = args.size() > 1 ? args[1] : Value();
    // initRankList calls asTable() on this, so anything but a table becomes an empty one.
    holders_ = holders.isTable() ? holders : makeTable();
    template_->setVisible(false);
    addSwallowTouchLayer();
    doEnterAni();
    initRankList();
}

void GPDetailRank::initRankList() {
    list_->removeAllItems();
    list_->setScrollBarEnabled(false);
    list_->setItemsMargin(0);
    std::vector<Value> entries;
    holders_.asTable().forEachIndex([&](int64_t i, const Value& holder) {
        if (holder.isTable()) {
            // Skipping closes the gap: if the second of three entries is no record, the third is
            // shown as rank 2.
            entries.push_back(holder);
        } else {
            logf(LogLevel::Warn, kTag, "holder {} is no record ({}), skipped", i,
                 holder.kindName());
        }
    });
    list_->setBounceEnabled(entries.size() > kRowsShown);
    // The entries go back into a table so that the task can look them up by rank, starting at 1.
    Value kept = makeTable();
    for (const Value& e : entries)
        kept.asTable().append(e);
    asyncFor([this, kept] { return buildRows(kept); }, {}, static_cast<int>(seats_), kRowsPerFrame);
}

// The table is taken by value because the coroutine is suspended between rows; a reference could
// outlive the argument it was bound to.
engine::Task GPDetailRank::buildRows(Value holders) {
    const int64_t n = holders.asTable().length();
    for (int64_t rank = 1; rank <= n; ++rank) {
        Ref<engine::Widget> row = refCast<engine::Widget>(template_->clone());
        if (row) {
            row->setVisible(true);
            row->setName(std::string(kRowName));
            refreshItem(*row, rank, holders.get(rank));
            list_->pushBackCustomItem(row);
        }
        // Yields even when the clone failed, so the number of steps equals the number of holders.
        co_await asyncYeild();
    }
}

void GPDetailRank::refreshItem(engine::Widget& row, int64_t rank, const Value& holder) {
    // Rank 2 loads "rank_yq/icon_rank_2.astc" and hides the number; rank 4 hides the badge and
    // shows "4".
    const bool badge = rank <= kBadgeRanks;
    if (auto* img = partOf<engine::ImageView>(row, "img_rank")) {
        img->setVisible(badge);
        if (badge) img->loadTexture(formatText(kBadgePath, rank));
    }
    if (auto* frame = partOf<engine::ImageView>(row, "Image_23")) {
        // Later ranks load nothing and keep the frame that the template came with.
        if (badge) frame->loadTexture(formatText(kFramePath, rank));
    }
    if (auto* number = partOf<engine::TextBMFont>(row, "fnt_rank")) {
        number->setVisible(!badge);
        if (!badge) number->setString(std::to_string(rank));
    }
    if (engine::Node* holderNode = nodetool::get(row, "node_head")) {
        holderNode->removeAllChildren();
        if (Ref<engine::Widget> head = uieasy::createPlayerHead(holder)) holderNode->addChild(head);
    }
    if (auto* name = partOf<engine::Text>(row, "lab_name")) {
        const Value n = holder.get("name");
        // A holder without a name gets an empty label, which also replaces the template's own
        // text.
        name->setString(n.isNil() ? std::string() : n.describe());
    }
    if (auto* renown = partOf<engine::Text>(row, "lab_renown"))
        renown->setString(langtool::formatStr("ui_military_have_renown",
                                              guanpin_rules::entryNumber(holder, "score")));
}
