/*
 * Opens a real SDL window on a virtual X display and checks both directions of its work: SDL
 * events going in to widgets, and drawn pixels coming out. The helpers push synthetic events on
 * SDL's queue, where they wait until pollEvents hands them to the scene. Drawing is checked
 * through a screenshot that is read back from a file. World points have y going up and window
 * pixels have y going down, so the tests convert between them with their own arithmetic.
 */
#include "engine/sdl/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "colour_checks.h"
#include "developer_build.h"
#include "engine/layer.h"
#include "engine/sdl/picture_file.h"
#include "engine/sdl/placeholder.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_field.h"
#include "presentation_fixture.h"
#include "scoped_env.h"
#include "xvfb.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::sdl::Window;

// A 1280 x 720 window showing the 1920 x 1080 world at 2/3, on a display of the process's own:
// SDL keeps its link to the first display it opened until the process ends, so the display
// lives as long (its destructor runs at exit too).
class WindowTest : public PresentationFixture {
public:
    static test::XvfbDisplay& display() {
        static test::XvfbDisplay d;
        return d;
    }

    void SetUp() override {
        PresentationFixture::SetUp();
        // The environment has to be in place before Window::open, since SDL picks its video driver
        // from these variables. Clearing the Wayland and driver settings keeps the developer's own
        // desktop out of the choice and leaves the virtual X display.
        env_.emplace_back(std::make_unique<test::ScopedEnv>("DISPLAY", display().name().c_str()));
        env_.emplace_back(std::make_unique<test::ScopedEnv>("WAYLAND_DISPLAY", nullptr));
        env_.emplace_back(std::make_unique<test::ScopedEnv>("SDL_VIDEODRIVER", nullptr));
        auto opened = Window::open({});
        ASSERT_TRUE(opened) << opened.error().message;
        window_ = std::move(*opened);
        // pixelOf has the factor 2/3 built in, so its results hold for this window size alone.
        ASSERT_EQ(window_->pixelSize(), Size(1280, 720));
    }
    void TearDown() override {
        // The window closes while its display variables are still set, and before the base fixture
        // takes down the director.
        window_.reset();
        env_.clear();
        PresentationFixture::TearDown();
    }

    // The window pixel that shows a world point, worked out apart from the window's mapping.
    static Vec2 pixelOf(Vec2 world) { return Vec2(world.x * 2 / 3, (1080 - world.y) * 2 / 3); }

