/*
 * Plays the award as a chain of delayed steps. onCreate sets up the screen and starts the title,
 * the item effect follows after 0.2 seconds, and its callback leads 0.1 seconds later to
 * showItems, which starts the icon build and fades in the hint. Each delayed step finds the panel
 * again through a weak reference, so closing midway ends the chain quietly. opening_ stays true
 * until the icon build reports its end, while closed_ lets close run once.
 */
#include "views/city/baowu/gem_smash_award.h"

#include <algorithm>
#include <string>

#include "engine/actions.h"
#include "engine/ui/list_view.h"
#include "mvc/view_registry.h"
#include "uieasy/item_easy.h"

namespace {

const mvc::ViewRegistration<GemSmashAwardPanel> kRegistration{GemSmashAwardPanel::kViewName};

constexpr int kDarkType = 1;
constexpr double kTitleStartScale = 5;
constexpr double kEffectDelay = 0.2;
constexpr double kItemsDelay = 0.1;
constexpr double kHintDelay = 0.1;
constexpr double kFadeSeconds = 0.5;
constexpr double kRowsMargin = 40;
constexpr double kFirstRow = 70;
constexpr int kItemsPerFrame = 2;

}  // namespace

void GemSmashAwardPanel::bindNodes() {
    imgTitle_ = bind<engine::Node>("img_title");
    labTitle_ = bind<engine::Node>("sm_title_reward");
    imgBg_ = bind<engine::Node>("img_bg");
    imgShine_ = bind<engine::Node>("img_shine");
    labHint_ = bind<engine::Node>("sm_empty_close_tip");
    list_ = bind<engine::ListView>("list");
    nodeItem_ = bind<engine::Widget>("node_item");
    nodeCenter_ = bind<engine::Node>("node_center");
}

void GemSmashAwardPanel::onCreate(Args args) {
    entries_ = awards::entries(args.empty() ? Value() : args[0]);
    // Flags, list and title are put back to their starting state here, and the swallow layer is
    // added only if none exists, so a repeated onCreate does not pile up rows or layers.
    closed_ = false;
    opening_ = true;
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap([this] { close(); }));
    showDarkBackGroundLayer_(true, kDarkType);
    labTitle_->setVisible(false);
    imgBg_->setVisible(false);
    labHint_->setVisible(false);
    imgShine_->setVisible(true);
    nodeItem_->setVisible(false);
    list_->removeAllItems();
    list_->setScrollBarEnabled(false);
    list_->setItemsMargin(kRowsMargin);
    // Bouncing starts with the second row: five entries leave it off, six turn it on.
    list_->setBounceEnabled(entries_.size() > static_cast<size_t>(kColumns));
    imgTitle_->stopAllActions();
    imgTitle_->setScale(kTitleStartScale);
    imgTitle_->setOpacity(0);
    awards::runTitleEntrance(*imgTitle_);
    const WeakRef<ViewBase> weak = weakSelf();
    engine::performWithDelay(
        *this,
        [weak] {
            auto* self = dynamic_cast<GemSmashAwardPanel*>(weak.get());
            if (!self) return;
            awards::addItemGetEffect(*self->nodeCenter_, {0, 0}, [weak] {
                auto* panel = dynamic_cast<GemSmashAwardPanel*>(weak.get());
                if (!panel) return;
                engine::performWithDelay(
                    *panel,
                    [weak] {
                        if (auto* p = dynamic_cast<GemSmashAwardPanel*>(weak.get())) p->showItems();
                    },
                    kItemsDelay);
            });
        },
        kEffectDelay);
}

void GemSmashAwardPanel::showItems() {
    const int n = static_cast<int>(entries_.size());
    // The completion callback ignores the reason it is given, so opening_ clears however the build
    // ends.
    asyncFor([this]() -> engine::Task { return buildItems(); },
             [this](double, AsyncLoad::Reason) { opening_ = false; }, n + 2, kItemsPerFrame);
    using namespace engine::actions;
    // The hint runs on its own timer and does not wait for the icons. It is made visible at zero
    // opacity, so fadeIn has something to raise.
    labHint_->setOpacity(0);
    labHint_->runAction(sequence(
        {delay(kHintDelay), call([this] { labHint_->setVisible(true); }), fadeIn(kFadeSeconds)}));
}

// Runs as a coroutine that pauses after each entry, so entries_ must not change until it ends.
engine::Task GemSmashAwardPanel::buildItems() {
    const int n = static_cast<int>(entries_.size());
    const double width = nodeItem_->getContentSize().width;
    // The column count is capped at five and shared by all rows. With seven gems the sixth (k = 5)
    // opens row_2 at firstX and the seventh sits 250 to its right.
    const double firstX = awards::firstColumnX(width, std::min(n, kColumns), kColumnStep);
    list_->pushBackCustomItem(awards::rowOf(*nodeItem_, kFirstRow));
    uieasy::ItemIconParams params;
    params.light = true;
    params.bottomName = true;
    params.nameColor = true;
    Ref<engine::Widget> row;
    for (int k = 0; k < n; ++k) {
        if (k % kColumns == 0) {
            row = awards::rowOf(*nodeItem_);
            row->setName("row_" + std::to_string(k / kColumns + 1));
            list_->pushBackCustomItem(row);
        }
        const awards::Entry& entry = entries_[k];
        // An entry without an icon leaves its column empty, because positions come from k and not
        // from the icons made.
        if (Ref<engine::Node> icon =
                uieasy::createItem(entry.itemId, entry.count, Value(0), params)) {
            icon->setName("item_" + std::to_string(k + 1));
            icon->setAnchorPoint({0.5, 0.5});
            icon->setPosition(firstX + (k % kColumns) * kColumnStep,
                              row->getContentSize().height / 2);
            row->addChild(icon);
        }
        co_await asyncYeild();
    }
}

void GemSmashAwardPanel::close() {
    if (closed_) return;
    closed_ = true;
    // onClose may drop the last reference to the panel, and postMsg still needs it afterwards.
    Ref<ViewBase> keep(this);
    onClose();
    postMsg("MsgGuideEvent", 12, "GemSmashAwardPanel");
}
