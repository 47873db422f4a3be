// SPDX-License-Identifier: MIT
// One search at a time on a thread of its own, for the windows: a new job or
// Stop() stops the one before without waiting for it; its answer, if it still
// comes, is stamped with its question and dropped by FindSession.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "ui/core/find_session.h"

namespace ludrin {

class FindWorker {
  public:
    // Called on the worker's thread: the window posts it to its own.
    using Deliver = std::function<void(const FindOutcome&)>;

    FindWorker() = default;
    FindWorker(const FindWorker&) = delete;
    FindWorker& operator=(const FindWorker&) = delete;
    // Stops every search and waits for them (a stopped one ends within a few
    // milliseconds), so no answer is delivered after the window is gone.
    ~FindWorker();

    void Start(const FindJob& job, Deliver deliver);
    void Stop();
    // Pages looked at by the job running now, for its progress.
    std::uint64_t Searched() const;
    // Every job started has ended and handed over its answer (a stopped one
    // too): what it delivered is waiting in the window's queue, if anywhere.
    bool Idle() const;

  private:
    struct Run {
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
        std::atomic<std::uint64_t> searched{0};
        std::thread thread;
    };
    std::vector<std::unique_ptr<Run>> runs_;  // the last one is the current
};

}  // namespace ludrin
