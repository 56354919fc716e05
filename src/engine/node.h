#pragma once
// Node: the element of the scene graph, and the base class of scenes, layers, sprites, labels
// and widgets.
//
// Model:
// - Ownership. A parent owns its children through Ref<Node>; a child keeps a plain back pointer.
//   A node taken off the tree lives on while anything else holds a Ref (a pool, a cache).
//   Whatever may call back after a node is gone holds a WeakRef<Node>.
// - Order. Children are kept sorted by local z-order; equal z-orders keep their order of arrival,
//   and a node whose z-order changes goes last among its new equals. Lookups by name or tag
//   return the first match in that order.
// - Running. A node is running while it is part of the Director's running scene. Entering
//   calls onEnter top-down (the node, then its children in order) on every entry; leaving calls
//   onExit bottom-up (the children in reverse order, then the node), after which the node no
//   longer reads as running. Each handler is guarded (an exception goes to the error hook and the
//   walk goes on), and walks copy the child list first, so a handler may add or remove nodes.
// - Activity. The node's actions, its update hook and the timers it owns run only while it is
//   running and not paused. Removing a node with Cleanup::Yes (the default) stops all of these
//   in its subtree; Cleanup::No keeps them for a re-parent. Destroying a node drops them.
// - Opacity and colour. The displayed value is the node's own value times its parent's displayed
//   value / 255, when the parent cascades that value; a parent that does not cascade ends the
//   chain, so its children show their own values.
// - Geometry. The position is where the anchor point sits in the parent's space. The node's
//   transform to its parent is translate(position) * rotate(rotation, clockwise) * scale(x, y) *
//   translate(-anchor * content size); a negative scale mirrors.
// - Protected children are parts of the node itself (a button's pictures, a label's letters, a
//   scroll view's inner container). They enter, exit, run actions and transform like children,
//   but the child API (getChildren, lookups by name, tag or path, removeAllChildren) does not see
//   them. A container may redirect the child API to one of its parts (a scroll view's children
//   live in its inner container), so code outside walks getChildren(), never the raw lists.
// - Drawing order: protected children below z 0, children below z 0, the node, protected
//   children from z 0, children from z 0 (draw_order.h). Touches go top-most first in the same
//   order; draw groups reorder drawing only.
//
// Only the main thread touches nodes. Subclasses override the virtual hooks (onEnter, onExit,
// the inspection texts) and add their own state beside what is kept here.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/geometry.h"

namespace engine {

class Action;

class ProgramState;

enum class Cleanup { No, Yes };
enum class Cascade { Off, On };
enum class NodeEvent { Enter, Exit };
enum class DrawGroups { Off, On };

class Node : public RefCounted {
public:
    // The tag of a node that was given none; no lookup by tag finds it.
    static constexpr int kNoTag = -1;

    using EventHandler = std::function<void(Node&, NodeEvent)>;
    using UpdateHook = std::function<void(double dt)>;

    Node();
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static Ref<Node> create() { return makeRef<Node>(); }

    // Identity: the type name ("Node", "Scene" ...), a serial number never reused in the
    // process, and the text made of both ("Node#12"), stable for the node's whole life.
    virtual const char* typeName() const { return "Node"; }
    uint64_t getSerial() const { return serial_; }
    std::string getIdentity() const;

    const std::string& getName() const { return props_.name; }
    void setName(std::string name) { props_.name = std::move(name); }
    int getTag() const { return props_.tag; }
    void setTag(int tag) { props_.tag = tag; }

    // --- Tree ---------------------------------------------------------------------------------
    // Adding a node that already has a parent, the node itself or one of its ancestors is a
    // programming error (std::logic_error). A child added to a running parent enters at once.
    // The virtual members are the ones a container overrides to redirect its children; the
    // other forms go through them.
    void addChild(const Ref<Node>& child);
    virtual void addChild(const Ref<Node>& child, int localZOrder);
    void addChild(const Ref<Node>& child, int localZOrder, int tag);
    void addChild(const Ref<Node>& child, int localZOrder, std::string name);

    // A child that is running exits first. Removing a node that is not a child does nothing.
    virtual void removeChild(Node* child, Cleanup cleanup = Cleanup::Yes);
    void removeChildByTag(int tag, Cleanup cleanup = Cleanup::Yes);
    void removeChildByName(std::string_view name, Cleanup cleanup = Cleanup::Yes);
    virtual void removeAllChildren(Cleanup cleanup = Cleanup::Yes);
    void removeFromParent(Cleanup cleanup = Cleanup::Yes);

