/*
 * Owns one GameModel and forwards reads, writes and merges to its account, server records and
 * named models. The model is created with the object, then cleaned and destroyed with it, so
 * account values last no longer than the ScopedAccount.
 */
#include "app/scoped_account.h"

#include "models/account.h"
#include "models/game_model.h"
#include "models/server_ex_info.h"

namespace test {

ScopedAccount::ScopedAccount() : model_(std::make_unique<GameModel>()) {}

ScopedAccount::~ScopedAccount() {
    model_->clean();
    model_.reset();
}

void ScopedAccount::set(std::string_view key, Value value) {
    model_->account().set(Value(key), std::move(value));
}

Value ScopedAccount::get(std::string_view key) const {
    return model_->account().get(Value(key));
}

bool ScopedAccount::activityRefresh() const {
    return model_->serverExInfo().getActivityRefresh();
}

void ScopedAccount::setActivityRefresh(bool refresh) {
    model_->serverExInfo().setActivityRefresh(refresh);
}

void ScopedAccount::modelSync(std::string_view modelName, const Value& data) {
    model_->modelSync(modelName, data);
}

// The returned function holds a plain pointer to the model, so it must not be called after this
// object is gone.
std::function<void(const Value& data, bool isPush)> ScopedAccount::merge() {
    GameModel* model = model_.get();
    return [model](const Value& data, bool isPush) {
        model->syncFromServer(data, isPush ? ServerData::Push : ServerData::Reply);
    };
}

}  // namespace test
