#include "views/city/liliansuo/liliansuo_common.h"

#include "engine/actions.h"

namespace liliansuo {

void closeNextFrame(ViewBase& screen) {
    engine::performWithDelay(
        screen,
        [weak = screen.weakSelf()] {
            if (Ref<ViewBase> self = weak.lock()) self->onClose();
        },
        0);
}

}  // namespace liliansuo
