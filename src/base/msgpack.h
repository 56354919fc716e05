#pragma once
// MessagePack writing of a Value, for the developer build's saved battles.
//
// A table whose keys are exactly 1..n is an array; every other table (gaps, other keys, the empty
// table) is a map whose keys keep their kind (integers, reals, texts); other keys are left out.
// Integers take the smallest form that holds them, reals are float 64, strings are raw bytes in
// the str family. Handles and callables are written as nil.
//
// NOTE: this small writer stands in for msgpack-cxx. Debian 12's libmsgpack-cxx-dev depends on
// libboost1.74-dev, which cannot be installed beside the libboost1.81-dev that the network code
// needs; the client only writes MessagePack, and only this subset.

#include <string>

#include "base/value.h"

inline constexpr size_t kMsgpackMaxDepth = 1024;

// Throws ValueKindError when the value nests deeper than kMsgpackMaxDepth (a cycle).
std::string msgpackEncode(const Value& v);
