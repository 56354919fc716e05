/*
 * Turns a JSON layout document into a tree of nodes and reads its optional adaptation section.
 * Text is decoded, then a recursive builder looks up each record's type in a static table, makes
 * the node, applies the common fields, the size and any late step, and goes on to the children.
 * Field readers record the first bad value instead of stopping, so the builder checks for failure
 * once per node. Bad structure or values fail the whole load, while a missing picture or font
 * leaves a warning. The table's key lists also serve a separate check that reports unknown keys
 * without building anything.
 */
#include "engine/ui/layout_reader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

#include "base/json.h"
#include "base/log.h"
#include "base/script_object.h"
#include "engine/content_files.h"
#include "engine/particle_system.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "[Layout]";

// Reads the fields of one record; the first problem becomes the error. A node record reads only
// the keys its type lists in the table of node types.
class Fields {
public:
    // Keeps a reference to the record, not a copy, so the Value must outlive this reader. The path
    // prefixes the error text, as in "main.root.title: tag must be a whole number".
    Fields(const Value& node, std::string path) : node_(node), path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool failed() const { return !error_.empty(); }
    Error error() const { return Error{path_ + ": " + error_}; }
    // Later problems are dropped. Reading may go on after a failure, because a failed reader
    // returns nothing just as an absent key does.
    void fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }
    // From now on only these keys are read; reading another is a fault of the table.
    void limitTo(std::string_view type, const std::vector<std::string_view>& keys) {
        type_ = type;
        // Only the address is kept, so the list must outlive the reader; those passed by build()
        // sit in the static type table.
        keys_ = &keys;
    }
    // Until limitTo() is called any key may be read. The type itself, the outline and shadow
    // records and the adaptation entries are read in that state.
    Value get(std::string_view key) const {
        if (keys_ && std::find(keys_->begin(), keys_->end(), key) == keys_->end()) {
            throw std::logic_error("layout reader: " + std::string(type_) + " reads \"" +
                                   std::string(key) + "\", which its entry does not list");
        }
        return node_.get(Value(key));
    }

    std::optional<double> number(std::string_view key) {
        Value v = get(key);
        // An absent key is no error: the caller gets nothing and leaves the node's default alone.
        // A value of the wrong kind also gives nothing, but records a failure. The other readers
        // follow the same rule.
        if (v.isNil()) return std::nullopt;
        if (!v.isNumber() || !std::isfinite(v.asNumber())) {
            fail(std::string(key) + " must be a number");
            return std::nullopt;
        }
        return v.asNumber();
    }
    std::optional<int> integer(std::string_view key) {
        Value v = get(key);
        if (v.isNil()) return std::nullopt;
        // The range is checked before the cast to int, so 2147483648 is refused rather than
        // wrapped.
        if (!v.isIntegral() || v.asInt() < INT32_MIN || v.asInt() > INT32_MAX) {
            fail(std::string(key) + " must be a whole number");
            return std::nullopt;
        }
        return static_cast<int>(v.asInt());
    }
    std::optional<bool> flag(std::string_view key) {
        Value v = get(key);
        if (v.isNil()) return std::nullopt;
        if (!v.isBool()) {
            fail(std::string(key) + " must be true or false");
            return std::nullopt;
        }
        return v.asBool();
    }
    std::optional<std::string> text(std::string_view key) {
        Value v = get(key);
        if (v.isNil()) return std::nullopt;
        if (!v.isString()) {
            fail(std::string(key) + " must be a text");
            return std::nullopt;
        }
        return std::string(v.asString());
    }
    // A list of exactly n numbers.
    std::optional<std::vector<double>> numbers(std::string_view key, size_t n, size_t alt = 0) {
        // A second accepted length comes in alt, where 0 means there is none. For example, color()
        // passes 3 and 4 and so takes a list of either length.
        Value v = get(key);
        if (v.isNil()) return std::nullopt;
        Table* t = v.tablePtr();
        size_t len = t ? t->length() : 0;
        // Total size must equal list length, which refuses a table that holds other keys beside
        // its list part.
        bool ok = t && t->size() == len && (len == n || (alt != 0 && len == alt));
        std::vector<double> out;
        if (ok) {
            // Table lists count from 1, while the vector filled here counts from 0.
            for (size_t i = 1; i <= len; ++i) {
                Value x = t->get(static_cast<int64_t>(i));
                if (!x.isNumber() || !std::isfinite(x.asNumber()))
                    ok = false;
                else
                    out.push_back(x.asNumber());
            }
        }
        if (!ok) {
            fail(std::string(key) + " must be a list of " + std::to_string(n) +
                 (alt ? " or " + std::to_string(alt) : "") + " numbers");
            return std::nullopt;
        }
        return out;
    }
    std::optional<Vec2> vec2(std::string_view key) {
        auto v = numbers(key, 2);
        if (!v) return std::nullopt;
        return Vec2((*v)[0], (*v)[1]);
    }
    std::optional<Size> size(std::string_view key) {
        auto v = numbers(key, 2);
        if (!v) return std::nullopt;
        // Zero is allowed; one negative side is enough to refuse the whole size.
        if ((*v)[0] < 0 || (*v)[1] < 0) {
            fail(std::string(key) + " must not be negative");
            return std::nullopt;
        }
        return Size((*v)[0], (*v)[1]);
    }
    std::optional<Rect> rect(std::string_view key) {
        auto v = numbers(key, 4);
        if (!v) return std::nullopt;
        return Rect((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
    }
    // [r, g, b] or [r, g, b, a], each 0..255.
    std::optional<Color4B> color(std::string_view key) {
        auto v = numbers(key, 3, 4);
        if (!v) return std::nullopt;
        for (double c : *v) {
            // Fractions and values outside the range are refused here, so the cast to uint8_t
            // below is exact: 127.5 and 256 both fail.
            if (c < 0 || c > 255 || c != std::floor(c)) {
                fail(std::string(key) + " parts must be whole numbers 0..255");
                return std::nullopt;
            }
        }
        auto b = [&](size_t i) { return static_cast<uint8_t>((*v)[i]); };
        // Three parts mean an opaque colour: [255, 0, 0] becomes 255, 0, 0, 255.
        return Color4B(b(0), b(1), b(2), v->size() == 4 ? b(3) : 255);
    }
    // One of the names; nothing when absent.
    std::optional<int> choice(std::string_view key, std::initializer_list<std::string_view> names) {
        // Gives the position of the matching name, counted from 0, and the match is exact. Several
        // callers cast that position straight to an enum, so the order of their names must follow
        // the order of the enum's values.
        auto t = text(key);
        if (!t) return std::nullopt;
        int i = 0;
        for (std::string_view n : names) {
            if (*t == n) return i;
            ++i;
        }
        std::string list;
        for (std::string_view n : names)
            list += (list.empty() ? "" : ", ") + std::string(n);
        fail(std::string(key) + " must be one of " + list);
        return std::nullopt;
    }
    PictureSource source(std::string_view key = "pictureSource") {
        // An absent key means a file. An unknown word also returns File, but the failure it
        // records makes build() reject the node afterwards.
        auto c = choice(key, {"file", "frame"});
        return c && *c == 1 ? PictureSource::Frame : PictureSource::File;
    }

private:
    const Value& node_;
    std::string path_;
    std::string error_;
    std::string_view type_;
    const std::vector<std::string_view>* keys_ = nullptr;
};

// Only logs: a picture or font that cannot be found does not fail the layout, and the node stays
// in the tree.
void missing(const Fields& f, std::string_view what, std::string_view name) {
    logf(LogLevel::Warn, kTag, "{}: no {} {}", f.path(), what, name);
}

// Runs after the type's own maker, so values given in the record replace what the maker set, such
// as the centred anchor of a sprite. Keys that are absent change nothing.
void applyNode(Node& n, Fields& f) {
    if (auto v = f.text("name")) n.setName(*v);
    if (auto v = f.integer("tag")) n.setTag(*v);
    if (auto v = f.integer("zOrder")) n.setLocalZOrder(*v);
    if (auto v = f.vec2("anchor")) n.setAnchorPoint(*v);
    if (auto v = f.vec2("position")) n.setPosition(*v);
    // One number scales both axes and a list of two scales them apart: 2 gives 2 by 2, [2, 1]
    // gives 2 by 1. Anything else that is present falls to vec2(), which records the failure.
    if (Value s = f.get("scale"); s.isNumber()) {
        if (auto v = f.number("scale")) n.setScale(*v);
    } else if (auto v = f.vec2("scale")) {
        n.setScale(v->x, v->y);
    }
    if (auto v = f.number("rotation")) n.setRotation(*v);
    if (auto v = f.flag("visible")) n.setVisible(*v);
    if (auto v = f.integer("opacity")) n.setOpacity(*v);
    // A fourth part is accepted by color() but dropped here; opacity has a key of its own.
    if (auto v = f.color("color")) n.setColor(v->rgb());
    if (auto v = f.integer("drawTag")) n.setDrawTag(*v);
    // This setting and the two cascades are set to On or Off only when their key is present, so an
    // absent key is not the same as false.
    if (auto v = f.flag("drawGroups")) n.setDrawGroups(*v ? DrawGroups::On : DrawGroups::Off);
    if (auto v = f.flag("cascadeOpacity")) n.setCascadeOpacity(*v ? Cascade::On : Cascade::Off);
    if (auto v = f.flag("cascadeColor")) n.setCascadeColor(*v ? Cascade::On : Cascade::Off);
}

// The size goes last for widgets, after their pictures or texts gave them theirs.
void applySize(Node& n, Fields& f) {
    if (auto v = f.size("size")) n.setContentSize(*v);
}

// Called only for nodes that are widgets; the key lists of the other types do not hold these keys,
// and reading one there would throw.
void applyWidget(Widget& w, Fields& f) {
    if (auto v = f.flag("touchEnabled")) w.setTouchEnabled(*v);
    if (auto v = f.flag("swallowTouches")) w.setSwallowTouches(*v);
    if (auto v = f.flag("enabled")) w.setEnabled(*v);
    if (auto v = f.flag("bright")) w.setBright(*v);
}

// The setters come in as callbacks, each called only when its key is present and was read without
// a failure.
void applyLabelLook(Fields& f, const std::function<void(Color4B)>& textColor,
                    const std::function<void(Color4B, double)>& outline,
                    const std::function<void(Color4B, Vec2, double)>& shadow) {
    if (auto v = f.color("textColor")) textColor(*v);
    if (Value o = f.get("outline"); !o.isNil()) {
        // The nested record gets its own reader with a longer path and no key limit. Its failure
        // has to be handed to the outer reader, since build() checks only that one.
        Fields of(o, f.path() + ".outline");
        auto c = of.color("color");
        auto s = of.number("size");
        if (of.failed())
            f.fail(of.error().message);
        else
            outline(c.value_or(Color4B(0, 0, 0, 255)), s.value_or(1));
    }
    if (Value s = f.get("shadow"); !s.isNil()) {
        Fields sf(s, f.path() + ".shadow");
        auto c = sf.color("color");
        auto off = sf.vec2("offset");
        auto blur = sf.number("blur");
        if (sf.failed())
            f.fail(sf.error().message);
        else
            shadow(c.value_or(Color4B(0, 0, 0, 255)), off.value_or(Vec2(2, -2)), blur.value_or(0));
    }
}

std::optional<TextHAlignment> hAlign(Fields& f) {
    auto c = f.choice("hAlign", {"left", "center", "right"});
    if (!c) return std::nullopt;
    // The cast relies on TextHAlignment listing its values in the same order as the names above.
    return static_cast<TextHAlignment>(*c);
}

std::optional<TextVAlignment> vAlign(Fields& f) {
    auto c = f.choice("vAlign", {"top", "center", "bottom"});
    if (!c) return std::nullopt;
    // As with the horizontal alignment, the order of the names must match the enum.
    return static_cast<TextVAlignment>(*c);
}

// Expects applyLayoutPanel() to have run on the same view, as both callers do. The direction names
// are in the order of ScrollDirection, so "horizontal" is value 2.
void applyScrollView(ScrollView& s, Fields& f) {
    if (auto d = f.choice("direction", {"none", "vertical", "horizontal", "both"}))
        s.setDirection(static_cast<ScrollDirection>(*d));
    if (auto v = f.flag("bounce")) s.setBounceEnabled(*v);
    if (auto v = f.flag("scrollBar")) s.setScrollBarEnabled(*v);
    // The panel step has already read this key and applied it through Layout; here it is applied
    // through ScrollView.
    if (auto v = f.flag("clipping")) s.setClippingEnabled(*v);
}

void applyLayoutPanel(Layout& l, Fields& f) {
    if (auto c = f.choice("backgroundColorType", {"none", "solid", "gradient"}))
        l.setBackGroundColorType(static_cast<BackGroundColorType>(*c));
    if (auto c = f.color("backgroundColor")) {
        l.setBackGroundColor(c->rgb());
        // A colour alone is enough to show a solid background. When the record names a type as
        // well, that choice stands, so a colour together with "none" stays hidden.
        if (!f.get("backgroundColorType").isString())
            l.setBackGroundColorType(BackGroundColorType::Solid);
    }
    if (auto v = f.integer("backgroundOpacity")) l.setBackGroundColorOpacity(*v);
    if (auto v = f.flag("clipping")) l.setClippingEnabled(*v);
    if (auto p = f.text("picture")) {
        if (!l.setBackGroundImage(*p, f.source())) missing(f, "picture", *p);
        // Cap insets are read only when there is a picture, and after it is set, because Layout
        // ignores both nine-slice setters until its background sprite exists.
        if (auto insets = f.rect("capInsets")) {
            l.setBackGroundImageScale9Enabled(true);
            l.setBackGroundImageCapInsets(*insets);
        }
    }
}

// A capInsets rectangle makes the picture nine-slice.
template <class Picture>
void applyCapInsets(Picture& node, Fields& f) {
    // Works for any type with these two setters. Without the key the node keeps its current mode,
    // so nothing here turns nine-slice off.
    if (auto insets = f.rect("capInsets")) {
        node.setScale9Enabled(true);
        node.setCapInsets(*insets);
    }
}

Result<Ref<Node>> makePlainNode(Fields&) {
    return Node::create();
}

Result<Ref<Node>> makeSprite(Fields& f) {
    auto s = Sprite::create();
    // Centred on its position unless the layout says otherwise, as image views are.
    s->setAnchorPoint(Vec2(0.5, 0.5));
    if (auto p = f.text("picture")) {
        // A picture that cannot be found leaves the sprite in the tree, where its position, name
        // and children still count.
        if (!s->setPicture(*p, f.source())) missing(f, "picture", *p);
    }
    applyCapInsets(*s, f);
    return Ref<Node>(s);
}

Result<Ref<Node>> makeLayout(Fields& f) {
    auto l = Layout::create();
    applyLayoutPanel(*l, f);
    return Ref<Node>(l);
}

Result<Ref<Node>> makeButton(Fields& f) {
    auto b = Button::create();
    // Read once, as one source serves all three pictures of the button.
    PictureSource src = f.source();
    applyCapInsets(*b, f);
    // Takes the loader as a pointer to a member function, so one body handles the three states. A
    // state whose key is absent is not loaded at all.
    auto load = [&](std::string_view key, auto method) {
        if (auto p = f.text(key)) {
            if (!((*b).*method)(*p, src)) missing(f, "picture", *p);
        }
    };
    load("picture", &Button::loadTextureNormal);
    load("pressed", &Button::loadTexturePressed);
    load("disabled", &Button::loadTextureDisabled);
    if (auto t = f.text("text")) b->setTitleText(*t);
    if (auto c = f.color("titleColor")) b->setTitleColor(c->rgb());
    if (auto v = f.number("titleFontSize")) b->setTitleFontSize(*v);
    if (auto v = f.text("titleFont")) b->setTitleFontName(*v);
    if (auto v = f.flag("pressedAction")) b->setPressedActionEnabled(*v);
    if (auto v = f.number("zoomScale")) b->setZoomScale(*v);
    return Ref<Node>(b);
}

Result<Ref<Node>> makeImageView(Fields& f) {
    auto v = ImageView::create();
    // With nine-slice already on, the refit inside loadTexture() sizes the sprite and keeps its
    // scale at 1 instead of stretching it.
    applyCapInsets(*v, f);
    if (auto p = f.text("picture")) {
        if (!v->loadTexture(*p, f.source())) missing(f, "picture", *p);
    }
    return Ref<Node>(v);
}

Result<Ref<Node>> makeText(Fields& f) {
    auto t = Text::create();
    if (auto v = f.text("font")) t->setFontName(*v);
    if (auto v = f.number("fontSize")) t->setFontSize(*v);
    if (auto v = f.text("text")) t->setString(*v);
    // The three lambdas hold t by reference and are called before applyLabelLook() returns, so
    // they do not outlive it.
    applyLabelLook(
        f, [&](Color4B c) { t->setTextColor(c); },
        [&](Color4B c, double s) { t->enableOutline(c, s); },
        [&](Color4B c, Vec2 o, double b) { t->enableShadow(c, o, b); });
    if (auto h = hAlign(f)) t->setTextHorizontalAlignment(*h);
    if (auto v = vAlign(f)) t->setTextVerticalAlignment(*v);
    if (auto a = f.size("areaSize")) t->setTextAreaSize(*a);
    return Ref<Node>(t);
}

Result<Ref<Node>> makeTextBMFont(Fields& f) {
    auto t = TextBMFont::create();
    if (auto v = f.text("fnt")) {
        // When the font file is not found the text is still set and the node is kept.
        if (!t->setFntFile(*v)) missing(f, "bitmap font", *v);
    }
    if (auto v = f.number("fontSize")) t->setFontSize(*v);
    if (auto v = f.text("text")) t->setString(*v);
    return Ref<Node>(t);
}

Result<Ref<Node>> makeTextField(Fields& f) {
    auto t = TextField::create();
    if (auto v = f.text("font")) t->setFontName(*v);
    if (auto v = f.number("fontSize")) t->setFontSize(*v);
    if (auto v = f.text("placeholder")) t->setPlaceHolder(*v);
    if (auto c = f.color("placeholderColor")) t->setPlaceHolderColor(*c);
    if (auto c = f.color("textColor")) t->setTextColor(*c);
    if (auto v = f.integer("maxLength")) {
        // Zero or a negative number switches the limit off; an absent key leaves both settings as
        // they were.
        t->setMaxLengthEnabled(*v > 0);
        t->setMaxLength(*v);
    }
    if (auto v = f.flag("password")) t->setPasswordEnabled(*v);
    if (auto v = f.text("text")) t->setString(*v);
    if (auto h = hAlign(f)) t->setTextHorizontalAlignment(*h);
    if (auto v = vAlign(f)) t->setTextVerticalAlignment(*v);
    if (auto a = f.size("areaSize")) t->setTextAreaSize(*a);
    return Ref<Node>(t);
}

Result<Ref<Node>> makeCheckBox(Fields& f) {
    auto c = CheckBox::create();
    // The loader takes all five names in one call, so an absent key is passed as an empty name.
    auto name = [&](std::string_view key) { return f.text(key).value_or(""); };
    std::string bg = name("picture"), bgSel = name("backgroundSelected"), cross = name("cross"),
                bgDis = name("backgroundDisabled"), crossDis = name("crossDisabled");
    // One result covers all five pictures, which is why the warning speaks of the check box and
    // gives no picture name.
    if (!c->loadTextures(bg, bgSel, cross, bgDis, crossDis, f.source()))
        missing(f, "picture", "of the check box");
    if (auto v = f.flag("selected")) c->setSelected(*v);
    return Ref<Node>(c);
}

Result<Ref<Node>> makeLoadingBar(Fields& f) {
    auto b = LoadingBar::create();
    applyCapInsets(*b, f);
    if (auto p = f.text("picture")) {
        if (!b->loadTexture(*p, f.source())) missing(f, "picture", *p);
    }
    // Mapped by hand rather than cast, so this choice does not depend on the order of the
    // Direction enum.
    if (auto d = f.choice("direction", {"left", "right"}))
        b->setDirection(*d == 0 ? LoadingBar::Direction::Left : LoadingBar::Direction::Right);
    if (auto v = f.number("percent")) b->setPercent(*v);
    return Ref<Node>(b);
}

Result<Ref<Node>> makeSlider(Fields& f) {
    auto s = Slider::create();
    PictureSource src = f.source();
    if (auto p = f.text("picture")) {
        if (!s->loadBarTexture(*p, src)) missing(f, "picture", *p);
    }
    if (auto p = f.text("progressBar")) {
        if (!s->loadProgressBarTexture(*p, src)) missing(f, "picture", *p);
    }
    // The pressed and disabled pictures are read only when the normal ball is given, and are
    // passed as empty names when absent.
    if (auto p = f.text("ball")) {
        s->loadSlidBallTextures(*p, f.text("ballPressed").value_or(""),
                                f.text("ballDisabled").value_or(""), src);
    }
    // The maximum goes in before the percent, so the percent is set with the record's own maximum
    // already in place.
    if (auto v = f.number("maxPercent")) s->setMaxPercent(*v);
    if (auto v = f.number("percent")) s->setPercent(*v);
    return Ref<Node>(s);
}

// A scroll view is read as a panel first and then gets its scrolling fields. innerSize has to wait
// until the size is applied, so the type table lists applyInnerSize() for it.
Result<Ref<Node>> makeScrollView(Fields& f) {
    auto s = ScrollView::create();
    applyLayoutPanel(*s, f);
    applyScrollView(*s, f);
    return Ref<Node>(s);
}

// The inner container follows the view's size, so it is set after that.
void applyInnerSize(Node& n, Fields& f) {
    // The cast is unchecked. It holds because only the ScrollView entry of the type table names
    // this function, and that entry's maker creates a ScrollView.
    if (auto inner = f.size("innerSize")) static_cast<ScrollView&>(n).setInnerContainerSize(*inner);
}

// A page view is a list view too, and reads the list's fields.
template <class View>
Result<Ref<Node>> makeListView(Fields& f) {
    auto list = View::create();
    applyLayoutPanel(*list, f);
    applyScrollView(*list, f);
    if (auto v = f.number("itemsMargin")) list->setItemsMargin(*v);
    if (auto p = f.numbers("padding", 4)) list->setPadding((*p)[0], (*p)[1], (*p)[2], (*p)[3]);
    // The position in this list is cast to ListViewGravity, so "top" stands for value 3 and the
    // names must keep the enum's order.
    if (auto g = f.choice("gravity",
                          {"left", "right", "centerHorizontal", "top", "bottom", "centerVertical"}))
        list->setGravity(static_cast<ListViewGravity>(*g));
    return Ref<Node>(list);
}

Result<Ref<Node>> makeParticle(Fields& f) {
    auto file = f.text("file");
    // A record without a file fails the layout, and a file value that is not a text ends here too,
    // since text() returns nothing for it.
    if (!file) return Error{f.path() + ": a Particle needs a file"};
    if (auto p = ParticleSystem::create(*file)) return Ref<Node>(p);
    missing(f, "particle file", *file);
    // A plain node takes the place of a particle system that could not be made, so the record's
    // name, position and children are still applied.
    return Node::create();
}

Result<Ref<Node>> makeSkeleton(Fields& f) {
    auto file = f.text("file");
    if (!file) return Error{f.path() + ": a Skeleton needs a file"};
    auto s = SkeletonAnimation::createWithFile(*file);
    // As with particles, a plain node stands in when the skeleton cannot be created; skin,
    // animation and loop are then not read.
    if (!s) return Node::create();
    if (auto skin = f.text("skin")) s->setSkin(*skin);
    // The loop key matters only together with an animation, and its absence means the animation is
    // not looped.
    if (auto anim = f.text("animation")) s->setAnimation(0, *anim, f.flag("loop").value_or(false));
    return Ref<Node>(s);
}

using Keys = std::vector<std::string_view>;

// The first list is taken by value, so the shared constants joined with it stay unchanged.
Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The fields every node reads, and every widget besides.
const Keys kNodeKeys = {"type",     "name",    "tag",        "zOrder",         "anchor",
                        "position", "scale",   "rotation",   "visible",        "opacity",
                        "color",    "drawTag", "drawGroups", "cascadeOpacity", "cascadeColor",
                        "size",     "children"};
// These lists are built when the program starts, in the order they are written here, so each one
// must stand below the lists it is made from.
const Keys kWidgetKeys = kNodeKeys + Keys{"touchEnabled", "swallowTouches", "enabled", "bright"};
const Keys kPanelKeys =
    kWidgetKeys +
    Keys{"backgroundColorType", "backgroundColor", "backgroundOpacity", "clipping", "picture",
         "pictureSource",       "capInsets"};
const Keys kScrollKeys = kPanelKeys + Keys{"direction", "bounce", "scrollBar"};
const Keys kListKeys = kScrollKeys + Keys{"itemsMargin", "padding", "gravity"};

// One node type of the format: how its node is made, every key its record may hold, and what
// is applied after the common fields and the size, if anything.
struct NodeType {
    // The name is matched exactly against a record's type. A key that a step reads must be in
    // keys, or Fields::get() throws as soon as a record of this type is built.
    std::string_view name;
    Result<Ref<Node>> (*make)(Fields&);
    Keys keys;
    void (*afterSize)(Node&, Fields&) = nullptr;
};

// Built on the first call and kept until the program ends, so pointers to its entries and key
// lists stay valid. It copies the key constants above and therefore must not be called before they
// are initialised. Two names may share a maker, as Layout and Panel do. To add a type, add an
// entry with its maker and its full list of keys.
const std::vector<NodeType>& nodeTypes() {
    static const std::vector<NodeType> types = {
        {"Node", makePlainNode, kNodeKeys},
        {"Sprite", makeSprite, kNodeKeys + Keys{"picture", "pictureSource", "capInsets"}},
        {"Layout", makeLayout, kPanelKeys},
        {"Panel", makeLayout, kPanelKeys},
        {"Button", makeButton,
         kWidgetKeys + Keys{"picture", "pressed", "disabled", "pictureSource", "capInsets", "text",
                            "titleColor", "titleFontSize", "titleFont", "pressedAction",
                            "zoomScale"}},
        {"ImageView", makeImageView, kWidgetKeys + Keys{"picture", "pictureSource", "capInsets"}},
        {"Text", makeText,
         kWidgetKeys + Keys{"text", "font", "fontSize", "textColor", "outline", "shadow", "hAlign",
                            "vAlign", "areaSize"}},
        {"TextBMFont", makeTextBMFont, kWidgetKeys + Keys{"fnt", "text", "fontSize"}},
        {"TextField", makeTextField,
         kWidgetKeys + Keys{"placeholder", "placeholderColor", "text", "textColor", "font",
                            "fontSize", "maxLength", "password", "hAlign", "vAlign", "areaSize"}},
        {"CheckBox", makeCheckBox,
         kWidgetKeys + Keys{"picture", "backgroundSelected", "cross", "backgroundDisabled",
                            "crossDisabled", "pictureSource", "selected"}},
        {"LoadingBar", makeLoadingBar,
         kWidgetKeys + Keys{"picture", "pictureSource", "capInsets", "percent", "direction"}},
        {"Slider", makeSlider,
         kWidgetKeys + Keys{"picture", "progressBar", "ball", "ballPressed", "ballDisabled",
                            "pictureSource", "maxPercent", "percent"}},
        {"ScrollView", makeScrollView, kScrollKeys + Keys{"innerSize"}, applyInnerSize},
        {"ListView", makeListView<ListView>, kListKeys},
        {"PageView", makeListView<PageView>, kListKeys},
        {"Particle", makeParticle, kNodeKeys + Keys{"file"}},
        {"Skeleton", makeSkeleton, kNodeKeys + Keys{"file", "skin", "animation", "loop"}},
    };
    return types;
}

// Searches the table in order and returns null for a name it does not hold. Upper and lower case
// matter.
const NodeType* findNodeType(std::string_view name) {
    for (const NodeType& t : nodeTypes())
        if (t.name == name) return &t;
    return nullptr;
}

// Carries the state of one load through the recursion: the map of leaves to fill and the running
// count of nodes.
struct Builder {
    LayoutTree* tree = nullptr;
    // Points into the tree being loaded. The references are weak, so the map does not keep a node
    // alive.
    std::map<std::string, WeakRef<Node>, std::less<>>* leaves = nullptr;
    size_t count = 0;

    // Builds the node for one record, then calls itself for the children. An error at any depth is
    // passed straight up, and the nodes made so far are released with their references.
    Result<Ref<Node>> build(const Value& v, const std::string& path, int depth) {
        if (depth > kMaxLayoutDepth)
            return Error{path + ": nesting deeper than " + std::to_string(kMaxLayoutDepth)};
        if (!v.isTable()) return Error{path + ": a node must be an object"};
        Fields f(v, path);
        auto type = f.text("type");
        // Checked at once, because a type that is not a text reads as nothing and would otherwise
        // be taken for a plain Node.
        if (f.failed()) return f.error();
        const NodeType* kind = findNodeType(type.value_or("Node"));
        // An absent type becomes "Node", which the table holds, so type has a value whenever the
        // lookup fails.
        if (!kind) return Error{path + ": unknown node type \"" + *type + "\""};
        // Must come after the type is known and before the maker runs, so that the maker's reads
        // are checked against its entry.
        f.limitTo(kind->name, kind->keys);
        auto made = kind->make(f);
        if (!made) return made.error();
        Ref<Node> node = *made;
        applyNode(*node, f);
        if (auto* w = dynamic_cast<Widget*>(node.get())) applyWidget(*w, f);
        applySize(*node, f);
        if (kind->afterSize) kind->afterSize(*node, f);
        // Gathers failures from the maker and from all the steps above, which go on with defaults
        // after a bad value.
        if (f.failed()) return f.error();
        // isFromLayoutFile() looks for this mark.
        node->setUserField(kLayoutMark, true);
        // Counted before the children, so the total covers the root and every node below it.
        ++count;

        Value children = v.get("children");
        if (!children.isNil()) {
            Table* list = children.tablePtr();
            // An object with named keys is refused here, because its size differs from its list
            // length.
            if (!list || list->size() != list->length())
                return Error{path + ": children must be a list"};
            auto* pages = dynamic_cast<PageView*>(node.get());
            for (size_t i = 1; i <= list->length(); ++i) {
                Value c = list->get(static_cast<int64_t>(i));
                std::string name = c.getString("name");
                std::string childPath =
                    path + "." + (name.empty() ? "#" + std::to_string(i) : name);
                auto child = build(c, childPath, depth + 1);
                if (!child) return child.error();
                if (pages) {
                    auto page = refCast<Widget>(*child);
                    // Pages are added as widgets, so a plain Node directly under a PageView fails
                    // the layout.
                    if (!page) return Error{childPath + ": a page must be a widget"};
                    pages->addPage(page);
                } else {
                    // The child's zOrder was applied while it was being built, so it is read back
                    // and passed on here.
                    node->addChild(*child, (*child)->getLocalZOrder());
                }
            }
        }
        if (node->getChildren().empty() && !node->getName().empty())
            leaves->emplace(node->getName(), WeakRef<Node>(node.get()));
        return node;
    }
};

// Reads one entry of the adaptation section. No key limit is set, so keys other than the five read
// here are ignored.
Result<LayoutAdaptation> readAdaptation(const std::string& name, const Value& v,
                                        const std::string& path) {
    if (!v.isTable()) return Error{path + ": an adaptation entry must be an object"};
    Fields f(v, path);
    LayoutAdaptation a;
    a.node = name;
    auto x = f.integer("x");
    auto y = f.integer("y");
    // The spelling is part of the format, and a record has to use exactly this key.
    auto ignore = f.flag("igonreBorder");
    auto m = f.integer("m");
    auto t = f.number("t");
    // Types are checked before the values, so the range checks below see only numbers that were
    // read properly.
    if (f.failed()) return f.error();
    if (x && *x != -1 && *x != 0 && *x != 1) return Error{path + ": x must be -1, 0 or 1"};
    if (y && *y != -1 && *y != 0 && *y != 1) return Error{path + ": y must be -1, 0 or 1"};
    if (m && (*m < 0 || *m > 4)) return Error{path + ": m must be 1 to 4"};
    if (t && *t < 0) return Error{path + ": t must not be negative"};
    // Every key is optional: an empty object gives x, y and slide 0, ignoreBorder false and
    // slideSeconds 0.25.
    a.x = x.value_or(0);
    a.y = y.value_or(0);
    a.ignoreBorder = ignore.value_or(false);
    a.slide = m.value_or(0);
    a.slideSeconds = t.value_or(0.25);
    return a;
}

}  // namespace

