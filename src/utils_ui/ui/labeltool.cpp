/*
 * Builds labels and text widgets with the ui defaults, and sets text and effects on nodes whose
 * concrete type is found by dynamic_cast. addEffect() walks an effect record and hands each named
 * entry to labelEffect::apply(), which converts the argument with numberOf, colorOf or vecOf and
 * calls the matching effect. Most effects reach the drawing label through innerLabel() and skip
 * nodes that have none. Outline, bold and the removal of effects then call refresh(), so that a
 * text widget takes up its label's new size. Nothing is stored here between calls.
 */
#include "utils_ui/ui/labeltool.h"

#include <algorithm>

#include "base/log.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"

namespace {

std::string_view fontOr(std::string_view font) {
    return font.empty() ? ui::FONT_PATH : font;
}

// Only a missing size takes the default; an explicit 0 is passed on.
double sizeOr(std::optional<double> size) {
    return size.value_or(ui::FONT_SIZE);
}

// The label that draws the text of a label or a text widget; null for other nodes.
engine::Label* innerLabel(engine::Node& node) {
    if (auto* l = dynamic_cast<engine::Label*>(&node)) return l;
    if (auto* t = dynamic_cast<engine::Text*>(&node)) return t->getLabel();
    if (auto* b = dynamic_cast<engine::TextBMFont*>(&node)) return b->getLabel();
    if (auto* f = dynamic_cast<engine::TextField*>(&node)) return f->getLabel();
    return nullptr;
}

// Text widgets follow their label's size, so changes that alter it go through them.
void refresh(engine::Node& node) {
    // Only engine::Text is refreshed; for other nodes this does nothing.
    if (auto* t = dynamic_cast<engine::Text*>(&node)) t->refreshSize();
}

// Rounds, then clamps before narrowing: 127.6 gives 128, 300 gives 255 and -5 gives 0. Without the
// clamp, 256 would wrap round to 0.
uint8_t part(const Value& v) {
    return static_cast<uint8_t>(std::clamp<int64_t>(std::llround(v.toNumber(0)), 0, 255));
}

// Reads {x =, y =} or a pair at indices 1 and 2. One numeric key of the two is enough to choose
// the keyed form. A value that is not a table gives nothing, which lets shadow() use its default
// offset.
std::optional<engine::Vec2> vecOf(const Value& v) {
    if (!v.isTable()) return std::nullopt;
    if (v.get("x").isNumber() || v.get("y").isNumber())
        return engine::Vec2(v.getNumber("x"), v.getNumber("y"));
    return engine::Vec2(v.getNumber(1), v.getNumber(2));
}

}  // namespace

namespace labeltool {

Ref<engine::Label> newLabel(std::string_view text, std::optional<double> size,
                            std::string_view fontFile) {
    return engine::Label::createWithTTF(text, fontOr(fontFile), sizeOr(size));
}

Ref<engine::Text> newText(std::string_view text, std::optional<double> size,
                          std::string_view fontFile) {
    return engine::Text::create(text, fontOr(fontFile), sizeOr(size));
}

Ref<engine::Label> newLabelBMF(std::string_view text, std::optional<double> size,
                               std::string_view fontFile) {
    // The font comes before the text here, the reverse of createWithTTF.
    Ref<engine::Label> label = engine::Label::createWithBMFont(fontOr(fontFile), text);
    if (label) label->setFontSize(sizeOr(size));
    return label;
}

// The keyed form wins as soon as one of r, g and b is a number, and the other parts go through
// part() as they are: {r = 200} gives (200, 0, 0, 255). A table with only an alpha is no colour,
// since index 1 is then tested and holds no number.
std::optional<engine::Color4B> colorOf(const Value& v) {
    if (!v.isTable()) return std::nullopt;
    if (v.get("r").isNumber() || v.get("g").isNumber() || v.get("b").isNumber()) {
        // Absence is tested apart from the value, so a missing alpha is opaque while an explicit 0
        // stays fully transparent.
        Value a = v.get("a");
        return engine::Color4B(part(v.get("r")), part(v.get("g")), part(v.get("b")),
                               a.isNil() ? 255 : part(a));
    }
    if (!v.get(1).isNumber()) return std::nullopt;
    Value a = v.get(4);
    return engine::Color4B(part(v.get(1)), part(v.get(2)), part(v.get(3)),
                           a.isNil() ? 255 : part(a));
}

// Uses each widget's own setter instead of going through innerLabel(), and also covers buttons,
// which innerLabel() does not know.
bool setString(engine::Node& node, std::string_view text) {
    if (auto* l = dynamic_cast<engine::Label*>(&node)) {
        l->setString(text);
    } else if (auto* t = dynamic_cast<engine::Text*>(&node)) {
        t->setString(text);
    } else if (auto* b = dynamic_cast<engine::TextBMFont*>(&node)) {
        b->setString(text);
    } else if (auto* f = dynamic_cast<engine::TextField*>(&node)) {
        f->setString(text);
    } else if (auto* button = dynamic_cast<engine::Button*>(&node)) {
        button->setTitleText(text);
    } else {
        return false;
    }
    return true;
}

void addEffect(engine::Node& label, const Value& effects) {
    const Table* t = effects.tablePtr();
    if (!t) return;
    for (const Value& key : t->keys()) {
        // Entries under number keys carry no effect name, so they are passed over.
        if (!key.isString()) continue;
        labelEffect::apply(label, key.asString(), effects.get(key));
    }
}

void delEffect(engine::Node& label) {
    if (engine::Label* l = innerLabel(label)) l->disableEffect(engine::LabelEffect::All);
    refresh(label);
}

// Names outside these five, including "color", "size" and "kerning", are ignored, as those are not
// switched off here. The size is refreshed once, after the last name.
void delEffect(engine::Node& label, const std::vector<std::string>& names) {
    engine::Label* l = innerLabel(label);
    if (!l) return;
    for (const auto& name : names) {
        if (name == "outline")
            l->disableEffect(engine::LabelEffect::Outline);
        else if (name == "shadow")
            l->disableEffect(engine::LabelEffect::Shadow);
        else if (name == "glow")
            l->disableEffect(engine::LabelEffect::Glow);
        else if (name == "italic")
            l->disableEffect(engine::LabelEffect::Italics);
        else if (name == "bold")
            l->disableEffect(engine::LabelEffect::Bold);
    }
    refresh(label);
}

}  // namespace labeltool

