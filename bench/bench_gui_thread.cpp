#include "bench_gui_thread.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>

#include <algorithm>
#include <ctime>

namespace kelvra::bench {
namespace {

std::int64_t threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

GuiThreadMeter::GuiThreadMeter()
{
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &GuiThreadMeter::aboutToBlock, Qt::DirectConnection);
}

void GuiThreadMeter::start()
{
    m_running = true;
    m_cpuStartNs = threadCpuNs();
    m_blockStartNs = m_cpuStartNs;
}

void GuiThreadMeter::stop()
{
    if (!m_running)
        return;
    aboutToBlock();
    m_cpuNs += threadCpuNs() - m_cpuStartNs;
    m_running = false;
}

void GuiThreadMeter::aboutToBlock()
{
    // The thread's CPU since it last went to sleep: a sleeping thread spends none, so this is
    // the work it did in one stretch, whichever dispatcher woke it and when.
    if (!m_running)
        return;
    const std::int64_t now = threadCpuNs();
    m_longestBlockNs = std::max(m_longestBlockNs, now - m_blockStartNs);
    m_blockStartNs = now;
}

void GuiThreadMeter::report(benchmark::State &state) const
{
    const double iterations = std::max<double>(1, double(state.iterations()));
    state.counters["gui_cpu_ms"] = cpuMs() / iterations;
    state.counters["gui_block_ms"] = longestBlockMs();
}

BackendThread::BackendThread(QObject &backend)
    : m_backend(backend)
{
    m_thread.start();
    m_backend.moveToThread(&m_thread);
}

BackendThread::~BackendThread()
{
    QThread *home = QCoreApplication::instance()->thread();
    QMetaObject::invokeMethod(
        &m_backend, [this, home] { m_backend.moveToThread(home); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void waitUntil(const std::function<bool()> &done, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    // Wakes the loop once the limit is reached, should no event come.
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(limitMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

std::int64_t processBytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    // A /proc file reports no size, so it is read whole rather than up to its end.
    const QList<QByteArray> lines = io.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

} // namespace kelvra::bench
