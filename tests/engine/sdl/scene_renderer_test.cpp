/*
 * Draws small scenes into a canvas of 200 x 100 pixels and checks the pixels that come out, from
 * transforms, clipping and text to pictures read from PNG files. The scene tests fill the
 * fixture's scene, call draw, and only then read colours, since a pixel shows the last drawing.
 * Tables of scenes go through checkCases, which empties the shared scene before each one. A second
 * fixture builds on the first and uses a canvas of its own to write the picture files that its
 * tests draw. Tests that install font metrics or an art folder take them out again as their last
 * steps.
 */
#include "engine/sdl/scene_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/json.h"
#include "colour_checks.h"
#include "engine/clipping_node.h"
#include "engine/draw_node.h"
#include "engine/file_utils.h"
#include "engine/layer.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/resource_manifest.h"
#include "engine/sdl/canvas.h"
#include "engine/sdl/font_metrics.h"
#include "engine/sdl/picture_file.h"
#include "engine/sdl/placeholder.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/layout.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "presentation_fixture.h"

namespace {

namespace fs = std::filesystem;

using engine::Color3B;
using engine::Color4B;
using engine::LayerColor;
using engine::Node;
using engine::Size;
using engine::Vec2;

constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kGreen{0, 255, 0};
constexpr Color3B kBlue{0, 0, 255};
constexpr Color3B kBlack{0, 0, 0};
constexpr Color3B kWhite{255, 255, 255};

// One design point per pixel: the world is the canvas, y up.
class SceneDrawing : public PresentationFixture {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    void SetUp() override {
        PresentationFixture::SetUp();
        director().setWinSize(Size(kWidth, kHeight));
        auto c = engine::sdl::Canvas::create(kWidth, kHeight);
        // A failed create leaves SetUp here, before the result is dereferenced.
        ASSERT_TRUE(c) << c.error().message;
        canvas_ = std::move(*c);
    }
    void TearDown() override {
        // The canvas goes before the base fixture is torn down, the reverse of the order in which
        // SetUp made them.
        canvas_.reset();
        PresentationFixture::TearDown();
    }

    engine::sdl::DrawStats draw() { return canvas_->draw(scene(), Size(kWidth, kHeight)); }
    // The colour of the pixel that shows the world point (drawn before).
    Color4B at(Vec2 world) const {
        // World y runs up and pixel rows run down. The point (100.5, 50.5) gives column 100 and
        // row 49, the row that covers world y 50 to 51. Points are given with halves so that they
        // fall in the middle of a pixel and not on the border between two; y 0 itself would give
        // row 100, one past the last.
        return canvas_->pixel(static_cast<int>(world.x), static_cast<int>(kHeight - world.y));
    }

    // With its anchor left alone, the box has its lower-left corner at the given point, and the
    // ranges worked out in the cases below rest on that.
    static Ref<LayerColor> box(Color3B c, Size s, Vec2 at, uint8_t alpha = 255) {
        auto l = LayerColor::create(Color4B(c, alpha), s);
        l->setPosition(at);
        return l;
    }
    // The pixels in a rectangle of the canvas (pixel rows from the top) that are not black.
    std::vector<std::pair<int, int>> inked(int x0, int y0, int x1, int y1) const {
        // The upper bounds x1 and y1 are left out, as usual for ranges. Ink is told from the
        // background by not being black, so what a test looks for this way must be drawn in
        // another colour.
        std::vector<std::pair<int, int>> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (canvas_->pixel(x, y).rgb() != kBlack) out.emplace_back(x, y);
        return out;
    }

    // A scene built anew for each case and drawn: the colour it shows at each point.
    struct DrawCase {
        const char* what;
        // Receives the scene already emptied. The points beside it are world points with y up, as
        // at takes them.
        std::function<void(Node& scene)> build;
        std::vector<std::pair<Vec2, Color3B>> expected;
    };
    void checkCases(const std::vector<DrawCase>& cases);

    std::unique_ptr<engine::sdl::Canvas> canvas_;
};

bool close(Color4B actual, Color3B expected) {
    // Alpha is dropped, so only the three colour channels count.
    return test::closeColour(actual.rgb(), expected);
}

::testing::AssertionResult near(Color4B actual, Color3B expected) {
    // Gives a gtest result in place of a bool, so that EXPECT_TRUE can print its message when a
    // colour is off.
    return test::nearColour(actual.rgb(), expected);
}

void SceneDrawing::checkCases(const std::vector<DrawCase>& cases) {
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps the nodes of one case out of the next. Cases also expect black where an earlier
        // one drew, so a drawing must not show through from the one before.
        scene().removeAllChildren();
        c.build(scene());
        draw();
        for (const auto& [point, colour] : c.expected) {
            SCOPED_TRACE(testing::Message() << "at " << point.x << ", " << point.y);
            EXPECT_TRUE(near(at(point), colour));
        }
    }
}

