#pragma once
// The text a dialog's node shows, for tests that read boxes: a label's string, a button's title,
// or the rich texts below a node, one per line, each with the breaks of its own wrapping undone;
// and a search by name through every level of a tree.

#include <string>
#include <string_view>

#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace test {

inline engine::Node* findNamed(const engine::Node& root, std::string_view name) {
    for (const Ref<engine::Node>& child : root.getChildren()) {
        if (child->getName() == name) return child.get();
        if (engine::Node* found = findNamed(*child, name)) return found;
    }
    return nullptr;
}

inline void richLines(const engine::Node& node, std::string& out) {
    for (const Ref<engine::Node>& child : node.getChildren()) {
        if (auto* rich = dynamic_cast<const engine::RichText*>(child.get())) {
            // The widget's own wrapping breaks a line with one line feed, after a space or not;
            // two or more in a row are the text's own.
            const std::string laid = rich->getLaidOutText();
            std::string line;
            for (size_t i = 0; i < laid.size(); ++i) {
                const bool lone = laid[i] == '\n' && (i == 0 || laid[i - 1] != '\n') &&
                                  (i + 1 == laid.size() || laid[i + 1] != '\n');
                if (!lone) {
                    line += laid[i];
                } else if (!line.empty() && line.back() != ' ') {
                    line += ' ';
                }
            }
            out += (out.empty() ? "" : "\n") + line;
            continue;
        }
        richLines(*child, out);
    }
}

// Nothing shown: "<no node>".
inline std::string nodeText(const engine::Node* node) {
    if (!node) return "<no node>";
    if (auto* text = dynamic_cast<const engine::Text*>(node)) return text->getString();
    if (auto* button = dynamic_cast<const engine::Button*>(node)) return button->getTitleText();
    std::string out;
    richLines(*node, out);
    return out;
}

}  // namespace test
