// Random text into the layout reader, as a layout file of the shipped content would reach it:
// JSON into a node tree with every widget type, pictures and sprite frames of the shipped
// manifest, an adaptation section and the leaf index; then the key check over the same document.
// Every input gives a tree or an error. No crash, no hang, no sanitizer report.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/log.h"
#include "engine/content_files.h"
#include "engine/ui/layout_reader.h"

namespace {

struct Fixture {
    Fixture() {
        setLogSink([](LogLevel, std::string_view) {});  // missing pictures are logged
        engine::content::setRoot(GAME_SOURCE_ROOT);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fx;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto tree = engine::loadLayoutFromText(text, "fuzz");
    if (tree) {
        if (!tree->getRoot()) std::abort();
        for (const std::string& name : tree->leafNames())
            if (!tree->leaf(name)) std::abort();
        for (const auto& a : tree->getAdaptation())
            if (a.x < -1 || a.x > 1 || a.y < -1 || a.y > 1 || a.slide < 0 || a.slide > 4)
                std::abort();
    }
    if (auto doc = jsonDecode(text)) (void)engine::unknownLayoutKeys(*doc);
    return 0;
}
