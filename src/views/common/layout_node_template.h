#pragma once
// LayoutNodeTemplate (the game's layoutNodeTemplate): the base of the widgets cut from a node of
// one of the common layout files that the UI root loads once and keeps hidden ("ui_common_ui",
// "ui_tips_item", ...): the item widget and the tips nodes. A widget takes a copy of its node
// through the kit's screen host (getCommonUINode) instead of reading a layout file.
//
// Construction (make<T>) runs, in this order: onUIBeforeInit, where the subclass sets autoLoad_
// and test_; the anchor goes to the centre; with autoLoad_ the default node is loaded
// (loadResNode); touch is turned on, swallowing the touches that fall on the widget; onCreate
// with the construction arguments; setTestLayerVisisble(test_). A subclass that loads one of
// several nodes calls loadResNode from onCreate with the node of its case. The copy is loaded
// once: uiWidget() never changes after that, and a widget whose node the layouts lack keeps
// none (logged), which its subclass must allow for.

#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/ui/widget.h"

class LayoutNodeTemplate : public engine::Widget {
public:
    // The child name of the developer colour layer.
    static constexpr std::string_view kTestLayerName = "layer_test";

    // A new widget of the subclass, constructed with the arguments.
    template <class T>
    static Ref<T> make(std::vector<Value> args = {}) {
        Ref<T> widget = makeRef<T>();
        widget->construct(args);
        return widget;
    }

    const char* typeName() const override { return "LayoutNodeTemplate"; }

    // The loaded copy; null until loaded and when the layouts lack the node.
    engine::Node* uiWidget() const { return uiWidget_.get(); }

    // Loads a copy of the node (the name given, else the class's default node) as uiWidget:
    // the widget takes its size and holds it centred. Nothing once a copy is loaded; false when
    // none is (then or now).
    bool loadResNode(std::string_view nodeName = {});
    // Another copy of a node of the same file, added as a child as it is; null without one.
    Ref<engine::Node> addResNode(std::string_view nodeName = {});
    // The developer colour layer "layer_test": green, behind the content, the widget's size.
    // Shown only in a developer build at debug level 2 with the editor on; hidden otherwise.
    // NOTE: the game's spelling.
    void setTestLayerVisisble(bool visible);

protected:
    LayoutNodeTemplate() = default;

    // The class constants RESOURCE_FILENAME and NODE_ROOT_NAME of the subclass.
    virtual std::string_view resourceFileName() const = 0;
    virtual std::string_view nodeRootName() const { return {}; }
    // The two hooks of the construction.
    virtual void onUIBeforeInit() = 0;
    virtual void onCreate(Args args) = 0;

    bool autoLoad_ = false;
    bool test_ = false;

private:
    void construct(const std::vector<Value>& args);
    Ref<engine::Node> copyOf(std::string_view nodeName) const;

    Ref<engine::Node> uiWidget_;
};
