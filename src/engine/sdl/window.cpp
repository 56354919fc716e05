/*
 * Runs the SDL window: each frame draws the Director's running scene, shows it and then hands the
 * waiting input to the engine. Drawing and pointer input share mapping(), which is computed from
 * the window's size at each call, so a resize needs no bookkeeping. The order within a frame
 * matters: a screenshot reads the back buffer and so belongs between draw() and present(), and
 * input comes last so that it changes the node tree between draws.
 */
#include "engine/sdl/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <cstdlib>
#include <vector>

#include "base/clock.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sdl/font_metrics.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/wheel_scroll.h"
#include "engine/touch_injection.h"
#include "engine/ui/text_field.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL opens D-Bus for the input method and never shuts it down; that buffer is not ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by name, hence the C linkage; leaks whose stack passes
    // through the named library are not reported.
    return "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
    // Keeps the summary of matched suppressions out of the output when the process exits.
    return "print_suppressions=0";
}
#endif

namespace engine::sdl {

namespace {

// A variable set to an empty string counts as unset.
bool hasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

Result<std::unique_ptr<Window>> Window::open(const Options& options) {
    // Without a display SDL would try the console's own video drivers; a desktop window needs
    // a desktop.
    if (!hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY") && !hasEnv("SDL_VIDEODRIVER"))
        return Error{"no display (DISPLAY and WAYLAND_DISPLAY are unset)"};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{"no display: " + sdlError()};
    // From here on an early return destroys a half-built window, so the destructor has to cope
    // with null members.
    std::unique_ptr<Window> w(new Window);
    IMG_Init(IMG_INIT_PNG);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) return Error{"cannot create the window: " + sdlError()};
    // The engine paces the frames, so presenting does not wait for the display's refresh.
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
    // The first attempt lets SDL pick any driver; the software renderer is the fallback when that
    // gives none.
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) return Error{"cannot draw in the window: " + sdlError()};
    Result<std::unique_ptr<SceneRenderer>> scene = SceneRenderer::create(w->renderer_);
    if (!scene) return scene.error();
    w->scene_ = std::move(*scene);
    // Laid out as drawn: labels measure with the fonts the window draws in.
    if (Result<void> metrics = installWindowFontMetrics(); !metrics) return metrics.error();
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    // Text input runs only while a text field is attached.
    SDL_StopTextInput();
    return w;
}

Window::~Window() {
    // Order matters here. Measuring lets go of the window's metrics first; then the scene renderer
    // goes while the SDL renderer it was created with still exists. Left to the member's own
    // destruction, scene_ would go after this body, when renderer and window are already gone.
    setFontMetrics(nullptr);
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // NOTE: SDL's video stays initialised until the process ends. Quitting it unloads the X11
    // and D-Bus libraries it loaded on demand, and what they keep would read as leaked memory.
}

// Asks the renderer, not the window, since on a high-density display the window's own size is in
// points.
Size Window::pixelSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(w, h);
}

ViewMapping Window::mapping() const {
    return ViewMapping(Director::instance().getWinSize(), pixelSize());
}

Vec2 Window::toWorld(double x, double y) const {
    // Window coordinates are points; on a high-density display a point is several pixels.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Size pixels = pixelSize();
    // A window 1280 points wide with 2560 pixels gives sx = 2, so x = 100 becomes pixel 200 before
    // it is mapped to the world. A window side of 0 falls back to 1 and avoids a division by zero.
    const double sx = ww > 0 ? pixels.width / ww : 1;
    const double sy = wh > 0 ? pixels.height / wh : 1;
    return mapping().toWorld(Vec2(x * sx, y * sy));
}

void Window::draw() {
    const double start = clocks::monotonicSeconds();
    // Measured from the start of one draw to the start of the next, so it covers the update, input
    // and waiting in between. The first draw has nothing to measure from and leaves 0.
    if (lastDrawAt_ > 0) frameSeconds_ = start - lastDrawAt_;
    lastDrawAt_ = start;
    if (Scene* scene = Director::instance().getRunningScene()) {
        lastStats_ = scene_->draw(*scene, mapping());
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        lastStats_ = DrawStats{};
    }
    // Taken before the statistics are drawn, so their own cost does not show up in the draw time.
    drawSeconds_ = clocks::monotonicSeconds() - start;
#if GAME_DEVELOPER_BUILD
    if (Director::instance().isDisplayStats()) drawStats();
#endif
}

