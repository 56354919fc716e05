/*
 * Turns markup strings and styled item lists into a flat list of rich-text elements, and builds
 * widgets from them. Builder walks the input with a running style, so a code affects the runs that
 * come after it. For word wrapping, wrap gathers elements into a pending line while LineMeasure
 * tracks its width, and a run that overflows is cut into pieces that keep its style. The widget
 * functions chain these steps: parse, wrap where asked, push the elements, then lay out, which
 * comes last because the returned sizes depend on it. Picture names pass through findPicture
 * before they become elements.
 */
#include "utils_ui/ui/richtext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/number.h"
#include "base/utf8.h"
#include "base/value.h"
#include "def/app_def.h"
#include "engine/file_utils.h"
#include "engine/font_face.h"
#include "engine/sprite_frame_cache.h"
#include "engine/text_metrics.h"
#include "engine/texture_cache.h"
#include "utils/foo/markup.h"

namespace richtext {

using engine::Color3B;
using engine::RichElement;

namespace {

using markup::kLiteralClose;
using markup::kLiteralOpen;

// Slack for comparing summed character widths with the line width: a line that fills the width
// exactly must not count as too wide through rounding.
constexpr double kEpsilon = 1e-9;

// The running style of a Builder. Colour and size last until they are changed; flags serve one run
// and are then cleared.
struct Style {
    Color3B color;
    double fontSize = 0;
    uint32_t flags = 0;
};

// Keep this in step with the switch in code(): its default branch is the reset, so a letter
// accepted here without a case of its own would act as "R".
bool isCodeLetter(char c) {
    return c == 'C' || c == 'F' || c == 'I' || c == 'L' || c == 'R';
}

// The characters dropped from the start of the remainder after a cut. Line feeds count too, so one
// right at the cut is swallowed with the spaces.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Empty when the argument is no finite number. What happens then depends on the letter, so the
// caller decides.
std::optional<double> codeNumber(std::string_view text) {
    auto n = parseFiniteNumber(text);
    if (!n) return std::nullopt;
    return n->asNumber();
}

// Splits 0xRRGGBB by division: 0xFF8000 is 16744448, which gives 255, 65408 mod 256 = 128, and 0.
// The fmod comes before the cast because converting a double beyond the range of uint8_t is
// undefined; bits above the lowest 24 are dropped.
Color3B colorValue(double n) {
    const double v = std::floor(n);
    auto byte = [](double x) { return static_cast<uint8_t>(std::fmod(std::floor(x), 256.0)); };
    return Color3B(byte(v / 65536), byte(v / 256), byte(v));
}

// The range and whole-number checks come before the cast to an integer key. A number without a
// table entry gives black, so such a code still counts as valid and shows no letters.
Color3B numberedColor(double n) {
    if (n != std::floor(n) || n < 1 || n > 1e6) return Color3B::black();
    auto c = ui::TEXT_COLOR.find(static_cast<int64_t>(n));
    if (!c) return Color3B::black();
    return Color3B(c->r, c->g, c->b);
}

// Appends elements to the caller's list while tracking the style. It holds the list by reference,
// so the list must outlive it; parse lets several builders in turn append to one list.
class Builder {
public:
    Builder(double fontSize, Color3B color, std::vector<RichElement>& out)
        : defaults_{color, fontSize, 0}, style_(defaults_), out_(out) {}

    void text(std::string_view t) {
        // An empty piece adds no run and leaves the flags alone, so in "#L1##C3#abc" the flags
        // survive the empty text between the codes and reach "abc". wrap also relies on this: it
        // takes an empty run for one it has used up.
        if (t.empty()) return;
        out_.push_back(RichElement::makeText(0, style_.color, 255, std::string(t),
                                             std::string(ui::FONT_PATH), style_.fontSize,
                                             style_.flags));
        // Flags hold for one run, so the next one starts plain unless another "L" code comes
        // first.
        style_.flags = 0;
    }

    void image(std::string_view path, double side) {
        // The element needs to know whether its picture is a frame or a file; a name that gives
        // neither is dropped without a trace in the text.
        auto source = findPicture(path);
        if (!source) return;
        out_.push_back(RichElement::makeImage(0, Color3B::white(), 255, std::string(path), *source,
                                              side, side));
    }

