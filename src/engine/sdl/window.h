#pragma once
// Window: the desktop window (SDL2), one more platform backend beside the headless one. It draws
// the Director's running scene and turns the desktop's input into the engine's; the node tree
// does not know whether it is drawn.
//
// Model. The program opens the window before the client starts (the client lays itself out for
// the window's size in pixels, and its labels measure with the window's fonts, font_metrics.h,
// while the window is open), then runs the Director's real-time loop with afterFrame() as the
// work after each frame, outside it:
//   1. draw(): the running scene into the back buffer (black without a scene), the world (the
//      scene's visible area) fitted to the window as the window is now (view_mapping.h); in a
//      developer build the frame statistics on top while the Director keeps them
//      (Director::setDisplayStats; F3 switches them).
//   2. present(): the back buffer shows.
//   3. pollEvents(): the input that arrived, dispatched between frames: the left mouse button's
//      press, moves and release are touch 0, fed to the Director's touch dispatcher through
//      touch injection (touch_injection.h) as tests feed it; the wheel scrolls the scroll view
//      under the pointer (wheel_scroll.h); typed text, Backspace, Return and Escape go to the
//      text field attached to the input method; closing the window ends the Director, as the
//      end of the loop does.
// One window at a time, on the main thread. SDL stays linked to the display of the first window
// until the process ends.

#include <memory>
#include <string>

#include "base/result.h"
#include "engine/geometry.h"
#include "engine/sdl/scene_renderer.h"
#include "engine/sdl/view_mapping.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine::sdl {

class Window {
public:
    struct Options {
        std::string title = "gameclient";
        int width = 1280;
        int height = 720;
    };

    // The touch id of the mouse.
    static constexpr int kMouseTouch = 0;
    // Design points the content moves per notch of the wheel.
    static constexpr double kWheelStep = 80;

    // An error in one line when there is no display, or SDL, the window or the font cannot start.
    [[nodiscard]] static Result<std::unique_ptr<Window>> open(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The drawable size in pixels.
    Size pixelSize() const;
    // Where the running scene's world lies in the window now.
    ViewMapping mapping() const;

    void draw();
    // Writes what draw() last drew, before it is presented, as a PNG file.
    [[nodiscard]] Result<void> saveScreenshot(const std::string& path);
    void present();
    void pollEvents();
    // draw(), present() and pollEvents(): the work after each frame.
    void afterFrame();

    const DrawStats& lastDrawStats() const { return lastStats_; }

private:
    Window() = default;
    void handle(const SDL_Event& event);
    // A point in window coordinates, in the world.
    Vec2 toWorld(double x, double y) const;
    void drawStats();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    DrawStats lastStats_;
    bool mouseDown_ = false;
    bool textInput_ = false;
    double lastDrawAt_ = 0;
    double frameSeconds_ = 0;
    double drawSeconds_ = 0;
};

}  // namespace engine::sdl
