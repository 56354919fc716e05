/*
 * Puts texts from string keys on labels, floats attribute gains over a parent node, and registers
 * both as table members together with the server message formatter. A label text takes one of two
 * paths: the node's own text when the format has no markup and the node accepts it, otherwise a
 * named rich-text child. That name is the only link between calls, as a new call finds and removes
 * the earlier child by it. The table members first turn loose Values into typed options, where an
 * unreadable field keeps its default, and then call the typed functions.
 */
#include "uieasy/txt_easy.h"

#include <cmath>

#include "base/format.h"
#include "base/number.h"
#include "def/game_def.h"
#include "engine/actions.h"
#include "engine/ui/rich_text.h"
#include "uieasy/member_args.h"
#include "utils/foo/markup.h"
#include "utils/foo/math.h"
#include "utils/langtool.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/richtext.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "txt_easy";

// The attribute floats: rise, settle and fade, and the stagger between two texts.
constexpr double kRiseSeconds = 0.2;
constexpr double kSettleSeconds = 0.1;
constexpr double kFadeSeconds = 0.4;
// Twice the rise, so the next text starts 0.1 s after the previous one has settled (0.2 + 0.1 =
// 0.3 s), while that one is already fading.
constexpr double kStaggerSeconds = 2 * kRiseSeconds;
// Counted from the start of the last text. Its own actions take 0.2 + 0.1 + 0.4 = 0.7 s, so the
// returned time runs 0.8 s past its removal.
constexpr double kShowSeconds = 1.5;
constexpr double kStartScale = 0.5;
constexpr double kRiseScale = 1.3;
constexpr double kSettleDrop = 5;
constexpr int kOutlineWidth = 1;

// The arguments of a format with markup: text that could be read as a code becomes literal.
std::vector<Value> literalArguments(Args args) {
    // Works on a copy, so the caller's arguments stay as given for the plain path.
    std::vector<Value> out(args.begin(), args.end());
    for (Value& a : out) {
        if (!a.isString()) continue;
        const std::string_view s = a.asString();
        // Only a string holding one of these three characters is rewritten; numbers and ordinary
        // strings pass through unchanged.
        if (s.find_first_of(std::string{'#', markup::kLiteralOpen, markup::kLiteralClose}) !=
            std::string_view::npos)
            a = Value(markup::literal(s));
    }
    return out;
}

// Loops until the name is no longer found, so several children of that name would go too.
void removeRichChildren(engine::Node& label) {
    while (engine::Node* child = label.getChildByName(kLabelRichChildName))
        child->removeFromParent();
}

// The text of one change: the attribute's name, "+", and its value (percentages cut to a whole
// number and written through the attribute's format).
std::string attrChangeText(const AttrChange& change) {
    std::string value = numberToText(change.value);
    // An attribute with a format gets the floored value, so 12.7 enters the format as 12. One that
    // is unknown or has an empty format keeps the plain number, 12.7.
    if (auto rule = game::ATTRS.find(change.name); rule && !rule->format.empty())
        value = formatText(rule->format, std::floor(change.value));
    return formatText("%s+%s", langtool::getStr(change.name), value);
}

LabelStrOptions labelStrOptions(const Value& v) {
    LabelStrOptions o;
    if (auto size = numberOf(v.get("fontSize"))) o.fontSize = *size;
    if (auto color = labeltool::colorOf(v.get("color"))) o.color = color->rgb();
    if (auto anchor = margs::point(v.get("anchorPoint"))) o.anchorPoint = *anchor;
    if (auto pos = margs::point(v.get("pos"))) o.pos = *pos;
    // Assigned without a test because an empty width has a meaning of its own: it selects the
    // one-line rich text.
    o.width = numberOf(v.get("width"));
    return o;
}

// The format arguments after the label and the key, and the options record when the last of them
// is a record.
std::pair<Args, LabelStrOptions> formatArgsAndOptions(Args args) {
    Args formatArgs = args.size() > 2 ? args.subspan(2) : Args();
    LabelStrOptions options;
    // Only the last argument is looked at, and a table there is taken as options and never
    // formatted. For (label, key, 5, {fontSize = 20}) the format arguments are just 5. The
    // returned Args still view the caller's arguments, so they are for use within the call.
    if (!formatArgs.empty() && formatArgs.back().isTable()) {
        options = labelStrOptions(formatArgs.back());
        formatArgs = formatArgs.first(formatArgs.size() - 1);
    }
    return {formatArgs, options};
}

// The {name, value} records of a list; nothing for no list.
std::optional<std::vector<AttrChange>> attrChanges(const Value& list) {
    const ::Table* t = list.tablePtr();
    if (!t) return std::nullopt;
    std::vector<AttrChange> changes;
    t->forEachIndex([&](int64_t, const Value& c) {
        changes.push_back({c.getString("name"), c.getNumber("value")});
    });
    return changes;
}

