/*
 * Builds a widget around copies of nodes handed out by the screen host. copyOf does the lookup for
 * both loaders: loadResNode keeps its copy and takes on its size, while addResNode only attaches
 * one. construct runs the steps in order, with the test layer last because it takes the widget's
 * final size.
 */
#include "views/common/layout_node_template.h"

#include <string>

#include "base/log.h"
#include "engine/layer.h"
#include "settings/build_settings.h"
#include "uieasy/screen_host.h"
#include "utils_ui/extends/node_ex.h"

namespace {

constexpr std::string_view kTag = "[template]";
constexpr engine::Color4B kTestColour{0, 255, 0, 255};
constexpr int kTestLayerZ = -1;

}  // namespace

void LayoutNodeTemplate::construct(const std::vector<Value>& args) {
    onUIBeforeInit();
    setAnchorPoint({0.5, 0.5});
    if (autoLoad_) loadResNode();
    setTouchEnabled(true);
    setSwallowTouches(true);
    onCreate(args);
    setTestLayerVisisble(test_);
}

Ref<engine::Node> LayoutNodeTemplate::copyOf(std::string_view nodeName) const {
    const std::string_view name = nodeName.empty() ? nodeRootName() : nodeName;
    // The host may have no such function set; that and an unknown node both give null and one
    // warning.
    const auto& getCommonUINode = uieasy::screenHost().getCommonUINode;
    Ref<engine::Node> copy =
        getCommonUINode ? getCommonUINode(resourceFileName(), name) : Ref<engine::Node>();
    if (!copy)
        logf(LogLevel::Warn, kTag, "{} has no node \"{}\"", resourceFileName(), std::string(name));
    return copy;
}

bool LayoutNodeTemplate::loadResNode(std::string_view nodeName) {
    if (uiWidget_) return true;
    Ref<engine::Node> copy = copyOf(nodeName);
    if (!copy) return false;
    // The widget's size is set first because the centring below reads it back.
    setContentSize(copy->getContentSize());
    nodeex::alignCenter(*copy, getContentSize());
    addChild(copy);
    uiWidget_ = copy;
    return true;
}

Ref<engine::Node> LayoutNodeTemplate::addResNode(std::string_view nodeName) {
    Ref<engine::Node> copy = copyOf(nodeName);
    if (copy) addChild(copy);
    return copy;
}

void LayoutNodeTemplate::setTestLayerVisisble(bool visible) {
    engine::Node* layer = getChildByName(kTestLayerName);
    if (!visible || !developerAids()) {
        if (layer) layer->setVisible(false);
        return;
    }
    if (!layer) {
        Ref<engine::LayerColor> made = engine::LayerColor::create(kTestColour);
        made->setName(std::string(kTestLayerName));
        made->setAnchorPoint({0.5, 0.5});
        addChild(made, kTestLayerZ);
        layer = made.get();
    }
    // Size and position are renewed on each showing, so an older layer follows a widget that has
    // been resized.
    layer->setContentSize(getContentSize());
    nodeex::alignCenter(*layer, getContentSize());
    layer->setVisible(true);
}
