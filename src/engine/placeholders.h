#pragma once
// The pictures and skeleton shown in place of missing ones. The defaults are the package's own
// placeholders; the client may name others at start-up.

#include <string>

namespace engine {

struct Placeholders {
    // In place of a missing picture file.
    std::string picture = "3_lingsansucai_yq/weizhi_avatar.astc";
    // In place of a sprite frame that is not loaded.
    std::string frame = "common_icon/weizhi_avatar.astc";
    // In place of a missing skeleton.
    std::string skeleton = "res/spine/common/default_spine/default_spine.skel";
};

void setPlaceholders(Placeholders p);
const Placeholders& placeholders();

}  // namespace engine