AttrChangeOptions attrChangeOptions(const Value& v) {
    AttrChangeOptions o;
    if (auto pos = margs::point(v.get("pos"))) o.pos = *pos;
    if (auto color = labeltool::colorOf(v.get("color"))) o.color = color->rgb();
    if (auto size = numberOf(v.get("size"))) o.size = *size;
    return o;
}

}  // namespace

void setUILabelStr(engine::Node* label, const Value& key, Args formatArgs,
                   const LabelStrOptions& options) {
    if (!label) return;
    const std::string format = langtool::getStr(key);
    // Without "%s" the text skips formatText altogether, so other percent signs in it stay as
    // written and the arguments are ignored.
    const bool formatted = format.find("%s") != std::string::npos;
    auto textWith = [&](const std::vector<Value>& args) {
        if (!formatted) return format;
        return formatText(format, Args(args.data(), args.size()), MissingArg::Empty);
    };
    // Done before the path is chosen, so a plain text never appears together with the rich text of
    // an earlier call.
    removeRichChildren(*label);
    if (!markup::hasMarkup(format)) {
        const std::vector<Value> asGiven(formatArgs.begin(), formatArgs.end());
        // A false result means the node took no text, and control falls through to the rich-text
        // child.
        if (labeltool::setString(*label, textWith(asGiven))) return;
    }
    labeltool::setString(*label, "");
    // The arguments are made literal even when the format has no markup, because this text goes
    // through the rich-text parser either way.
    const std::string text = textWith(literalArguments(formatArgs));
    Ref<engine::RichText> widget =
        options.width
            ? richtext::createWithWidth(text, options.fontSize, *options.width, options.color)
                  .widget
            : richtext::createByStr(text, options.fontSize, options.color);
    widget->setAnchorPoint(options.anchorPoint);
    widget->setPosition(options.pos);
    label->addChild(widget, 0, std::string(kLabelRichChildName));
}

std::optional<double> showAttrChangeInfo(engine::Node& parent,
                                         const std::vector<AttrChange>& changes,
                                         const AttrChangeOptions& options) {
    // Also protects the return value: size() - 1 on an empty list would wrap around to a huge
    // unsigned number.
    if (changes.empty()) return std::nullopt;
    namespace act = engine::actions;
    // Drawn once per call from the screen generator (never a battle's).
    const double rise = easymath::getRandomInRange(50, 40);
    // Both distances are drawn outside the loop, so the texts of one call move alike.
    const double drift = easymath::getRandomInRange(150, 130);
    for (size_t i = 0; i < changes.size(); ++i) {
        Ref<engine::Text> text = labeltool::newText(attrChangeText(changes[i]), options.size);
        text->setTextColor(engine::Color4B(options.color, 255));
        text->enableOutline(engine::Color4B(engine::Color3B::black(), 255), kOutlineWidth);
        // The texts are added together at the same position; each stays hidden until its own delay
        // has run.
        text->setVisible(false);
        text->setPosition(options.pos);
        parent.addChild(text);
        // The order matters: the text is shown only after the delay, the zero-length scale sets
        // the starting size before the pop, and removal comes last. The third text (i = 2) starts
        // at 0.8 s and is gone at 1.5 s.
        text->runAction(act::sequence({
            act::delay(kStaggerSeconds * static_cast<double>(i)),
            act::show(),
            act::scaleTo(0, kStartScale),
            act::spawn(
                {act::scaleTo(kRiseSeconds, kRiseScale), act::moveBy(kRiseSeconds, {0, rise})}),
            act::moveBy(kSettleSeconds, {0, -kSettleDrop}),
            act::spawn({act::fadeOut(kFadeSeconds), act::moveBy(kFadeSeconds, {0, drift})}),
            act::removeSelf(),
        }));
    }
    // Three changes give 0.4 × 2 + 1.5 = 2.3 s.
    return kStaggerSeconds * static_cast<double>(changes.size() - 1) + kShowSeconds;
}

void addTxtEasy(Table& table) {
    // (label, key, format arguments..., options record)
    table.setFunction(kModule, "setUILabelStr", [](Args args) {
        const auto [formatArgs, options] = formatArgsAndOptions(args);
        setUILabelStr(margs::node(margs::at(args, 0)), margs::at(args, 1), formatArgs, options);
    });
    // (parent, {{name, value}...}, options)
    table.setFunction(kModule, "showAttrChangeInfo", [](Args args) -> Value {
        engine::Node* parent = margs::node(margs::at(args, 0));
        const std::optional<std::vector<AttrChange>> changes = attrChanges(margs::at(args, 1));
        // A list that is no table gives nil here; an empty one gives nil through
        // showAttrChangeInfo.
        if (!parent || !changes) return Value();
        return margs::orNil(
            showAttrChangeInfo(*parent, *changes, attrChangeOptions(margs::at(args, 2))));
    });
    table.setFunction(kModule, "fmtServerPushStr",
                      [](Args args) { return fmtServerPushStr(margs::at(args, 0)); });
}

}  // namespace uieasy
