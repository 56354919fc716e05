#pragma once
// `richtext`: mixed-style text from markup strings or styled item lists, as engine rich-text
// widgets, with our own word wrapping for languages that separate words by spaces.
//
// Markup: plain text with codes between two "#": "#C" n "#" colour (n starting with the digit 0
// is 0xRRGGBB in hexadecimal or decimal, else an entry of ui::TEXT_COLOR), "#F" n "#" font size
// (0 to 100), "#I" path ["|" w] "#" an inline picture (dropped unless it exists inside the
// resource root), "#L" n "#" style flags for the next run, "#R#" back to the call's defaults. A
// backslash and the letter n is a line feed. Malformed codes never fail: an invalid colour or size
// code shows its letters, an invalid picture or style code vanishes.
//
// Markup comes from outside (string tables, server texts, mail, notices), so it is data: no code
// reaches beyond a colour, a size, a style or a picture of the package. Text typed by players goes
// into markup only through escape(), which makes it one literal run: its "#" codes and "\n" pairs
// show as typed.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/ref.h"
#include "def/ui_def.h"
#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/ui/rich_text.h"

namespace richtext {

// One entry of a styled item list: its colour, size, text (literal, never parsed) and picture (at
// its own size), in that order. Each entry starts from the call's defaults.
struct RichRecord {
    std::optional<engine::Color3B> color = std::nullopt;
    std::optional<double> fontSize = std::nullopt;
    std::optional<std::string> text = std::nullopt;
    std::optional<std::string> image = std::nullopt;
};

// An entry of a styled item list: a markup string or a record.
using RichItem = std::variant<std::string, RichRecord>;
using RichItems = std::vector<RichItem>;
// What the functions below take: one markup string or a styled item list.
using RichContent = std::variant<std::string, RichItems>;

inline constexpr double kDefaultFontSize = ui::FONT_SIZE;

// The markup form of player text: one literal run, whatever it holds. Use it wherever player text
// is composed into markup ("#C3#" + escape(name) + "#R# wrote: " ...).
std::string escape(std::string_view playerText);

// The elements of the content, unwrapped: text runs (colour, opacity 255, ui::FONT_PATH, size,
// flags) and pictures. A text run is its own style: its pieces are re-made from it.
std::vector<engine::RichElement> parse(const RichContent& content,
                                       double fontSize = kDefaultFontSize,
                                       engine::Color3B color = engine::Color3B::white());

// Word-wraps elements to the width with the installed font metric. A run that makes its line too
// wide is cut after the last word that still fits, each head ending with a space and a line feed;
// when no word fits, the run starts the next line, and a word wider than a whole line is cut two
// characters at a time. A picture wider than the width stays alone on its line.
std::vector<engine::RichElement> wrap(std::vector<engine::RichElement> elements, double width);

// A widget of the content at its natural size.
Ref<engine::RichText> createByStr(std::string_view markup, double fontSize = kDefaultFontSize,
                                  engine::Color3B color = engine::Color3B::white());
Ref<engine::RichText> createByArray(const RichItems& items, double fontSize = kDefaultFontSize,
                                    engine::Color3B color = engine::Color3B::white());

struct RichBlock {
    Ref<engine::RichText> widget;
    engine::Size size;
};

// A widget of the content at a fixed width: word-wrapped by wrap() unless the language
// (app::LANGUAGE) is "cn" or "tc", where the widget breaks the lines itself.
RichBlock createWithWidth(const RichContent& content, double fontSize, double width,
                          engine::Color3B color = engine::Color3B::white(),
                          std::optional<engine::TextHAlignment> align = std::nullopt,
                          std::optional<double> lineSpacing = std::nullopt);
// The same, word-wrapped in every language (chat lines).
RichBlock createWithWidth4Chat(const RichContent& content, double fontSize, double width,
                               engine::Color3B color = engine::Color3B::white(),
                               std::optional<engine::TextHAlignment> align = std::nullopt,
                               std::optional<double> lineSpacing = std::nullopt);

struct RichStack {
    Ref<engine::Node> container;
    double height = 0;  // negative: the y below the last block
};

// One createWithWidth block per content in an empty container, stacked downwards from (0, 0).
RichStack createMultiWithWidth(const std::vector<RichContent>& contents, double fontSize,
                               double width, engine::Color3B color = engine::Color3B::white(),
                               std::optional<engine::TextHAlignment> align = std::nullopt,
                               std::optional<double> lineSpacing = std::nullopt,
                               std::optional<engine::Vec2> anchor = std::nullopt);
RichStack createMultiWithWidth(const RichContent& content, double fontSize, double width,
                               engine::Color3B color = engine::Color3B::white(),
                               std::optional<engine::TextHAlignment> align = std::nullopt,
                               std::optional<double> lineSpacing = std::nullopt,
                               std::optional<engine::Vec2> anchor = std::nullopt);

// The element list of the content, word-wrapped to the width unless the language is "cn", "tc"
// or "vn".
std::vector<engine::RichElement> getElemsWithWidth(const RichContent& content, double fontSize,
                                                   engine::Color3B color, double width);

// Fixes the widget's width (its height then follows the lines), sets the line spacing when
// given, lays it out and returns the size.
engine::Size adjustWidth(engine::RichText& widget, double width,
                         std::optional<double> lineSpacing = std::nullopt);

// Whether a picture named by data exists inside the resource root: a loaded sprite frame of that
// name, else a picture the texture cache can load. Absolute names, ".." steps and NUL bytes are
// refused.
std::optional<engine::PictureSource> findPicture(std::string_view path);

}  // namespace richtext
