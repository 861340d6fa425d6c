#include "data/local/database/database_worker.h"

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
    thread->wait();
    m_thread.reset();
}

} // namespace kelvra
