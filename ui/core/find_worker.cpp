// SPDX-License-Identifier: MIT
#include "ui/core/find_worker.h"

#include <algorithm>

namespace ludrin {

FindWorker::~FindWorker() {
    Stop();
    // Stop() has already set every flag, so the searches wind down together and not one after
    // another. Each thread must be joined before its Run is freed, since it still uses the flags
    // there through a raw pointer.
    for (auto& run : runs_) run->thread.join();
}

void FindWorker::Start(const FindJob& job, Deliver deliver) {
    Stop();
    // Threads of stopped searches that have ended are let go.
    std::erase_if(runs_, [](const std::unique_ptr<Run>& run) {
        if (!run->done) return false;
        run->thread.join();
        return true;
    });
    auto run = std::make_unique<Run>();
    // The thread keeps this pointer. It stays good when runs_ grows or is compacted, because only
    // the unique_ptr moves, not the Run itself.
    Run* r = run.get();
    r->thread = std::thread([r, job, deliver = std::move(deliver)] {
        // The window reads the count each kProgressTick (Searched()).
        struct Count final : FindProgress {
            std::atomic<std::uint64_t>* searched;
            explicit Count(std::atomic<std::uint64_t>* to) : searched(to) {}
            void Searched(std::uint64_t pages) override {
                searched->store(pages, std::memory_order_relaxed);
            }
        } count(&r->searched);
        deliver(RunFindJob(job, &r->stop, &count));
        // Set only after deliver has returned, so Idle() cannot report true while an answer is
        // still being handed over, and the join in Start() has next to nothing to wait for.
        r->done = true;
    });
    runs_.push_back(std::move(run));
}

void FindWorker::Stop() {
    for (auto& run : runs_) run->stop = true;
}

bool FindWorker::Idle() const {
    return std::all_of(runs_.begin(), runs_.end(),
                       [](const std::unique_ptr<Run>& run) { return run->done.load(); });
}

std::uint64_t FindWorker::Searched() const {
    if (runs_.empty() || runs_.back()->stop) return 0;
    return runs_.back()->searched.load(std::memory_order_relaxed);
}

}  // namespace ludrin
