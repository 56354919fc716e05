// Random bytes into the channel file reader. Every input gives the record, whose values are all
// texts, numbers or booleans, or an error with a byte position inside the input. No crash, no
// hang, no sanitizer report.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "def/channel_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<Value> r = app::parseChannelFile(text);
    if (!r) {
        if (!r.error().hasPosition() || r.error().position > size) std::abort();
        return 0;
    }
    r->asTable().forEach([](const Value& key, const Value& v) {
        if (!key.isString() || !(v.isString() || v.isNumber() || v.isBool())) std::abort();
    });
    return 0;
}
