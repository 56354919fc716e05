#pragma once
// ClippingNode: shows its children only where its stencil (usually a sprite) is drawn, at
// pixels whose alpha is above the alpha threshold (1 draws every pixel of the stencil's
// rectangle); inverted, only where the stencil is not. Headless the stencil and the settings
// are state; the stencil is a part of the node, not one of its children.

#include "engine/node.h"

namespace engine {

class ClippingNode : public Node {
public:
    ClippingNode() = default;
    static Ref<ClippingNode> create();
    static Ref<ClippingNode> create(const Ref<Node>& stencil);
    const char* typeName() const override { return "ClippingNode"; }
    Ref<Node> clone() const override;

    // A stencil that has a parent is taken from it.
    void setStencil(const Ref<Node>& stencil);
    Node* getStencil() const { return stencil_.get(); }
    // Clamped to 0..1.
    void setAlphaThreshold(double threshold);
    double getAlphaThreshold() const { return clipProps_.alphaThreshold; }
    void setInverted(bool inverted) { clipProps_.inverted = inverted; }
    bool isInverted() const { return clipProps_.inverted; }

protected:
    void copyClippingState(const ClippingNode& source);

private:
    Ref<Node> stencil_;
    // What clone() copies of the clipping node, in one assignment.
    struct Props {
        double alphaThreshold = 1;
        bool inverted = false;
    };
    Props clipProps_;
};

}  // namespace engine
