#include "engine/process_state.h"

#include "engine/key_value_store.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace engine {

void resetProcessState() {
    KeyValueStore::closeShared();
    // Frames first: a frame holds its texture.
    SpriteFrameCache::instance().removeUnusedSpriteFrames();
    TextureCache::instance().removeUnusedTextures();
}

}  // namespace engine
