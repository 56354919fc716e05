#pragma once
// The font name that labels and rich text hand the installed metric (text_metrics.h): the font's
// own name, with a mark for bold text, so that a metric of real fonts measures the face the text
// is drawn in. The fixed metric reads neither.

#include <string>
#include <string_view>
#include <utility>

namespace engine {

inline constexpr std::string_view kBoldFaceMark = "#bold";

inline std::string faceName(std::string_view fontFile, bool bold) {
    std::string name(fontFile);
    if (bold) name += kBoldFaceMark;
    return name;
}

// The font of a face name, and whether the face is bold.
inline std::pair<std::string_view, bool> splitFaceName(std::string_view face) {
    if (face.ends_with(kBoldFaceMark))
        return {face.substr(0, face.size() - kBoldFaceMark.size()), true};
    return {face, false};
}

}  // namespace engine
