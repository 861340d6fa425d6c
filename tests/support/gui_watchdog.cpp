#include "support/gui_watchdog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QThread>

#include <memory>

#ifdef Q_OS_LINUX
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <pthread.h>
#endif

namespace kelvra::test {

namespace {

// Pings are answered by this object on the GUI thread; deleting it drops those still queued.
QObject *&guiWatchdogContext()
{
    static QObject *context = nullptr;
    return context;
}

constexpr auto kGuiWatchdogSampleEvery = std::chrono::milliseconds(100);
constexpr int kGuiWatchdogSamplesKept = 12;
constexpr int kGuiWatchdogFramesShown = 8;
constexpr int kGuiWatchdogInnermostShown = 4;
constexpr qsizetype kGuiWatchdogNameLength = 160;

#ifdef Q_OS_LINUX
constexpr int kGuiWatchdogMaxFrames = 96;
void *g_guiWatchdogFrames[kGuiWatchdogMaxFrames];
std::atomic<int> g_guiWatchdogFrameCount{-1};
struct sigaction g_guiWatchdogPreviousAction {};

int guiWatchdogSignal()
{
    return SIGRTMIN + 3;
}

// Runs on the GUI thread, interrupting whatever it does: only records the return addresses.
void guiWatchdogOnSignal(int)
{
    g_guiWatchdogFrameCount.store(backtrace(g_guiWatchdogFrames, kGuiWatchdogMaxFrames),
                                  std::memory_order_release);
}

// "lib.so(_ZN6kelvra3FooEv+0x1c) [0x7f...]" to "kelvra::Foo()"; empty without a name.
QString guiWatchdogFrameName(const char *symbol)
{
    const char *open = std::strchr(symbol, '(');
    const char *plus = open ? std::strchr(open, '+') : nullptr;
    if (!open || !plus || plus == open + 1)
        return QString();
    const std::string mangled(open + 1, plus);
    int status = 0;
    char *demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    QString name = QString::fromUtf8(status == 0 && demangled ? demangled : mangled.c_str());
    std::free(demangled);
    if (name.size() > kGuiWatchdogNameLength)
        name = name.left(kGuiWatchdogNameLength) + QStringLiteral("...");
    return name;
}
#endif

} // namespace

GuiWatchdog::GuiWatchdog(std::chrono::milliseconds threshold, std::chrono::milliseconds interval)
    : m_threshold(threshold)
    , m_interval(interval)
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    Q_ASSERT(!guiWatchdogContext());
    guiWatchdogContext() = new QObject();
#ifdef Q_OS_LINUX
    // The first backtrace loads what it needs; a signal handler must not be the one to do it.
    void *warm[4];
    backtrace(warm, 4);
    struct sigaction action {};
    action.sa_handler = guiWatchdogOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(guiWatchdogSignal(), &action, &g_guiWatchdogPreviousAction) == 0)
        m_guiThread = static_cast<unsigned long>(pthread_self());
#endif
    m_thread = std::thread([this] { watch(); });
}

GuiWatchdog::~GuiWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_thread.join();
    delete guiWatchdogContext();
    guiWatchdogContext() = nullptr;
#ifdef Q_OS_LINUX
    if (m_guiThread != 0)
        ::sigaction(guiWatchdogSignal(), &g_guiWatchdogPreviousAction, nullptr);
#endif
}

void GuiWatchdog::setPhase(const QString &phase)
{
    std::lock_guard lock(m_mutex);
    m_phase = phase;
    m_longestInPhase = std::chrono::milliseconds(0);
}

QList<GuiWatchdog::Stall> GuiWatchdog::stalls() const
{
    std::lock_guard lock(m_mutex);
    return m_stalls;
}

std::chrono::milliseconds GuiWatchdog::longestWait() const
{
    std::lock_guard lock(m_mutex);
    return m_longest;
}

std::chrono::milliseconds GuiWatchdog::longestWaitInPhase() const
{
    std::lock_guard lock(m_mutex);
    return m_longestInPhase;
}

QString GuiWatchdog::describe(const Stall &stall)
{
    QString text = QStringLiteral("%1 ms stall at %2 ms during \"%3\"")
                       .arg(stall.duration.count())
                       .arg(stall.startedAt.count())
                       .arg(stall.phase);
    for (const QString &sample : stall.samples)
        text += QStringLiteral("\n    in ") + sample;
    return text;
}

