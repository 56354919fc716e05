#pragma once
// Small node helpers of the arena result panels: texts and visibility by path, one-line groups,
// and a change shown as an up or down arrow with its number.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {
class Node;
}

namespace endpanel {

inline constexpr std::string_view kUpArrow = "5_xiaotubiao_yq/pvp_shangshen.astc";
inline constexpr std::string_view kDownArrow = "5_xiaotubiao_yq/pvp_xiajiang.astc";

// Nothing happens where the parent or the node at the path is missing (or no text).
void setText(engine::Node* parent, std::string_view path, const std::string& text);
void setShown(engine::Node* parent, std::string_view path, bool shown);
// The nodes found at the paths, in one line with the gap.
void inOneLine(engine::Node* parent, std::initializer_list<std::string_view> paths, double gap);

enum class ChangeText { Absolute, Signed };
// The up arrow for a change above 0, the down arrow below, and the whole change (its absolute
// value, or with its minus sign) in the label; both hidden when the change is 0.
void showChange(engine::Node* parent, std::string_view arrow, std::string_view label, double change,
                ChangeText text = ChangeText::Absolute);

}  // namespace endpanel
