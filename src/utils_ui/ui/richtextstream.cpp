/*
 * Cuts a word-wrapped text down to its first n characters and hands the result to a rich text
 * widget. The wrapped runs are computed once and stay unchanged, so every call starts again from
 * them and n may grow or shrink freely.
 */
#include "utils_ui/ui/richtextstream.h"

#include <algorithm>
#include <string>

#include "utils/foo/str.h"

RichTextStream::RichTextStream(const richtext::RichContent& content, double fontSize, double width,
                               engine::Color3B color)
    : node_(engine::RichText::create()),
      elements_(richtext::getElemsWithWidth(content, fontSize, color, width)) {
    node_->setContentSize(engine::Size(width, 0));
    node_->setAnchorPoint(engine::Vec2(0, 1));
}

void RichTextStream::showByLength(size_t n) {
    std::vector<engine::RichElement> pieces;
    size_t shown = 0;
    for (const engine::RichElement& e : elements_) {
        if (shown >= n) break;
        if (e.kind != engine::RichElement::Kind::Text) continue;
        const std::string_view text = e.text;
        size_t taken = 0, end = 0;
        while (end < text.size()) {
            const bool lineFeed = text[end] == '\n';
            // The limit is tested before a line feed is taken, so a break after the last allowed
            // character waits for the next one. For "a\nb", n = 1 gives "a" and n = 2 gives all
            // three bytes.
            if (shown + taken >= n) break;
            const auto len =
                static_cast<size_t>(string::utf8charlen(static_cast<unsigned char>(text[end])));
            // Moves by whole UTF-8 characters; the minimum keeps a cut-off last character inside
            // the text.
            end = std::min(text.size(), end + len);
            if (!lineFeed) ++taken;
        }
        if (end > 0) {
            engine::RichElement piece = e;
            piece.text = std::string(text.substr(0, end));
            pieces.push_back(std::move(piece));
        }
        shown += taken;
    }
    node_->removeAllElements();
    node_->pushBackElements(std::move(pieces));
}

void RichTextStream::clear() {
    node_->removeAllElements();
}

void RichTextStream::addToParent(engine::Node& parent, double x, double y, int zOrder,
                                 std::string_view name) {
    node_->setPosition(x, y);
    parent.addChild(node_, zOrder, std::string(name));
}