QString GuiWatchdog::report() const
{
    QStringList paragraphs;
    for (const Stall &stall : stalls())
        paragraphs << describe(stall);
    return paragraphs.join(QLatin1Char('\n'));
}

void GuiWatchdog::watch()
{
    Clock::time_point sentAt;
    Clock::time_point nextSample;
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // A plain sleep rather than a timed wait: under faketime a wait's deadline is taken on
        // the faked monotonic clock and may never come. Stopping waits one interval at most.
        lock.unlock();
        std::this_thread::sleep_for(m_interval);
        lock.lock();
        if (m_stopping)
            break;
        const Clock::time_point now = Clock::now();
        if (!m_outstanding) {
            m_outstanding = true;
            sentAt = now;
            // Sampling starts halfway, so a stall just over the threshold still says where it was.
            nextSample = now + m_threshold / 2;
            m_pendingPhase = m_phase;
            m_pendingSamples.clear();
            QMetaObject::invokeMethod(
                guiWatchdogContext(), [this, sentAt] { answered(sentAt); }, Qt::QueuedConnection);
            continue;
        }
        if (now < nextSample || m_pendingSamples.size() >= kGuiWatchdogSamplesKept)
            continue;
        nextSample = now + kGuiWatchdogSampleEvery;
        lock.unlock();
        const std::optional<QString> sample = sampleGuiThread();
        lock.lock();
        // A sample taken after the ping was answered belongs to no stall; one of a wait that
        // ends under the threshold is dropped with it.
        if (sample && m_outstanding && !sample->isEmpty() &&
            (m_pendingSamples.isEmpty() || m_pendingSamples.last() != *sample))
            m_pendingSamples << *sample;
    }
}

void GuiWatchdog::answered(Clock::time_point sentAt)
{
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sentAt);
    std::lock_guard lock(m_mutex);
    m_outstanding = false;
    m_longest = std::max(m_longest, wait);
    m_longestInPhase = std::max(m_longestInPhase, wait);
    if (wait <= m_threshold)
        return;
    Stall stall;
    stall.duration = wait;
    stall.startedAt = std::chrono::duration_cast<std::chrono::milliseconds>(sentAt - m_started);
    stall.phase = m_pendingPhase;
    stall.samples = m_pendingSamples;
    m_stalls << stall;
}

// The program's frames of the GUI thread's stack now, innermost first; none when sampling is
// not supported or the thread did not answer.
std::optional<QString> GuiWatchdog::sampleGuiThread()
{
#ifdef Q_OS_LINUX
    if (m_guiThread == 0)
        return std::nullopt;
    g_guiWatchdogFrameCount.store(-1, std::memory_order_release);
    if (pthread_kill(static_cast<pthread_t>(m_guiThread), guiWatchdogSignal()) != 0)
        return std::nullopt;
    int count = -1;
    for (int tries = 0; tries < 50 && count < 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = g_guiWatchdogFrameCount.load(std::memory_order_acquire);
    }
    if (count <= 0)
        return std::nullopt;
    std::unique_ptr<char *, void (*)(void *)> symbols(backtrace_symbols(g_guiWatchdogFrames, count),
                                                      std::free);
    if (!symbols)
        return std::nullopt;
    // The innermost named frames whatever they are (a library call the program waits in), then
    // the program's own.
    QStringList innermost;
    QStringList ours;
    // Frame 0 is the handler, 1 the signal trampoline.
    for (int index = 2; index < count && ours.size() < kGuiWatchdogFramesShown; ++index) {
        const QString name = guiWatchdogFrameName(symbols.get()[index]);
        if (name.isEmpty() || name.contains(QLatin1String("GuiWatchdog")))
            continue;
        const bool program = name.startsWith(QLatin1String("kelvra::"));
        if (!program && ours.isEmpty() && innermost.size() < kGuiWatchdogInnermostShown)
            innermost << name;
        if (program && !ours.contains(name))
            ours << name;
    }
    return (innermost + ours).join(QStringLiteral(" < "));
#else
    return std::nullopt;
#endif
}

} // namespace kelvra::test
