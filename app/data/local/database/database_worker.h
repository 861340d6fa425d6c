#pragma once
// The database's own thread. Jobs posted to it run one at a time in the order they were
// posted; stop() lets every job posted before it finish, then ends the thread.

#include <QtCore/QObject>

#include <functional>
#include <memory>

class QThread;

namespace kelvra {

class DatabaseWorker {
public:
    DatabaseWorker();
    ~DatabaseWorker();
    DatabaseWorker(const DatabaseWorker &) = delete;
    DatabaseWorker &operator=(const DatabaseWorker &) = delete;

    // False once stop() was called: the job is not run.
    bool post(std::function<void()> job);
    // Blocks until the jobs posted so far have run and the thread has ended.
    void stop();
    // As stop(), but a thread of the work pool waits for the end; the caller goes on at once.
    // The program drains the pool before it exits.
    void stopOnPool();
    bool isRunning() const { return m_thread != nullptr; }
    const QThread *thread() const { return m_thread.get(); }

private:
    // Queues the receiver's end and the thread's quit behind every job posted so far.
    void endAfterThePostedJobs();

    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<QObject> m_receiver; // lives on the worker thread; jobs are its events
};

} // namespace kelvra