TEST_F(SceneDrawing, NodesDrawWhereTheirTransformsColoursAndOrderPutThem) {
    const std::vector<DrawCase> cases = {
        {"position and anchor",
         [](Node& s) {
             // Centred on (100, 50), the box covers x 80 to 120 and y 40 to 60. The red points
             // include its lower-left corner pixel; the black ones lie 1.5 points past three of
             // its edges.
             auto b = box(kRed, {40, 20}, {100, 50});
             b->setAnchorPoint(Vec2(0.5, 0.5));
             s.addChild(b);
         },
         {{{100.5, 50.5}, kRed},
          {{80.5, 40.5}, kRed},
          {{121.5, 50.5}, kBlack},
          {{78.5, 50.5}, kBlack},
          {{100.5, 61.5}, kBlack}}},
        {"scale",
         [](Node& s) {
             // Twice 20 x 10 from (10, 10) covers x 10 to 50 and y 10 to 30. The red point (45.5,
             // 25.5) would be outside the box without the scale.
             auto b = box(kRed, {20, 10}, {10, 10});
             b->setScale(2);
             s.addChild(b);
         },
         {{{45.5, 25.5}, kRed}, {{55.5, 25.5}, kBlack}, {{20.5, 32.5}, kBlack}}},
        {"rotation, clockwise about the anchor",
         [](Node& s) {
             // Stood on end, the box covers x 95 to 105 and y 30 to 70. The black point at x 115.5
             // would be red without the turn.
             auto b = box(kRed, {40, 10}, {100, 50});
             b->setAnchorPoint(Vec2(0.5, 0.5));
             b->setRotation(90);
             s.addChild(b);
         },
         {{{100.5, 65.5}, kRed}, {{100.5, 34.5}, kRed}, {{115.5, 50.5}, kBlack}}},
        {"a mirrored parent",
         [](Node& s) {
             // The parent's x axis points left from 100, so the child's 10 to 40 lands on 60 to
             // 90. Without the mirroring it would cover 110 to 140, where black is expected.
             auto parent = Node::create();
             parent->setPosition(100, 0);
             parent->setScaleX(-1);
             parent->addChild(box(kRed, {30, 30}, {10, 10}));
             s.addChild(parent);
         },
         {{{80.5, 20.5}, kRed}, {{120.5, 20.5}, kBlack}}},
        {"opacity",
         [](Node& s) {
             // White at 128 of 255 over the black background gives 128 in each channel.
             auto b = box(kWhite, {50, 50}, {0, 0});
             b->setOpacity(128);
             s.addChild(b);
         },
         {{{20.5, 20.5}, {128, 128, 128}}}},
        {"opacity and colour cascade from the parent",
         [](Node& s) {
             // The child is white and opaque itself; the parent's red and half opacity reach it
             // through the two cascade flags, which gives (128, 0, 0).
             auto parent = Node::create();
             parent->setCascadeOpacity(engine::Cascade::On);
             parent->setCascadeColor(engine::Cascade::On);
             parent->setOpacity(128);
             parent->setColor(kRed);
             parent->addChild(box(kWhite, {50, 50}, {0, 0}));
             // The same opacity without the cascade flag stays with the parent, so this child
             // remains full white.
             auto plain = Node::create();
             plain->setOpacity(128);
             plain->addChild(box(kWhite, {50, 50}, {100, 0}));
             s.addChild(parent);
             s.addChild(plain);
         },
         {{{20.5, 20.5}, {128, 0, 0}}, {{120.5, 20.5}, kWhite}}},
        {"hidden nodes and what they hold",
         [](Node& s) {
             auto hidden = box(kRed, {50, 50}, {0, 0});
             hidden->setVisible(false);
             // Here the box itself is visible, and it is the parent's flag that hides it.
             auto parent = Node::create();
             parent->setVisible(false);
             parent->addChild(box(kGreen, {50, 50}, {100, 0}));
             s.addChild(hidden);
             s.addChild(parent);
         },
         {{{20.5, 20.5}, kBlack}, {{120.5, 20.5}, kBlack}}},
        {"z order before the order of adding",
         [](Node& s) {
             // Red is added first but has the higher z, so it wins where it overlaps green, from
             // 25 to 50. The blue and green boxes share z 0, and there the one added later lies on
             // top.
             s.addChild(box(kRed, {50, 50}, {0, 0}), 1);
             s.addChild(box(kGreen, {50, 50}, {25, 0}), 0);
             s.addChild(box(kBlue, {50, 50}, {100, 0}), 0);
             s.addChild(box(kGreen, {50, 50}, {125, 0}), 0);
         },
         {{{30.5, 20.5}, kRed}, {{60.5, 20.5}, kGreen}, {{130.5, 20.5}, kGreen}}},
        {"a clipping panel",
         [](Node& s) {
             auto panel = engine::Layout::create();
             // The corner anchor puts the panel at 0 to 50 on both axes. Its child reaches 100
             // each way, so both black points would be red without clipping.
             panel->setAnchorPoint(Vec2(0, 0));
             panel->setContentSize(Size(50, 50));
             panel->setClippingEnabled(true);
             panel->addChild(box(kRed, {100, 100}, {0, 0}));
             s.addChild(panel);
         },
         {{{25.5, 25.5}, kRed}, {{75.5, 25.5}, kBlack}, {{25.5, 75.5}, kBlack}}},
        {"a scroll view shows its content inside its rectangle only",
         [](Node& s) {
             auto view = engine::ScrollView::create();
             view->setAnchorPoint(Vec2(0, 0));
             view->setContentSize(Size(50, 50));
             // With its top in view the inner container starts at y 50 - 200 = -150. The child at
             // y 150 therefore begins at the view's lower edge and covers x 100 to 200 and y 0 to
             // 100 of the world, well past the view's 50 x 50.
             view->setInnerContainerSize(Size(50, 200));
             view->setPosition(100, 0);
             // From the inner container's top, which is in view, up and to the right past the
             // view's edges.
             view->addChild(box(kBlue, {100, 100}, {0, 150}));
             s.addChild(view);
         },
         {{{125.5, 25.5}, kBlue}, {{125.5, 75.5}, kBlack}, {{170.5, 25.5}, kBlack}}},
        {"a panel's background, solid and gradient",
         [](Node& s) {
             auto solid = engine::Layout::create();
             solid->setAnchorPoint(Vec2(0, 0));
             solid->setContentSize(Size(40, 40));
             solid->setBackGroundColorType(engine::BackGroundColorType::Solid);
             solid->setBackGroundColor(kBlue);
             s.addChild(solid);
             auto gradient = engine::Layout::create();
             gradient->setAnchorPoint(Vec2(0, 0));
             gradient->setContentSize(Size(40, 100));
             gradient->setPosition(100, 0);
             gradient->setBackGroundColorType(engine::BackGroundColorType::Gradient);
             // The first colour is at the top and the second at the bottom. The points are read
             // half a point from each end: of a height of 100 that is about one step of 255, near
             // enough to the pure colour.
             gradient->setBackGroundColor(kRed, kBlue);
             s.addChild(gradient);
         },
         {{{20.5, 20.5}, kBlue}, {{120.5, 99.5}, kRed}, {{120.5, 0.5}, kBlue}}},
        {"a picture without a file shows its placeholder",
         [](Node& s) {
             auto sprite = engine::Sprite::create("common_yq/check_bg.astc");  // 48 x 48
             sprite->setAnchorPoint(Vec2(0.5, 0.5));
             // The picture covers 26 to 74 on both axes. The point read is near its lower edge,
             // clear of the caption that a placeholder carries at its top.
             sprite->setPosition(50, 50);
             s.addChild(sprite);
         },
         {{{30.5, 30.5}, engine::sdl::placeholderColor("common_yq/check_bg.astc")},
          {{75.5, 50.5}, kBlack}}},
        {"draw node lines and polygons",
         [](Node& s) {
             auto shapes = engine::DrawNode::create();
             // The border width of 0 leaves the fill alone to be checked.
             shapes->drawPolygon({{10, 10}, {40, 10}, {40, 40}, {10, 40}}, Color4B(kRed, 255), 0,
                                 Color4B());
             shapes->drawLine({100, 20}, {180, 20}, Color4B(kGreen, 255), 4);
             s.addChild(shapes);
         },
         {{{25.5, 25.5}, kRed},
          {{45.5, 25.5}, kBlack},
          {{140.5, 20.5}, kGreen},
          {{140.5, 26.5}, kBlack}}},
        {"a loading bar shows its part, and the whole of what lies on it",
         [](Node& s) {
             auto bar = engine::LoadingBar::create("common_yq/bar_green.astc", 50);  // 400 x 28
             // The bar becomes 100 x 7 and, centred at x 100, runs from 50 to 150. Half of it
             // shows, up to x 100, so 60.5 is filled and 115.5 is not.
             bar->setScale(0.25);
             bar->setPosition(100, 50);
             // A text's place on the bar, beyond the part that shows.
             bar->addChild(box(kBlue, {40, 28}, {300, 0}));
             s.addChild(bar);
         },
         {{{60.5, 50.5}, engine::sdl::placeholderColor("common_yq/bar_green.astc")},
          {{115.5, 50.5}, kBlack},
          {{130.5, 50.5}, kBlue},
          {{140.5, 50.5}, kBlack}}},
        {"a progress timer's bar shows its part",
         [](Node& s) {
             auto timer =
                 engine::ProgressTimer::create(engine::Sprite::create("common_yq/bar_green.astc"));
             timer->setType(engine::ProgressTimer::Type::Bar);
             timer->setPercentage(25);
             // The picture becomes 100 x 7 with its lower-left corner at (50, 40). A quarter of it
             // shows, from x 50 to 75, so 60.5 is filled and 100.5 is not.
             timer->setScale(0.25);
             timer->setPosition(50, 40);
             s.addChild(timer);
         },
         {{{60.5, 43.5}, engine::sdl::placeholderColor("common_yq/bar_green.astc")},
          {{100.5, 43.5}, kBlack}}},
        {"a clipping node shows its children inside its stencil's box and not the stencil",
         [](Node& s) {
             // The stencil covers 10 to 30 on both axes and the child starts at x 20, so green
             // shows only from x 20 to 30. At x 15.5 there is stencil but no child, and black
             // there proves that the stencil itself is not drawn.
             auto clipper = engine::ClippingNode::create(box(kRed, {20, 20}, {10, 10}));
             clipper->addChild(box(kGreen, {100, 100}, {20, 0}));
             s.addChild(clipper);
             auto inverted = engine::ClippingNode::create(box(kRed, {20, 20}, {110, 10}));
             // The inverted node is expected to show its child at both points read: (120.5, 20.5),
             // within the stencil's box, and (140.5, 40.5), outside it.
             inverted->setInverted(true);
             inverted->addChild(box(kBlue, {50, 50}, {100, 0}));
             s.addChild(inverted);
         },
         {{{25.5, 20.5}, kGreen},
          {{15.5, 20.5}, kBlack},
          {{35.5, 20.5}, kBlack},
          {{25.5, 35.5}, kBlack},
          {{120.5, 20.5}, kBlue},
          {{140.5, 40.5}, kBlue}}},
    };
    checkCases(cases);
}