    Node* getParent() const { return parent_; }
    virtual const std::vector<Ref<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return getChildren().size(); }
    virtual Node* getChildByName(std::string_view name) const;
    virtual Node* getChildByTag(int tag) const;
    // A dotted path below this node: the text is split at each "."; empty pieces are skipped; a
    // piece that reads as a whole number names a child by tag, any other piece a child by name.
    // A missing step, or a path without pieces, gives null.
    Node* getChildByPath(std::string_view path) const;
    bool isAncestorOf(const Node* other) const;

    // --- Protected children -------------------------------------------------------------------
    // The same rules as for children; removing a node that is not a protected child of this one
    // does nothing.
    void addProtectedChild(const Ref<Node>& child, int localZOrder = 0);
    void removeProtectedChild(Node* child, Cleanup cleanup = Cleanup::Yes);
    void removeAllProtectedChildren(Cleanup cleanup = Cleanup::Yes);
    const std::vector<Ref<Node>>& getProtectedChildren() const { return protectedChildren_; }
    bool isProtectedChild() const { return isProtected_; }
    // The children attached to this node itself, whatever getChildren() shows: for walks of the
    // whole tree (drawing, touch order), which reach redirected children through the parts.
    const std::vector<Ref<Node>>& getOwnChildren() const { return children_; }

    // --- Copies -------------------------------------------------------------------------------
    // A copy of the node and its subtree: every property kept here and by the subclass, and
    // clones of the children. Running actions, hooks, timers, touch listeners, event handlers and
    // user fields are not copied (they belong to the code that made the source), nor is a
    // shared program state: the copy gets a state of its own with the same values. The copy has
    // no parent and is not running.
    virtual Ref<Node> clone() const;

    // --- Lifecycle ----------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    // A handler called after onEnter / onExit, for code that does not subclass.
    void setEventHandler(EventHandler handler);
    // Stops the actions, the update hook and the owned timers of this node and its subtree.
    void cleanup();

    // Pausing stops this node's actions, update hook and timers (not its children's).
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Running and not paused: the node's actions and hooks advance.
    bool isActive() const { return running_ && !paused_; }

    // --- Per-node update hook -----------------------------------------------------------------
    // Called once per frame with the scaled dt while the node is active. Hooks run in the order
    // they were installed; a hook installed during a frame first runs in the next frame.
    // Installing again replaces the function and keeps the place in that order.
    void scheduleUpdate(UpdateHook hook);
    void unscheduleUpdate();
    bool isUpdateScheduled() const { return updateSlot_ >= 0; }

    // --- Actions ------------------------------------------------------------------------------
    // Starts the action on this node and returns it. Running an action that already runs is a
    // programming error. See action_manager.h for the order in which actions advance.
    Action* runAction(const Ref<Action>& action);
    void stopAction(Action* action);
    void stopAllActions();
    // Stops every action with that tag; other actions go on.
    void stopActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Visibility and order -----------------------------------------------------------------
    virtual void setVisible(bool visible) { props_.visible = visible; }
    bool isVisible() const { return props_.visible; }
    // Visible, and so is every ancestor.
    bool isVisibleInTree() const;

    int getLocalZOrder() const { return props_.localZOrder; }
    void setLocalZOrder(int z);

    // --- Geometry -----------------------------------------------------------------------------
    const Vec2& getPosition() const { return props_.position; }
    double getPositionX() const { return props_.position.x; }
    double getPositionY() const { return props_.position.y; }
    void setPosition(Vec2 p) { props_.position = p; }
    void setPosition(double x, double y) { props_.position = {x, y}; }
    void setPositionX(double x) { props_.position.x = x; }
    void setPositionY(double y) { props_.position.y = y; }

    const Vec2& getAnchorPoint() const { return props_.anchor; }
    void setAnchorPoint(Vec2 anchor) { props_.anchor = anchor; }
    // The anchor in points of the content: anchor * content size.
    Vec2 getAnchorPointInPoints() const;

    const Size& getContentSize() const { return props_.contentSize; }
    virtual void setContentSize(Size size) { props_.contentSize = size; }

    double getScaleX() const { return props_.scaleX; }
    double getScaleY() const { return props_.scaleY; }
    // The x scale; callers that scale the axes apart read them one by one.
    double getScale() const { return props_.scaleX; }
    void setScale(double s) { props_.scaleX = props_.scaleY = s; }
    void setScale(double sx, double sy) {
        props_.scaleX = sx;
        props_.scaleY = sy;
    }
    void setScaleX(double sx) { props_.scaleX = sx; }
    void setScaleY(double sy) { props_.scaleY = sy; }

