#pragma once
// The sorted key order shared by request signing, sorted traversals and developer dumps:
// numbers ascending (integers and reals compared by value), then texts in byte order (so "B"
// comes before "a" and "10" before "9"), then booleans (false first), then tables, handles and
// callables by kind and identity. Every pair of values is ordered, so the order is a strict weak
// ordering and safe for std::sort whatever kinds a map mixes.

#include <vector>

#include "base/value.h"

bool keyOrderLess(const Value& a, const Value& b);

// The keys of a table in that order.
std::vector<Value> sortedKeys(const Table& t);