TEST_F(SceneDrawing, TextDrawsInItsLineBoxesAsTheLabelAligns) {
    struct Case {
        engine::TextHAlignment align;
        int minX, maxX;  // where the ink may lie, in pixels
    };
    // The text measures 20 wide, so its own place is 0 to 20, 90 to 110 or 180 to 200. The ranges
    // are wider than that, so glyphs that draw broader than they measure still pass, while a wrong
    // alignment does not.
    const Case cases[] = {
        {engine::TextHAlignment::Left, 0, 100},
        {engine::TextHAlignment::Center, 50, 150},
        {engine::TextHAlignment::Right, 100, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        scene().removeAllChildren();
        // A box of 200 x 40 at the bottom; "Hi" measures 20 x 20 and sits in the box's middle.
        auto label = engine::Label::createWithTTF("Hi", "", 20, Size(200, 40), c.align,
                                                  engine::TextVAlignment::Center);
        label->setTextColor(Color4B(kRed, 255));
        scene().addChild(label);
        draw();
        const auto ink = inked(0, 0, kWidth, kHeight);
        ASSERT_FALSE(ink.empty());
        for (const auto& [x, y] : ink) {
            EXPECT_GE(x, c.minX);
            EXPECT_LT(x, c.maxX);
            // Rows 60..100 show the box; the line's 20 points lie in its middle.
            EXPECT_GE(y, 65);
            EXPECT_LT(y, 95);
            const Color4B p = canvas_->pixel(x, y);
            // Smoothed edges blend red with black, which changes the red channel only, so green
            // and blue must be 0 at the edges of the glyphs too.
            EXPECT_EQ(p.g, 0);
            EXPECT_EQ(p.b, 0);
        }
    }

    // A hidden label, and one of full transparency, leave no ink.
    scene().removeAllChildren();
    auto hidden = engine::Label::createWithTTF("Hidden", "", 20);
    // Invisible and fully transparent are two separate ways to draw nothing; the label below is
    // still visible, with opacity 0.
    hidden->setVisible(false);
    auto clear = engine::Label::createWithTTF("Clear", "", 20);
    clear->setOpacity(0);
    scene().addChild(hidden);
    scene().addChild(clear);
    draw();
    EXPECT_TRUE(inked(0, 0, kWidth, kHeight).empty());
}

TEST_F(SceneDrawing, ShadowOutlineAndItalicsDrawWithTheText) {
    // A full block, so the ink is one solid shape.
    auto make = [&] {
        // Starts over with a plain label each time, so that every effect is seen alone and none
        // carries over from the one before.
        scene().removeAllChildren();
        auto label = engine::Label::createWithTTF("\u2588", "", 40);
        label->setTextColor(Color4B(kRed, 255));
        label->setPosition(80, 30);
        scene().addChild(label);
        return label;
    };
    auto count = [&](Color3B colour) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (close(canvas_->pixel(x, y), colour)) ++n;
        return n;
    };
    // The leftmost ink of a pixel row.
    auto leftEdge = [&](int row) {
        // More than half red counts as text, which passes over faint smoothed pixels as well as
        // pure blue or green ones. A row without text gives -1.
        for (int x = 0; x < kWidth; ++x)
            if (canvas_->pixel(x, row).r > 128) return x;
        return -1;
    };
    auto topAndBottomRows = [&] {
        // Without any ink both stay -1, and the height check below then fails, since their
        // difference is 0.
        int top = -1, bottom = -1;
        for (int y = 0; y < kHeight; ++y)
            if (leftEdge(y) >= 0) {
                if (top < 0) top = y;
                bottom = y;
            }
        return std::pair{top, bottom};
    };

    make();
    draw();
    EXPECT_EQ(count(kBlue), 0);
    const auto [top, bottom] = topAndBottomRows();
    ASSERT_GT(bottom - top, 20);
    // Rows two in from the top and bottom keep clear of softened edge rows. An upright block
    // starts at the same column in both, which is the baseline for the italics check at the end.
    EXPECT_EQ(leftEdge(top + 2), leftEdge(bottom - 2));

    // The shadow needs its offset to be seen: the red block hides whatever part of it lies
    // straight behind the text.
    make()->enableShadow(Color4B(kBlue, 255), Vec2(6, -6), 0);
    draw();
    EXPECT_GT(count(kBlue), 20);

    make()->enableOutline(Color4B(kGreen, 255), 2);
    draw();
    EXPECT_GT(count(kGreen), 20);

    // The glyphs lean right by the angle: the top row starts further right than the bottom.
    make()->enableItalics(20);
    draw();
    const auto [itop, ibottom] = topAndBottomRows();
    // If top and bottom lie 21 rows apart, the two rows read are 17 apart, and a lean of 20
    // degrees moves the edge by 17 x tan 20, about 6 pixels.
    EXPECT_GT(leftEdge(itop + 2) - leftEdge(ibottom - 2), 5);
}