    void setColor(Color3B c) { style_.color = c; }
    void setFontSize(double s) { style_.fontSize = s; }

    // Markup, with escaped player text read as literal runs.
    void markup(std::string_view m) {
        // Alternates between stretches with codes and literal runs. Each stretch is scanned on its
        // own, so a code cannot open before a literal run and close inside or after it: "#C"
        // followed by an escaped "3#" stays text.
        while (true) {
            size_t open = m.find(kLiteralOpen);
            codes(m.substr(0, open));
            if (open == std::string_view::npos) return;
            m.remove_prefix(open + 1);
            size_t close = m.find(kLiteralClose);
            text(m.substr(0, close));
            // Without a closing mark the rest of the string has already gone out as literal text,
            // so nothing in it is read as a code.
            if (close == std::string_view::npos) return;
            m.remove_prefix(close + 1);
        }
    }

private:
    // A stretch of markup without literal runs.
    void codes(std::string_view region) {
        // Line feeds are expanded and stray closing marks dropped in a copy before codes are
        // looked for. The views below point into this copy, which is fine because the elements
        // store their own strings.
        std::string s;
        s.reserve(region.size());
        for (size_t i = 0; i < region.size(); ++i) {
            // The bound check leaves a backslash at the very end as ordinary text.
            if (region[i] == '\\' && i + 1 < region.size() && region[i + 1] == 'n') {
                s += '\n';
                ++i;
            } else if (region[i] != kLiteralClose) {
                s += region[i];
            }
        }
        const std::string_view v = s;
        size_t textStart = 0, pos = 0;
        while (true) {
            size_t hash = v.find('#', pos);
            if (hash == std::string_view::npos || hash + 1 >= v.size()) break;
            // A "#" without a code letter after it stays text: only the search position moves, not
            // textStart. In "a#b#C3#x" the first "#" is passed over, "a#b" becomes a run, "C3" is
            // the code and "x" follows.
            if (!isCodeLetter(v[hash + 1])) {
                pos = hash + 1;
                continue;
            }
            size_t close = v.find('#', hash + 2);
            if (close == std::string_view::npos) break;  // no "#" is left to close a code
            // The text before the code goes out first, while the old style still holds.
            text(v.substr(textStart, hash - textStart));
            code(v.substr(hash + 1, close - hash - 1));
            pos = textStart = close + 1;
        }
        text(v.substr(textStart));
    }

    // The letters between the two "#".
    void code(std::string_view body) {
        // The body has at least its letter, since codes() looks for the closing "#" from the
        // position after it; "#R#" gives an empty argument.
        const std::string_view arg = body.substr(1);
        switch (body[0]) {
            case 'C':
                if (auto n = codeNumber(arg)) {
                    style_.color =
                        !arg.empty() && arg[0] == '0' ? colorValue(*n) : numberedColor(*n);
                } else {
                    // The letters become an ordinary run without their "#", so "#Cred#" shows
                    // "Cred". That run also uses up any pending flags.
                    text(body);
                }
                break;
            case 'F':
                if (auto n = codeNumber(arg); n && *n >= 0 && *n <= 100) {
                    style_.fontSize = *n;
                } else {
                    text(body);
                }
                break;
            case 'I': {
                // With "icon.png|40" the picture is 40 wide and 40 high; without a bar the side
                // stays 0 and the whole argument is the path. A bad width drops the picture
                // instead of falling back to 0.
                size_t bar = arg.find('|');
                double side = 0;
                if (bar != std::string_view::npos) {
                    auto w = codeNumber(arg.substr(bar + 1));
                    if (!w || *w < 0) return;
                    side = *w;
                }
                image(arg.substr(0, bar), side);
                break;
            }
            case 'L':
                // The limit is the largest uint32_t, which keeps the cast defined. A bad value
                // leaves earlier pending flags in place.
                if (auto n = codeNumber(arg);
                    n && *n >= 0 && *n <= 4294967295.0 && *n == std::floor(*n))
                    style_.flags = static_cast<uint32_t>(*n);
                break;
            default:  // 'R'
                style_ = defaults_;
                break;
        }
    }

