#pragma once
// Collects log lines for the life of the object, for tests that check what was logged.

#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"

namespace test {

class LogCapture {
public:
    LogCapture() {
        previous_ = setLogSink([this](LogLevel level, std::string_view line) {
            lines_.push_back({level, std::string(line)});
        });
    }
    ~LogCapture() { setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    size_t count(LogLevel level, std::string_view part = {}) const {
        size_t n = 0;
        for (const auto& l : lines_)
            n += l.level == level && l.text.find(part) != std::string::npos;
        return n;
    }
    bool contains(std::string_view part) const {
        for (const auto& l : lines_)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    // Every line so far, in order.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& l : lines_)
            out.push_back(l.text);
        return out;
    }

private:
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines_;
    LogSink previous_;
};

}  // namespace test
