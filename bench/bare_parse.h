#pragma once
// simdjson's bare parse of a text on each kernel the processor runs ("icelake", "haswell",
// "westmere", "fallback"), so that the decode benchmarks take their ratios against the fastest
// one on the machine and print which it was.

#include <simdjson.h>

#include <algorithm>
#include <string>

#include "base/clock.h"

namespace bench {

struct BareParse {
    std::string kernel;  // the fastest
    double seconds = 1e9;
    std::string all;  // "haswell 0.26 ms, westmere 0.41 ms, ..."
};

inline BareParse fastestBareParse(const std::string& text, int runs) {
    BareParse best;
    const simdjson::implementation* active = simdjson::get_active_implementation();
    simdjson::padded_string padded(text);
    for (const simdjson::implementation* kernel : simdjson::get_available_implementations()) {
        if (!kernel->supported_by_runtime_system()) continue;
        simdjson::get_active_implementation() = kernel;
        simdjson::dom::parser parser;
        double fastest = 1e9;
        for (int i = 0; i < runs; ++i) {
            const double t0 = clocks::monotonicSeconds();
            simdjson::dom::element doc;
            auto error = parser.parse(padded).get(doc);
            const double t = clocks::monotonicSeconds() - t0;
            if (!error) fastest = std::min(fastest, t);
        }
        char line[96];
        std::snprintf(line, sizeof line, "%s%s %.1f us", best.all.empty() ? "" : ", ",
                      kernel->name().c_str(), fastest * 1e6);
        best.all += line;
        if (fastest < best.seconds) {
            best.seconds = fastest;
            best.kernel = kernel->name();
        }
    }
    simdjson::get_active_implementation() = active;
    return best;
}

}  // namespace bench
