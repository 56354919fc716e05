#pragma once
// The layout loader: builds a node tree from a layout file of our own JSON format
// ("res/ui/Json/<name>.json", docs/layout-format.md).
//
// Every node built from the file carries the layout mark (isFromLayoutFile), so nodes added by
// code can be told apart and cleaned away. The leaves (nodes without children) are indexed by
// name in depth-first child order; when two leaves share a name the first one keeps it. The
// optional adaptation section (nodes kept at screen edges, with their slide-in) is handed back
// as data; applying it needs the display geometry and belongs to the client.
//
// A malformed file is an error naming the node path and the field (a node type the loader does
// not know, a field of the wrong kind, nesting deeper than kMaxLayoutDepth). A picture, font or
// skeleton the content lacks is not: the node is built without it and the miss is logged.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/result.h"
#include "base/value.h"
#include "engine/node.h"

namespace engine {

inline constexpr int kMaxLayoutDepth = 64;
// The user field that marks nodes built from a layout file.
inline constexpr std::string_view kLayoutMark = "isOriginUINode_";

struct LayoutAdaptation {
    std::string node;           // a direct child of the root, by name
    int x = 0;                  // -1 keeps to the left edge, 1 to the right, 0 neither
    int y = 0;                  // -1 keeps to the bottom edge, 1 to the top, 0 neither
    bool ignoreBorder = false;  // the reserved border of very wide screens is not kept free
    int slide = 0;              // entrance slide: 1 from the left, 2 right, 3 above, 4 below
    double slideSeconds = 0.25;
};

class LayoutTree {
public:
    const std::string& getName() const { return name_; }
    const Ref<Node>& getRoot() const { return root_; }
    const std::vector<LayoutAdaptation>& getAdaptation() const { return adaptation_; }
    // The first leaf of that name; null when none (or when it is gone).
    Node* leaf(std::string_view name) const;
    // Every indexed leaf name, in name order.
    std::vector<std::string> leafNames() const;
    size_t nodeCount() const { return nodeCount_; }

private:
    friend Result<LayoutTree> loadLayoutFromValue(const Value& doc, std::string name);
    std::string name_;
    Ref<Node> root_;
    std::vector<LayoutAdaptation> adaptation_;
    std::map<std::string, WeakRef<Node>, std::less<>> leaves_;
    size_t nodeCount_ = 0;
};

// "res/ui/Json/<name>.json".
std::string layoutPath(std::string_view name);
[[nodiscard]] Result<LayoutTree> loadLayout(std::string_view name);
[[nodiscard]] Result<LayoutTree> loadLayoutFromText(std::string_view text, std::string name);
[[nodiscard]] Result<LayoutTree> loadLayoutFromValue(const Value& doc, std::string name);

bool isFromLayoutFile(const Node& node);

// The keys a node record of that type may hold: the common ones, the widget ones for widgets and
// its own. Null for a type the loader does not know.
const std::vector<std::string_view>* layoutNodeKeys(std::string_view type);
// The keys of a layout's node records that their type does not read (misspelt or misplaced), as
// "<path>: <key>" in document order, and the nodes of unknown types. The loader ignores such
// keys; a content check reports them.
std::vector<std::string> unknownLayoutKeys(const Value& doc);

// An adaptation section (node name to its entry, as in a layout file), checked entry by entry;
// errors start with `where`. Entries come in the section's order.
[[nodiscard]] Result<std::vector<LayoutAdaptation>> readLayoutAdaptation(const Value& section,
                                                                         const std::string& where);

}  // namespace engine
