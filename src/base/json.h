#pragma once
// JSON reading into Value and writing with the wire rules.
//
// Reading: arrays become tables keyed 1..n, objects tables with string keys in document order;
// null is absent (an object member is dropped, an array slot becomes a gap); integers that fit
// int64 stay integers, other numbers are reals. Invalid input gives an Error with a byte
// position, never a crash; nesting deeper than kJsonMaxDepth is invalid input.
//
// Writing: a table whose keys are exactly 1..n is an array; every other table (gaps, other keys,
// the empty table) is an object with string keys; integers in full, reals in the shortest form
// with at most 14 significant digits; "/" is never escaped; strings are escaped per RFC 8259.
// Non-finite reals, handles and callables are written as null; keys that are not numbers or
// strings are left out.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/value.h"

inline constexpr size_t kJsonMaxDepth = 1024;

[[nodiscard]] Result<Value> jsonDecode(std::string_view text);
// The name of the simdjson kernel whose UTF-8 check the fast decode uses ("haswell" where the
// processor has it), for the benchmarks' figures.
std::string jsonDecodeKernel();
// Whether the text's value is an object: its first byte past white space is "{". An empty array
// and an empty object decode to the same empty table; a file that must hold a record is checked
// with this.
bool jsonTextIsObject(std::string_view text);

// How texts are read. FromText reads every key and every string value that reads as a finite
// number (parseFiniteNumber) as that number, in the same pass: the form in which successful
// server replies are merged. When two keys read as one number, the later in the text wins.
enum class JsonNumbers { AsWritten, FromText };
[[nodiscard]] Result<Value> jsonDecode(std::string_view text, JsonNumbers numbers);
// jsonDecode(text, numbers) of a text that its caller lets go of once it is read. A large text
// that the one-pass reader reads whole, and whose root object's member `member` is the number
// `memberIs` (any text when `member` is empty), gives its pages back as they are read, so that it
// and its values never stand in memory whole together, and is empty on return; any other text is
// left as it was, for its caller to read again.
[[nodiscard]] Result<Value> jsonDecodeReleasing(std::string& text, JsonNumbers numbers,
                                                std::string_view member = {},
                                                const Value& memberIs = Value());
// jsonDecode through simdjson's document alone: the road of every text that the one-pass reader
// (base/json_reader.h) leaves, and the reference its tests compare it with.
[[nodiscard]] Result<Value> jsonDecodeThroughDocument(std::string_view text, JsonNumbers numbers);

// Strict reading, for data files in which a dropped or replaced entry would go unnoticed: null
// anywhere, and an object member whose name an earlier member of the same object has, are errors
// (jsonDecode drops the one and lets the later of the two win). Otherwise as jsonDecode.
struct JsonFault {
    enum class Kind { Invalid, Null, RepeatedName, RepeatedNumber };
    Kind kind = Kind::Invalid;  // Invalid: not JSON at all; the error has the byte position
    // Where: the keys from the root down to the null or the repeated member, member names as
    // texts and array positions from 1; empty for a document that is null. For RepeatedNumber,
    // the number that two member names of the root read as.
    std::vector<Value> path;
};
// How strict reading keys the members of a root object: by their names, or, as design tables key
// their rows, by the number a name reads as (numericKey). Two names of one number ("7" and "7.0")
// are then a RepeatedNumber fault, reported only when the text has no fault of another kind.
enum class JsonRootKeys { Names, Numbers };
[[nodiscard]] Result<Value> jsonDecodeStrict(std::string_view text, JsonFault* fault = nullptr,
                                             JsonRootKeys rootKeys = JsonRootKeys::Names);

// The text the writer gives a number: an integer in full, a finite real in the shortest form
// with at most 14 significant digits, a non-finite real "null". Whatever must match the wire (a
// signature) takes numbers in this form.
std::string jsonNumberText(const Value& number);

enum class JsonStyle { Compact, Pretty };
// Throws ValueKindError when the value nests deeper than kJsonMaxDepth (a cycle).
std::string jsonEncode(const Value& v, JsonStyle style = JsonStyle::Compact);
void jsonEncodeTo(std::string& out, const Value& v, JsonStyle style = JsonStyle::Compact);