    // Degrees, clockwise.
    double getRotation() const { return props_.rotation; }
    void setRotation(double degrees) { props_.rotation = degrees; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // The content rectangle in the parent's space (the box around it when rotated).
    Rect getBoundingBox() const;

    // Node space has its origin at the lower-left corner of the content; the AR forms measure
    // from the anchor point instead. World space is the space of the tree's root.
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;

    // --- Opacity and colour -------------------------------------------------------------------
    // Opacity 0..255; values outside are clamped.
    virtual void setOpacity(int opacity);
    uint8_t getOpacity() const { return props_.opacity; }
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacity(Cascade c) { props_.cascadeOpacity = c == Cascade::On; }
    bool isCascadeOpacityEnabled() const { return props_.cascadeOpacity; }

    virtual void setColor(Color3B color) { props_.color = color; }
    const Color3B& getColor() const { return props_.color; }
    Color3B getDisplayedColor() const;
    void setCascadeColor(Cascade c) { props_.cascadeColor = c == Cascade::On; }
    bool isCascadeColorEnabled() const { return props_.cascadeColor; }

    // --- User fields --------------------------------------------------------------------------
    // The ad-hoc fields that screens hang on nodes. Setting nil removes a field; reading a
    // missing field gives nil. Walked in key order.
    void setUserField(std::string_view key, Value value);
    Value getUserField(std::string_view key) const;
    bool hasUserField(std::string_view key) const;
    using FieldMap = std::map<std::string, Value, std::less<>>;
    const FieldMap& getUserFields() const;

    // --- Draw state ---------------------------------------------------------------------------
    // The program state (a shader program by name and its uniform values; program_state.h) and
    // the draw tag that groups nodes for batching. The renderer reads them; headless they are
    // state only. A state may be shared by many nodes: its uniforms are then shared too.
    void setProgramState(Ref<ProgramState> state);
    ProgramState* getProgramState() const;
    // A state of this node's own with that program, keeping the current uniform values; the
    // empty name clears the state.
    void setShaderName(std::string name);
    // The program of the state; empty without one.
    const std::string& getShaderName() const;
    // Sets a uniform of the current state (creating a state of its own, without a program, when
    // there is none).
    void setShaderParam(std::string_view key, Value value);
    Value getShaderParam(std::string_view key) const;
    const FieldMap& getShaderParams() const;
    void clearShader();
    void setDrawTag(int tag) { props_.drawTag = tag; }
    int getDrawTag() const { return props_.drawTag; }
    // With draw groups on, the node's visible descendants are drawn sorted by draw tag
    // (ascending; equal tags in tree order) instead of in tree order. Touch order is unchanged.
    void setDrawGroups(DrawGroups groups) { props_.drawGroups = groups == DrawGroups::On; }
    bool hasDrawGroups() const { return props_.drawGroups; }

    // --- Inspection ---------------------------------------------------------------------------
    // What a player reads on this node and the picture it shows (texture or frame name); labels
    // and sprites override these. Plain nodes show neither.
    virtual std::optional<std::string> inspectText() const { return std::nullopt; }
    virtual std::optional<std::string> inspectPicture() const { return std::nullopt; }

protected:
    // Called on every entry into the running scene, before the children enter.
    virtual void onEnter() {}
    // Called when leaving the running scene, after the children have left.
    virtual void onExit() {}

    // For clone(): copies the properties kept by Node from the source, and adds clones of the
    // source's children (through the child API, so redirected children land where they belong).
    void copyNodeState(const Node& source);
    void cloneChildrenFrom(const Node& source);

private:
    friend class ActionManager;
    friend class Director;
    friend class FrameScheduler;

    struct Extras {
        FieldMap userFields;
        Ref<ProgramState> programState;
        EventHandler eventHandler;
    };

    void checkNewChild(const Ref<Node>& child, const char* where) const;
    void insertChild(const Ref<Node>& child, bool asProtected);
    void detachChild(Node* child, Cleanup cleanup);
    void enterTree();
    void exitTree();
    void notify(NodeEvent event);
    double displayedOpacityExact() const;
    void displayedColorExact(double out[3]) const;
    Extras& extras();

    // What clone() copies of the node, in one assignment.
    struct Props {
        std::string name;
        int tag = kNoTag;
        int localZOrder = 0;
        Vec2 position;
        Vec2 anchor;
        Size contentSize;
        double scaleX = 1;
        double scaleY = 1;
        double rotation = 0;
        Color3B color;
        uint8_t opacity = 255;
        bool cascadeOpacity = false;
        bool cascadeColor = false;
        bool visible = true;
        bool drawGroups = false;
        int drawTag = 0;
    };
    Props props_;
    uint64_t serial_;
    Node* parent_ = nullptr;
    std::vector<Ref<Node>> children_;
    std::vector<Ref<Node>> protectedChildren_;

    bool running_ = false;
    bool paused_ = false;
    bool isProtected_ = false;

    // Places in the Director's action and update lists, and the number of timers it owns.
    int actionSlot_ = -1;
    int updateSlot_ = -1;
    int timerCount_ = 0;

    std::unique_ptr<Extras> extras_;
};

}  // namespace engine
