#include "engine/credential_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file.h"
#include "case_folder.h"
#include "engine/file_utils.h"
#include "engine/key_value_store.h"
#include "log_capture.h"

namespace {

namespace fs = std::filesystem;
using engine::CredentialSave;

TEST(CredentialStore, MemoryStoreKeepsAndClearsEntries) {
    engine::MemoryCredentialStore store;
    EXPECT_TRUE(store.isProtected());
    EXPECT_FALSE(store.get("password1").has_value());
    EXPECT_EQ(store.set("password1", "hunter2"), CredentialSave::Saved);
    EXPECT_EQ(store.set("password1", "hunter3"), CredentialSave::Saved);
    EXPECT_EQ(store.get("password1"), "hunter3");
    EXPECT_TRUE(store.clear("password1"));
    EXPECT_TRUE(store.clear("password1"));
    EXPECT_FALSE(store.get("password1").has_value());
}

// With no Secret Service on the bus, the client's store saves nothing and says so, and the
// secret lands in no file of the writable folder and in no log line.
TEST(CredentialStore, WithoutAProtectedStoreNothingIsSavedAnywhere) {
    auto dir = test::caseFolder("cred");
    engine::FileUtils::instance().setWritablePath(dir.string());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);
    const std::string secret = "S3cr3t-Pa55w0rd-4f1c";

    test::LogCapture log;
    EXPECT_TRUE(engine::KeyValueStore::shared().set("account1", "\"alice\""));
    engine::CredentialStore& store = engine::credentialStore();
    EXPECT_FALSE(store.isProtected());
    EXPECT_EQ(store.set("password1", secret), CredentialSave::NotSaved);
    EXPECT_FALSE(store.get("password1").has_value());
    EXPECT_TRUE(store.clear("password1"));
    engine::KeyValueStore::closeShared();

    EXPECT_FALSE(
        engine::KeyValueStore((dir / engine::KeyValueStore::kFileName).string()).get("password1"));
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        auto bytes = readWholeFile(e.path().string());
        ASSERT_TRUE(bytes.ok());
        EXPECT_EQ(bytes->find(secret), std::string::npos) << e.path();
    }
    EXPECT_FALSE(log.contains(secret));
    EXPECT_TRUE(log.contains("will not be saved"));
    engine::setCredentialStore(nullptr);
}

}  // namespace