// Returns null for a name that is not listed, which includes a named node that has children. The
// map compares string views directly, so no temporary string is made for the search.
Node* LayoutTree::leaf(std::string_view name) const {
    auto it = leaves_.find(name);
    return it == leaves_.end() ? nullptr : it->second.get();
}

// The map is ordered, so the names come out sorted and each appears once.
std::vector<std::string> LayoutTree::leafNames() const {
    std::vector<std::string> out;
    for (const auto& [name, node] : leaves_)
        out.push_back(name);
    return out;
}

// The name is used as it is, without an extension: "main" gives "res/ui/Json/main.json".
std::string layoutPath(std::string_view name) {
    return "res/ui/Json/" + std::string(name) + ".json";
}

// The error for a file that cannot be read shows the full path, while later errors start from the
// layout's name.
Result<LayoutTree> loadLayout(std::string_view name) {
    std::string path = layoutPath(name);
    auto text = content::readText(path);
    if (!text) return Error{"layout " + path + ": " + text.error().message};
    return loadLayoutFromText(*text, std::string(name));
}

Result<LayoutTree> loadLayoutFromText(std::string_view text, std::string name) {
    auto doc = jsonDecode(text);
    // The decoder's position is kept, so the error still points to the place in the text.
    if (!doc) return Error::at(doc.error().position, "layout " + name + ": " + doc.error().message);
    return loadLayoutFromValue(*doc, std::move(name));
}

