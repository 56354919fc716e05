#pragma once
// Layers: a plain full-screen container (Layer) and a filled rectangle (LayerColor), whose fill
// colour is the node colour and whose alpha is the node opacity.

#include "engine/node.h"

namespace engine {

class Layer : public Node {
public:
    // Starts at the Director's window size.
    Layer();
    static Ref<Layer> create() { return makeRef<Layer>(); }
    const char* typeName() const override { return "Layer"; }
};

class LayerColor : public Layer {
public:
    // The window size.
    explicit LayerColor(Color4B color);
    LayerColor(Color4B color, Size size);
    static Ref<LayerColor> create(Color4B color) { return makeRef<LayerColor>(color); }
    static Ref<LayerColor> create(Color4B color, Size size) {
        return makeRef<LayerColor>(color, size);
    }
    const char* typeName() const override { return "LayerColor"; }

    // The fill as drawn: the displayed colour with the displayed opacity as alpha.
    Color4B getFill() const { return Color4B(getDisplayedColor(), getDisplayedOpacity()); }
};

}  // namespace engine
