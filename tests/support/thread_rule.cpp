// SPDX-License-Identifier: MIT
#include "tests/support/thread_rule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <pthread.h>

// Every std::thread and std::async of the Windows builds starts through
// winpthreads' pthread_create; the test programs are linked with
// --wrap=pthread_create, so each start is counted here first. Wine's own
// threads start elsewhere and are not counted.
namespace {
std::atomic<unsigned> g_threadsStarted{0};
}

extern "C" int __real_pthread_create(pthread_t* thread, const pthread_attr_t* attr,
                                     void* (*start)(void*), void* arg);
extern "C" int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attr,
                                     void* (*start)(void*), void* arg) {
    g_threadsStarted.fetch_add(1, std::memory_order_relaxed);
    return __real_pthread_create(thread, attr, start, arg);
}
#define LUDRIN_COUNTS_THREADS 1
#endif

namespace ludrin::test {

bool IsThreadedSuite(std::string_view suite) {
    return suite.ends_with(kThreadedSuffix);
}

std::string WithoutThreadedSuites(const std::string& filter) {
    // "Suite.Case" and "Instance/Suite.Case/Param" alike.
    const std::string negative = "*" + std::string(kThreadedSuffix) + ".*";
    if (filter.find('-') != std::string::npos) return filter + ":" + negative;
    return (filter.empty() ? std::string("*") : filter) + "-" + negative;
}

namespace {

#if LUDRIN_COUNTS_THREADS
class ThreadWatch : public ::testing::EmptyTestEventListener {
    unsigned before_ = 0;

    void OnTestStart(const ::testing::TestInfo&) override {
        before_ = g_threadsStarted.load(std::memory_order_relaxed);
    }
    // Called before the result is printed (end events run in reverse order
    // of the listeners), so the failure shows on the case itself.
    void OnTestEnd(const ::testing::TestInfo& info) override {
        const unsigned started = g_threadsStarted.load(std::memory_order_relaxed) - before_;
        if (started > 0 && !IsThreadedSuite(info.test_suite_name())) {
            ADD_FAILURE() << "this case started " << started
                          << " thread(s), but its suite's name does not end in \""
                          << kThreadedSuffix
                          << "\": runs under qemu-i386 emulation, where threads are "
                             "unreliable, would not leave it out";
        }
    }
};
#endif

}  // namespace

void ApplyThreadRule() {
    if (const char* value = std::getenv("LUDRIN_TEST_NO_THREADS");
        value && *value && std::string_view(value) != "0") {
        const std::string filter = WithoutThreadedSuites(GTEST_FLAG_GET(filter));
        GTEST_FLAG_SET(filter, filter);
        std::printf("LUDRIN_TEST_NO_THREADS: cases that start threads are left out (%s)\n",
                    filter.c_str());
    }
#if LUDRIN_COUNTS_THREADS
    ::testing::UnitTest::GetInstance()->listeners().Append(new ThreadWatch);
#endif
}

}  // namespace ludrin::test
