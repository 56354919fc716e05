#pragma once
// The markup of help texts: one line of a help text (the text between two "|") read into the
// elements the help screen lays out.
//
// A tag is "<", one or more of "c", "/" and digits, then ">"; any other "<" is text. Tags nest
// on a stack: a tag starting with "/" closes the innermost open tag, whatever number follows it
// (with nothing open it is ignored); any other tag opens the number written after its first
// character ("<c50>" opens 50). Each piece of text between tags takes the kind of the innermost
// open tag; its fields are separated by "\", and a missing or empty field takes its default:
//
//   none  the text (colour 24, size 30)
//   0     a number added to the start of the elements after it in the line
//   10    text, colour (1), size (30): the screen's title
//   50    text, colour (24), size (30)
//   101   picture path, scale (1): an image
//   102   item id, count (1), scale (0.6): an item icon
//   103   title format ("%s" takes the range), colour (12), size (30), an unused field, column
//         width (200): the rank brackets of the screen's reward table
//   104   tab key, tab key ...: the names of the tabs
//
// A piece under any other number is dropped. The parser is a loop with its own stack, so no
// markup can nest it deeper; nothing in it fails.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace help {

enum class ElementKind { Shift, Title, Text, Image, Item, Brackets };

struct Element {
    ElementKind kind = ElementKind::Text;
    // Title and Text: the text; Image: the picture path; Brackets: the title format.
    std::string text;
    // Text: the text cut into lines of the screen's width (the screen fills it).
    std::vector<std::string> lines;
    int colour = 24;
    double size = 30;
    // Shift: the points added to the start of the elements after it.
    double shift = 0;
    // Image and Item.
    double scale = 1;
    // Item: the id as written (a number when it reads as one) and the count.
    Value itemId;
    double count = 1;
    // Brackets: where the first reward icon starts, from the line's start.
    double columnWidth = 200;

    bool operator==(const Element&) const = default;
};

struct Line {
    std::vector<Element> elements;
    // The tab keys of the last tag 104 of the line.
    std::optional<std::vector<std::string>> tabs;
};

Line parseLine(std::string_view line);

}  // namespace help
