#pragma once
// Local storage for one test case: the engine's process state reset (which closes the shared
// key-value store), the store then opened in the case's own folder, and a credential store
// installed in its place (in memory, or none at all). Both are closed again when the fixture
// ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "case_folder.h"
#include "engine/credential_store.h"
#include "engine/file_utils.h"
#include "engine/key_value_store.h"
#include "engine/process_state.h"

namespace test {

enum class Protected { Yes, No };

class LocalStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetProcessState();
        dir_ = caseFolder("local");
        engine::FileUtils::instance().setWritablePath(dir_.string());
        useCredentials(Protected::Yes);
    }
    void TearDown() override {
        engine::resetProcessState();
        engine::setCredentialStore(std::make_unique<engine::NoCredentialStore>());
    }

    void useCredentials(Protected p) {
        if (p == Protected::Yes) {
            auto store = std::make_unique<engine::MemoryCredentialStore>();
            credentials_ = store.get();
            engine::setCredentialStore(std::move(store));
        } else {
            credentials_ = nullptr;
            engine::setCredentialStore(std::make_unique<engine::NoCredentialStore>());
        }
    }

    engine::KeyValueStore& kv() { return engine::KeyValueStore::shared(); }

    // The raw bytes of the key-value file, as anyone with the device could read them.
    std::string kvFileBytes() {
        std::ifstream in(kv().path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool kvFileContains(std::string_view text) {
        return kvFileBytes().find(text) != std::string::npos;
    }

    std::filesystem::path dir_;
    engine::MemoryCredentialStore* credentials_ = nullptr;  // null without a protected store
};

}  // namespace test
