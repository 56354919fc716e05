/*
 * Derives a placeholder's look from a picture's name: a background colour, a short caption and a
 * caption colour that contrasts with it. The colour comes from a hash of the full name, so a name
 * keeps its colour from run to run.
 */
#include "engine/sdl/placeholder.h"

#include <cmath>
#include <cstdint>

namespace engine::sdl {

namespace {

// FNV-1a, 32 bits.
uint32_t hashName(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

uint8_t channel(double v) {
    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255));
}

}  // namespace

Color3B placeholderColor(std::string_view name) {
    const uint32_t h = hashName(name);
    // Hue from the hash; saturation and value within a band that keeps captions readable.
    const double hue = static_cast<double>(h % 360) / 60;
    // Higher hash bits than the hue's main source vary the shade: saturation runs from 0.45 to
    // 0.64, value from 0.62 to 0.81.
    const double s = 0.45 + static_cast<double>((h >> 9) % 20) / 100;
    const double v = 0.62 + static_cast<double>((h >> 17) % 20) / 100;
    const double c = v * s;
    const double x = c * (1 - std::fabs(std::fmod(hue, 2) - 1));
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    // HSV to RGB by sixths of the colour circle. A hue of 90 degrees is 1.5 here: x is c / 2, so
    // case 1 gives r = c / 2, g = c, and m then lifts the three channels.
    switch (static_cast<int>(hue)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return Color3B(channel(r + m), channel(g + m), channel(b + m));
}

std::string_view placeholderCaption(std::string_view name) {
    const size_t slash = name.rfind('/');
    std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const size_t dot = last.rfind('.');
    // "res/img/icon/1001.astc" gives "1001"; a leading dot is kept, so ".plist" stays whole.
    return dot == std::string_view::npos || dot == 0 ? last : last.substr(0, dot);
}

Color3B captionColor(Color3B p) {
    const double luma = 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
    // Weighted by perceived brightness: (200, 100, 50) gives about 124, so its caption is white.
    return luma > 140 ? Color3B::black() : Color3B::white();
}

}  // namespace engine::sdl
