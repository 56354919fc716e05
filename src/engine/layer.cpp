/*
 * Starts a layer at the window size unless one is given, and splits a colour into node colour and
 * opacity.
 */
#include "engine/layer.h"

#include "engine/director.h"

namespace engine {

Layer::Layer() {
    setContentSize(Director::instance().getWinSize());
}

LayerColor::LayerColor(Color4B color) : LayerColor(color, Director::instance().getWinSize()) {}

LayerColor::LayerColor(Color4B color, Size size) {
    setContentSize(size);
    setColor(color.rgb());
    setOpacity(color.a);
}

}  // namespace engine