Result<std::vector<LayoutAdaptation>> readLayoutAdaptation(const Value& section,
                                                           const std::string& where) {
    Table* t = section.tablePtr();
    if (!t) return Error{where + " must be an object"};
    std::vector<LayoutAdaptation> out;
    // The entries are read inside a callback, which cannot return from this function, so the first
    // error is held here and the remaining entries are skipped.
    std::optional<Error> error;
    t->forEach([&](const Value& k, const Value& v) {
        if (error) return;
        if (!k.isString()) {
            error = Error{where + ": the keys are node names"};
            return;
        }
        std::string node(k.asString());
        // The node name becomes part of the path, as in "layout main.adaptation.title". Whether
        // the tree has such a node is not checked.
        auto a = readAdaptation(node, v, where + "." + node);
        if (!a)
            error = a.error();
        else
            out.push_back(std::move(*a));
    });
    if (error) return *error;
    return out;
}

// Both ways of loading, from a file and from text, end here. The root is required and the
// adaptation section is optional, but an error in either fails the whole layout.
Result<LayoutTree> loadLayoutFromValue(const Value& doc, std::string name) {
    if (!doc.isTable()) return Error{"layout " + name + ": not an object"};
    Value root = doc.get("root");
    if (!root.isTable()) return Error{"layout " + name + ": no root node"};
    LayoutTree tree;
    tree.name_ = name;
    Builder b;
    b.tree = &tree;
    // The builder writes directly into the tree's own map, so the tree must stay in place until
    // build() has returned.
    b.leaves = &tree.leaves_;
    std::string rootName = root.getString("name");
    // The root is at depth 1, so a document may nest exactly kMaxLayoutDepth levels. In the layout
    // "main" an unnamed root has the path "main.root".
    auto built = b.build(root, name + "." + (rootName.empty() ? "root" : rootName), 1);
    if (!built) return built.error();
    tree.root_ = *built;
    tree.nodeCount_ = b.count;

    if (Value adapt = doc.get("adaptation"); !adapt.isNil()) {
        auto entries = readLayoutAdaptation(adapt, "layout " + name + ".adaptation");
        if (!entries) return entries.error();
        tree.adaptation_ = std::move(*entries);
    }
    return tree;
}

