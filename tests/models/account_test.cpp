/*
 * Feeds account updates to two models in turn and checks, through the stored list they share,
 * which names and passwords were kept and in what order.
 */
#include "models/account.h"

#include <gtest/gtest.h>

#include "local_store_fixture.h"
#include "model_json.h"

namespace {

using test::json;
using AccountModel = test::LocalStoreFixture;

TEST_F(AccountModel, EveryUpdateStoresTheAccountList) {
    Account account;
    account.syncUpdate(json(R"({"accountId": 77, "token": "tk-1"})"));  // no name yet
    EXPECT_EQ(userdata::getAccountName(1), "");

    account.syncUpdate(json(R"({"account": "alice", "password": "pw-alice-1"})"));
    account.syncUpdate(json(R"({"accountSign": "sg"})"));  // the same account: nothing moves
    Account other;
    other.syncUpdate(json(R"({"account": 13579, "password": 24680})"));  // numeric texts
    // The latest account takes place 1 and pushes alice from 1 to 2.
    EXPECT_EQ(userdata::getAccountName(1), "13579");
    EXPECT_EQ(userdata::getAccountName(2), "alice");
    EXPECT_EQ(other.getLastSaveAccount().password, "24680");

    // A deletion never stores.
    account.syncDel(json(R"({"token": 1})"));
    EXPECT_EQ(userdata::getAccountName(1), "13579");
    EXPECT_EQ(userdata::getAccountPassword(2), "pw-alice-1");
    // The password read back above must not stand in the file as plain text, nor may the token.
    EXPECT_FALSE(kvFileContains("pw-alice") || kvFileContains("24680") || kvFileContains("tk-1"));
}

}  // namespace