    // Must stay declared before style_, which the constructor initialises from it; members are
    // initialised in declaration order.
    Style defaults_;
    Style style_;
    std::vector<RichElement>& out_;
};

// True unless the language is in the list, so a language nobody listed gets word wrapping.
bool isWrapped(std::string_view language, std::initializer_list<std::string_view> unwrapped) {
    for (std::string_view l : unwrapped)
        if (language == l) return false;
    return true;
}

// The measuring line of the word wrapping: the natural width of the current line's elements, as
// the widget lays them out without a width (lines end only at line feeds). It keeps its own sums,
// as laying a widget out again for every trial would make wrapping a long text quadratic. Widths
// only grow as characters are added, so a measure stops adding once it is wider than the width
// it is asked about: the answer is known, and a long word costs a line's worth per trial.
class LineMeasure {
public:
    // Adds the element; false when the line is now wider than the width.
    bool push(const RichElement& e, double width) {
        // The earlier state is saved even when the element turns out too wide, so the caller can
        // take the element back with pop(). Pushes and pops must pair up, as empty() counts the
        // saved states.
        saved_.push_back(state_);
        return add(state_, e, width);
    }
    void pop() {
        state_ = saved_.back();
        saved_.pop_back();
    }
    void clear() {
        saved_.clear();
        state_ = State{};
    }
    bool empty() const { return saved_.empty(); }
    bool wider(double width) const { return state_.over(width); }

    // The bytes of the longest beginning of the text (whole characters) that a run in the style
    // can add to the line within the width.
    size_t fitting(const RichElement& style, std::string_view text, double width) const {
        // Works on a copy, so asking what would fit leaves the line as it was.
        State trial = state_;
        return addText(trial, style, text, width);
    }

private:
    struct State {
        double widest = 0;  // of the lines a line feed ended
        double x = 0;       // of the last line
        bool over(double width) const { return std::max(widest, x) > width + kEpsilon; }
        void lineFeed() {
            widest = std::max(widest, x);
            x = 0;
        }
    };

    static bool add(State& s, const RichElement& e, double width) {
        switch (e.kind) {
            case RichElement::Kind::Text:
                // The second test matters for an empty run: all of its 0 bytes are added, yet the
                // line may already be too wide.
                return addText(s, e, e.text, width) == e.text.size() && !s.over(width);
            case RichElement::Kind::Image:
                // A picture whose size cannot be found counts as width 0.
                s.x += engine::RichText::imageSize(e).value_or(engine::Size()).width;
                break;
            case RichElement::Kind::NewLine:
                s.lineFeed();
                break;
        }
        return !s.over(width);
    }
    // Adds characters while the line stays within the width; returns the bytes added.
    static size_t addText(State& s, const RichElement& style, std::string_view text, double width) {
        const engine::FontMetrics& metrics = engine::fontMetrics();
        size_t at = 0;
        while (at < text.size()) {
            // A character cut short at the end of the text is limited to the bytes that are left.
            const size_t len =
                std::min(utf8CharLength(static_cast<unsigned char>(text[at])), text.size() - at);
            const std::string_view ch = text.substr(at, len);
            State next = s;
            if (ch == "\n") {
                next.lineFeed();
            } else {
                next.x += metrics.advance(
                    utf8Decode(ch),
                    engine::faceName(style.fontName, (style.flags & engine::richstyle::kBold) != 0),
                    style.fontSize);
            }
            if (next.over(width)) {
                // The overflowing character is kept in the state but not in the returned count.
                // With a width of 100 and characters 30 wide, three fit and x ends at 120, so
                // over() still reports the overflow.
                s = next;
                return at;
            }
            s = next;
            at += len;
        }
        return at;
    }

