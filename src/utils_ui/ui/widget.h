#pragma once
// widgettool: a screen's layout loaded by name with the sprite sheets it needs, adapted to
// screens wider or taller than the design area, its fixed texts translated and every leaf node
// reachable as a member of the layout's root; and the removal of whatever code added later.
//
// Loading (getWidgetFromFile): the sheet list "res/ui/Json/csjson_plst.json" (read again on every
// call) names, under "<name>.json", the sheets to load first; each sheet's texture is its path
// with ".plist" replaced by ".astc". Then the layout "res/ui/Json/<name>.json" is read, adapted,
// indexed and translated.
//
// The adaptation table: `defaultNodes`, for every layout, and one member per layout file name
// ("ui_main.json"), each a map from the name of a direct child of the root to its entry (edges,
// slide-in; engine/ui/layout_reader.h). The table is the content file "res/ui/uiadapt_config.json"
// together with the layouts' own adaptation sections; a layout's member is the file's member with
// the layout's section over it, and an entry of the member replaces a `defaultNodes` entry of the
// same name. Positions are computed from the position a node had before its first adaptation
// (`originUIPos`), so adapting again places nodes where the first adaptation did.
//
// Members: every leaf (a node without children, in depth-first child order) becomes a member of
// the root under its name, unless the root already answers to the name: an earlier leaf of that
// name, or one of the operations of a node (such as "get"). Such leaves stay reachable by path.

#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/result.h"
#include "base/value.h"
#include "engine/node.h"
#include "engine/ui/layout_reader.h"

namespace widgettool {

inline constexpr std::string_view kSheetListFile = "res/ui/Json/csjson_plst.json";
inline constexpr std::string_view kAdaptConfigFile = "res/ui/uiadapt_config.json";
inline constexpr std::string_view kOriginPosField = "originUIPos";

struct UIWidget {
    Ref<engine::Node> root;
    // The sheets loaded for it, in order; empty when none.
    std::vector<std::string> plists;
};

// An error when the layout file is missing or malformed.
[[nodiscard]] Result<UIWidget> getWidgetFromFile(std::string_view name);
// Applies the adaptation table to the root's direct children; the layout path names the layout
// ("res/ui/Json/ui_main.json").
void adaptUIWidget(engine::Node& root, std::string_view layoutPath);
// Marks every node below the root as coming from the layout, makes the leaves members of the root
// and translates them.
void traversalUINodeNamesForEasy(engine::Node& root, std::string_view layoutPath);
// The fixed text of one node by its name: a name containing "sm_" gives a text-bearing node its
// text from the layout string table; otherwise a text field whose name contains "input_" gets its
// placeholder (langtool::layoutText).
void translate(engine::Node& node);
// Removes every node below the root that does not come from the layout file, with what is below
// it.
void clean(engine::Node& root);

// The member of the root by name; null when there is none or it is gone.
engine::Node* member(const engine::Node& root, std::string_view name);
// Whether a name is one of the operations of a node, which a leaf cannot take as a member.
bool isNodeOperation(std::string_view name);

// Replaces the content file's table (tests, tools); nil goes back to reading the file.
void setAdaptConfig(const Value& table);
// The entries for a layout file name ("ui_main.json"), merged as described above.
std::vector<engine::LayoutAdaptation> adaptEntriesFor(std::string_view layoutPath);

}  // namespace widgettool
