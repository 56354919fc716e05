// Random markup into the rich-text parser, the word wrapping and the widget layout, at a width,
// size and language taken from the first bytes, with pictures and a sprite frame in the manifest
// and a stream revealed to a length. Player text escaped into markup must come back as one
// literal run. No crash, no hang, no sanitizer report.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/log.h"
#include "def/app_def.h"
#include "engine/resource_manifest.h"
#include "engine/sprite_frame_cache.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/richtextstream.h"

namespace {

struct Fixture {
    Fixture() {
        setLogSink([](LogLevel, std::string_view) {});  // refused picture paths are logged
        auto doc = jsonDecode(R"({
            "pictures": {"icon.png": [30, 30], "wide.png": [900, 40], "tiny.png": [0, 0],
                         "../up.png": [5, 5]},
            "sheets": {"s.plist": {"texture": "s.png", "size": [64, 64],
                                   "frames": {"frame_a": [0, 0, 20, 20]}}}})");
        if (!doc || !engine::ResourceManifest::instance().loadFromValue(*doc)) std::abort();
        if (!engine::SpriteFrameCache::instance().addSpriteFramesWithFile("s.plist")) std::abort();
    }
};

constexpr const char* kLanguages[] = {"en", "cn", "tc", "vn"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fx;
    if (size < 3) return 0;
    // Widths from -8 to 1012, sizes from 0 to 63, one of the languages.
    const double width = static_cast<double>(data[0]) * 4 - 8;
    const double fontSize = data[1] & 63;
    app::LANGUAGE = kLanguages[(data[1] >> 6) & 3];
    const size_t reveal = data[2];
    const std::string markup(reinterpret_cast<const char*>(data + 3), size - 3);

    auto elements = richtext::parse(markup, fontSize);
    (void)richtext::wrap(elements, width);
    auto block = richtext::createWithWidth(markup, fontSize, width, engine::Color3B::white(),
                                           engine::TextHAlignment::Center, 4);
    (void)block.widget->getLaidOutText();
    (void)richtext::createWithWidth4Chat(markup, fontSize, width);

    richtext::RichItems items = {markup, richtext::RichRecord{.text = markup, .image = markup}};
    (void)richtext::createMultiWithWidth(std::vector<richtext::RichContent>{markup, items},
                                         fontSize, width);

    RichTextStream stream(markup, fontSize, width);
    stream.showByLength(reveal);
    stream.showByLength(reveal * 7);
    stream.clear();

    // Typed text stays one literal run, whatever it holds.
    auto literal = richtext::parse("#C3#" + richtext::escape(markup) + "#R#", fontSize);
    std::string expected;
    for (char c : markup)
        if (c != '\x0E' && c != '\x0F') expected += c;
    if (expected.empty() ? !literal.empty()
                         : literal.size() != 1 || literal[0].text != expected ||
                               literal[0].kind != engine::RichElement::Kind::Text)
        std::abort();
    return 0;
}