    State state_;
    std::vector<State> saved_;
};

RichElement withText(const RichElement& style, std::string text) {
    RichElement e = style;
    e.text = std::move(text);
    return e;
}

// The head of a run that overflows the measured line: the longest prefix ending before a space
// that keeps the line within the width. On a line that holds something already, the empty head
// moves the run to the next line whole; on an empty line a run without a fitting prefix gives its
// first two characters.
std::string_view splitHead(const LineMeasure& measure, const RichElement& run, double width) {
    const std::string_view text = run.text;
    if (text.empty()) return {};
    // In "hello big world" with 11 bytes fitting, the search runs back from byte 11 to the space
    // at 9 and returns "hello big". The space itself need not fit. Stopping at 1 avoids an empty
    // head and a wrap-around of the unsigned index. A space is a single byte in UTF-8, so the cut
    // never splits a character.
    const size_t fit = measure.fitting(run, text, width);
    for (size_t i = std::min(fit, text.size() - 1); i >= 1; --i)
        if (text[i] == ' ') return text.substr(0, i);
    if (!measure.empty()) return {};
    return utf8Prefix(text, 2);
}

Ref<engine::RichText> build(const RichContent& content, double fontSize, double width,
                            Color3B color, bool wordWrap) {
    auto elements = parse(content, fontSize, color);
    if (wordWrap) elements = wrap(std::move(elements), width);
    auto widget = engine::RichText::create();
    widget->pushBackElements(std::move(elements));
    return widget;
}

RichBlock finish(Ref<engine::RichText> widget, double width,
                 std::optional<engine::TextHAlignment> align, std::optional<double> lineSpacing) {
    // The first layout fixes the width; alignment is set on that result and the size is then read
    // again.
    engine::Size size = adjustWidth(*widget, width, lineSpacing);
    if (align) {
        widget->setHorizontalAlignment(*align);
        size = widget->getContentSize();
    }
    return RichBlock{std::move(widget), size};
}

}  // namespace

std::string escape(std::string_view playerText) {
    return markup::literal(playerText);
}

std::optional<engine::PictureSource> findPicture(std::string_view path) {
    // Comes before the cache lookups, so a refused name never makes the texture cache load a file.
    if (!engine::confinePath("", path)) return std::nullopt;
    // A loaded frame wins over a file of the same name. The file lookup below also loads the
    // texture into the cache.
    if (engine::SpriteFrameCache::instance().hasSpriteFrame(path))
        return engine::PictureSource::Frame;
    if (engine::TextureCache::instance().addImage(path)) return engine::PictureSource::File;
    return std::nullopt;
}

std::vector<RichElement> parse(const RichContent& content, double fontSize, Color3B color) {
    std::vector<RichElement> out;
    if (const auto* markup = std::get_if<std::string>(&content)) {
        Builder(fontSize, color, out).markup(*markup);
        return out;
    }
    for (const RichItem& item : std::get<RichItems>(content)) {
        // A new builder per item, so colour, size and flags of one item do not leak into the next.
        Builder b(fontSize, color, out);
        if (const auto* markup = std::get_if<std::string>(&item)) {
            b.markup(*markup);
            continue;
        }
        const auto& record = std::get<RichRecord>(item);
        // Colour and size must be set before the text is added, as a run copies the style of that
        // moment.
        if (record.color) b.setColor(*record.color);
        if (record.fontSize) b.setFontSize(*record.fontSize);
        if (record.text) b.text(*record.text);
        if (record.image) b.image(*record.image, 0);
    }
    return out;
}

std::vector<RichElement> wrap(std::vector<RichElement> elements, double width) {
    std::vector<RichElement> out;
    std::vector<RichElement> pending;  // the current line
    // Moves the pending line to the output but leaves the measure alone; callers that start a new
    // line must also clear it, or the old widths would count against the new line.
    auto emit = [&] {
        for (RichElement& e : pending)
            out.push_back(std::move(e));
        pending.clear();
    };
    LineMeasure measure;
    for (RichElement& e : elements) {
        if (e.kind != RichElement::Kind::Text && e.kind != RichElement::Kind::Image) {
            // The result is not needed: a line feed adds no width, it only starts a new line in
            // the measure.
            measure.push(e, width);
            pending.push_back(std::move(e));
            continue;
        }
        // A picture wider than the line fills it: what follows starts the next line.
        if (!pending.empty() && measure.wider(width)) {
            emit();
            measure.clear();
        }
        bool over = !measure.push(e, width);
        // Each pass either moves the run to a fresh line or cuts something off it. After an empty
        // head the measure is empty, and splitHead then returns at least one character of a
        // non-empty run, so the loop ends even when no character fits the width.
        while (over) {
            // Only a width below 0 overflows with an empty run; nothing is left to cut.
            if (e.kind == RichElement::Kind::Text && e.text.empty()) break;
            // The run is taken back first, so that splitHead measures against what stood on the
            // line before it.
            measure.pop();
            if (e.kind == RichElement::Kind::Text) {
                std::string_view head = splitHead(measure, e, width);
                std::string_view rest = std::string_view(e.text).substr(head.size());
                while (!rest.empty() && isBlank(rest.front()))
                    rest.remove_prefix(1);
                // The head ends its line; an empty head only ends the line before it.
                pending.push_back(withText(e, head.empty() ? "\n" : std::string(head) + " \n"));
                // The remainder is a view into this very string, so it is copied out before the
                // assignment, and the head is stored before that.
                e.text = std::string(rest);
            }
            emit();
            measure.clear();
            over = !measure.push(e, width);
            // A picture cannot be cut: once it has a line to itself it is accepted, fitting or
            // not.
            if (e.kind == RichElement::Kind::Image) break;
        }
        if (e.kind == RichElement::Kind::Text && e.text.empty()) {
            measure.clear();  // the run went whole into lines that are emitted
            continue;
        }
        pending.push_back(std::move(e));
    }
    // The last line has no overflow to push it out.
    emit();
    return out;
}

Ref<engine::RichText> createByStr(std::string_view markup, double fontSize, Color3B color) {
    auto widget = engine::RichText::create();
    widget->pushBackElements(parse(std::string(markup), fontSize, color));
    widget->formatText();
    return widget;
}

Ref<engine::RichText> createByArray(const RichItems& items, double fontSize, Color3B color) {
    auto widget = engine::RichText::create();
    widget->pushBackElements(parse(items, fontSize, color));
    widget->formatText();
    return widget;
}

RichBlock createWithWidth(const RichContent& content, double fontSize, double width, Color3B color,
                          std::optional<engine::TextHAlignment> align,
                          std::optional<double> lineSpacing) {
    // "vn" is word-wrapped here but not in getElemsWithWidth, so the two can split the same
    // content differently.
    const bool wordWrap = isWrapped(app::LANGUAGE, {"cn", "tc"});
    return finish(build(content, fontSize, width, color, wordWrap), width, align, lineSpacing);
}

RichBlock createWithWidth4Chat(const RichContent& content, double fontSize, double width,
                               Color3B color, std::optional<engine::TextHAlignment> align,
                               std::optional<double> lineSpacing) {
    return finish(build(content, fontSize, width, color, true), width, align, lineSpacing);
}

RichStack createMultiWithWidth(const std::vector<RichContent>& contents, double fontSize,
                               double width, Color3B color,
                               std::optional<engine::TextHAlignment> align,
                               std::optional<double> lineSpacing,
                               std::optional<engine::Vec2> anchor) {
    RichStack stack{engine::Node::create(), 0};
    for (const RichContent& content : contents) {
        RichBlock block = createWithWidth(content, fontSize, width, color, align, lineSpacing);
        if (anchor) block.widget->setAnchorPoint(*anchor);
        // Heights are subtracted, so blocks 30 and 20 high are placed at y 0 and -30, and the
        // returned height is -50. The anchor shifts a block about its position but does not change
        // this step.
        block.widget->setPosition(0, stack.height);
        stack.container->addChild(block.widget);
        stack.height -= block.size.height;
    }
    return stack;
}

RichStack createMultiWithWidth(const RichContent& content, double fontSize, double width,
                               Color3B color, std::optional<engine::TextHAlignment> align,
                               std::optional<double> lineSpacing,
                               std::optional<engine::Vec2> anchor) {
    // A styled item list is one content, so it gives a single block and not one per item.
    return createMultiWithWidth(std::vector<RichContent>{content}, fontSize, width, color, align,
                                lineSpacing, anchor);
}

std::vector<RichElement> getElemsWithWidth(const RichContent& content, double fontSize,
                                           Color3B color, double width) {
    auto elements = parse(content, fontSize, color);
    if (isWrapped(app::LANGUAGE, {"cn", "tc", "vn"})) elements = wrap(std::move(elements), width);
    return elements;
}

engine::Size adjustWidth(engine::RichText& widget, double width,
                         std::optional<double> lineSpacing) {
    // Spacing and width are set before formatText, so that the layout and the returned size
    // include both.
    if (lineSpacing) widget.setVerticalSpace(*lineSpacing);
    widget.setContentSize(engine::Size(width, 0));
    return widget.formatText();
}

}  // namespace richtext
