#pragma once
// TextureStore: the SDL textures of the package's pictures, by the name of their texture (a
// picture file or a sheet's texture, as the resource manifest names it). A picture draws from its
// file when the content holds one that SDL_image reads: the name itself, or the name with ".png"
// in place of its extension (the manifest names pictures in the form devices get). A picture
// without a file has no texture, and the renderer draws its placeholder. Each name is looked up
// once, until clear().

#include <map>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

struct PictureTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class TextureStore {
public:
    // `keepPixels`: each texture keeps its pixels for drawing into a surface (surface_draw.h).
    TextureStore(SDL_Renderer* renderer, bool keepPixels)
        : renderer_(renderer), keepPixels_(keepPixels) {}
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // Null when the picture has no file.
    const PictureTexture* find(std::string_view name);
    // The name with ".png" in place of its extension (or with ".png" added).
    static std::string pngNameFor(std::string_view name);
    void clear();

private:
    SDL_Renderer* renderer_;
    bool keepPixels_;
    std::map<std::string, PictureTexture, std::less<>> textures_;  // a null texture: no file
};

}  // namespace engine::sdl
