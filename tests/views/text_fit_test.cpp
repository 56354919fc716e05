// The screens a new player reads first, laid out with the window's font metric (SDL_ttf's
// advances of the fonts the window draws, installed headless): no two labels shown on the
// screen overlap, so no word runs into its neighbour as it is drawn; and drawn in a window, a
// number and its caption stand apart in the picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "engine/label.h"
#include "engine/sdl/font_metrics.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "views/city/city_fixture.h"
#include "window_pictures.h"

namespace {

struct Shown {
    std::string where;  // the label's path and text
    engine::Rect box;   // in the world
};

// A box of the node's space in the world.
engine::Rect worldBox(const engine::Node& node, const engine::Rect& r) {
    const engine::Vec2 corners[] = {node.convertToWorldSpace({r.getMinX(), r.getMinY()}),
                                    node.convertToWorldSpace({r.getMaxX(), r.getMinY()}),
                                    node.convertToWorldSpace({r.getMinX(), r.getMaxY()}),
                                    node.convertToWorldSpace({r.getMaxX(), r.getMaxY()})};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const engine::Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

engine::Rect worldBox(const engine::Node& node) {
    return worldBox(node, engine::Rect(engine::Vec2(), node.getContentSize()));
}

// Where a label's text lies: its lines as laid out, not the whole of a fixed box.
engine::Rect textBox(const engine::Label& label) {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < label.getStringNumLines(); ++i) {
        const engine::Rect r = label.getLineRect(static_cast<size_t>(i));
        if (i == 0 || r.getMinX() < x0) x0 = r.getMinX();
        if (i == 0 || r.getMaxX() > x1) x1 = r.getMaxX();
        if (i == 0 || r.getMinY() < y0) y0 = r.getMinY();
        if (i == 0 || r.getMaxY() > y1) y1 = r.getMaxY();
    }
    return worldBox(label, engine::Rect(x0, y0, x1 - x0, y1 - y0));
}

// The part of the box inside every clipping widget above the node, and on the screen.
engine::Rect visiblePart(const engine::Node& node, engine::Rect box) {
    auto cut = [&](const engine::Rect& by) {
        const double x0 = std::max(box.getMinX(), by.getMinX());
        const double x1 = std::min(box.getMaxX(), by.getMaxX());
        const double y0 = std::max(box.getMinY(), by.getMinY());
        const double y1 = std::min(box.getMaxY(), by.getMaxY());
        box = engine::Rect(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
    };
    cut(engine::Rect(0, 0, 1920, 1080));
    for (const engine::Node* n = node.getParent(); n; n = n->getParent()) {
        const auto* w = dynamic_cast<const engine::Widget*>(n);
        if (w && w->isClippingEnabled()) cut(worldBox(*n));
    }
    return box;
}

std::string pathOf(const engine::Node& node) {
    std::string path = node.getName();
    for (const engine::Node* n = node.getParent(); n && !n->getName().empty(); n = n->getParent())
        path = n->getName() + "/" + path;
    return path;
}

// The labels with text that the screen shows, each with the part of its box it shows.
void collectLabels(const engine::Node& node, std::vector<Shown>& out,
                   std::set<const engine::Node*>& seen) {
    // A scroll view lists its container's children as its own: each node counts once.
    if (!node.isVisible() || !node.isRunning() || !seen.insert(&node).second) return;
    if (const auto* label = dynamic_cast<const engine::Label*>(&node);
        label && label->getDisplayedOpacity() > 0) {
        const std::string text = label->inspectText().value_or("");
        const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
        const engine::Rect box = visiblePart(node, textBox(*label));
        if (!blank && !box.empty()) out.push_back({pathOf(node) + " \"" + text + "\"", box});
    }
    for (const Ref<engine::Node>& child : node.getChildren())
        collectLabels(*child, out, seen);
    for (const Ref<engine::Node>& child : node.getProtectedChildren())
        collectLabels(*child, out, seen);
}

// Boxes that share more than a sliver of height (lines of text touch at their edges) and lie
// less than a gap apart side by side: two words that touch read as one.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr double kSliver = 1;
    constexpr double kGap = 2;
    return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > -kGap &&
           std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > kSliver;
}

// The demo's script: its login and its replies.
Value demoScript() {
    auto text = readWholeFile(GAME_BINARY_DIR "/tools/demo-script/demo.json");
    EXPECT_TRUE(text) << text.error().message;
    auto script = text ? jsonDecode(*text) : Result<Value>(Error{"no script"});
    EXPECT_TRUE(script) << script.error().message;
    return script ? *script : Value();
}

class TextFit : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        auto metrics = engine::sdl::makeWindowFontMetrics();
        ASSERT_TRUE(metrics) << metrics.error().message;
        engine::setFontMetrics(std::move(*metrics));
        startServer(script_.get("ws").get("actions"));
        openCity();
    }
    // The demo player, with its heroes and its story.
    Value loginData() const override {
        return script_.get("ws").get("actions").get("player/getLoginData").get("data");
    }
    void TearDown() override {
        engine::setFontMetrics(nullptr);
        CityFixture::TearDown();
    }
    // The screen stacked with the arguments of its golden tree.
    ViewBase* open(const std::string& view) {
        auto args = readWholeFile(GAME_FIXTURES_DIR "/screens/" + view + ".args.json");
        EXPECT_TRUE(args) << args.error().message;
        auto list = args ? jsonDecode(*args) : Result<Value>(Error{"no arguments"});
        std::vector<Value> values;
        if (list && list->tablePtr())
            list->asTable().forEachIndex([&](int64_t, const Value& v) { values.push_back(v); });
        ui_->stackUI(view, values);
        advance(2.5);
        settle();
        advance(0.5);
        ViewBase* top = ui_->getStackTopView();
        return top && top->getViewName() == view ? top : nullptr;
    }

    const Value script_ = demoScript();
};

