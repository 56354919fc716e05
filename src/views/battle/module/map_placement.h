#pragma once
// The placement of a map row of the design table `map_info`: each part (`close`, `mid`, `long`
// as ground; `closePendant`, `midPendant`, `longPendant`, `frontPendant` as decoration) holds a
// list of elements, one element record or a plain text (the element {res = text}). An element is
// drawn frontTile + 1 times side by side and, when the row has `tile` {step, count} and the
// element is not `noTile`, again at each of count steps to the right. The battle stage and the
// screens that show a battle map as their background draw through it.
//
// A `res` that is not a text, is absolute or holds a ".." step is logged and the element
// skipped; an element that is neither a record nor a text likewise. An element without `res`
// shows kMissingResPath.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"

namespace engine {
class Node;
}

namespace map_placement {

inline constexpr std::string_view kMissingResPath = "res/map/caodi2.astc";

enum class PartKind { Ground, Decoration };

struct Part {
    std::string_view field;
    PartKind kind;
};
// The parts of a row in the order they are built.
inline constexpr std::array<Part, 7> kParts{{
    {"close", PartKind::Ground},
    {"mid", PartKind::Ground},
    {"long", PartKind::Ground},
    {"closePendant", PartKind::Decoration},
    {"midPendant", PartKind::Decoration},
    {"longPendant", PartKind::Decoration},
    {"frontPendant", PartKind::Decoration},
}};

// The path of a ground element's res on a map: the map's own folder first, when the picture
// is there. Nothing for a res refused as a path.
std::optional<std::string> groundPath(std::string_view mapName, const Value& res);
// The path of a decoration's res: a particle system, or a skeleton file under res/spine/.
std::optional<std::string> decorationPath(const Value& res);

// Draws the elements of one part of the row of mapName into the node; `tile` is the row's.
void addPart(std::string_view mapName, const Value& part, PartKind kind, engine::Node& into,
             const Value& tile);

}  // namespace map_placement
