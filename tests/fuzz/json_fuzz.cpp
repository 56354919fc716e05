// Random bytes into the JSON reader that every server reply passes, as written and with numbers
// read from texts (the form replies are merged in), then into the writer and the logger's
// redacted printing of what was read. A failure has a byte position inside the input; what the
// writer writes reads back. No crash, no hang, no sanitizer report.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        setLogSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (JsonNumbers numbers : {JsonNumbers::AsWritten, JsonNumbers::FromText}) {
        Result<Value> v = jsonDecode(text, numbers);
        if (!v) {
            if (!v.error().hasPosition() || v.error().position > size) std::abort();
            continue;
        }
        std::string written = jsonEncode(*v);
        if (!jsonDecode(written).ok()) std::abort();
        (void)jsonEncode(*v, JsonStyle::Pretty);
        (void)describeRedacted(*v);
    }
    return 0;
}
