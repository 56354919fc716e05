// attr-calc: a hero's attribute totals over a content root, to hold the calculator against a
// computation by hand or by script.
//
//     attr-calc --root DIR --hero FILE.json [--ext FILE.json]
//
// DIR holds the content (design tables under DIR/res/config). The hero file holds a hero record
// as the hero model keeps it (cardId, star, starStep, quality, level, equips, connections, trans,
// skin), the bonus file a bonus record (weapon, treasure, planAttrs, haremAttrs, godAttrs,
// gemAttrs, techAttrs, frameAttrs, titleAttrs, collectionAttrs). Prints the totals as one JSON
// object, every attribute in the order of game::ATTRS with 17 significant digits, so the output
// reads back to the same doubles. Log lines (a hero without an attribute row) go to standard
// error. --help prints the usage. Bad arguments or input give one line on standard error (an
// unknown option the usage after it) and exit 2.

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "program_args.h"
#include "utils/easy/calc_attr.h"
#include "utils/foo/func.h"

namespace {

constexpr std::string_view kUsage =
    "usage: attr-calc --root DIR --hero FILE.json [--ext FILE.json]\n"
    "  --root  the content root: the design tables under DIR/res/config\n"
    "  --hero  a hero record (a JSON object with a whole-number cardId)\n"
    "  --ext   a bonus record (a JSON object)\n"
    "prints the hero's attribute totals as one JSON object (docs/attr-calc.md)\n";

struct Options {
    bool help = false;
    std::string unknown;
    std::string root;
    std::string hero;
    std::string ext;
};

int fail(const std::string& message) {
    return program_args::refuse("attr-calc", message);
}

// The options, or the error line.
Result<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (program_args::isHelp(a)) {
            o.help = true;
            return o;
        }
        if (a != "--root" && a != "--hero" && a != "--ext") {
            if (!program_args::isOption(a))
                return Error{"unexpected argument \"" + std::string(a) + "\""};
            o.unknown = a;
            return o;
        }
        if (i + 1 >= argc) return Error{std::string(a) + " needs a value"};
        std::string& field = a == "--root" ? o.root : a == "--hero" ? o.hero : o.ext;
        field = argv[++i];
    }
    if (o.root.empty() || o.hero.empty()) return Error{"--root and --hero are needed"};
    return o;
}

// A JSON object from a file, keys that read as numbers made numbers (as server data arrives).
Result<Value> readRecord(const std::string& path, std::string_view what) {
    auto text = readWholeFile(path);
    if (!text) return Error{path + ": " + text.error().message};
    auto decoded = jsonDecode(*text);
    if (!decoded) return Error{path + ": " + decoded.error().message};
    // [] decodes as {} does: the text tells them apart.
    if (!jsonTextIsObject(*text))
        return Error{path + ": not a " + std::string(what) + " (a JSON object)"};
    return keyToNumber(*decoded);
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = parse(argc, argv);
    if (!parsed) return fail(parsed.error().message);
    const Options& o = *parsed;
    if (o.help) return program_args::printUsage(kUsage);
    if (!o.unknown.empty()) return program_args::refuseOption("attr-calc", o.unknown, kUsage);
    setLogSink([](LogLevel, std::string_view line) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });

    if (auto loaded = tsv::load(o.root + "/res/config"); !loaded)
        return fail(loaded.error().message);
    auto hero = readRecord(o.hero, "hero record");
    if (!hero) return fail(hero.error().message);
    if (!hero->get("cardId").isIntegral()) return fail(o.hero + ": no whole-number cardId");
    Value ext;
    if (!o.ext.empty()) {
        auto read = readRecord(o.ext, "bonus record");
        if (!read) return fail(read.error().message);
        ext = *read;
    }

    easy::loadCalcAttr();
    Value totals = calcAttrHelper->calcTotalKV(*hero, ext);
    std::string out = "{";
    for (const auto& [name, rule] : game::ATTRS) {
        const double v = totals.getNumber(Value(name));
        if (!std::isfinite(v)) return fail(std::string(name) + " is not a finite number");
        out += (out.size() > 1 ? ",\n  \"" : "\n  \"") + std::string(name) + "\": ";
        out += numberToText17(v);
    }
    out += "\n}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