    // SDL copies the event into its queue, so a local is enough. A return of 1 means it was
    // queued; 0 means a filter dropped it, and a negative value is an error.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void mouse(Uint32 type, Vec2 pixel) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(pixel.x);
            e.motion.y = static_cast<Sint32>(pixel.y);
            // Marks the left button as held, so that the motion reads as a drag and not as a
            // hover.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(pixel.x);
            e.button.y = static_cast<Sint32>(pixel.y);
        }
        push(e);
    }
    static void click(Vec2 pixel) {
        mouse(SDL_MOUSEBUTTONDOWN, pixel);
        mouse(SDL_MOUSEBUTTONUP, pixel);
    }
    static void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        push(e);
    }
    static void type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds its text in a fixed array, so a longer string is cut to fit and stays
        // terminated.
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        push(e);
    }

    // Draws, and reads the drawing back from a screenshot.
    engine::ImageData drawAndShoot() {
        window_->draw();
        // The process id keeps test processes that run at the same time from writing the same
        // file.
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("window-test-" + std::to_string(::getpid()) + ".png"))
                                     .string();
        // The screenshot comes before present(), because the contents of SDL's back buffer are not
        // defined once it has been presented. The checks here are EXPECT, since ASSERT can't be
        // used in a function that returns a value; after a failed read the caller gets an empty
        // picture.
        EXPECT_TRUE(window_->saveScreenshot(file));
        window_->present();
        auto shot = engine::sdl::readPictureFile(file);
        std::filesystem::remove(file);
        EXPECT_TRUE(shot) << shot.error().message;
        return shot ? std::move(*shot) : engine::ImageData{};
    }
    static engine::Color3B pixel(const engine::ImageData& shot, Vec2 p) {
        // Rows run from the top with four bytes to a pixel. Pixel (340, 470) of a picture 1280
        // wide starts at byte (470 * 1280 + 340) * 4 = 2407760.
        const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(shot.width) +
                          static_cast<size_t>(p.x)) *
                         4;
        // A point past the data, as in an empty picture, gives the default colour instead of a
        // read out of bounds.
        if (i + 2 >= shot.rgba.size()) return engine::Color3B();
        return engine::Color3B(shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]);
    }

    std::vector<std::unique_ptr<test::ScopedEnv>> env_;
    std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, AMouseClickAtAButtonReachesItsHandlerAndTheButtonIsDrawnThere) {
    auto button = engine::Button::create("common_yq/btn_blue.astc");  // 220 x 84
    button->setPosition(600, 400);
    button->setTouchEnabled(true);
    int clicks = 0;
    button->addClickEventListener([&](engine::Widget&) { ++clicks; });
    scene().addChild(button);

    struct Case {
        const char* what;
        Vec2 press, release;  // world points
        int clicks;
    };
    // The button is centred on (600, 400) and covers x 490..710 and y 358..442. So (500, 370) is
    // just inside its corner and (800, 400) is outside.
    const Case cases[] = {
        {"a click on the button", {600, 400}, {600, 400}, 1},
        {"a click near its corner", {500, 370}, {500, 370}, 1},
        {"a click beside it", {800, 400}, {800, 400}, 0},
        {"a press dragged off before the release", {600, 400}, {900, 700}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        mouse(SDL_MOUSEBUTTONDOWN, pixelOf(c.press));
        mouse(SDL_MOUSEMOTION, pixelOf(c.release));
        mouse(SDL_MOUSEBUTTONUP, pixelOf(c.release));
        window_->pollEvents();
        EXPECT_EQ(clicks, c.clicks);
        // The mouse acts as a touch with a fixed id. The release has to end that touch even when
        // it comes away from the button, or the next press would meet a touch still active.
        EXPECT_FALSE(director().getTouchDispatcher().isTouchActive(Window::kMouseTouch));
    }

    // What the window drew shows the button's placeholder where the button is.
    const engine::ImageData shot = drawAndShoot();
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    auto rgb = [&](Vec2 world) { return pixel(shot, pixelOf(world)); };
    const engine::Color3B expected = engine::sdl::placeholderColor("common_yq/btn_blue.astc");
    // World (510, 375) is pixel (340, 470), inside the button near its lower left corner. The
    // comparison allows a small difference in colour.
    EXPECT_TRUE(test::nearColour(rgb(Vec2(510, 375)), expected));
    EXPECT_EQ(rgb(Vec2(800, 400)), engine::Color3B::black());
    // The button is the one node counted; the scene that holds it adds nothing.
    EXPECT_EQ(window_->lastDrawStats().nodesDrawn, 1u);
}

TEST_F(WindowTest, AResizedWindowShowsTheSameWorldFittedWithBars) {
    // The world filled white, and a button in it.
    scene().addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255)));
    auto button = engine::Button::create("common_yq/btn_blue.astc");
    button->setPosition(600, 400);
    button->setTouchEnabled(true);
    int clicks = 0;
    button->addClickEventListener([&](engine::Widget&) { ++clicks; });
    scene().addChild(button);

    SDL_Window* sdlWindow = nullptr;
    // The handle is found through SDL's window ids, which start at 1. The first id that answers is
    // the right window as long as the fixture's is the only one open.
    for (Uint32 id = 1; id < 1000 && !sdlWindow; ++id)
        sdlWindow = SDL_GetWindowFromID(id);
    ASSERT_TRUE(sdlWindow);
    SDL_SetWindowSize(sdlWindow, 1280, 1024);
    // A resize goes through the display server and arrives later as events, so the loop polls for
    // up to 100 rounds of 10 ms before the size is checked.
    for (int i = 0; i < 100 && window_->pixelSize() != Size(1280, 1024); ++i) {
        window_->pollEvents();
        SDL_Delay(10);
    }
    ASSERT_EQ(window_->pixelSize(), Size(1280, 1024));

    // Still 2/3, with bars of 152 pixels above and below.
    auto pixelNow = [](Vec2 world) {
        // The scale is the smaller of 1280 / 1920 and 1024 / 1080, so the world takes 720 rows and
        // (1024 - 720) / 2 = 152 are left on either side. World (600, 400) is now at y = 152 +
        // 453.3 = 605.
        return Vec2(world.x * 2 / 3, 152 + (1080 - world.y) * 2 / 3);
    };
    click(pixelNow(Vec2(600, 400)));
    window_->pollEvents();
    EXPECT_EQ(clicks, 1);
    // NOTE: the first frame after a resize may still draw at the old size on some drivers
    // (Mesa's software one here); the next one is right.
    window_->afterFrame();
    const engine::ImageData shot = drawAndShoot();
    ASSERT_EQ(shot.height, 1024);
    // The bars are rows 0..151 and 872..1023, so rows 100 and 1000 fall inside them. The white
    // layer covers the world alone, which is why black here shows that nothing spilled over.
    EXPECT_EQ(pixel(shot, Vec2(640, 100)), engine::Color3B::black());
    EXPECT_EQ(pixel(shot, Vec2(640, 1000)), engine::Color3B::black());
    EXPECT_EQ(pixel(shot, pixelNow(Vec2(1800, 1000))), engine::Color3B::white());
}

