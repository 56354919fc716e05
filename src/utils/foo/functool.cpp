/*
 * Builds function Values that keep the wrapped callables and bound arguments in their closures, so
 * they can outlive the call that made them. Bound arguments are joined with the new ones into a
 * fresh vector on each call.
 */
#include "utils/foo/functool.h"

#include <stdexcept>

namespace functool {

namespace {

std::vector<Value> joined(const std::vector<Value>& a, Args b) {
    std::vector<Value> out(a);
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// Every stage owns its collected arguments, so one waiting function can be continued several times
// independently. With n = 2, c(1)(2) calls fn(1, 2); with n = 0, even c() calls fn.
Value curried(const Value& fn, size_t n, std::vector<Value> have) {
    return Value::function([fn, n, have = std::move(have)](Args args) {
        std::vector<Value> all = joined(have, args);
        if (all.size() >= n) return fn.call(Args(all));
        return curried(fn, n, std::move(all));
    });
}

}  // namespace

Value partial(const Value& fn, std::vector<Value> leading) {
    if (leading.empty()) return fn;
    return Value::function([fn, leading = std::move(leading)](Args args) {
        std::vector<Value> all = joined(leading, args);
        return fn.call(Args(all));
    });
}

Value shrink(const Value& fn, size_t skip, size_t drop) {
    return Value::function([fn, skip, drop](Args args) {
        // Keeps the unsigned subtraction below from wrapping. Five arguments with skip 1 and drop
        // 2 pass on the second and third.
        if (skip + drop >= args.size()) return fn.call(Args());
        return fn.call(args.subspan(skip, args.size() - skip - drop));
    });
}

Value wrap(const Value& value, const Value& fn) {
    return Value::function([value, fn](Args args) {
        std::vector<Value> all = joined({value}, args);
        return fn.call(Args(all));
    });
}

Value compose(std::vector<Value> fns) {
    return Value::function([fns = std::move(fns)](Args args) {
        if (fns.empty()) return args.empty() ? Value() : args.front();
        Value v = fns.back().call(args);
        // Starts at the last function but one, as the last has already taken all the arguments;
        // the others receive one value each.
        for (size_t i = fns.size() - 1; i-- > 0;)
            v = fns[i](v);
        return v;
    });
}

Value curry(const Value& fn, std::optional<size_t> n) {
    if (!n) throw std::invalid_argument("curry not support varg function");
    return curried(fn, *n, {});
}

}  // namespace functool
