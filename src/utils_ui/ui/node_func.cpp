#include "utils_ui/ui/node_func.h"

#include "engine/node.h"
#include "engine/sprite_frame_cache.h"

void removeSelf(engine::Node& node) {
    // Held while it leaves: its parent may hold the last reference.
    Ref<engine::Node> keep(&node);
    node.removeFromParent();
}

bool isImageExist(std::string_view path) {
    return engine::pictureExists(path);
}
