/*
 * Opens popups in one shared way and closes them through a weak reference, so one already gone by
 * then is left alone.
 */
#include "views/city/pvp/pvp_popup.h"

namespace pvp_popup {

void show(ViewBase& popup) {
    popup.addSwallowTouchLayer();
    popup.showDarkBackGroundLayer_(true, 1);
    popup.doEnterAni();
}

void closeNextFrame(ViewBase& popup) {
    const WeakRef<ViewBase> weak = popup.weakSelf();
    popup.viewSchedule(
        [weak] {
            if (Ref<ViewBase> self = weak.lock()) self->onClose();
            return false;
        },
        0, 0);
}

}  // namespace pvp_popup