TEST_F(TextFit, NoTwoLabelsOfTheFirstScreensOverlapInTheWindowsFonts) {
    for (const char* view : {"battle.end_panels.normal_end", "common.select_heros.select_heros",
                             "city.zone.chapter", "city.myinfo.my_info"}) {
        SCOPED_TRACE(view);
        ViewBase* screen = open(view);
        ASSERT_NE(screen, nullptr);
        std::vector<Shown> labels;
        std::set<const engine::Node*> seen;
        collectLabels(*screen, labels, seen);
        EXPECT_GT(labels.size(), 2u);
        if (getenv("TEXT_FIT_DEBUG"))
            for (const Shown& l : labels)
                fprintf(stderr, "%s %.0f %.0f %.0f %.0f\n", l.where.c_str(), l.box.origin.x,
                        l.box.origin.y, l.box.size.width, l.box.size.height);
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(labels[i].box, labels[j].box))
                    << labels[i].where << " and " << labels[j].where;
        clearScreens();
    }
}

// The same screens drawn in a real window on a virtual display of the test's own (Xvfb): a number
// stands apart from its caption in the picture too, as the two words are drawn, not only as they
// were measured. The pictures are kept under build/test/views_pictures/.
class TextFitPictures : public TextFit {
protected:
    void SetUp() override {
        TextFit::SetUp();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        TextFit::TearDown();
    }

    // Points of the world box, a window pixel apart, that are drawn in the label's text colour
    // or near it (a glyph's edge blends into what lies behind it).
    static int inked(const engine::ImageData& shot, const engine::Label& label,
                     const engine::Rect& box) {
        const engine::Color3B text = label.getTextColor().rgb();
        int n = 0;
        for (double y = box.getMinY(); y <= box.getMaxY(); y += 1.5)
            for (double x = box.getMinX(); x <= box.getMaxX(); x += 1.5) {
                const engine::Color3B c = test::WindowPictures::pixel(shot, {x, y});
                n += std::abs(c.r - text.r) + std::abs(c.g - text.g) + std::abs(c.b - text.b) <
                     kNearText;
            }
        return n;
    }
    static constexpr int kNearText = 150;

    test::WindowPictures pictures_;
};

TEST_F(TextFitPictures, TheResultPanelsLevelAndTheProfilesPowerStandApartFromTheirCaptions) {
    struct Pair {
        const char* caption;
        const char* number;
    };
    struct Case {
        const char* view;
        std::vector<Pair> pairs;
    };
    const Case cases[] = {
        {"battle.end_panels.normal_end",
         {{"panel_show.node_win.sm_level", "panel_show.node_win.lab_level_num"}}},
        {"city.myinfo.my_info",
         {{"panel_box.sm_level", "panel_box.lab_level"},
          {"panel_box.sm_power", "panel_box.lab_power"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        ViewBase* screen = open(c.view);
        ASSERT_NE(screen, nullptr);
        const engine::ImageData shot = pictures_.shoot(std::string("text_fit.") + c.view);
        ASSERT_EQ(shot.width, 1280);
        for (const Pair& pair : c.pairs) {
            SCOPED_TRACE(pair.number);
            auto* caption = dynamic_cast<engine::Text*>(screen->getResourceNode(pair.caption));
            auto* number = dynamic_cast<engine::Text*>(screen->getResourceNode(pair.number));
            ASSERT_TRUE(caption && number);
            const engine::Label& captionLabel = *caption->getLabel();
            const engine::Label& numberLabel = *number->getLabel();
            const engine::Rect left = textBox(captionLabel);
            const engine::Rect right = textBox(numberLabel);
            // Both words are drawn where they were laid out ...
            EXPECT_GT(inked(shot, captionLabel, left), 10) << captionLabel.getString();
            EXPECT_GT(inked(shot, numberLabel, right), 3) << numberLabel.getString();
            // ... and between them, beyond the outlines, neither word leaves a mark.
            auto outline = [](const engine::Label& l) {
                return l.getOutline() ? l.getOutline()->size : 0.0;
            };
            const double x0 = left.getMaxX() + outline(captionLabel) + 1.5;
            const double x1 = right.getMinX() - outline(numberLabel) - 1.5;
            ASSERT_GT(x1, x0) << "no gap between the words";
            const double y0 = std::max(left.getMinY(), right.getMinY());
            const double y1 = std::min(left.getMaxY(), right.getMaxY());
            const engine::Rect gap(x0, y0, x1 - x0, y1 - y0);
            EXPECT_EQ(inked(shot, captionLabel, gap), 0) << "the caption runs into the number";
            EXPECT_EQ(inked(shot, numberLabel, gap), 0) << "the number runs into the caption";
        }
        clearScreens();
    }
}

}  // namespace
