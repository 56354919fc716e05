#pragma once
// The battle's transcendental functions. Every battle computation that needs one calls it here,
// never <cmath> directly, so the implementation can be pinned to give the same bits on every
// build and library (arithmetic, floor and sqrt are exact under IEEE rules and need no pinning).

#include "base/value.h"

namespace battle::bmath {

double exp(double x);
double log(double x);
double sin(double x);
double cos(double x);
double tan(double x);
double atan2(double y, double x);
double pow(double x, double y);

// The record battle formulas see as `math`, over the functions above.
const Value& formulaMath();

}  // namespace battle::bmath
