/*
 * Keeps the scene tree consistent and derives what a node shows from its own values and those of
 * its ancestors. Attaching goes through checkNewChild and then insertChild, and removal through
 * detachChild, so the sorted lists, the back pointer and the protected flag change together.
 * Handlers run in the middle of these steps and may edit the tree, which is why links are tested
 * again after each call out. Transforms, displayed opacity and colour are computed along the
 * parent chain on every call, so the setters have nothing to invalidate. Actions, hooks and timers
 * sit in the Director's managers; the node keeps only slots and a count.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "base/error_hook.h"
#include "base/number.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/program_state.h"

namespace engine {

namespace {

uint64_t gNextSerial = 1;

// Sine and cosine of an angle in degrees, exact at quarter turns so that a node turned by 90
// degrees lands on whole coordinates.
void sinCosDegrees(double degrees, double& s, double& c) {
    double q = degrees / 90;
    // Infinity equals its own floor, so without the finite test it would reach fmod and the cast
    // to int as NaN. NaN itself already fails the comparison.
    if (q == std::floor(q) && std::isfinite(q)) {
        // Reducing before the cast keeps huge angles within int. fmod keeps the sign, so -90
        // degrees gives q = -1 and k = -1, which becomes 3: sine -1, cosine 0.
        int k = static_cast<int>(std::fmod(q, 4.0));
        if (k < 0) k += 4;
        static constexpr double kSin[4] = {0, 1, 0, -1};
        static constexpr double kCos[4] = {1, 0, -1, 0};
        s = kSin[k];
        c = kCos[k];
        return;
    }
    double rad = degrees * std::numbers::pi / 180;
    s = std::sin(rad);
    c = std::cos(rad);
}

// Lets getters that return a reference answer for a node without extras; the map lives as long as
// the process.
const Node::FieldMap& emptyFields() {
    static const Node::FieldMap empty;
    return empty;
}

uint8_t toByte(double v) {
    // lround takes halves away from zero, so 127.5 becomes 128. The clamp comes before the
    // narrowing, which would otherwise wrap.
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

Node::Node() : serial_(gNextSerial++) {}

Node::~Node() {
    Director& d = Director::instance();
    // The managers are keyed by this raw pointer, so they must let go of it before the memory
    // goes. No exit handler runs here.
    if (actionSlot_ >= 0) d.getActionManager().removeAllActionsFromTarget(this);
    if (updateSlot_ >= 0) d.getScheduler().removeUpdateHook(this);
    if (timerCount_ > 0) d.getScheduler().unscheduleAllFor(this);
    // Children that someone else still holds become roots.
    for (Ref<Node>& c : children_)
        c->parent_ = nullptr;
    for (Ref<Node>& c : protectedChildren_) {
        c->parent_ = nullptr;
        c->isProtected_ = false;
    }
}

std::string Node::getIdentity() const {
    return std::string(typeName()) + "#" + std::to_string(serial_);
}

// --- Tree -------------------------------------------------------------------------------------

void Node::addChild(const Ref<Node>& child) {
    // The z-order is read only from a real child, so that a null one gets as far as the check that
    // reports it.
    addChild(child, child ? child->props_.localZOrder : 0);
}

// Runs before the lists change, so a refused child leaves the tree as it was.
void Node::checkNewChild(const Ref<Node>& child, const char* where) const {
    if (!child) throw std::logic_error(std::string(where) + ": no child");
    if (child->parent_)
        throw std::logic_error(std::string(where) + ": " + child->getIdentity() + " has a parent");
    // A cycle would make every walk up the parents endless and keep its nodes alive through their
    // own references.
    if (child.get() == this || child->isAncestorOf(this))
        throw std::logic_error(std::string(where) + ": " + child->getIdentity() +
                               " would contain itself");
    if (child->running_)
        throw std::logic_error(std::string(where) + ": " + child->getIdentity() + " is a scene");
}

void Node::addChild(const Ref<Node>& child, int localZOrder) {
    checkNewChild(child, "addChild");
    // Must precede insertChild, which finds the place in the list by this value.
    child->props_.localZOrder = localZOrder;
    insertChild(child, false);
}

void Node::addProtectedChild(const Ref<Node>& child, int localZOrder) {
    checkNewChild(child, "addProtectedChild");
    child->props_.localZOrder = localZOrder;
    insertChild(child, true);
}

void Node::addChild(const Ref<Node>& child, int localZOrder, int tag) {
    // Set before the add so that enter handlers already see the tag. A child that sits under
    // another parent is about to be refused, and keeps its old one.
    if (child && !child->parent_) child->props_.tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(const Ref<Node>& child, int localZOrder, std::string name) {
    if (child && !child->parent_) child->props_.name = std::move(name);
    addChild(child, localZOrder);
}

void Node::insertChild(const Ref<Node>& child, bool asProtected) {
    auto& list = asProtected ? protectedChildren_ : children_;
    auto pos =
        std::upper_bound(list.begin(), list.end(), child->props_.localZOrder,
                         [](int z, const Ref<Node>& c) { return z < c->props_.localZOrder; });
    list.insert(pos, child);
    child->parent_ = this;
    child->isProtected_ = asProtected;
    // Comes last, because handlers run inside and must find the list, the parent and the flag
    // already in place.
    if (running_) child->enterTree();
}

// Exit and cleanup come before the unlinking, so exit handlers can still reach the parent.
void Node::detachChild(Node* child, Cleanup cleanup) {
    if (!child || child->parent_ != this) return;
    // A handler may drop the list's reference, and the child is still read after it returns.
    Ref<Node> protector(child);
    if (child->running_) child->exitTree();
    // An exit handler may already have taken it away.
    if (child->parent_ != this) return;
    if (cleanup == Cleanup::Yes) child->cleanup();
    // Dropping actions and hooks can destroy what they captured and so run outside code; the link
    // is tested once more.
    if (child->parent_ != this) return;
    // Chosen only now, since a handler may have removed the child and added it back as the other
    // kind. The flag must be read before it is cleared below.
    auto& list = child->isProtected_ ? protectedChildren_ : children_;
    // Recent children are the usual ones to go: search from the back.
    auto it = std::find_if(list.rbegin(), list.rend(),
                           [&](const Ref<Node>& c) { return c.get() == child; });
    child->parent_ = nullptr;
    child->isProtected_ = false;
    // The base of a reverse iterator points one past its element. With A, B, C and a match on B,
    // it.base() is C, while std::next(it).base() is B, the one to erase.
    if (it != list.rend()) list.erase(std::next(it).base());
}

void Node::removeChild(Node* child, Cleanup cleanup) {
    // detachChild takes either kind of child, so the test here is what keeps protected parts out
    // of reach of the child API.
    if (child && !child->isProtected_) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, Cleanup cleanup) {
    // A tag that matches nothing yields null, which removeChild ignores.
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(std::string_view name, Cleanup cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren(Cleanup cleanup) {
    // detachChild edits the list and handlers may too, so the walk needs a copy, which also keeps
    // the children alive. A child added meanwhile stays; one moved elsewhere is skipped by the
    // parent test.
    std::vector<Ref<Node>> copy = children_;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        detachChild(it->get(), cleanup);
}

void Node::removeProtectedChild(Node* child, Cleanup cleanup) {
    if (child && child->isProtected_) detachChild(child, cleanup);
}

void Node::removeAllProtectedChildren(Cleanup cleanup) {
    std::vector<Ref<Node>> copy = protectedChildren_;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        detachChild(it->get(), cleanup);
}

void Node::removeFromParent(Cleanup cleanup) {
    // Works for both kinds of child. The parent may have held the last reference, so the caller
    // must not touch the node afterwards unless it holds its own.
    if (parent_) parent_->detachChild(this, cleanup);
}

Node* Node::getChildByName(std::string_view name) const {
    for (const Ref<Node>& c : children_) {
        if (c->props_.name == name) return c.get();
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    // Otherwise the first untagged child would match.
    if (tag == kNoTag) return nullptr;
    for (const Ref<Node>& c : children_) {
        if (c->props_.tag == tag) return c.get();
    }
    return nullptr;
}

Node* Node::getChildByPath(std::string_view path) const {
    const Node* cur = this;
    bool anyPiece = false;
    size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop. A trailing dot leaves start
    // equal to size, where substr is still valid and gives an empty piece.
    while (start <= path.size()) {
        size_t end = path.find('.', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view piece = path.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        anyPiece = true;
        Node* next = nullptr;
        if (std::optional<Value> n = parseFiniteNumber(piece)) {
            // A piece that reads as a number never falls back to a lookup by name.
            if (!n->isIntegral()) return nullptr;
            int64_t tag = n->asInt();
            // Narrowing without this test could hit the wrong child: 4294967297 would turn into
            // tag 1.
            if (tag < std::numeric_limits<int>::min() || tag > std::numeric_limits<int>::max())
                return nullptr;
            next = cur->getChildByTag(static_cast<int>(tag));
        } else {
            next = cur->getChildByName(piece);
        }
        if (!next) return nullptr;
        cur = next;
    }
    // Without pieces cur is still this node, which must not pass for a find.
    return anyPiece ? const_cast<Node*>(cur) : nullptr;
}

bool Node::isAncestorOf(const Node* other) const {
    // Starts at the parent, so a node is not its own ancestor; null gives false.
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_) {
        if (p == this) return true;
    }
    return false;
}

// --- Lifecycle --------------------------------------------------------------------------------

void Node::enterTree() {
    Ref<Node> protector(this);
    // Set before the handlers run, so a child added in onEnter enters at once through insertChild.
    running_ = true;
    notify(NodeEvent::Enter);
    // The node's own parts first, then its children.
    std::vector<Ref<Node>> copy = protectedChildren_;
    // Taken after the notification, so children added by onEnter are in the copy.
    copy.insert(copy.end(), children_.begin(), children_.end());
    for (const Ref<Node>& c : copy) {
        // A handler may have taken this node off the scene, or moved the child.
        if (!running_) break;
        // A child that entered through insertChild is already running and must not enter twice.
        if (c->parent_ == this && !c->running_) c->enterTree();
    }
}

void Node::exitTree() {
    Ref<Node> protector(this);
    // Not running from here on: a child added by an exit handler does not enter.
    running_ = false;
    std::vector<Ref<Node>> copy = protectedChildren_;
    copy.insert(copy.end(), children_.begin(), children_.end());
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        // Skips children that an earlier exit handler moved away or already made leave.
        if ((*it)->parent_ == this && (*it)->running_) (*it)->exitTree();
    }
    notify(NodeEvent::Exit);
}

void Node::notify(NodeEvent event) {
    const char* where = event == NodeEvent::Enter ? "onEnter" : "onExit";
    guard(where, [&] {
        if (event == NodeEvent::Enter)
            onEnter();
        else
            onExit();
    });
    if (extras_ && extras_->eventHandler) {
        // A copy: the handler may replace itself.
        EventHandler handler = extras_->eventHandler;
        // Guarded apart from the virtual call, so it still runs when onEnter or onExit has thrown.
        guard(where, [&] { handler(*this, event); });
    }
}

void Node::setEventHandler(EventHandler handler) {
    // Clearing a handler that was never set should not allocate the extras.
    if (!handler && !extras_) return;
    extras().eventHandler = std::move(handler);
}

// Leaves the links, the running and paused flags and the event handler alone, so a node may stay
// on the scene after it.
void Node::cleanup() {
    Director& d = Director::instance();
    if (actionSlot_ >= 0) d.getActionManager().removeAllActionsFromTarget(this);
    if (updateSlot_ >= 0) d.getScheduler().removeUpdateHook(this);
    if (timerCount_ > 0) d.getScheduler().unscheduleAllFor(this);
    std::vector<Ref<Node>> copy = protectedChildren_;
    copy.insert(copy.end(), children_.begin(), children_.end());
    for (const Ref<Node>& c : copy)
        c->cleanup();
}

void Node::scheduleUpdate(UpdateHook hook) {
    Director::instance().getScheduler().setUpdateHook(this, std::move(hook));
}

void Node::unscheduleUpdate() {
    Director::instance().getScheduler().removeUpdateHook(this);
}

// --- Actions ----------------------------------------------------------------------------------

Action* Node::runAction(const Ref<Action>& action) {
    return Director::instance().getActionManager().addAction(action, this);
}

void Node::stopAction(Action* action) {
    // The target test keeps this node from stopping an action that runs on another one.
    if (action && action->getTarget() == this)
        Director::instance().getActionManager().removeAction(action);
}

void Node::stopAllActions() {
    Director::instance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopActionsByTag(int tag) {
    Director::instance().getActionManager().removeActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::instance().getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::instance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- Visibility and order ---------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->props_.visible) return false;
    }
    return true;
}

void Node::setLocalZOrder(int z) {
    // An unchanged value returns early, so the node keeps its place among its equals.
    if (z == props_.localZOrder) return;
    if (!parent_) {
        props_.localZOrder = z;
        return;
    }
    // The list may hold the last reference, and erasing it would destroy the node before it is put
    // back.
    Ref<Node> self(this);
    auto& siblings = isProtected_ ? parent_->protectedChildren_ : parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), self));
    // Written while the node is out of the list, so the search below sees a sorted range. With A
    // and B at 0 and C at 1, moving A to 1 gives B, C, A.
    props_.localZOrder = z;
    auto pos = std::upper_bound(siblings.begin(), siblings.end(), z, [](int v, const Ref<Node>& c) {
        return v < c->props_.localZOrder;
    });
    siblings.insert(pos, self);
}

// --- Geometry ---------------------------------------------------------------------------------

Vec2 Node::getAnchorPointInPoints() const {
    return {props_.anchor.x * props_.contentSize.width,
            props_.anchor.y * props_.contentSize.height};
}

AffineTransform Node::getNodeToParentTransform() const {
    double s = 0, c = 1;
    sinCosDegrees(props_.rotation, s, c);
    AffineTransform t;
    // Clockwise rotation in a y-up space: x' = c*x + s*y, y' = -s*x + c*y.
    t.a = c * props_.scaleX;
    t.b = -s * props_.scaleX;
    t.c = s * props_.scaleY;
    t.d = c * props_.scaleY;
    Vec2 ap = getAnchorPointInPoints();
    // Chosen so that the anchor lands on the position. With position (100, 50), size (20, 10),
    // anchor (0.5, 0.5) and 90 degrees, ap is (10, 5) and the translation (95, 60); the point (10,
    // 5) then maps to (100, 50).
    t.tx = props_.position.x - (t.a * ap.x + t.c * ap.y);
    t.ty = props_.position.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent's matrix goes on the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(Vec2(), props_.contentSize));
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    // The anchor offset is in node space, so it is added before the transform here and subtracted
    // after the inverse in convertToNodeSpaceAR.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

// --- Opacity and colour -----------------------------------------------------------------------

void Node::setOpacity(int opacity) {
    // Clamped before the cast, which would turn 300 into 44.
    props_.opacity = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
}

double Node::displayedOpacityExact() const {
    double o = props_.opacity;
    // Stays in double up the chain, so rounding happens once. Own 128 under cascading parents of
    // 20 and 37 gives 1.46, shown as 1; rounding the parent's 2.9 to 3 first would give 2.
    if (parent_ && parent_->props_.cascadeOpacity) o = o * parent_->displayedOpacityExact() / 255;
    return o;
}

uint8_t Node::getDisplayedOpacity() const {
    return toByte(displayedOpacityExact());
}

void Node::displayedColorExact(double out[3]) const {
    out[0] = props_.color.r;
    out[1] = props_.color.g;
    out[2] = props_.color.b;
    // The parent's flag decides, not this node's own, which only matters to its children.
    if (parent_ && parent_->props_.cascadeColor) {
        double p[3];
        parent_->displayedColorExact(p);
        for (int i = 0; i < 3; ++i)
            out[i] = out[i] * p[i] / 255;
    }
}

Color3B Node::getDisplayedColor() const {
    double c[3];
    displayedColorExact(c);
    return {toByte(c[0]), toByte(c[1]), toByte(c[2])};
}

// --- User fields and draw state ---------------------------------------------------------------

Node::Extras& Node::extras() {
    // Allocated on the first write; readers test extras_ themselves, so looking at a plain node
    // never creates it.
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

namespace {
void setField(Node::FieldMap& map, std::string_view key, Value value) {
    auto it = map.find(key);
    // Nil is never stored, which is why hasUserField can go by the presence of the key alone.
    if (value.isNil()) {
        if (it != map.end()) map.erase(it);
    } else if (it != map.end()) {
        it->second = std::move(value);
    } else {
        map.emplace(std::string(key), std::move(value));
    }
}

Value getField(const Node::FieldMap& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? Value() : it->second;
}
}  // namespace

void Node::setUserField(std::string_view key, Value value) {
    if (value.isNil() && !extras_) return;
    setField(extras().userFields, key, std::move(value));
}

Value Node::getUserField(std::string_view key) const {
    return extras_ ? getField(extras_->userFields, key) : Value();
}

bool Node::hasUserField(std::string_view key) const {
    return extras_ && extras_->userFields.find(key) != extras_->userFields.end();
}

const Node::FieldMap& Node::getUserFields() const {
    return extras_ ? extras_->userFields : emptyFields();
}

void Node::setProgramState(Ref<ProgramState> state) {
    if (!state && !extras_) return;
    extras().programState = std::move(state);
}

ProgramState* Node::getProgramState() const {
    return extras_ ? extras_->programState.get() : nullptr;
}

void Node::setShaderName(std::string name) {
    if (name.empty()) {
        clearShader();
        return;
    }
    // The new state is filled before it replaces the old one, which the replacement may destroy.
    // Other nodes sharing the old state keep it unchanged.
    auto state = ProgramState::create(std::move(name));
    if (ProgramState* old = getProgramState()) {
        for (const auto& [k, v] : old->getUniforms())
            state->setUniform(k, v);
    }
    setProgramState(std::move(state));
}

const std::string& Node::getShaderName() const {
    // Static, because the getter returns a reference that must outlive the call.
    static const std::string empty;
    ProgramState* state = getProgramState();
    return state ? state->getProgramName() : empty;
}

void Node::setShaderParam(std::string_view key, Value value) {
    ProgramState* state = getProgramState();
    if (!state) {
        // Removing a uniform from a node without a state needs no state.
        if (value.isNil()) return;
        setProgramState(ProgramState::create(""));
        state = getProgramState();
    }
    state->setUniform(key, std::move(value));
}

Value Node::getShaderParam(std::string_view key) const {
    ProgramState* state = getProgramState();
    return state ? state->getUniform(key) : Value();
}

const Node::FieldMap& Node::getShaderParams() const {
    ProgramState* state = getProgramState();
    return state ? state->getUniforms() : emptyFields();
}

void Node::clearShader() {
    // Drops only this node's reference; user fields and the event handler stay.
    if (extras_) extras_->programState.reset();
}

// --- Copies -----------------------------------------------------------------------------------

Ref<Node> Node::clone() const {
    // Makes a plain Node whatever the source is, so a subclass must override this to get its own
    // type back.
    auto copy = Node::create();
    copy->copyNodeState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

void Node::copyNodeState(const Node& source) {
    // Writes the z-order without moving the node in any list, so the target should not have a
    // parent yet. Links, running and paused flags and slots lie outside Props and stay as they
    // are.
    props_ = source.props_;
    if (ProgramState* state = source.getProgramState())
        setProgramState(state->clone());
    else
        clearShader();
}

void Node::cloneChildrenFrom(const Node& source) {
    // Reads the child API, so protected parts are not cloned here. The list is already sorted, so
    // equal z-orders keep their order in the copy.
    std::vector<Ref<Node>> children = source.getChildren();
    for (const Ref<Node>& c : children)
        addChild(c->clone(), c->getLocalZOrder());
}

}  // namespace engine
