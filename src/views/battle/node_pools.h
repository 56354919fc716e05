#pragma once
// NodePools: the battle view's three pools of display nodes that its modules and sprites borrow
// and give back: image widgets, skeletal animations (one pool per resource path, nodes that the
// battle preload left in gCache used first) and plain number nodes.
//
// Every node a pool makes or takes back carries the pools' own reference from then on, lent or
// idle alike, so taking it off the tree does not free it. clean empties the pools and drops
// every such reference: a lent node then lives only as long as its parent holds it, and a node
// given back afterwards is released (taken off its parent) instead of pooled. A node that is
// missing or of another kind than the pool's is ignored on return.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/node.h"
#include "engine/task.h"

namespace engine {
class ImageView;
}

namespace battleview {

class NodePools {
public:
    NodePools();
    ~NodePools();
    NodePools(const NodePools&) = delete;
    NodePools& operator=(const NodePools&) = delete;

    // The last pooled image or a new one, showing the texture (its placeholder when missing).
    Ref<engine::ImageView> getImage(std::string_view texture);
    void delImage(engine::Node* node);
    // The last pooled skeleton of the path, else a preloaded one of gCache, else a new one.
    Ref<engine::Node> getSpine(std::string_view path);
    // Without a path the node is logged and released.
    void delSpine(std::string_view path, engine::Node* node);
    Ref<engine::Node> getNumberNode();
    void delNumberNode(engine::Node* node);

    // Drops the pools' reference of every pooled image, yields, of every skeleton, yields, of
    // every number node, yields; then the pools are gone.
    engine::Task cleanAsync();
    bool gone() const { return gone_; }

    size_t idleImages() const { return images_.size(); }
    size_t idleSpines(std::string_view path) const;
    size_t idleNumberNodes() const { return numbers_.size(); }
    // Nodes that carry the pools' reference.
    size_t held() const { return held_.size(); }

private:
    void hold(const Ref<engine::Node>& node);
    // Pools the node (taken off its parent, actions stopped); once the pools are gone it is
    // released instead.
    template <class T>
    void giveBack(std::vector<Ref<T>>& pool, T& node);
    // Takes the node off its parent and drops the pools' reference of it.
    void release(engine::Node& node);
    static void detach(engine::Node& node);

    // By the node's serial, so drops follow the order of creation.
    std::map<uint64_t, Ref<engine::Node>> held_;
    std::vector<Ref<engine::ImageView>> images_;
    std::map<std::string, std::vector<Ref<engine::Node>>, std::less<>> spines_;
    std::vector<Ref<engine::Node>> numbers_;
    bool gone_ = false;
};

}  // namespace battleview
