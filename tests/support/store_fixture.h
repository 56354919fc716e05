#pragma once
// Design-table stores for rule tests: a small store written as JSON in the test, or the shipped
// pack. Either is installed as the process's `tsv` store and emptied again when the fixture ends.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/json.h"
#include "base/number.h"
#include "config/tsv.h"

namespace fixture {

// A table written as a JSON object from row key to row; row keys that read as numbers become
// numbers, as the loader makes them.
inline Value table(std::string_view json) {
    auto decoded = jsonDecode(json);
    if (!decoded) {
        ADD_FAILURE() << "fixture table: " << decoded.error().message;
        return makeTable();
    }
    Ref<Table> t = Table::make();
    decoded->asTable().forEach(
        [&](const Value& k, const Value& row) { t->set(numericKey(k), row); });
    return Value(std::move(t));
}

using Tables = std::initializer_list<std::pair<const char*, std::string_view>>;

// Installs a store of the given common and data tables for the lifetime of the object.
class ScopedStore {
public:
    explicit ScopedStore(Tables common, Tables data = {}) {
        Ref<Table> c = Table::make(), d = Table::make();
        for (auto& [name, json] : common)
            c->set(name, table(json));
        for (auto& [name, json] : data)
            d->set(name, table(json));
        tsv::setStore(makeMap({{"common", Value(std::move(c))}, {"data", Value(std::move(d))}}));
    }
    ~ScopedStore() { tsv::clear(); }
    ScopedStore(const ScopedStore&) = delete;
    ScopedStore& operator=(const ScopedStore&) = delete;
};

// A test suite over the shipped pack, loaded once per test process.
class ShippedPack : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded = tsv::load(GAME_RES_DIR "/config");
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    }
    void TearDown() override { tsv::clear(); }
};

}  // namespace fixture
