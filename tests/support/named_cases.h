#pragma once
// Parameterised suites whose cases are records with a `name`: CaseName names the tests after it,
// and PrintTo, brought into the suite's namespace with `using test::PrintTo;`, makes gtest print
// the name where it would print the record's bytes ("GetParam() = 56-byte object <E0-A8 ...>").

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace test {

template <class T>
concept NamedCase = requires(const T& c) {
    std::string_view(c.name);
};

template <NamedCase T>
void PrintTo(const T& c, std::ostream* os) {
    *os << std::string_view(c.name);
}

// The name generator of INSTANTIATE_TEST_SUITE_P.
struct CaseName {
    template <NamedCase T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace test
