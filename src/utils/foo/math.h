#pragma once
// easymath: the numeric helpers of battles and screens: clamps, piecewise rates, thresholds,
// decimal precision, short forms of large numbers, angles, grid positions and screen randomness.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/value.h"

namespace easymath {

enum class OpenEnd { No, Yes };
enum class HalfUp { No, Yes };

// 0 when x < low; otherwise min(x, high) - low: the part of x between low and high.
double clampCut(double x, double low, double high);
// a <= x <= b (x < b with OpenEnd::Yes), the bounds swapped when b < a.
bool isInClamp(double x, double a, double b, OpenEnd openEnd = OpenEnd::No);

struct Piece {
    double threshold;
    double rate;
};
// x itself below the first threshold; otherwise the sum of each rate times the part of x between
// its threshold and the next one (the last piece: up to x).
double piecewiseAdd(std::span<const Piece> pieces, double x);
// Over ascending thresholds t[1..n]: 0 when x < t[1] (or there are none), the i with
// t[i] <= x < t[i+1], n + 1 when x >= t[n].
int64_t countPieceIdx(std::span<const double> thresholds, double x);
// x cut towards minus infinity (or rounded half up) to d decimals, through
// y = x * 10^d + 10^-8 so that decimal texts such as 12.35 land where they read.
double getPreciseDecimal(double x, int d = 0, HalfUp halfUp = HalfUp::No);

// The language and string table that the short number forms use.
struct ShortNumberLocale {
    std::string language;  // LANGUAGE of the build: "en", "vn", ...
    std::function<std::string(std::string_view key)> text;  // a missing key shows the key
};
void setShortNumberLocale(ShortNumberLocale locale);
const ShortNumberLocale& shortNumberLocale();
// The short form of a large number: by language, the quotient cut to d decimals, written with up
// to 14 significant digits and followed by the unit's text. In "en" a number from one billion is
// divided by 100,000,000 and shown with "unit_shiyi", from one million by 1,000,000 with
// "unit_baiwan"; in "vn" from one million with "unit_baiwan"; elsewhere from 100,000,000 with
// "unit_yi" and from 10,000 with "unit_wan". A smaller number is returned as the number, and a
// value that is not a number unchanged.
Value getShortNumber(const Value& n, int d = 0);
Value getShortNumberForItem(const Value& n, int d = 0);

struct Point {
    double x = 0;
    double y = 0;
};
// The direction from one point to the other in radians, counter-clockwise from the positive x
// axis, in [-pi, pi]; 0 when the points coincide.
double getAngle(Point from, Point to);

struct RowCol {
    int64_t row;
    int64_t col;
    bool operator==(const RowCol&) const = default;
};
// Row and column (from 1) of an index (from 1) in a grid of that many columns.
RowCol getRowCol(int64_t index, int64_t columns);
int64_t getIndex(int64_t row, int64_t col, int64_t columns);
// getRowCol of index - offset when index > offset, else of index: the second side's positions
// (above 100) map onto the first side's grid.
RowCol rowcolInForce(int64_t index, int64_t columns, int64_t offset = 0);
// True when the numbers differ by at most 0.00001.
bool isEqual(double a, double b);

// The seed of screen randomness: the first seven digits of the decimal text of
// (device seconds + timeOffset) read backwards (1700000123 gives 3210000).
int64_t screenRandomSeed(int64_t timeOffset = 0);
// b + r * (a - b) with r in [0, 1) from a generator seeded with screenRandomSeed: two calls in
// the same second with the same offset give the same value. Draws from its own generator, so the
// general generator is left alone.
double getRandomInRange(double a, double b, int64_t timeOffset = 0);
// The floor of the same value; (1, n + 1) picks a position from 1 to n.
int64_t getIntRandomInRange(double a, double b, int64_t timeOffset = 0);

}  // namespace easymath
