#pragma once
// functool: combinators over callable Values.

#include <cstddef>
#include <optional>
#include <vector>

#include "base/value.h"

namespace functool {

// A function calling fn with the leading arguments followed by its own; fn itself without any.
Value partial(const Value& fn, std::vector<Value> leading);
// A function calling fn with its own arguments less the first skip and the last drop.
Value shrink(const Value& fn, size_t skip, size_t drop = 0);
// A function calling fn(value, its own arguments...).
Value wrap(const Value& value, const Value& fn);
// g(x...) = p(q(... z(x...))): the last function is applied first; without functions, a function
// that returns its first argument.
Value compose(std::vector<Value> fns);
// A function that calls fn once it has been given at least n arguments in total, and otherwise
// returns a function waiting for the rest. Callable Values take any number of arguments, so n is
// required: without it this throws "curry not support varg function".
Value curry(const Value& fn, std::optional<size_t> n = std::nullopt);

}  // namespace functool
