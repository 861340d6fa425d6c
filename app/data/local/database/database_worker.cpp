#include "data/local/database/database_worker.h"

#include "foundation/utils/async/thread_pool_run.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>

namespace kelvra {

DatabaseWorker::DatabaseWorker()
    : m_thread(std::make_unique<QThread>())
    , m_receiver(std::make_unique<QObject>())
{
    m_thread->setObjectName(QStringLiteral("kelvra-database"));
    m_receiver->moveToThread(m_thread.get());
    m_thread->start();
}

DatabaseWorker::~DatabaseWorker()
{
    stop();
}

bool DatabaseWorker::post(std::function<void()> job)
{
    if (!m_thread)
        return false;
    // Queued calls to one receiver are delivered in posting order: that is the issue order.
    return QMetaObject::invokeMethod(m_receiver.get(), std::move(job), Qt::QueuedConnection);
}

void DatabaseWorker::stop()
{
    if (!m_thread)
        return;
    endAfterThePostedJobs();
    m_thread->wait();
    m_thread.reset();
}

void DatabaseWorker::stopOnPool()
{
    if (!m_thread)
        return;
    // Past the application's end the pool may be going too.
    if (!QCoreApplication::instance() || QCoreApplication::closingDown()) {
        stop();
        return;
    }
    endAfterThePostedJobs();
    workThreadPool().start(
        [thread = std::shared_ptr<QThread>(std::move(m_thread))] { thread->wait(); });
}

void DatabaseWorker::endAfterThePostedJobs()
{
    QThread *thread = m_thread.get();
    QObject *receiver = m_receiver.release();
    // Queued behind every job already posted; the receiver dies on its own thread.
    QMetaObject::invokeMethod(
        receiver,
        [receiver, thread] {
            delete receiver;
            thread->quit();
        },
        Qt::QueuedConnection);
}

} // namespace kelvra