TEST_F(WindowTest, TypedTextAndEditingKeysReachTheAttachedTextField) {
    auto field = engine::TextField::create("name", "", 30);
    field->setPosition(960, 700);
    field->setTouchEnabled(true);
    scene().addChild(field);

    // Typing before the field is tapped goes nowhere.
    type("x");
    window_->pollEvents();
    EXPECT_EQ(field->getString(), "");

    click(pixelOf(Vec2(960, 700)));
    window_->pollEvents();
    ASSERT_TRUE(field->isAttachedWithIME());
    EXPECT_TRUE(SDL_IsTextInputActive());

    // All three events wait in the queue and are handled in order by one poll: "ab", then "abc",
    // then the backspace takes the "c".
    type("ab");
    type("c");
    key(SDLK_BACKSPACE);
    window_->pollEvents();
    EXPECT_EQ(field->getString(), "ab");

    key(SDLK_RETURN);
    // Return detaches the field before this event is reached in the same poll, so the "d" is
    // dropped.
    type("d");
    window_->pollEvents();
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(field->getString(), "ab");

    click(pixelOf(Vec2(960, 700)));
    key(SDLK_ESCAPE);
    window_->pollEvents();
    EXPECT_FALSE(field->isAttachedWithIME());
}

TEST_F(WindowTest, TheWheelScrollsTheScrollViewUnderThePointer) {
    auto view = engine::ScrollView::create();
    view->setAnchorPoint(Vec2(0, 0));
    view->setContentSize(Size(400, 400));
    view->setInnerContainerSize(Size(400, 1000));
    view->setPosition(100, 100);
    scene().addChild(view);
    // With the top in view the inner container sits at 400 - 1000 = -600, and scrolling down
    // raises it towards 0.
    ASSERT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));

    auto wheel = [](Vec2 world, float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        const Vec2 p = pixelOf(world);
        // The pointer's place travels in the event itself, so no motion event is needed first.
        // World (300, 300) becomes pixel (200, 520).
        e.wheel.mouseX = static_cast<Sint32>(p.x);
        e.wheel.mouseY = static_cast<Sint32>(p.y);
        push(e);
    };
    wheel(Vec2(300, 300), -1);
    window_->pollEvents();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600 + Window::kWheelStep));
    // The view spans x 100..500, so a pointer at 700 misses it and the position stays as the first
    // notch left it.
    wheel(Vec2(700, 300), -1);  // beside the view
    window_->pollEvents();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600 + Window::kWheelStep));
}

TEST_F(WindowTest, ClosingTheWindowEndsTheFrameLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_FALSE(director().isEnded());
    window_->pollEvents();
    EXPECT_TRUE(director().isEnded());
}

TEST_F(WindowTest, F3ShowsTheFrameStatisticsOnTopOfTheScene) {
    SKIP_WITHOUT_DEVELOPER_BUILD();
    // Each call draws a new frame, so it shows the state at that moment. The coordinates are
    // window pixels counted from the top left, not world points.
    auto shotAt = [&](int x, int y) { return pixel(drawAndShoot(), Vec2(x, y)); };
    // A white scene, so the statistics' dark box shows.
    scene().addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255)));
    EXPECT_EQ(shotAt(12, 12), engine::Color3B::white());

    key(SDLK_F3);
    window_->pollEvents();
    ASSERT_TRUE(director().isDisplayStats());
    EXPECT_NE(shotAt(12, 12), engine::Color3B::white());
    // The overlay is not part of the scene's statistics.
    EXPECT_EQ(window_->lastDrawStats().nodesDrawn, 1u);

    key(SDLK_F3);
    window_->pollEvents();
    EXPECT_FALSE(director().isDisplayStats());
    EXPECT_EQ(shotAt(12, 12), engine::Color3B::white());
}

// A plain TEST, because the fixture's SetUp would set DISPLAY and open a window before the body
// could run.
TEST(WindowOpen, WithoutADisplayItFailsInOneLine) {
    test::ScopedEnv display("DISPLAY", nullptr);
    test::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    test::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    auto opened = Window::open({});
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().message.find("no display"), std::string::npos);
    EXPECT_EQ(opened.error().message.find('\n'), std::string::npos);
}

}  // namespace
