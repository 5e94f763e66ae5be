// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#pragma once

// GoogleTest's Notification is a std::mutex and a std::condition_variable,
// which the -win32 thread model has not; this one stands in for it, read
// before GoogleTest's own headers. GoogleTest uses it only to hold back the
// threads of its own tests, so waiting by yielding is enough.
#include <atomic>
#include <thread>

namespace testing::internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { notified_.store(true, std::memory_order_release); }
    void WaitForNotification()
    {
        while (!notified_.load(std::memory_order_acquire))
            std::this_thread::yield();
    }

private:
    std::atomic<bool> notified_{false};
};

} // namespace testing::internal
