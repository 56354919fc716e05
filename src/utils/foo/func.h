#pragma once
// The global value helpers of the utilities: object tests, copies in depth, conversion of keys
// and numeric texts of server and stored data, normalising of reward lists, random selection and
// developer dumps.

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "base/value.h"

class MyRandom;

// The caller's file and line: std::source_location where the compiler has it. clang 14, which
// builds the fuzz targets, lacks the builtin behind it, and its older builtins give the same.
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
struct SourceLocation {
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE()) noexcept {
        return SourceLocation{file, line};
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }
    const char* file_ = "";
    unsigned line_ = 0;
};
#endif

// Data nested deeper than this is treated as a cycle: the helpers that recurse on data throw
// ValueKindError instead of exhausting the stack.
inline constexpr int kMaxDataDepth = 1024;

// True for an engine object: a handle that carries the engine's reference count.
bool isCCObject(const Value& x);
// True for a value that the containers co-own (every handle holds a reference).
bool isRef(const Value& x);
bool isCallable(const Value& x);

// Copies in depth; tables are copied, everything else is shared.
Value deepCopy(const Value& v);
Value clone(const Value& v);

// true when the path names a ".skel" file; else the byte position (from 1) of ".json" in it;
// else nil.
Value isSpineFilePath(std::string_view path);

// Numbers of server and stored data. A text reads as a number when, apart from surrounding white
// space, it is a finite decimal number or a hexadecimal integer after 0x (base/number.h).
// - fmtTableKV2Number: a copy in depth whose numeric-looking keys and text values become numbers;
//   a text that reads as an infinity or NaN stays a text. Applied to a non-table it converts the
//   value itself.
// - keyToNumber: converts keys the same way and leaves values as they are.
// When two keys of one table read as the same number ("1" and "01"), the entry later in the
// table's walk order wins.
// - keyToString: a copy in depth whose number keys are texts (integers in full, reals with 14
//   significant digits); other non-text keys take their developer text.
// None of them changes its argument.
Value fmtTableKV2Number(const Value& v);
Value keyToNumber(const Value& v);
Value keyToString(const Value& v);
// The JSON text of keyToString of the value.
std::string jsonEncodeMap(const Value& v);

// a + b for numbers: integers stay integers unless the sum overflows; anything else throws
// ValueKindError.
Value addNumbers(const Value& a, const Value& b);

// Normalised data with a flag telling whether the input already had that shape.
struct CheckedData {
    Value data;
    bool isTable = false;
};
// Value false or nil with a default (not nil): {default, false}. Otherwise a non-table gives
// {{value}, false}; a table gives {value, true}.
CheckedData checkTableData(const Value& v, const Value& def = Value());
// Reward data as a list of lists: a single id, one pair {id, count} or a list of pairs.
// Value false or nil with a default: {default, false}. A non-table gives {{{value}}, false}; a
// table whose first element (element 1 of a list, else the first entry in walk order) is not a
// table, the empty table included, gives {{value}, false}; any other table {value, true}.
CheckedData checkTable2Data(const Value& v, const Value& def = Value());

enum class Repeat { No, Yes };
// Picks count elements at random with a battle's seeded generator:
// - count below 1, or an empty list: a new empty list;
// - count 1: a new list of one element at a drawn position;
// - length at most count: the list itself without Repeat; with Repeat, a new list of count
//   elements, the list's own in order followed by elements at drawn positions;
// - otherwise the list itself, reduced in place to count elements (each round draws a position
//   of the current length, moves the last element there and drops the last position).
Value tableGetRandom(MyRandom& rng, const Value& list, int64_t count = 1,
                     Repeat repeat = Repeat::No);

// The sum over the table's values of the entry count of each table value, and 1 for any other.
int64_t getTable2DataCount(const Value& map);

enum class ShowClass { No, Yes };
// The developer dump of a value as text: framed by "++++------------------------------" lines,
// one line per field, tables indented below their key, a table met again shown as {.key}, the
// depth limit shown as " ... [table]", fields named "class" left out unless asked for, cut after
// 50000 characters with " ... more".
std::string dumpText(const Value& v, std::string_view tag = {}, int depth = 999,
                     ShowClass showClass = ShowClass::No,
                     SourceLocation where = SourceLocation::current());
// Logs dumpText when DEBUG is 2 or more; nothing for nil or false.
void print_r(const Value& v, std::string_view tag = {}, int depth = 999,
             ShowClass showClass = ShowClass::No, SourceLocation where = SourceLocation::current());
// Each byte as two upper-case hexadecimal digits followed by a blank.
std::string hexText(std::string_view text);
void print_hex(std::string_view text);
