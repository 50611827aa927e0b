#pragma once
// A result that a walk on threads of its own makes once and hands over to the window's thread,
// which takes it when it is there or waits for it a while. Tests hold every hand-over of one
// kind of walk back (PagedQuery::holdCounting()), so that "before the walk has ended" is a
// moment they can count on; a held walk says so, and a read that needs its result then makes
// it on its own connection instead of waiting.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace store {

// Whether the hand-overs of one kind of walk are held back now (by a test).
class HandOverHold {
public:
    void hold()
    {
        const std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_changed.notify_all();
    }
    // Wakes a walk waiting here, so that it sees its STOP (a walk being stopped).
    void wake()
    {
        const std::lock_guard lock(m_mutex);
        m_changed.notify_all();
    }
    // Waits while held, unless STOP is or becomes true; WHENHELD is called once before it waits.
    template <class WhenHeld>
    void waitWhileHeld(const std::atomic<bool> &stop, WhenHeld whenHeld)
    {
        std::unique_lock lock(m_mutex);
        if (!m_held || stop)
            return;
        whenHeld();
        m_changed.wait(lock, [&] { return stop || !m_held; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
};

template <class Value>
class HandOver {
public:
    // The value, waiting at most WAITMS for it (-1: until it is handed over); nullopt while the
    // walk goes on or is held.
    std::optional<Value> take(int waitMs)
    {
        std::unique_lock lock(m_mutex);
        const auto ready = [&] { return m_taken.has_value() || m_held; };
        if (waitMs < 0)
            m_changed.wait(lock, ready);
        else if (waitMs > 0)
            m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), ready);
        return m_taken;
    }
    // Whether the walk has its value and is held back by HOLD before handing it over.
    bool isHeld()
    {
        const std::lock_guard lock(m_mutex);
        return m_held;
    }
    // Hands VALUE over, once HOLD lets it (or STOP says nobody waits for it any more).
    void give(Value value, HandOverHold &hold, const std::atomic<bool> &stop)
    {
        hold.waitWhileHeld(stop, [&] {
            {
                const std::lock_guard lock(m_mutex);
                m_held = true;
            }
            m_changed.notify_all();
        });
        {
            const std::lock_guard lock(m_mutex);
            m_held = false;
            m_taken = std::move(value);
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Value> m_taken; // under the mutex
    bool m_held = false;
};

} // namespace store
