#pragma once
// A data model for the life of a test, for code that reads the running client's account
// (gGameModel). Kept apart from the server link's headers: the link's enum Push and the model's
// class Push cannot meet in one file.

#include <functional>
#include <memory>
#include <string_view>

#include "base/value.h"

class GameModel;

namespace test {

class ScopedAccount {
public:
    ScopedAccount();
    ~ScopedAccount();
    ScopedAccount(const ScopedAccount&) = delete;
    ScopedAccount& operator=(const ScopedAccount&) = delete;

    // Sets (nil removes) a member of the account model.
    void set(std::string_view key, Value value);
    Value get(std::string_view key) const;
    // A local update of one model by name ("player" ...), without the refresh messages.
    void modelSync(std::string_view modelName, const Value& data);
    // The model's merge of a reply's or push's data, for the server link's NetModel.
    std::function<void(const Value& data, bool isPush)> merge();
    // The server records' activity-list change flag, on which the city rebuilds its icons.
    bool activityRefresh() const;
    void setActivityRefresh(bool refresh);

private:
    std::unique_ptr<GameModel> model_;
};

}  // namespace test
