#include "termination_signal_watcher.h"

#include <QtCore/QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace kelvra {
namespace {

// The handler may only do async-signal-safe work: it counts on an eventfd that the event
// loop watches.
int g_eventFd = -1;

void onTerminationSignal(int)
{
    const int savedErrno = errno;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_eventFd, &one, sizeof(one));
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace

TerminationSignalWatcher::TerminationSignalWatcher(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(g_eventFd < 0);
    g_eventFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (g_eventFd < 0)
        return;
    m_notifier = new QSocketNotifier(g_eventFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignalWatcher::drain);
    setHandler(onTerminationSignal);
}

TerminationSignalWatcher::~TerminationSignalWatcher()
{
    if (g_eventFd < 0)
        return;
    // Handlers first, so nothing writes to the descriptor once it is closed.
    setHandler(SIG_DFL);
    delete m_notifier;
    ::close(g_eventFd);
    g_eventFd = -1;
}

void TerminationSignalWatcher::drain()
{
    std::uint64_t count = 0;
    if (::read(g_eventFd, &count, sizeof(count)) == sizeof(count) && count > 0)
        Q_EMIT terminationRequested();
}

} // namespace kelvra
