/*
 * Breaks a list of text, image and line-break elements into lines of positioned fragments. The
 * element list and the settings are the source; lines_ and the content size are derived from them,
 * so each change to them is followed by layout. That method first fills lines from left to right,
 * wrapping when a width is fixed, and then stacks them from the top down and aligns them. The
 * inLayout_ flag separates a size the layout sets itself from one set from outside.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>

#include "base/utf8.h"
#include "engine/font_face.h"
#include "engine/text_metrics.h"

namespace engine {

// The kind decides which fields layout reads: text, font, size and flags here, the picture and its
// size for an image, none of these for a line break.
RichElement RichElement::makeText(int tag, Color3B color, uint8_t opacity, std::string text,
                                  std::string fontName, double fontSize, uint32_t flags) {
    RichElement e;
    e.kind = Kind::Text;
    e.tag = tag;
    e.color = color;
    e.opacity = opacity;
    e.text = std::move(text);
    e.fontName = std::move(fontName);
    e.fontSize = fontSize;
    e.flags = flags;
    return e;
}

RichElement RichElement::makeImage(int tag, Color3B color, uint8_t opacity, std::string picture,
                                   PictureSource source, double width, double height) {
    RichElement e;
    e.kind = Kind::Image;
    e.tag = tag;
    e.color = color;
    e.opacity = opacity;
    e.picture = std::move(picture);
    e.source = source;
    e.width = width;
    e.height = height;
    return e;
}

RichElement RichElement::makeNewLine(int tag, Color3B color, uint8_t opacity) {
    RichElement e;
    e.kind = Kind::NewLine;
    e.tag = tag;
    e.color = color;
    e.opacity = opacity;
    return e;
}

RichText::RichText() {
    setAnchorPoint(Vec2(0.5, 0.5));
}

Ref<RichText> RichText::create() {
    return makeRef<RichText>();
}

Ref<Node> RichText::clone() const {
    auto copy = create();
    copy->copyRichState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

void RichText::copyRichState(const RichText& s) {
    copyWidgetState(s);
    richProps_ = s.richProps_;
    // lines_ is not copied but built again from the copied elements.
    layout();
}

void RichText::pushBackElement(RichElement element) {
    // Fragments refer to their element by its index in this list, so a change to the list without
    // a new layout would leave them pointing at the wrong elements.
    richProps_.elements.push_back(std::move(element));
    layout();
}

void RichText::pushBackElements(std::vector<RichElement> elements) {
    for (RichElement& e : elements)
        richProps_.elements.push_back(std::move(e));
    // One layout serves the whole batch.
    layout();
}

void RichText::insertElement(RichElement element, size_t index) {
    // An index past the end appends, whereas removeElement ignores one.
    index = std::min(index, richProps_.elements.size());
    richProps_.elements.insert(richProps_.elements.begin() + static_cast<std::ptrdiff_t>(index),
                               std::move(element));
    layout();
}

void RichText::removeElement(size_t index) {
    if (index >= richProps_.elements.size()) return;
    richProps_.elements.erase(richProps_.elements.begin() + static_cast<std::ptrdiff_t>(index));
    layout();
}

void RichText::removeAllElements() {
    richProps_.elements.clear();
    layout();
}

void RichText::setVerticalSpace(double space) {
    richProps_.verticalSpace = space;
    layout();
}

void RichText::setHorizontalAlignment(TextHAlignment h) {
    richProps_.hAlign = h;
    layout();
}

Size RichText::formatText() {
    layout();
    return getContentSize();
}

void RichText::onSizeChanged() {
    // layout sets the content size itself. Without this test the measured size would be taken for
    // a fixed one, and layout would start again from within.
    if (inLayout_) return;
    if (!isIgnoreContentAdaptWithSize()) {
        richProps_.fixedWidth = getContentSize().width;
        richProps_.fixedHeight = getContentSize().height;
    } else {
        // Zero stands for not fixed: no wrapping, and the size follows the content.
        richProps_.fixedWidth = richProps_.fixedHeight = 0;
    }
    layout();
}

// Shows where the lines broke. Spaces dropped at a break are absent, so "ab cd" broken at its
// space gives "ab", a line feed and "cd"; images add no text.
std::string RichText::getLaidOutText() const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) out += '\n';
        for (const RichFragment& f : lines_[i].fragments)
            out += f.text;
    }
    return out;
}

namespace {

struct Glyph {
    // A view, not a copy: the element's text must outlive the glyph.
    std::string_view ch;
    double advance;
};

bool isSpace(std::string_view ch) {
    return ch == " " || ch == "\t";
}

bool isWide(std::string_view ch) {
    return isWideCharacter(utf8Decode(ch));
}

}  // namespace

// A frame of that name is preferred even for a File source, and the texture is tried only when no
// frame was found. Width and height are replaced separately: an element with width 50 and height 0
// and a 100 by 80 picture gives 50 by 80. The result is empty when nothing is found, even if the
// element states a size.
std::optional<Size> RichText::imageSize(const RichElement& e) {
    Size pic;
    bool found = false;
    if (e.source == PictureSource::Frame ||
        SpriteFrameCache::instance().hasSpriteFrame(e.picture)) {
        if (auto f = SpriteFrameCache::instance().getSpriteFrameByName(e.picture)) {
            pic = f->getOriginalSize();
            found = true;
        }
    }
    if (!found && e.source == PictureSource::File) {
        if (auto t = TextureCache::instance().addImage(e.picture)) {
            pic = t->getContentSize();
            found = true;
        }
    }
    if (!found) return std::nullopt;
    return Size(e.width > 0 ? e.width : pic.width, e.height > 0 ? e.height : pic.height);
}

void RichText::layout() {
    inLayout_ = true;
    const double width = isIgnoreContentAdaptWithSize() ? 0 : richProps_.fixedWidth;
    const FontMetrics& metrics = fontMetrics();

    // There is always a current line, so newLine and place can use back() without a test.
    std::vector<RichLine> lines(1);
    double x = 0;
    double lastFontHeight = 0;
    auto newLine = [&] {
        // An empty line has no fragment to give it a height, so it takes that of the latest text,
        // or 0 before any text.
        if (lines.back().fragments.empty() && lines.back().height == 0)
            lines.back().height = lastFontHeight;
        lines.back().width = x;
        lines.emplace_back();
        x = 0;
    };
    auto place = [&](size_t element, RichElement::Kind kind, std::string text, Size size,
                     bool missing) {
        RichLine& line = lines.back();
        RichFragment f;
        f.element = element;
        f.kind = kind;
        f.text = std::move(text);
        // x is relative to the unaligned line and y is a placeholder; the pass at the end sets
        // both, when the line's height and width are known.
        f.rect = Rect(x, 0, size.width, size.height);
        f.missing = missing;
        line.fragments.push_back(std::move(f));
        line.height = std::max(line.height, size.height);
        x += size.width;
    };

    for (size_t ei = 0; ei < richProps_.elements.size(); ++ei) {
        const RichElement& e = richProps_.elements[ei];
        if (e.kind == RichElement::Kind::NewLine) {
            newLine();
            continue;
        }
        if (e.kind == RichElement::Kind::Image) {
            std::optional<Size> found = imageSize(e);
            Size size = found.value_or(Size());
            // With x > 0 an image wider than the line stays on a line of its own instead of
            // leaving an empty one before it.
            if (width > 0 && x > 0 && x + size.width > width) newLine();
            place(ei, e.kind, {}, size, !found);
            continue;
        }

        double lh = metrics.lineHeight(e.fontName, e.fontSize);
        // The advances are measured with this face, so bold text wraps by its own widths.
        const std::string face = faceName(e.fontName, (e.flags & richstyle::kBold) != 0);
        lastFontHeight = lh;
        std::string_view rest = e.text;
        while (true) {
            size_t nl = rest.find('\n');
            // Without a line feed nl is npos, and substr then takes all that remains.
            std::string_view para = rest.substr(0, nl);
            std::vector<Glyph> glyphs;
            for (std::string_view ch : utf8Chars(para))
                glyphs.push_back(Glyph{ch, metrics.advance(utf8Decode(ch), face, e.fontSize)});
            size_t i = 0;
            // A break at the spaces that end the paragraph has ended its line already; the line
            // feed after them ends no second one.
            bool brokeAtEnd = false;
            while (i < glyphs.size()) {
                // How many glyphs fit from i on this line.
                size_t j = i;
                double w = 0;
                while (j < glyphs.size() &&
                       (width <= 0 || x + w + glyphs[j].advance <= width + 1e-9)) {
                    w += glyphs[j].advance;
                    ++j;
                }
                auto piece = [&](size_t from, size_t to) {
                    std::string text;
                    double pw = 0;
                    for (size_t k = from; k < to; ++k) {
                        text += glyphs[k].ch;
                        pw += glyphs[k].advance;
                    }
                    place(ei, e.kind, std::move(text), Size(pw, lh), false);
                };
                if (j == glyphs.size()) {
                    piece(i, j);
                    break;
                }
                // glyphs[j] does not fit. A break at the last space within [i, j] ...
                size_t cut = j, resume = j;
                bool found = false;
                // Counts from j down to i inclusive, and the test before the decrement is safe for
                // i = 0. Starting at j lets a space that itself does not fit serve as the break.
                for (size_t k = j + 1; k-- > i;) {
                    if (isSpace(glyphs[k].ch)) {
                        size_t end = k;
                        while (end > i && isSpace(glyphs[end - 1].ch))
                            --end;
                        size_t r = k;
                        while (r < glyphs.size() && isSpace(glyphs[r].ch))
                            ++r;
                        cut = end;
                        resume = r;
                        found = true;
                        break;
                    }
                }
                // ... else between wide characters ...
                if (!found) {
                    for (size_t k = j; k > i; --k) {
                        // A break at k is allowed when the glyph on either side of it is wide.
                        // Three wide glyphs of 20 in a width of 50 stop at j = 2, so two stay and
                        // one moves down.
                        if (isWide(glyphs[k].ch) || isWide(glyphs[k - 1].ch)) {
                            cut = resume = k;
                            found = true;
                            break;
                        }
                    }
                }
                if (!found && x > 0) {
                    // A word without a break of its own goes to the next line whole.
                    newLine();
                    // i is unchanged and x is now 0, so the same glyphs are measured again against
                    // a full line and this branch cannot repeat at once.
                    continue;
                }
                // Here the word starts its line and is still too long, so it is cut where it stops
                // fitting. Taking at least one glyph ensures progress when even a single one is
                // wider than the line.
                if (!found) cut = resume = std::max(j, i + 1);
                // With cut equal to i only spaces came before the break, and no empty fragment is
                // made.
                if (cut > i) piece(i, cut);
                newLine();
                i = resume;
                brokeAtEnd = i == glyphs.size();
            }
            if (nl == std::string_view::npos) break;
            if (!brokeAtEnd) newLine();
            rest = rest.substr(nl + 1);
        }
    }
    // newLine records the width of the lines it closes; the last one is still open.
    lines.back().width = x;
    // A line a break opened stays, empty or not; without any content there are no lines.
    if (lines.size() == 1 && lines.back().fragments.empty()) lines.clear();
    if (!lines.empty() && lines.back().fragments.empty()) lines.back().height = lastFontHeight;

    double naturalWidth = 0;
    double total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        naturalWidth = std::max(naturalWidth, lines[i].width);
        total += lines[i].height + (i > 0 ? richProps_.verticalSpace : 0);
    }
    // The fixed height counts only together with a fixed width. If it is smaller than the total,
    // the lower lines get a negative y.
    Size size(width > 0 ? width : naturalWidth,
              richProps_.fixedHeight > 0 && width > 0 ? richProps_.fixedHeight : total);
    double top = size.height;
    for (RichLine& line : lines) {
        // y grows upwards. Heights 20 and 30 with space 5 total 55: the first line's bottom is 35,
        // the next top is 30 and its bottom 0.
        line.bottom = top - line.height;
        double dx = 0;
        if (richProps_.hAlign == TextHAlignment::Center) dx = (size.width - line.width) / 2;
        if (richProps_.hAlign == TextHAlignment::Right) dx = size.width - line.width;
        for (RichFragment& f : line.fragments) {
            f.rect.origin.x += dx;
            // Fragments share the line's bottom edge, so a small one beside a tall image sits low.
            f.rect.origin.y = line.bottom;
        }
        top = line.bottom - richProps_.verticalSpace;
    }
    lines_ = std::move(lines);
    // The new lines are stored before the size is set and the flag is cleared after it, so
    // onSizeChanged returns early and code that reacts to the size finds matching lines.
    setOwnContentSize(size);
    inLayout_ = false;
}

}  // namespace engine