TEST_F(SceneDrawing, RichTextDrawsItsTextAndPictureRuns) {
    auto rich = engine::RichText::create();
    rich->pushBackElement(engine::RichElement::makeText(1, kWhite, 255, "ab", "", 20));
    rich->pushBackElement(engine::RichElement::makeImage(2, kWhite, 255, "common_yq/check_bg.astc",
                                                         engine::PictureSource::File, 40, 40));
    // With its corner at the world's origin, the rich text's own coordinates are world coordinates
    // too, so the fragment rectangles below are used without converting them.
    rich->setAnchorPoint(Vec2(0, 0));
    scene().addChild(rich);
    draw();
    // The text run's ink in its 20 points, the picture's placeholder after it.
    ASSERT_EQ(rich->getLines().size(), 1u);
    const auto& fragments = rich->getLines()[0].fragments;
    ASSERT_EQ(fragments.size(), 2u);
    const engine::Rect text = fragments[0].rect;
    const engine::Rect image = fragments[1].rect;
    // The top row comes from the rectangle's upper edge, because rows run down; the 4 extra
    // columns allow for ink that runs past the measured width.
    EXPECT_FALSE(inked(static_cast<int>(text.getMinX()), kHeight - static_cast<int>(text.getMaxY()),
                       static_cast<int>(text.getMaxX()) + 4, kHeight)
                     .empty());
    // Read near the picture's lower-left corner, away from the caption at its top.
    EXPECT_TRUE(near(at(Vec2(image.getMinX() + 3.5, image.getMinY() + 3.5)),
                     engine::sdl::placeholderColor("common_yq/check_bg.astc")));
}

