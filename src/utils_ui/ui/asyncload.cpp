#include "utils_ui/ui/asyncload.h"

#include <stdexcept>
#include <utility>

#include "base/error_hook.h"

AsyncLoad::AsyncLoad(UiTaskCounter* counter) : counter_(counter) {}

AsyncLoad::~AsyncLoad() {
    *alive_ = false;
    finish();
}

void AsyncLoad::init(Body body, DoneFn onDone, int budget, Kind kind, int resumesPerFrame) {
    if (!body) throw std::invalid_argument("AsyncLoad::init: no body");
    if (isRunning_) {
        // The replaced task's callback may destroy this loader; then there is nothing to start.
        const std::shared_ptr<bool> alive = alive_;
        over(tickTime_, Reason::Break);
        if (!*alive) return;
    }

    auto record = std::make_shared<Record>();
    record->body = std::make_unique<Body>(std::move(body));
    // Calling the body only creates the task: its code first runs on the first resume.
    record->co = (*record->body)();
    if (!record->co.valid()) throw std::invalid_argument("AsyncLoad::init: the body gave no task");
    record->overCb = std::move(onDone);
    record->count = budget > 0 ? budget : 1;
    record->kind = kind;

    ++generation_;
    onceCount_ = resumesPerFrame > 0 ? resumesPerFrame : 1;
    data_ = std::move(record);
    isRunning_ = true;
    if (kind == Kind::Screen && counter_) counter_->setUICoroutineFlag(TaskRunning::Yes);
}

bool AsyncLoad::resumeOnce(Record& record, const std::shared_ptr<bool>& alive,
                           uint64_t generation) {
    engine::TaskStep step = record.co.resume();
    if (!*alive || generation_ != generation) return true;
    switch (step) {
        case engine::TaskStep::Yielded:
        case engine::TaskStep::Returned:  // noticed by the next resume
            return false;
        case engine::TaskStep::Broken:
            over(tickTime_, Reason::Break);
            return true;
        case engine::TaskStep::Failed:
            over(tickTime_, Reason::Error);
            return true;
        case engine::TaskStep::Dead:
            break;
    }
    over(tickTime_, Reason::Finished);
    return true;
}

void AsyncLoad::update(double dt) {
    if (!isRunning_ || !data_ || data_->count <= 0 || isPaused_) return;
    tickTime_ += dt;
    // Both stay with this frame while the body runs, whatever the body does to the loader.
    const std::shared_ptr<Record> record = data_;
    const std::shared_ptr<bool> alive = alive_;
    const uint64_t generation = generation_;

    for (int i = 0; i < onceCount_; ++i) {
        if (resumeOnce(*record, alive, generation)) return;
    }
    record->count -= onceCount_;
    if (record->count > 0) return;
    for (int i = 0; i < kRunOutResumes; ++i) {
        if (resumeOnce(*record, alive, generation)) return;
    }
}

AsyncLoad::DoneFn AsyncLoad::finish() {
    if (!isRunning_) return {};
    isRunning_ = false;
    ++generation_;
    // The task itself may be the caller: update() still holds the record while the body runs.
    std::shared_ptr<Record> record = std::exchange(data_, nullptr);
    if (!record) return {};
    if (record->kind == Kind::Screen && counter_) {
        guard("AsyncLoad counter", [&] { counter_->setUICoroutineFlag(TaskRunning::No); });
    }
    return std::exchange(record->overCb, {});
}

void AsyncLoad::over(double elapsedSeconds, Reason reason) {
    // Nothing of the loader is touched after the callback: it may have destroyed the loader.
    DoneFn done = finish();
    if (done) guard("AsyncLoad done", [&] { done(elapsedSeconds, reason); });
}

void AsyncLoad::overNoCallBack() {
    finish();
}
