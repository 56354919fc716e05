#pragma once
// spritetool: a display node from any resource path by its file type (a skeletal animation, an
// image sprite or a particle system), with placeholders for missing files; texture loading with
// the same fallback, nine-slice sprites, and the highlight of pressed buttons.
//
// Nodes made by create carry the kind mark `_spriteType` (1 image sprite, 2 skeletal animation,
// 3 particle system); placeholders and other nodes carry none. A highlighted sprite keeps its
// colour before the highlight in `oldColor_`, and the blend function to return to, when one was
// set with setOriginBlendFunc, in `orgBlendFunc_`.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"

inline constexpr std::string_view kSpriteTypeField = "_spriteType";
enum class SpriteKind { Normal = 1, Spine = 2, Plist = 3 };

// Whether the node carries that kind mark (false for null).
bool isNormalSprite(const engine::Node* node);
bool isSpineSprite(const engine::Node* node);
bool isPlistSprite(const engine::Node* node);

namespace spritetool {

// By the letters after the last "." of the path: "skel" or "json" a skeletal animation (the
// default skeleton for a missing one), "png", "jpg" or "astc" an image sprite (a picture file,
// else a loaded sprite frame of that name; the image placeholder, unmarked and logged, when
// neither exists), "plist" a particle system; anything else an empty unmarked sprite. Null for
// an empty path.
Ref<engine::Node> create(std::string_view path);
// A nine-slice sprite of the picture with the cap insets, set to the size.
Ref<engine::Sprite> scale9Create(std::string_view file, engine::Rect capInsets, engine::Size size);

// The path when the picture exists, else the image placeholder.
std::string getResPath(std::string_view path);
// Loads the picture in the background: in the next frame its texture enters the cache (when the
// picture exists) and done runs with the path. done must hold what it touches weakly, since its
// caller may be gone by then.
void loadImage(std::string path, std::function<void(const std::string& path)> done);
// Loads getResPath(path) into an image widget (an image view or a loading bar); nothing for
// null; a node that cannot load textures is logged and left alone.
void loadTextureEx(engine::Node* widget, std::string_view path);
// The same for sprites.
void setTextureEx(engine::Node* sprite, std::string_view path);
// Shows a loaded sprite frame by name on a sprite or an image view; an empty name or a frame
// that is not loaded shows ui::UNKNOWN_COMMON_ICON.
void setAltasTexture(engine::Node* node, std::string_view frameName);

// Pressed look: keeps the colour in `oldColor_`, sets additive blending (one, one) on a sprite
// and the tint (65, 66, 67) for level 2, else (45, 46, 47).
void setHighlight(engine::Node& sprite, int level);
// Back: the blend function of `orgBlendFunc_` (else one, one minus source alpha) and the colour
// of `oldColor_` (else white).
void resetHighlight(engine::Node& sprite);
// Sets the blend function and records it as the one resetHighlight returns to.
void setOriginBlendFunc(engine::Sprite& sprite, engine::BlendFunc blend);

// A registry of created nodes, for finding what a screen made: while it is on, create and
// addCache record the path on the node as `__path__` and register the node by its identity.
void beginCache();
void endCache();
bool canCache();
void initCache();
void addCache(engine::Node& node, std::string_view path);
// The registered nodes that are still alive, by identity.
std::map<std::string, Ref<engine::Node>> cachedNodes();

}  // namespace spritetool
