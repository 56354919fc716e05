/*
 * Builds a scrolling grid of guild icons and reports the tapped one as a message. onCreate
 * rebuilds the grid from iconIds each time it runs: it clones the hidden row template and gives
 * each used cell an icon, a frame and a tap handler. The handler leads to pick, which posts the id
 * and closes the view. bindNodes must have run before, since onCreate uses both bound pointers
 * unchecked.
 */
#include "views/city/guild/guild_icon_panel.h"

#include <algorithm>

#include "base/format.h"
#include "config/tsv.h"
#include "engine/sprite.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/guild_easy.h"
#include "utils/message.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/guild/guild_panel.h"

namespace {

const mvc::ViewRegistration<GuildIconPanel> kRegistration{GuildIconPanel::kViewName};

constexpr std::string_view kFrame = "3_lingsansucai_yq/touxiangkuang_xuanze_2.astc";
constexpr double kIconScale = 1.08;
constexpr double kFrameScale = 0.83;
constexpr double kPressScale = 0.95;

}  // namespace

std::vector<int64_t> GuildIconPanel::iconIds() {
    std::vector<int64_t> ids;
    const Value rows = tsv::common("guild_icon");
    if (rows.isTable())
        rows.asTable().forEach([&](const Value& id, const Value&) {
            if (id.isNumber()) ids.push_back(id.toInt());
        });
    // Sorting makes the grid's order independent of the order in which forEach visits the table.
    std::sort(ids.begin(), ids.end());
    return ids;
}

void GuildIconPanel::bindNodes() {
    listIcon_ = bind<engine::ListView>("panel_box.list_icon");
    rowTemplate_ = bind<engine::Widget>("panel_row");
}

void GuildIconPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void GuildIconPanel::onCreate(Args) {
    const bool first = onFirstInitFlag();
    // The entrance is put off here and started by doEnterAni at the end, once the rows are in the
    // list.
    if (first) guild_panel::open(*this, guild_panel::EnterAnimation::Later);
    rowTemplate_->setVisible(false);
    listIcon_->removeAllItems();
    const std::vector<int64_t> ids = iconIds();
    for (size_t i = 0; i < ids.size(); i += kPerRow) {
        Ref<engine::Widget> row = nodetool::cloneShown(*rowTemplate_);
        for (size_t k = 0; k < kPerRow; ++k) {
            auto* cell = dynamic_cast<engine::Widget*>(
                nodetool::get(*row, formatText("panel_icon_%s", static_cast<int64_t>(k + 1))));
            if (!cell) continue;
            // Cells past the last id are hidden and left without a handler: with 6 ids the second
            // row starts at i = 4, so k = 2 and 3 give 6 and 7 and stay empty.
            cell->setVisible(i + k < ids.size());
            if (i + k >= ids.size()) continue;
            const int64_t id = ids[i + k];
            const engine::Size size = cell->getContentSize();
            uieasy::GuildIconOptions options;
            options.iconScale = kIconScale;
            if (Ref<engine::Node> icon = uieasy::crateGuildIcon(Value(id), options)) {
                icon->setPosition(size.width / 2, size.height / 2);
                cell->addChild(icon);
            }
            if (Ref<engine::Sprite> frame = engine::Sprite::create(kFrame)) {
                frame->setScale(kFrameScale);
                frame->setPosition(size.width / 2, size.height / 2);
                cell->addChild(frame);
            }
            uitool::addUITouchEventListenerEnded(
                cell, [this, id](engine::Widget&) { pick(id); }, kPressScale);
        }
        listIcon_->pushBackCustomItem(row);
    }
    if (first) doEnterAni();
}

void GuildIconPanel::pick(int64_t icon) {
    // Holds the view until this method returns, as onClose may release the last other reference to
    // it.
    Ref<ViewBase> keep(this);
    message::postMessage("guild_icon_change", Value(icon));
    onClose();
}
