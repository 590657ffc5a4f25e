// SPDX-License-Identifier: MIT

#include "thumbs/memory_budget.h"

#include <QCoreApplication>

#include "startup/errors.h"
#include "startup/native_name.h"
#include "thumbs/thumbnail_pool.h"

#include <algorithm>
#include <utility>

namespace veldrin {

// 32 MiB for each worker thread; pictureMemory adds one more share beyond the workers.
constexpr std::int64_t kPerThread = std::int64_t(32) << 20;

MemoryBudget::Reservation::Reservation(Reservation&& other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr)), m_bytes(std::exchange(other.m_bytes, 0)) {}

MemoryBudget::Reservation& MemoryBudget::Reservation::operator=(Reservation&& other) noexcept {
    if (this != &other) {
        // The bytes already held are given back before taking over the other's.
        if (m_budget)
            m_budget->release(m_bytes);
        m_budget = std::exchange(other.m_budget, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

MemoryBudget::Reservation::~Reservation() {
    if (m_budget)
        m_budget->release(m_bytes);
}

MemoryBudget::Reservation MemoryBudget::reserve(std::int64_t bytes, const QString& path, bool alone) {
    // A picture that can only be decoded whole may go up to aloneLimit() even when that exceeds
    // the shared total.
    const std::int64_t limit = alone ? std::max(m_total, aloneLimit()) : m_total;
    if (bytes < 0 || bytes > limit) {
        throw VeldrinError(
            ErrorKind::Other,
            QCoreApplication::translate(
                "thumbs", "画像が大きすぎます（%1: 展開に %2 MB が必要ですが、上限は %3 MB です）")
                .arg(displayName(path))
                .arg((bytes + (1 << 20) - 1) >> 20)
                .arg(limit >> 20));
    }
    std::unique_lock lock(m_mutex);
    if (bytes > m_total) {
        // Pictures decoded only whole share aloneLimit() among themselves, never beside the others.
        ++m_aloneWaiting;
        // Only when every held byte belongs to whole pictures, and those fit aloneLimit(), may
        // another whole picture start.
        m_freed.wait(lock, [&] { return m_held == m_wholeHeld && m_wholeHeld + bytes <= aloneLimit(); });
        --m_aloneWaiting;
        m_wholeHeld += bytes;
    } else {
        m_freed.wait(lock,
                     [&] { return m_aloneWaiting == 0 && m_wholeHeld == 0 && m_held + bytes <= m_total; });
    }
    m_held += bytes;
    return Reservation(this, bytes);
}

void MemoryBudget::release(std::int64_t bytes) {
    {
        std::lock_guard lock(m_mutex);
        m_held -= bytes;
        // The same test as in reserve, against the same m_total, tells whether these bytes counted
        // as whole-picture bytes.
        if (bytes > m_total)
            m_wholeHeld -= bytes;
    }
    // Waiters test different conditions, so all of them are woken to check.
    m_freed.notify_all();
}

MemoryBudget& pictureMemory() {
    // Built on first call, so thumbnailWorkerCount(0) is read only once.
    static MemoryBudget budget(kPerThread * (thumbnailWorkerCount(0) + 1));
    return budget;
}

std::int64_t wholePictureLimit() {
    return pictureMemory().total() / 4;
}

} // namespace veldrin