// A placeholder carries its picture's name in the top-left corner of the part of it that shows:
// on a picture larger than the screen there, on a small one shrunk to fit its width.
TEST_F(SceneDrawing, APlaceholdersCaptionShowsInThePartOfItOnTheScreen) {
    struct Case {
        const char* what;
        const char* picture;
        double scale;
        // The box's top-left corner and size on the canvas, in pixels from the top.
        int x, y, width, height;
    };
    // The 48 x 48 picture is centred on the canvas, so its left side is at (200 - 48) / 2 = 76 and
    // its top at (100 - 48) / 2 = 26. The map runs past the canvas on all sides, so the part that
    // shows is the canvas itself.
    const Case cases[] = {
        {"larger than the screen, centred", "res/map/sample_map.astc", 1, 0, 0, kWidth, kHeight},
        {"narrower than its caption", "common_yq/check_bg.astc", 1, 76, 26, 48, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene().removeAllChildren();
        auto sprite = engine::Sprite::create(c.picture);
        ASSERT_TRUE(sprite);
        sprite->setAnchorPoint(Vec2(0.5, 0.5));
        sprite->setScale(c.scale);
        sprite->setPosition(kWidth / 2.0, kHeight / 2.0);
        scene().addChild(sprite);
        draw();
        const Color3B fill = engine::sdl::placeholderColor(c.picture);
        // The caption's ink: pixels of the box's top strip that are not the fill.
        int ink = 0;
        // Counts over the top 18 rows of the part that shows. A caption placed at the corner of
        // the whole map would lie off the canvas and leave this count at 0.
        for (int y = c.y; y < c.y + 18; ++y)
            for (int x = c.x; x < c.x + c.width; ++x)
                ink += !close(canvas_->pixel(x, y), fill);
        EXPECT_GT(ink, 10);
        // The rest of the box is the fill.
        EXPECT_TRUE(close(canvas_->pixel(c.x + c.width / 2, c.y + c.height - 4), fill));
    }
}

TEST_F(SceneDrawing, SkeletonsDrawTheirBoundsAndParticleSystemsAMarker) {
    constexpr const char* kMark = "res/spine/hero/fx_hit_mark.skel";      // bounds -25, -25, 50, 50
    constexpr const char* kSpark = "res/spine/effect/fx_hit_spark.skel";  // bounds 0, 0, 120, 120
    constexpr const char* kEmbers = "res/particle/fx_embers.plist";
    // A skeleton's colour comes from its bare file name, without folder or extension, while the
    // particle system's comes from its whole path.
    const Color3B mark = engine::sdl::placeholderColor("fx_hit_mark");
    const Color3B spark = engine::sdl::placeholderColor("fx_hit_spark");
    const Color3B embers = engine::sdl::placeholderColor(kEmbers);
    // A colour at that alpha over black.
    auto over = [](Color3B c, int alpha) {
        // Adding 127 before dividing rounds to the nearest value: 200 at alpha 127 is 25400, and
        // 25527 / 255 gives 100, where plain division would give 99.
        auto ch = [alpha](uint8_t v) { return static_cast<uint8_t>((v * alpha + 127) / 255); };
        return Color3B(ch(c.r), ch(c.g), ch(c.b));
    };
    auto skeleton = [](const char* path, Vec2 at) {
        Ref<engine::SkeletonAnimation> s = engine::SkeletonAnimation::createWithFile(path);
        s->setPosition(at);
        return s;
    };
    const std::vector<DrawCase> cases = {
        {"a skeleton's bounds around its origin: a border, and half of it within",
         [&](Node& s) {
             // The bounds land on 25 to 75 on both axes. Points half a pixel inside an edge hit
             // the border in full colour; those further in show the fill at alpha 127.
             s.addChild(skeleton(kMark, {50, 50}));
         },
         {{{25.5, 50.5}, mark},
          {{74.5, 40.5}, mark},
          {{50.5, 74.5}, mark},
          {{30.5, 50.5}, over(mark, 127)},
          {{70.5, 30.5}, over(mark, 127)},
          {{80.5, 50.5}, kBlack},
          {{50.5, 78.5}, kBlack}}},
        {"mirrored and scaled",
         [&](Node& s) {
             auto sk = skeleton(kSpark, {150, 20});
             // Bounds of 120 become 30 and, mirrored, run left from the origin: x 120 to 150 and y
             // 20 to 50. The black point at x 165.5 would be inside the box if it were not
             // mirrored.
             sk->setScale(-0.25, 0.25);
             s.addChild(sk);
         },
         {{{120.5, 35.5}, spark},
          {{135.5, 35.5}, over(spark, 127)},
          {{165.5, 35.5}, kBlack},
          {{135.5, 55.5}, kBlack}}},
        {"tinted and faded",
         [&](Node& s) {
             auto sk = skeleton(kMark, {50, 50});
             // Red as a tint keeps only the red channel of the fill. The opacity of 128 multiplies
             // with the fill's own 127: 127 x 128 / 255 is about 64.
             sk->setColor(kRed);
             sk->setOpacity(128);
             s.addChild(sk);
         },
         {{{45.5, 35.5}, over(Color3B(mark.r, 0, 0), 64)}}},
        {"a hidden skeleton",
         [&](Node& s) {
             auto sk = skeleton(kMark, {50, 50});
             sk->setVisible(false);
             s.addChild(sk);
         },
         {{{50.5, 50.5}, kBlack}, {{25.5, 50.5}, kBlack}}},
        {"a particle system's marker keeps its size",
         [&](Node& s) {
             auto parent = Node::create();
             // In spite of the parent's scale of 4 the marker has to end before 10.5 points to the
             // right of its centre and before 8.5 points above it.
             parent->setScale(4);
             parent->setPosition(100, 50);
             parent->addChild(engine::ParticleSystem::create(kEmbers));
             s.addChild(parent);
         },
         {{{100.5, 50.5}, embers}, {{110.5, 50.5}, kBlack}, {{100.5, 58.5}, kBlack}}},
    };
    checkCases(cases);

    // The current animation's name is written in the box's corner; without one, nothing is.
    auto captionInk = [&] {
        size_t n = 0;
        // The box covers columns and rows 25 to 75, so starting at 28 skips the border. What
        // remains in its upper part is plain fill unless a caption is written there.
        for (const auto& [x, y] : inked(28, 28, 72, 45))
            n += !close(canvas_->pixel(x, y), over(mark, 127));
        return n;
    };
    scene().removeAllChildren();
    Ref<engine::SkeletonAnimation> named = skeleton(kMark, {50, 50});
    scene().addChild(named);
    draw();
    // No animation is set yet, so the strip must be pure fill; this also proves that the count
    // does not pick up the border.
    EXPECT_EQ(captionInk(), 0u);
    named->setAnimation(0, "play", false);
    draw();
    EXPECT_GT(captionInk(), 0u);
}

TEST_F(SceneDrawing, StatisticsCountTheNodesThatDrewAndTheirDrawCalls) {
    scene().addChild(box(kRed, {10, 10}, {0, 0}));
    auto hidden = box(kRed, {10, 10}, {20, 0});
    hidden->setVisible(false);
    scene().addChild(hidden);
    scene().addChild(box(kRed, {10, 10}, {500, 0}));  // off the canvas
    auto label = engine::Label::createWithTTF("one\ntwo", "", 10);
    label->setPosition(50, 50);
    scene().addChild(label);
    const engine::sdl::DrawStats stats = draw();
    // The visible box and the label count. The hidden box, the one at x 500 and the scene itself,
    // which has nothing of its own to draw, do not.
    EXPECT_EQ(stats.nodesDrawn, 2u);
    EXPECT_EQ(stats.drawCalls, 3u);  // the box, and the label's two lines
}

// An opaque layer over the whole canvas hides what lies under it: that is not drawn at all. One
// that misses a column, or lets anything through, leaves it drawn.
TEST_F(SceneDrawing, WhatLiesUnderAnOpaqueCoverOfTheWholeCanvasIsNotDrawn) {
    scene().addChild(box(kRed, Size(kWidth, kHeight), Vec2()));
    scene().addChild(box(kGreen, Size(20, 20), Vec2(10, 10)));
    auto cover = box(kBlue, Size(kWidth, kHeight), Vec2());
    scene().addChild(cover);
    scene().addChild(box(kWhite, Size(5, 5), Vec2(50, 50)));
    // Only the cover and the white box above it are drawn; the red and green boxes under it are
    // skipped.
    EXPECT_EQ(draw().nodesDrawn, 2u);
    EXPECT_TRUE(near(at(Vec2(15.5, 15.5)), kBlue));
    EXPECT_TRUE(near(at(Vec2(52.5, 52.5)), kWhite));

    // One column short, the cover leaves x 199 open. All four boxes must then be drawn, and the
    // red one shows in that column.
    cover->setContentSize(Size(kWidth - 1, kHeight));
    EXPECT_EQ(draw().nodesDrawn, 4u);
    EXPECT_TRUE(near(at(Vec2(kWidth - 0.5, 50.5)), kRed));

    cover->setContentSize(Size(kWidth, kHeight));
    // At 254 of 255 a trace of what lies below still comes through, so nothing may be skipped even
    // though the cover has its full size again.
    cover->setOpacity(254);
    EXPECT_EQ(draw().nodesDrawn, 4u);
}

// Pictures with files: written here as PNGs into a content folder of the test's own.
class PictureFiles : public SceneDrawing {
public:
    void SetUp() override {
        SceneDrawing::SetUp();
        // The process id and the test's name keep the folder apart from those of other tests and
        // of runs at the same time.
        root_ = fs::temp_directory_path() /
                ("scene-drawing-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_);
        // A 4 x 4 sheet: red on the left half, blue on the right.
        writePng("sheet.png", [](Node& s) {
            s.addChild(box(kRed, {2, 4}, {0, 0}));
            s.addChild(box(kBlue, {2, 4}, {2, 0}));
        });
        writePng("green.png", [](Node& s) { s.addChild(box(kGreen, {4, 4}, {0, 0})); });
        // A green frame of one pixel around red.
        writePng("framed.png", [](Node& s) {
            s.addChild(box(kGreen, {4, 4}, {0, 0}));
            s.addChild(box(kRed, {2, 2}, {1, 1}));
        });
        // The manifest lists this copy under its ".png" name, while "green.astc" has to be found
        // as "green.png"; the two names cover both ways to reach a file.
        fs::copy_file(root_ / "green.png", root_ / "direct.png");
        engine::content::setRoot(root_.string());
        // "missing.astc" has a size here but no file, which is what makes it draw as a
        // placeholder. Frames are given as x, y, width and height within the sheet, so "right" is
        // its blue half.
        auto manifest = jsonDecode(R"({
          "pictureFolders": [""],
          "pictures": {"green.astc": [4, 4], "direct.png": [4, 4], "missing.astc": [4, 4],
                       "sheet.astc": [4, 4], "framed.astc": [4, 4]},
          "sheets": {"sheet.plist": {"texture": "sheet.astc", "size": [4, 4],
                                     "frames": {"right": [2, 0, 2, 4], "left": [0, 0, 2, 4]}}}
        })");
        ASSERT_TRUE(manifest) << manifest.error().message;
        ASSERT_TRUE(engine::ResourceManifest::instance().loadFromValue(*manifest));
        // No "sheet.plist" is written to the folder; its frames are those listed in the manifest,
        // which therefore has to be loaded first.
        ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
    }
    void TearDown() override {
        SceneDrawing::TearDown();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(root_, ec);
    }

    // Draws a scene of 4 x 4 points on a canvas of 4 x 4 pixels, so each point of the boxes built
    // by the caller becomes one pixel of the file.
    void writePng(const std::string& name, const std::function<void(Node&)>& build) {
        auto small = engine::sdl::Canvas::create(4, 4);
        ASSERT_TRUE(small) << small.error().message;
        auto scene = engine::Scene::create();
        build(*scene);
        (*small)->draw(*scene, Size(4, 4));
        ASSERT_TRUE((*small)->savePng((root_ / name).string()));
    }

    fs::path root_;
};

TEST_F(PictureFiles, APictureDrawsFromItsPngAndAFrameFromItsPartOfTheSheet) {
    struct Case {
        const char* picture;
        engine::PictureSource source;
        bool flipX;
        // The whole sheet differs from side to side, which is why it is the picture used to show
        // the flip; a frame shows a single colour on both sides.
        Color3B left, right;  // the colour near each side of the sprite
    };
    const Case cases[] = {
        {"green.astc", engine::PictureSource::File, false, kGreen, kGreen},
        {"direct.png", engine::PictureSource::File, false, kGreen, kGreen},
        {"right", engine::PictureSource::Frame, false, kBlue, kBlue},
        {"left", engine::PictureSource::Frame, false, kRed, kRed},
        {"sheet.astc", engine::PictureSource::File, false, kRed, kBlue},
        {"sheet.astc", engine::PictureSource::File, true, kBlue, kRed},
        {"missing.astc", engine::PictureSource::File, false,
         engine::sdl::placeholderColor("missing.astc"),
         engine::sdl::placeholderColor("missing.astc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        scene().removeAllChildren();
        auto sprite = engine::Sprite::create();
        ASSERT_TRUE(sprite->setPicture(c.picture, c.source));
        sprite->setFlippedX(c.flipX ? engine::Flip::Yes : engine::Flip::No);
        // 40 x 40 points, from (20, 20).
        sprite->setScale(40 / sprite->getContentSize().width, 40 / sprite->getContentSize().height);
        // A frame of 2 x 4 is scaled by 20 and 10 and a whole picture of 4 x 4 by 10 both ways, so
        // either covers 20 to 60 and the same three points serve all cases.
        sprite->setPosition(20, 20);
        scene().addChild(sprite);
        draw();
        // Each pixel of a 4 x 4 picture is 10 points wide here, so 24.5 and 55.5 fall near the
        // middle of the first and last column, away from any blending between neighbours.
        EXPECT_TRUE(near(at(Vec2(24.5, 40.5)), c.left));
        EXPECT_TRUE(near(at(Vec2(55.5, 40.5)), c.right));
        EXPECT_TRUE(near(at(Vec2(65.5, 40.5)), kBlack));
    }
}

TEST_F(PictureFiles, ANineSliceKeepsItsCapsAndStretchesItsMiddle) {
    struct Case {
        bool nineSlice;
        Color3B nearEdge;  // 3 points inside the left edge
    };
    // Scaled by 10, the frame's single pixel becomes 10 points wide and 23.5 is still green. As a
    // nine-slice the frame stays 1 point wide, and 23.5 is already in the red middle.
    for (const Case& c : {Case{false, kGreen}, Case{true, kRed}}) {
        SCOPED_TRACE(c.nineSlice);
        scene().removeAllChildren();
        auto sprite = engine::Sprite::create("framed.astc");
        ASSERT_TRUE(sprite);
        if (c.nineSlice) {
            sprite->setScale9Enabled(true);
            // The rectangle marks the part that stretches: the 2 x 2 red pixels inside the frame.
            sprite->setCapInsets(engine::Rect(1, 1, 2, 2));
            // The size is set in place of a scale, because a scale would enlarge the caps as well.
            sprite->setContentSize(Size(40, 40));
        } else {
            sprite->setScale(10);
        }
        sprite->setPosition(20, 20);
        scene().addChild(sprite);
        draw();
        EXPECT_TRUE(near(at(Vec2(20.5, 40.5)), kGreen));  // the edge itself
        EXPECT_TRUE(near(at(Vec2(23.5, 40.5)), c.nearEdge));
        EXPECT_TRUE(near(at(Vec2(40.5, 40.5)), kRed));
    }
}

// The build's drawn pictures sit in a folder searched after the patch folder: a picture found
// there draws, one it lacks draws its placeholder and counts as one; a skeleton draws its figure
// (its path with ".png") over its bounds, or its box without one.
TEST_F(PictureFiles, AnArtFolderDrawsItsPicturesAndFiguresAndTheRestArePlaceholders) {
    // The package folder holds only the skeleton's description; its figure and the other PNG files
    // lie in the root folder, which serves as the art folder below.
    const fs::path package = root_ / "package";
    fs::create_directories(package / "res/spine/fig");
    {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before anything reads it.
        std::ofstream(package / "res/spine/fig/fig.json")
            << R"({"bounds": [-20, 0, 40, 40], "animations": {"stand": {"duration": 1, "loop": true}, "die": {"duration": 1}}})";
    }
    fs::create_directories(root_ / "res/spine/fig");
    fs::copy_file(root_ / "green.png", root_ / "res/spine/fig/fig.png");
    engine::FileUtils& files = engine::FileUtils::instance();
    files.setWritablePath((root_ / "writable").string());
    files.setPackageRoot(package.string());
    files.setArtFolder(root_.string());
    // The order decides which file wins: a patch comes before the art folder and the art folder
    // before the package. The folders set without a closing slash are listed with one.
    EXPECT_EQ(files.searchPaths(),
              (std::vector<std::string>{files.patchPath(), root_.string() + "/",
                                        package.string() + "/"}));
    engine::useFileUtilsForContent();

    auto sprite = [](const char* picture, Vec2 at) {
        auto s = engine::Sprite::create(picture);
        // Makes a 4 x 4 picture 40 x 40, with its lower-left corner at the given point.
        s->setScale(10);
        s->setPosition(at);
        return s;
    };
    scene().addChild(sprite("green.astc", {20, 20}));
    scene().addChild(sprite("missing.astc", {100, 20}));
    // The green picture is found in the art folder, so only the missing one counts.
    EXPECT_EQ(draw().placeholders, 1u);
    EXPECT_TRUE(near(at(Vec2(30.5, 40.5)), kGreen));
    EXPECT_TRUE(near(at(Vec2(110.5, 40.5)), engine::sdl::placeholderColor("missing.astc")));

    scene().removeAllChildren();
    Ref<engine::SkeletonAnimation> figure =
        engine::SkeletonAnimation::createWithFile("res/spine/fig/fig.skel");
    ASSERT_TRUE(figure);
    // The bounds put the figure at x 30 to 70 and y 20 to 60, so the black point at 75.5 is just
    // outside it.
    figure->setPosition(50, 20);
    figure->setAnimation(0, "stand", true);
    scene().addChild(figure);
    // A skeleton drawn from its figure does not count as a placeholder; the same skeleton drawn as
    // a box at the end of this test does.
    EXPECT_EQ(draw().placeholders, 0u);
    EXPECT_TRUE(near(at(Vec2(50.5, 40.5)), kGreen));
    EXPECT_TRUE(near(at(Vec2(75.5, 40.5)), kBlack));
    // At the end of "die" the figure has fallen and faded out.
    figure->setAnimation(0, "die", false);
    // 90 steps of 1/60 second make 1.5 seconds, past the one second that "die" lasts.
    for (int i = 0; i < 90; ++i)
        director().stepFrame(1.0 / 60);
    draw();
    EXPECT_TRUE(near(at(Vec2(50.5, 40.5)), kBlack));

    files.setArtFolder("");
    canvas_.reset();
    // A new canvas has drawn no figure yet, so it has to look for the picture itself, now that the
    // art folder is gone.
    auto fresh = engine::sdl::Canvas::create(kWidth, kHeight);
    ASSERT_TRUE(fresh);
    canvas_ = std::move(*fresh);
    scene().removeAllChildren();
    scene().addChild(engine::SkeletonAnimation::createWithFile("res/spine/fig/fig.skel"));
    EXPECT_EQ(draw().placeholders, 1u);
    // The content source and the folders are shared by the whole process, so they are put back for
    // the tests that follow.
    engine::content::setSource({});
    files.setPackageRoot("./");
    files.setWritablePath("./");
}

TEST(PictureFile, ReadsWhatACanvasWrote) {
    // Width and height differ, so an image read with the two swapped would be noticed.
    auto canvas = engine::sdl::Canvas::create(3, 2);
    ASSERT_TRUE(canvas) << canvas.error().message;
    auto scene = engine::Scene::create();
    auto red = LayerColor::create(Color4B(kRed, 255), Size(1, 2));
    scene->addChild(red);
    (*canvas)->draw(*scene, Size(3, 2));
    const fs::path file =
        fs::temp_directory_path() / ("picture-file-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE((*canvas)->savePng(file.string()));
    auto image = engine::sdl::readPictureFile(file.string());
    // Removed before the checks, so that a failing one leaves no file behind; the read near the
    // end relies on the file being gone.
    fs::remove(file);
    ASSERT_TRUE(image) << image.error().message;
    ASSERT_EQ(image->width, 3);
    ASSERT_EQ(image->height, 2);
    // 3 x 2 pixels of 4 bytes each make 24.
    ASSERT_EQ(image->rgba.size(), 24u);
    EXPECT_EQ(image->rgba[0], 255);  // red at the top left
    // Byte 4 is the red channel of the second pixel in the top row.
    EXPECT_EQ(image->rgba[4], 0);    // black beside it
    EXPECT_FALSE(engine::sdl::readPictureFile(file.string()));
    EXPECT_FALSE(engine::sdl::decodePicture("not a picture"));
}

TEST(Placeholder, ColoursAreStablePerNameAndCaptionsReadOnThem) {
    const char* names[] = {"1001.astc", "res/map/sample_map.astc", "common_icon/icon_gold.astc",
                           "1002.astc"};
    std::vector<Color3B> seen;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const Color3B c = engine::sdl::placeholderColor(name);
        EXPECT_EQ(c, engine::sdl::placeholderColor(name));
        // Compares each colour with those of all the names before it. "1001.astc" and "1002.astc"
        // differ in one character and must still get different colours.
        for (const Color3B& other : seen)
            EXPECT_NE(c, other);
        seen.push_back(c);
        // Mid-tones: neither black nor white, so either caption colour stands out.
        EXPECT_GT(std::max({c.r, c.g, c.b}), 100);
        EXPECT_LT(std::min({c.r, c.g, c.b}), 200);
    }
    EXPECT_EQ(engine::sdl::placeholderCaption("res/map/sample_map.astc"), "sample_map");
    EXPECT_EQ(engine::sdl::placeholderCaption("1001.astc"), "1001");
    // With nothing in front of the dot the name is kept whole, so the caption is not empty.
    EXPECT_EQ(engine::sdl::placeholderCaption("common_icon/.astc"), ".astc");
    // A light fill gets black writing and a dark one white.
    EXPECT_EQ(engine::sdl::captionColor(Color3B(230, 230, 100)), kBlack);
    EXPECT_EQ(engine::sdl::captionColor(Color3B(40, 60, 140)), kWhite);
}

// With the window's metric a label is laid out as wide as the window draws it: its ink ends
// where its box ends, so the next word, placed after the box, never runs into it.
TEST_F(SceneDrawing, WithTheWindowsMetricTextInksTheWidthItWasLaidOutAt) {
    auto metrics = engine::sdl::makeWindowFontMetrics();
    ASSERT_TRUE(metrics) << metrics.error().message;
    // The metrics are global and apply to labels laid out from here on, so they have to be in
    // place before a label is made.
    engine::setFontMetrics(std::move(*metrics));
    struct Case {
        const char* text;
        bool bold;
    };
    for (const Case& c :
         {Case{"Level", false}, Case{"Total power", false}, Case{"Reward ready", false},
          Case{"WWW.mmm", true}, Case{"Lv 30", true}}) {
        SCOPED_TRACE(c.text);
        scene().removeAllChildren();
        auto label = engine::Label::createWithTTF(c.text, "", 20);
        if (c.bold) label->enableBold();
        label->setTextColor(Color4B(kWhite, 255));
        scene().addChild(label);
        const double width = label->getContentSize().width;
        // Wider than the fixed metric's half a size a character: the metric is the fonts'.
        EXPECT_NE(width, 10.0 * std::string_view(c.text).size());
        draw();
        // Stays -1 when nothing is drawn, which the assertion after the loop catches.
        int right = -1;
        for (const auto& [x, y] : inked(0, 0, kWidth, kHeight))
            right = std::max(right, x);
        ASSERT_GE(right, 0);
        // The label starts at x 0, so its width is also the column where it ends. One pixel over
        // is allowed for rounding, and up to 4 short for the blank space after the last glyph.
        EXPECT_LE(right, width + 1);
        EXPECT_GE(right, width - 4);
    }
    // Null takes the window's metric out again, so that other tests measure text as they did
    // before.
    engine::setFontMetrics(nullptr);
}

// The letters getLetter makes draw with their own colour, visibility and scale.
TEST_F(SceneDrawing, ALabelsLettersDrawWithTheirOwnColourVisibilityAndScale) {
    auto metrics = engine::sdl::makeWindowFontMetrics();
    ASSERT_TRUE(metrics) << metrics.error().message;
    engine::setFontMetrics(std::move(*metrics));
    auto label = engine::Label::createWithTTF("HHHH", "", 36);
    label->setTextColor(Color4B(kWhite, 255));
    label->setPosition(20, 20);
    scene().addChild(label);
    // From x 20 the label must fit on the canvas, or letters past its edge would seem to have no
    // ink.
    ASSERT_LE(label->getContentSize().width, kWidth - 20);
    // These are the boxes of the letters at index 2 and 3, the one to be coloured and the one to
    // be hidden. They are taken before the changes below.
    const engine::Rect letter1 = label->getLetter(2)->getBoundingBox();
    const engine::Rect letter2 = label->getLetter(3)->getBoundingBox();
    // At 1.5 times its size about its middle, the letter's box grows by a quarter of its width on
    // each side and so passes the label's left edge at x 20.
    label->getLetter(0)->setScale(1.5);
    label->getLetter(2)->setColor(kGreen);
    label->getLetter(3)->setVisible(false);
    draw();
    // Canvas rows run from the top; the label's space starts at (20, 20) of the world.
    auto inkedIn = [&](const engine::Rect& r) {
        return inked(
            20 + static_cast<int>(r.getMinX()) + 1, kHeight - 20 - static_cast<int>(r.getMaxY()),
            20 + static_cast<int>(r.getMaxX()) - 1, kHeight - 20 - static_cast<int>(r.getMinY()));
    };
    const auto green = inkedIn(letter1);
    ASSERT_FALSE(green.empty());
    for (const auto& [x, y] : green) {
        const Color4B p = canvas_->pixel(x, y);
        // Untinted letters are white with a full red channel, while green leaves it at 0 even on
        // smoothed edges, so red alone tells the two apart.
        EXPECT_EQ(p.r, 0) << x << ", " << y;
    }
    EXPECT_TRUE(inkedIn(letter2).empty());
    // The first letter, half as large again about its middle, inks left of the label.
    EXPECT_FALSE(inked(0, 0, 20, kHeight).empty());
    engine::setFontMetrics(nullptr);
}

}  // namespace
