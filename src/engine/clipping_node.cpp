/*
 * Keeps one stencil node as a protected child drawn beneath the content, and copies it along with
 * the clip settings when the node is cloned.
 */
#include "engine/clipping_node.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ref<ClippingNode> ClippingNode::create() {
    return makeRef<ClippingNode>();
}

Ref<ClippingNode> ClippingNode::create(const Ref<Node>& stencil) {
    auto c = create();
    c->setStencil(stencil);
    return c;
}

Ref<Node> ClippingNode::clone() const {
    auto copy = create();
    copy->copyClippingState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

void ClippingNode::copyClippingState(const ClippingNode& s) {
    copyNodeState(s);
    // The stencil is cloned because setStencil() takes a node away from its present parent, so
    // sharing it would strip the source. A source without a stencil leaves this node's own in
    // place.
    if (s.stencil_) setStencil(s.stencil_->clone());
    clipProps_ = s.clipProps_;
}

void ClippingNode::setStencil(const Ref<Node>& stencil) {
    if (stencil_ == stencil) return;
    if (stencil_) removeProtectedChild(stencil_.get());
    stencil_ = stencil;
    if (!stencil_) return;
    if (stencil_->getParent()) stencil_->removeFromParent(Cleanup::No);
    // Below the content: the stencil is drawn first, into the mask.
    addProtectedChild(stencil_, -1);
}

void ClippingNode::setAlphaThreshold(double threshold) {
    // NaN needs its own case, as clamp would pass it through; it becomes 1, while 1.5 gives 1 and
    // -2 gives 0.
    clipProps_.alphaThreshold = std::isnan(threshold) ? 1 : std::clamp(threshold, 0.0, 1.0);
}

}  // namespace engine
