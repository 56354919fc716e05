/*
 * Decides which child views an item needs, builds them under one node, sets them side by side and
 * closes them with the panel. onCreate looks the item up first and gives up when it has no row;
 * otherwise chooseViews picks, makeChild builds and placePair positions. showObtainMainView can
 * add the sources view later, sliding the pair into its places. An empty card_ or main_ means that
 * side is absent.
 */
#include "views/common/obtain_way/obtain_way_panel.h"

#include <utility>

#include "app/game_ui.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/currency_easy.h"
#include "uieasy/member_args.h"
#include "views/common/obtain_way/obtain_way_main.h"

namespace {

const mvc::ViewRegistration<ObtainWayPanel> kRegistration{ObtainWayPanel::kViewName};

constexpr std::string_view kEquipCard = "common.obtain_way.obtain_way_item";
constexpr std::string_view kSkinCard = "common.obtain_way.obtain_way_skin";
constexpr int64_t kSkin = 11;
constexpr int64_t kEquipment = 26;

engine::Size bgSize(const ViewBase& view) {
    engine::Node* bg = view.getResourceNode("img_bg");
    return bg ? bg->getContentSize() : engine::Size{};
}

}  // namespace

namespace obtain_way {

// Equipment from the bag falls through to the sources view alone. With type 26, equipBehavior set
// and equipStatus 2, owned 0 gives both views, while owned 1 gives only the card.
ViewChoice chooseViews(int64_t itemType, const Value& params, double owned) {
    if (itemType == kSkin) return {true, true};
    if (itemType == kEquipment && !params.get("fromBag").truthy()) {
        const bool fromSlot =
            params.get("equipBehavior").truthy() && params.getNumber("equipStatus", 0) != 0;
        return {true, fromSlot && owned <= 0};
    }
    return {false, true};
}

// Each view is shifted by the other one's width, which keeps the pair centred on 0. Widths 400 and
// 600 give -270 and 170: the card spans -470 to -70 and the sources view -130 to 470, sharing 60.
PairOffsets pairOffsets(double cardWidth, double mainWidth) {
    return {-(mainWidth / 2 - kOverlap / 2), cardWidth / 2 - kOverlap / 2};
}

}  // namespace obtain_way

void ObtainWayPanel::bindNodes() {
    nodeViews_ = bind("node_views");
    panelCantTouch_ = bind<engine::Widget>("panel_cant_touch");
}

void ObtainWayPanel::onCreate(Args args) {
    itemId_ = uieasy::margs::at(args, 0);
    params_ = uieasy::margs::at(args, 1);
    if (!params_.isTable()) params_ = makeTable();
    addSwallowTouchLayer({}, ui::LAYER_COLOR["COMMON"], UseColour::Yes);
    showDarkBackGroundLayer_(true, 0);
    const Value row = itemId_.isNil() ? Value() : tsv::commonRow("item", itemId_);
    // Without a row there is no type to choose by, so the panel closes before any child is built.
    if (row.isNil()) {
        onClose();
        return;
    }
    panelCantTouch_->setVisible(false);
    regMsg("close_obtain_way", [this](std::string_view, Args) {
        if (gGameUI && gGameUI->getStackTopView() == this) onClose();
    });
    regMsg("obtain_way_cant_touch", [this](std::string_view, Args a) {
        panelCantTouch_->setVisible(uieasy::margs::at(a, 0).truthy());
    });

    if (card_) card_->onClose();
    if (main_) main_->onClose();
    card_.reset();
    main_.reset();
    const int64_t type = row.getInt("itemType", 0);
    const obtain_way::ViewChoice choice =
        obtain_way::chooseViews(type, params_, uieasy::getCurrencyOrItemCount(itemId_));
    if (choice.card) {
        if (type == kSkin)
            card_ = makeChild(kSkinCard, {itemId_, params_});
        else
            // The card finds the panel among its parents rather than holding it.
            card_ = makeChild(kEquipCard, {itemId_, params_});
    }
    if (choice.main) main_ = makeChild(ObtainWayMain::kViewName, {itemId_, params_});
    // Zero seconds sets the positions at once, so the pair is already in place when the enter
    // animation starts.
    placePair(0);
    doEnterAni();
}

// Returns an empty Ref when there is no game UI, the view can't be created, or it closed itself
// during init.
Ref<ViewBase> ObtainWayPanel::makeChild(std::string_view name, std::vector<Value> args) {
    if (!gGameUI) return {};
    Ref<ViewBase> view = gGameUI->createView(name, nodeViews_);
    if (!view) return {};
    view->init(std::move(args));
    // A child that closed itself at once is gone.
    if (!view->getParent()) return {};
    return view;
}

void ObtainWayPanel::placePair(double seconds) {
    // A view without a partner goes to the centre at once, whatever the duration.
    if (!card_ || !main_) {
        if (card_) card_->setPositionX(0);
        if (main_) main_->setPositionX(0);
        return;
    }
    const obtain_way::PairOffsets at =
        obtain_way::pairOffsets(bgSize(*card_).width, bgSize(*main_).width);
    for (auto [view, x] : {std::pair{card_.get(), at.card}, std::pair{main_.get(), at.main}}) {
        if (seconds <= 0)
            view->setPositionX(x);
        else
            view->runAction(engine::actions::moveTo(seconds, {x, view->getPositionY()}));
    }
}

void ObtainWayPanel::showObtainMainView() {
    // The parent check lets a sources view that has left the tree be built again, though main_
    // still refers to it.
    if (main_ && main_->getParent()) return;
    main_ = makeChild(ObtainWayMain::kViewName, {itemId_, params_});
    placePair(kSlideTime);
}

ObtainWayMain* ObtainWayPanel::mainView() const {
    return dynamic_cast<ObtainWayMain*>(main_.get());
}

bool ObtainWayPanel::blockerShown() const {
    return panelCantTouch_->isVisible();
}

void ObtainWayPanel::onClose() {
    if (closing_) return;
    // Set before the children close, so a call that comes back during the teardown returns at
    // once.
    closing_ = true;
    postMsg("refreshEquipments");
    if (card_ && card_->getParent()) card_->onClose();
    if (main_ && main_->getParent()) main_->onClose();
    card_.reset();
    main_.reset();
    ViewBase::onClose();
}
