#pragma once
// RichTextStream: a rich text revealed a number of characters at a time (dialogue and story
// texts that type themselves out). The content is parsed and word-wrapped once, as
// richtext::getElemsWithWidth does; each showByLength rebuilds the widget from the first n
// characters of its text runs. Pictures are never shown, and line feeds do not count.

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "utils_ui/ui/richtext.h"

class RichTextStream {
public:
    // A widget of the width (its height follows what is shown), anchored at its top left.
    RichTextStream(const richtext::RichContent& content, double fontSize, double width,
                   engine::Color3B color = engine::Color3B::white());

    // Shows the first n characters, replacing what was shown.
    void showByLength(size_t n);
    // Removes every run shown.
    void clear();

    const Ref<engine::RichText>& getRichNode() const { return node_; }
    void addToParent(engine::Node& parent, double x = 0, double y = 0, int zOrder = 0,
                     std::string_view name = "streamText");

    const std::vector<engine::RichElement>& getElements() const { return elements_; }

private:
    Ref<engine::RichText> node_;
    std::vector<engine::RichElement> elements_;
};
