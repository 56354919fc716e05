/*
 * Computes clamps, stepped rates, shortened numbers, grid positions and time-based random values.
 * Most functions depend on their arguments alone. The exceptions are the short number forms, which
 * read one shared locale that should be set before they are used, and the random functions, which
 * derive a seed from the device clock.
 */
#include "utils/foo/math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "base/clock.h"
#include "base/number.h"
#include "base/random.h"

namespace easymath {

namespace {

ShortNumberLocale& locale() {
    // Built on first use, so it exists even for callers that run during static initialization. The
    // setter and getShortNumber share this one object without locking.
    static ShortNumberLocale l{"", {}};
    return l;
}

struct Unit {
    double from;
    double divisor;
    const char* key;
};

}  // namespace

double clampCut(double x, double low, double high) {
    if (x < low) return 0;
    return std::min(x, high) - low;
}

bool isInClamp(double x, double a, double b, OpenEnd openEnd) {
    if (b < a) std::swap(a, b);
    if (x < a) return false;
    return openEnd == OpenEnd::Yes ? x < b : x <= b;
}

// Thresholds must ascend. With pieces {0, 1} and {100, 0.5}, x = 150 gives 100 * 1 + 50 * 0.5 =
// 125. Pieces that start above x add 0 through clampCut.
double piecewiseAdd(std::span<const Piece> pieces, double x) {
    if (pieces.empty() || x < pieces[0].threshold) return x;
    double total = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        double high = i + 1 < pieces.size() ? pieces[i + 1].threshold : x;
        total += pieces[i].rate * clampCut(x, pieces[i].threshold, high);
    }
    return total;
}

// For thresholds 10, 20, 30, the value 5 gives 0, 25 gives 2 and 30 gives 4; the result is never n
// itself, here 3.
int64_t countPieceIdx(std::span<const double> t, double x) {
    const int64_t n = static_cast<int64_t>(t.size());
    if (n == 0 || x < t[0]) return 0;
    if (x >= t[static_cast<size_t>(n - 1)]) return n + 1;
    for (int64_t i = 1; i < n; ++i) {
        if (x < t[static_cast<size_t>(i)]) return i;
    }
    return n + 1;
}

double getPreciseDecimal(double x, int d, HalfUp halfUp) {
    const double scale = std::pow(10.0, d);
    const double y = x * scale + 1e-8;
    double whole = std::floor(y);
    // The fraction is measured from the floor, so halves go up for negative numbers too: with d =
    // 1, 12.35 becomes 12.4 and -1.25 becomes -1.2, while plain cutting gives 12.3 and -1.3.
    if (halfUp == HalfUp::Yes && y - whole >= 0.5) whole += 1;
    return whole / scale;
}

void setShortNumberLocale(ShortNumberLocale l) {
    locale() = std::move(l);
}

const ShortNumberLocale& shortNumberLocale() {
    return locale();
}

Value getShortNumber(const Value& n, int d) {
    if (!n.isNumber()) return n;
    static const Unit en[] = {{1e9, 1e8, "unit_shiyi"}, {1e6, 1e6, "unit_baiwan"}};
    static const Unit vn[] = {{1e6, 1e6, "unit_baiwan"}};
    static const Unit other[] = {{1e8, 1e8, "unit_yi"}, {1e4, 1e4, "unit_wan"}};
    const ShortNumberLocale& l = locale();
    std::span<const Unit> units = l.language == "en"   ? std::span<const Unit>(en)
                                  : l.language == "vn" ? std::span<const Unit>(vn)
                                                       : std::span<const Unit>(other);
    const double x = n.asNumber();
    // Units run from largest to smallest and the first match wins. Negative numbers lie below
    // every unit and come back unchanged.
    for (const Unit& u : units) {
        if (x < u.from) continue;
        std::string unit = l.text ? l.text(u.key) : std::string(u.key);
        return Value(numberToText(getPreciseDecimal(x / u.divisor, d)) + unit);
    }
    return n;
}

Value getShortNumberForItem(const Value& n, int d) {
    return getShortNumber(n, d);
}

double getAngle(Point from, Point to) {
    double dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0 && dy == 0) return 0;
    return std::atan2(dy, dx);
}

// With 5 columns, index 7 gives row 2, column 2, and index 0 gives row 0, column 5. getIndex is
// the inverse.
RowCol getRowCol(int64_t index, int64_t columns) {
    if (columns < 1) throw std::invalid_argument("getRowCol: fewer than one column");
    const int64_t i = index - 1;
    // Floor division, so that indices below 1 still land on a row and a column.
    const int64_t row = i >= 0 ? i / columns : -((-i + columns - 1) / columns);
    return {row + 1, i - row * columns + 1};
}

int64_t getIndex(int64_t row, int64_t col, int64_t columns) {
    return col + (row - 1) * columns;
}

RowCol rowcolInForce(int64_t index, int64_t columns, int64_t offset) {
    return getRowCol(index > offset ? index - offset : index, columns);
}

bool isEqual(double a, double b) {
    return std::fabs(a - b) <= 0.00001;
}

int64_t screenRandomSeed(int64_t timeOffset) {
    // llabs keeps a minus sign out of the digits. Reversing puts the fastest-changing digits in
    // front, so consecutive seconds give seeds far apart.
    std::string digits = std::to_string(std::llabs(clocks::deviceSeconds() + timeOffset));
    std::string reversed(digits.rbegin(), digits.rend());
    return std::stoll(reversed.substr(0, 7));
}

double getRandomInRange(double a, double b, int64_t timeOffset) {
    Random rng(static_cast<uint64_t>(screenRandomSeed(timeOffset)));
    return b + rng.nextDouble() * (a - b);
}

int64_t getIntRandomInRange(double a, double b, int64_t timeOffset) {
    return static_cast<int64_t>(std::floor(getRandomInRange(a, b, timeOffset)));
}

}  // namespace easymath
