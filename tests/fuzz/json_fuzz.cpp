// Random bytes into the JSON reader that every server reply passes, as written and with numbers
// read from texts (the form replies are merged in), then into the writer and the logger's
// redacted printing of what was read. A failure has a byte position inside the input; what the
// writer writes reads back; the one-pass reader gives exactly what simdjson's document gives,
// kinds, bits and walk order alike, and again after the same edit of every table of both. Each
// input is read alone and as a list of copies large enough for records of the same names to share
// their keys. No crash, no hang, no sanitizer report.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/json_reader.h"
#include "base/log.h"

namespace {

bool sameToTheBit(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    if (a.isReal()) {
        const double x = a.asNumber(), y = b.asNumber();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    const Table* ta = a.tablePtr();
    const Table* tb = b.tablePtr();
    if (!ta) return a == b;
    if (ta->size() != tb->size()) return false;
    auto ia = ta->begin(), ib = tb->begin();
    for (; ia != ta->end(); ++ia, ++ib) {
        const auto [ka, va] = *ia;
        const auto [kb, vb] = *ib;
        if (!sameToTheBit(ka, kb) || !sameToTheBit(va, vb)) return false;
    }
    return true;
}

// The same edit in every table, innermost first: its first text key removed, one key added.
// Records read with the same names share their keys, so an edit of one must reach no other.
void editEveryTable(const Value& v) {
    Table* t = v.tablePtr();
    if (!t) return;
    Value first;
    t->forEach([&](const Value& k, const Value& child) {
        editEveryTable(child);
        if (first.isNil() && k.isString()) first = k;
    });
    if (!first.isNil()) t->set(first, Value());
    t->set("added by the fuzzer", 1);
}

// The read that builds nothing takes a text whole exactly when the one-pass reader does, and
// finds the root's last number member "code" as it reads; a releasing read of a text it takes
// gives what the one-pass reader gives.
void checkPasses(std::string_view text, JsonNumbers numbers) {
    Value direct, found;
    const bool read = jsonReadDirect(text, numbers, JsonStrict::No, JsonRootKeys::Names, direct);
    if (jsonReadsWhole(text, numbers, "code", found) != read) std::abort();
    if (!read) return;
    // A text read as a number is no number to the check.
    const Value code = direct.get("code");
    const bool sameNumber = found.isNumber() && sameToTheBit(found, code);
    const bool readFromText = numbers == JsonNumbers::FromText && found.isBool() && code.isNumber();
    if (!sameNumber && !readFromText && (found.isNumber() || code.isNumber())) std::abort();
    std::string copy(text);
    Value released;
    if (!jsonReadDirectReleasing(copy, numbers, released) || !copy.empty() ||
        !sameToTheBit(released, direct))
        std::abort();
}

// The checks named at the head of this file, on one text.
void checkText(std::string_view text) {
    for (JsonNumbers numbers : {JsonNumbers::AsWritten, JsonNumbers::FromText}) {
        checkPasses(text, numbers);
        Result<Value> v = jsonDecode(text, numbers);
        Result<Value> document = jsonDecodeThroughDocument(text, numbers);
        if (v.ok() != document.ok() || (v.ok() && !sameToTheBit(*v, *document))) std::abort();
        if (!v) {
            if (!v.error().hasPosition() || v.error().position > text.size()) std::abort();
            continue;
        }
        std::string written = jsonEncode(*v);
        if (!jsonDecode(written).ok()) std::abort();
        (void)jsonEncode(*v, JsonStyle::Pretty);
        (void)describeRedacted(*v);
        editEveryTable(*v);
        editEveryTable(*document);
        if (!sameToTheBit(*v, *document)) std::abort();
    }
}

// A list of copies of the input, at least this long: a text as large as those whose records share
// their keys, with records of the same names in every copy.
constexpr size_t kLargeText = size_t{17} << 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        setLogSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    checkText(text);
    if (size == 0) return 0;
    std::string copies = "[";
    while (copies.size() < kLargeText) {
        copies += text;
        copies += ',';
    }
    copies.back() = ']';
    checkText(copies);
    return 0;
}
