#pragma once
// Sprite: a node that shows a picture, either a picture file (through the texture cache) or a
// sprite frame of a loaded sheet, with a blend function, tint (the node colour), flips and an
// optional nine-slice stretch.
//
// The content size follows the picture whenever the picture changes; with nine-slice on it is
// free and the cap insets (in pixels of the picture, from its lower-left corner) stay unscaled.
// A sprite made for a missing picture may show the placeholder (placeholders.h) and reads as a
// placeholder, so a test can tell.

#include <string>
#include <string_view>

#include "engine/node.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace engine {

enum class BlendFactor {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha
};

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc&) const = default;

    // The default of sprites: premultiplied alpha.
    static constexpr BlendFunc alphaPremultiplied() {
        return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
    }
    static constexpr BlendFunc alphaNonPremultiplied() {
        return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
    }
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    static constexpr BlendFunc disable() { return {BlendFactor::One, BlendFactor::Zero}; }
};

enum class PictureSource { File, Frame };
enum class Flip { No, Yes };

class Sprite : public Node {
public:
    Sprite() = default;

    // An empty sprite, showing nothing.
    static Ref<Sprite> create();
    // Null when the picture file is not in the manifest.
    static Ref<Sprite> create(std::string_view file);
    // Null when no frame of that name is loaded.
    static Ref<Sprite> createWithSpriteFrameName(std::string_view frameName);
    static Ref<Sprite> createWithSpriteFrame(const Ref<SpriteFrame>& frame);
    static Ref<Sprite> createWithTexture(const Ref<Texture2D>& texture);
    // The picture, or the placeholder picture when it is missing.
    static Ref<Sprite> createOrPlaceholder(std::string_view file);

    const char* typeName() const override { return "Sprite"; }
    Ref<Node> clone() const override;

    // Shows the file or frame; false (and nothing changes) when it is missing.
    bool setTexture(std::string_view file);
    void setTexture(const Ref<Texture2D>& texture);
    bool setSpriteFrame(std::string_view frameName);
    void setSpriteFrame(const Ref<SpriteFrame>& frame);
    // Shows the picture by source; a missing one shows the placeholder of that source and
    // reads as a placeholder. Returns whether the picture itself was found.
    bool setPicture(std::string_view name, PictureSource source);
    // Shows nothing.
    void clearPicture();
    // The picture of that name from a file or a frame; without one the sprite shows nothing
    // (widgets show no placeholder). Gives whether it was found.
    bool loadPictureOrClear(std::string_view name, PictureSource source);

    Texture2D* getTexture() const { return spriteProps_.texture.get(); }
    SpriteFrame* getSpriteFrame() const { return spriteProps_.frame.get(); }
    // The file or frame name shown (the placeholder's when it stands in); empty when none.
    const std::string& getPictureName() const { return spriteProps_.pictureName; }
    PictureSource getPictureSource() const { return spriteProps_.source; }
    bool hasPicture() const { return !spriteProps_.pictureName.empty(); }
    bool isPlaceholder() const { return spriteProps_.placeholder; }
    // The picture's own size in pixels.
    Size getPictureSize() const;

    void setBlendFunc(BlendFunc f) { spriteProps_.blend = f; }
    BlendFunc getBlendFunc() const { return spriteProps_.blend; }
    void setFlippedX(Flip f) { spriteProps_.flipX = f == Flip::Yes; }
    void setFlippedY(Flip f) { spriteProps_.flipY = f == Flip::Yes; }
    bool isFlippedX() const { return spriteProps_.flipX; }
    bool isFlippedY() const { return spriteProps_.flipY; }

    // Nine-slice: cap insets in pixels of the picture. Turning it off gives the picture's size
    // back.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return spriteProps_.scale9; }
    void setCapInsets(Rect insets) { spriteProps_.capInsets = insets; }
    const Rect& getCapInsets() const { return spriteProps_.capInsets; }

    std::optional<std::string> inspectPicture() const override;

protected:
    void copySpriteState(const Sprite& source);

private:
    void show(Ref<Texture2D> texture, Ref<SpriteFrame> frame, std::string name,
              PictureSource source, bool placeholder);

    // What clone() copies of the sprite, in one assignment.
    struct Props {
        Ref<Texture2D> texture;
        Ref<SpriteFrame> frame;
        std::string pictureName;
        PictureSource source = PictureSource::File;
        bool placeholder = false;
        BlendFunc blend = BlendFunc::alphaPremultiplied();
        bool flipX = false;
        bool flipY = false;
        bool scale9 = false;
        Rect capInsets;
    };
    Props spriteProps_;
};

}  // namespace engine