void Window::drawStats() {
    const FrameStats& f = Director::instance().getFrameStats();
    const std::string line = fmt::format(
        "frame {:.1f} ms   update {:.2f} ms   draw {:.2f} ms   nodes {}   draw calls {}   "
        "placeholders {}",
        frameSeconds_ * 1000, f.lastFrameSeconds * 1000, drawSeconds_ * 1000, lastStats_.nodesDrawn,
        lastStats_.drawCalls, lastStats_.placeholders);
    scene_->drawTextBox(line, 8, 8, 14);
}

Result<void> Window::saveScreenshot(const std::string& path) {
    const Size size = pixelSize();
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24));
    if (!shot) return Error{sdlError()};
    // The format has to match the surface's. The pitch is passed because rows can be padded: 1279
    // pixels need 3837 bytes, but a row may take 3840.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                             shot->pitch) != 0)
        return Error{"cannot read the window: " + sdlError()};
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) return Error{IMG_GetError()};
    return {};
}

void Window::present() {
    SDL_RenderPresent(renderer_);
}

void Window::afterFrame() {
    draw();
    present();
    pollEvents();
}

void Window::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
    // The input method follows the attached text field.
    const bool attached = TextField::getAttachedField() != nullptr;
    // Compared after the queue is empty, so a click that attaches a field starts text input in the
    // same call. textInput_ remembers the last state, and SDL is called only on a change.
    if (attached != textInput_) {
        textInput_ = attached;
        if (attached)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

void Window::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Director::instance().end();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A second press before the release is ignored, so each began is followed by one ended
            // or cancelled before the next began.
            if (event.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            mouseDown_ = true;
            touch::began(toWorld(event.button.x, event.button.y), kMouseTouch);
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) touch::moved(toWorld(event.motion.x, event.motion.y), kMouseTouch);
            break;
        case SDL_MOUSEBUTTONUP:
            // After a focus loss the touch is already cancelled and mouseDown_ is false, so a late
            // release is dropped here.
            if (event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            touch::ended(toWorld(event.button.x, event.button.y), kMouseTouch);
            break;
        case SDL_WINDOWEVENT:
            // A press that the window loses never ends in it.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                mouseDown_ = false;
                int x = 0, y = 0;
                // A focus event carries no position, so the mouse's last known one, also in window
                // coordinates, stands in.
                SDL_GetMouseState(&x, &y);
                touch::cancelled(toWorld(x, y), kMouseTouch);
            }
            break;
        case SDL_MOUSEWHEEL: {
            Scene* scene = Director::instance().getRunningScene();
            if (!scene) break;
            // SDL reports a flipped wheel with both signs reversed; a preciseY of 1 then becomes
            // -1 here, the same as on an unflipped wheel.
            const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            scrollWheelAt(*scene, toWorld(event.wheel.mouseX, event.wheel.mouseY),
                          Vec2(event.wheel.preciseX * flip, event.wheel.preciseY * flip),
                          kWheelStep);
            break;
        }
        case SDL_TEXTINPUT:
            if (TextField* field = TextField::getAttachedField())
                field->insertText(event.text.text);
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
#if GAME_DEVELOPER_BUILD
            // Key repeat is skipped, or holding F3 would switch the statistics on and off
            // continuously.
            if (key == SDLK_F3 && !event.key.repeat) {
                Director& d = Director::instance();
                d.setDisplayStats(d.isDisplayStats() ? Stats::Off : Stats::On);
                break;
            }
#endif
            // Characters arrive as SDL_TEXTINPUT; only keys that produce no such event are handled
            // here, so nothing is inserted twice.
            TextField* field = TextField::getAttachedField();
            if (!field) break;
            if (key == SDLK_BACKSPACE) field->deleteBackward();
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER) field->insertText("\n");
            if (key == SDLK_ESCAPE) field->detachWithIME();
            break;
        }
        default:
            break;
    }
}

}  // namespace engine::sdl
