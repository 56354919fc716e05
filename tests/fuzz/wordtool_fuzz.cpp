// Random text into the checks of typed text and the forbidden-word filter, in a language taken
// from the first byte, over a word table of our own with words in Latin, Vietnamese and Chinese
// script. The marks the filter finds lie inside the text, in ascending order. No crash, no hang,
// no sanitizer report.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "utils/wordtool.h"

namespace {

constexpr std::string_view kWords = R"({
    "1": {"en": "ab", "cn": "外挂", "tc": "外掛", "vn": "xấu"},
    "2": {"cn": "代练", "en": "bad word"},
    "3": {"en": "", "cn": "坏"},
    "4": {"en": "a", "vn": "đ"}
})";

constexpr const char* kLanguages[] = {"en", "cn", "tc", "vn"};

struct Fixture {
    Fixture() {
        setLogSink([](LogLevel, std::string_view) {});
        auto words = jsonDecode(kWords);
        if (!words) std::abort();
        Ref<Table> rows = Table::make();
        words->asTable().forEach(
            [&](const Value& k, const Value& row) { rows->set(numericKey(k), row); });
        tsv::setStore(makeMap({{"common", makeTable()},
                               {"data", makeMap({{"forbidden_words", Value(std::move(rows))}})}}));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fx;
    if (size < 1) return 0;
    app::LANGUAGE = kLanguages[data[0] & 3];
    wordtool::load();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    (void)wordtool::checkAccountValid(text, data[0] >> 4, 12);
    (void)wordtool::checkWordNum(text, 2, 16);
    (void)wordtool::getWordNum(text);
    (void)wordtool::checkValidWord(text);
    for (auto findAll : {wordtool::FindAll::No, wordtool::FindAll::Yes}) {
        wordtool::WordCheck check = wordtool::checkStrValid(text, findAll);
        for (size_t i = 0; i < check.marks.size(); ++i) {
            if (check.marks[i] >= text.size()) std::abort();
            if (i > 0 && check.marks[i] < check.marks[i - 1]) std::abort();
        }
    }
    (void)wordtool::replacewordtool(text);
    (void)wordtool::replacewordtool(text, "");
    (void)wordtool::replacewordtool(text, "**");
    return 0;
}
