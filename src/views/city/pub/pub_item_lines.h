#pragma once
// The lists of the draw popups: a group's title line and its items in lines of a fixed count,
// each a tappable icon without count that opens the item's tip. Items are added one at a time,
// so a cooperative task can build a long list over several frames.

#include <string>

#include "base/value.h"

namespace engine {
class Layout;
class ListView;
}  // namespace engine

namespace pub {

void appendTitle(engine::ListView& list, const std::string& text);

class ItemLines {
public:
    // placement: the tip's placement member, nil for the common one.
    ItemLines(engine::ListView& list, int perLine, double scale, Value placement = Value());
    // The next icon: on the open line, or on a new line "line_<n>" (counted over the list) once
    // the open one is full. The cell is named "item_<id>".
    void add(const Value& itemId);
    // The next add starts a new line.
    void endGroup() { line_ = nullptr; }

private:
    engine::ListView& list_;
    int perLine_;
    double scale_;
    Value placement_;
    engine::Layout* line_ = nullptr;
    int inLine_ = 0;
    int lines_ = 0;
};

}  // namespace pub
