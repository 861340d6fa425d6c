#pragma once
// Pure work over a large range split across the machine's cores: `work(begin, end)` runs on
// several threads at once for consecutive slices of [0, count), and returns when all have
// ended. The first failure (in slice order) is raised after every slice is done. The work
// must touch nothing but its own slice and shared read-only data. Small ranges run inline.

#include <QtCore/QThread>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace kelvra {

template<class Work> void forEachChunk(qsizetype count, qsizetype minimumPerChunk, Work work)
{
    const qsizetype threads =
        std::clamp<qsizetype>(std::min<qsizetype>(QThread::idealThreadCount(),
                                                  count / std::max<qsizetype>(1, minimumPerChunk)),
                              1, 16);
    if (threads <= 1) {
        work(qsizetype(0), count);
        return;
    }
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(threads));
    std::vector<std::thread> running;
    running.reserve(std::size_t(threads));
    for (qsizetype t = 0; t < threads; ++t) {
        const qsizetype begin = count * t / threads;
        const qsizetype end = count * (t + 1) / threads;
        running.emplace_back([&work, &failures, t, begin, end] {
            try {
                work(begin, end);
            } catch (...) {
                failures[std::size_t(t)] = std::current_exception();
            }
        });
    }
    for (std::thread &thread : running)
        thread.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace kelvra