bool isFromLayoutFile(const Node& node) {
    return node.getUserField(kLayoutMark).truthy();
}

const std::vector<std::string_view>* layoutNodeKeys(std::string_view type) {
    const NodeType* t = findNodeType(type);
    // Null means an unknown type. Otherwise the pointer leads into the static table and stays
    // valid.
    return t ? &t->keys : nullptr;
}

// Walks the raw document and returns one line for each key that its node type does not list,
// without making nodes. Only the root and its children are walked, so keys inside outline, shadow
// or the adaptation section are not looked at.
std::vector<std::string> unknownLayoutKeys(const Value& doc) {
    std::vector<std::string> out;
    // Held in a std::function so that the lambda can call itself by name.
    std::function<void(const Value&, const std::string&, int)> walk = [&](const Value& node,
                                                                          const std::string& path,
                                                                          int depth) {
        Table* t = node.tablePtr();
        // Records that are not tables or lie too deep are passed over silently; build() is what
        // reports those.
        if (!t || depth > kMaxLayoutDepth) return;
        Value type = node.get("type");
        const std::vector<std::string_view>* keys =
            layoutNodeKeys(type.isString() ? type.asString() : "Node");
        if (!keys) {
            out.push_back(path + ": unknown node type");
            // Without a key list there is nothing to compare with, so neither this node's keys nor
            // its children are examined.
            return;
        }
        t->forEach([&](const Value& k, const Value&) {
            if (!k.isString() || std::find(keys->begin(), keys->end(), k.asString()) == keys->end())
                out.push_back(path + ": " +
                              (k.isString() ? std::string(k.asString()) : describeValue(k)));
        });
        Table* children = node.get("children").tablePtr();
        if (!children) return;
        for (size_t i = 1; i <= children->length(); ++i) {
            Value c = children->get(static_cast<int64_t>(i));
            std::string name = c.getString("name");
            walk(c, path + "." + (name.empty() ? "#" + std::to_string(i) : name), depth + 1);
        }
    };
    Value root = doc.get("root");
    std::string rootName = root.getString("name");
    // Paths start at the root's name without the layout's name: what a load error calls
    // "main.root.#2" is "root.#2" here.
    walk(root, rootName.empty() ? "root" : rootName, 1);
    return out;
}

}  // namespace engine
