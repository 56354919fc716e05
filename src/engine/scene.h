#pragma once
// Scene: the root of a tree that the Director runs. It starts at the Director's window size.

#include "engine/node.h"

namespace engine {

class Scene : public Node {
public:
    Scene();
    static Ref<Scene> create() { return makeRef<Scene>(); }
    const char* typeName() const override { return "Scene"; }
};

}  // namespace engine
