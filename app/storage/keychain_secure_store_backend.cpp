#include "storage/keychain_secure_store_backend.h"

#include "foundation/utils/async/shared_result.h"

#include <qt6keychain/keychain.h>

#include <memory>

namespace kelvra {

namespace {

struct JobOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// Runs a job to its end. The job deletes itself once it has finished, never earlier: the
// platform call may still refer to it even if the awaiting coroutine is destroyed.
QCoro::Task<JobOutcome> runJob(QKeychain::Job *job)
{
    auto outcome = std::make_shared<SharedResult<JobOutcome>>();
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome](QKeychain::Job *done) {
        JobOutcome result{done->error(), done->errorString(), {}};
        if (auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            result.text = reader->textData();
        outcome->setValue(std::move(result));
        done->deleteLater();
    });
    job->start();
    co_return co_await outcome->wait();
}

[[noreturn]] void throwPlatformError(const JobOutcome &outcome)
{
    throw SecureStorePlatformError(static_cast<int>(outcome.error), outcome.errorString);
}

} // namespace

KeychainSecureStoreBackend::KeychainSecureStoreBackend(QString serviceName)
    : m_serviceName(std::move(serviceName))
{}

QCoro::Task<std::optional<QString>> KeychainSecureStoreBackend::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_serviceName);
    job->setKey(key);
    const JobOutcome outcome = co_await runJob(job);
    if (outcome.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (outcome.error != QKeychain::NoError)
        throwPlatformError(outcome);
    co_return outcome.text;
}

QCoro::Task<> KeychainSecureStoreBackend::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_serviceName);
    job->setKey(key);
    job->setTextData(value);
    const JobOutcome outcome = co_await runJob(job);
    if (outcome.error != QKeychain::NoError)
        throwPlatformError(outcome);
}

QCoro::Task<> KeychainSecureStoreBackend::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_serviceName);
    job->setKey(key);
    const JobOutcome outcome = co_await runJob(job);
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        throwPlatformError(outcome);
}

} // namespace kelvra
