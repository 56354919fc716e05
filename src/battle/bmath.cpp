#include "battle/bmath.h"

#include <cmath>

#include "utils/foo/eval.h"

namespace battle::bmath {

// NOTE: these forward to the C library today; pinning means replacing the bodies, not callers.
double exp(double x) {
    return std::exp(x);
}
double log(double x) {
    return std::log(x);
}
double sin(double x) {
    return std::sin(x);
}
double cos(double x) {
    return std::cos(x);
}
double tan(double x) {
    return std::tan(x);
}
double atan2(double y, double x) {
    return std::atan2(y, x);
}
double pow(double x, double y) {
    return std::pow(x, y);
}

const Value& formulaMath() {
    static const Value math = streval::mathLibrary({&exp, &log, &sin, &cos, &tan, &pow});
    return math;
}

}  // namespace battle::bmath