namespace labelEffect {

void italic(engine::Node& label, double angle) {
    if (engine::Label* l = innerLabel(label)) l->enableItalics(angle);
}

void outline(engine::Node& label, engine::Color4B color, std::optional<double> size) {
    if (engine::Label* l = innerLabel(label))
        l->enableOutline(color, size.value_or(ui::OUTLINE_SIZE));
    refresh(label);
}

void glow(engine::Node& label, engine::Color4B color) {
    if (engine::Label* l = innerLabel(label)) l->enableGlow(color);
}

void shadow(engine::Node& label, engine::Color4B color, std::optional<engine::Vec2> offset,
            std::optional<double> size) {
    if (engine::Label* l = innerLabel(label))
        l->enableShadow(color, offset.value_or(engine::Vec2(2, -2)), size.value_or(0));
}

void bold(engine::Node& label) {
    if (engine::Label* l = innerLabel(label)) l->enableBold();
    refresh(label);
}

// Bitmap text widgets and text fields take the last branch with all other nodes: they are tinted
// as nodes, and the alpha of the colour is dropped.
void color(engine::Node& label, engine::Color4B c) {
    if (auto* t = dynamic_cast<engine::Text*>(&label)) {
        t->setTextColor(c);
    } else if (auto* l = dynamic_cast<engine::Label*>(&label)) {
        l->setTextColor(c);
    } else {
        label.setColor(c.rgb());
    }
}

// No size means no change here, unlike in the factories, where it means ui::FONT_SIZE.
void size(engine::Node& label, std::optional<double> fontSize) {
    if (!fontSize) return;
    if (auto* t = dynamic_cast<engine::Text*>(&label)) {
        t->setFontSize(*fontSize);
    } else if (auto* l = dynamic_cast<engine::Label*>(&label)) {
        l->setFontSize(*fontSize);
    }
}

void kerning(engine::Node& label, std::optional<double> space) {
    if (!space) return;
    // Must come before the innerLabel() branch, which would also match a text widget and set the
    // spacing behind its back.
    if (auto* t = dynamic_cast<engine::Text*>(&label)) {
        t->setAdditionalKerning(*space);
    } else if (engine::Label* l = innerLabel(label)) {
        l->setAdditionalKerning(*space);
    }
}

// The shape of the argument depends on the effect: outline and shadow look up fields in a record,
// while glow and color take the colour itself. For example, outline with {color = {255, 0, 0},
// size = 2} becomes outline(label, (255, 0, 0, 255), 2).
bool apply(engine::Node& label, std::string_view name, const Value& arg) {
    // Stands in wherever colorOf() finds no colour, as when a record leaves it out.
    const engine::Color4B white;
    if (name == "italic") {
        italic(label, numberOf(arg).value_or(12));
    } else if (name == "outline") {
        outline(label, labeltool::colorOf(arg.get("color")).value_or(white),
                numberOf(arg.get("size")));
    } else if (name == "glow") {
        glow(label, labeltool::colorOf(arg).value_or(white));
    } else if (name == "shadow") {
        shadow(label, labeltool::colorOf(arg.get("color")).value_or(white),
               vecOf(arg.get("offset")), numberOf(arg.get("size")));
    } else if (name == "bold") {
        // The argument is not read; the presence of the entry turns bold on.
        bold(label);
    } else if (name == "color") {
        color(label, labeltool::colorOf(arg).value_or(white));
    } else if (name == "size") {
        size(label, numberOf(arg));
    } else if (name == "kerning") {
        kerning(label, numberOf(arg));
    } else {
        return false;
    }
    return true;
}

}  // namespace labelEffect
