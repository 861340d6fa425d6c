#include "features/customers/state/customer_import_controller.h"

#include "data/api/endpoints/customer_import_api.h"
#include "data/api/uncertain_outcome.h"
#include "features/customers/state/customer_admin_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"

#include <QtCore/QFile>

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

CustomerImportController::CustomerImportController(ProviderContainer &container)
    : m_container(container)
    , m_api(container.read(customerImportApiProvider))
    , m_clock(*container.read(clockProvider))
{}

CustomerImportController::~CustomerImportController()
{
    m_tasks.end();
}

void CustomerImportController::changed()
{
    if (onChanged)
        onChanged();
}

bool CustomerImportController::mayImport() const
{
    return m_container.read(canWriteCustomerPowerFieldsProvider);
}

bool CustomerImportController::canStartImport() const
{
    return mayImport() && m_file && !m_starting && !isJobInProgress();
}

QString CustomerImportController::importLabel() const
{
    if (isJobInProgress())
        return u"Importing…"_s;
    if (m_starting)
        return u"Starting…"_s;
    return u"Import customers"_s;
}

void CustomerImportController::chooseFile(const QString &path, const QString &name, qint64 size)
{
    CustomerImportFile file{name, size, std::nullopt};
    QFile source(path);
    if (source.open(QIODevice::ReadOnly)) {
        QByteArray bytes = source.readAll();
        if (source.error() == QFileDevice::NoError) {
            file.size = bytes.size();
            file.bytes = std::move(bytes);
        }
    }
    chooseFile(std::move(file));
}

void CustomerImportController::chooseFile(CustomerImportFile file)
{
    m_file = std::move(file);
    m_uploadKey = newIdempotencyKey();
    m_error.reset();
    m_job.reset();
    changed();
}

void CustomerImportController::removeFile()
{
    if (!canRemoveFile())
        return;
    m_file.reset();
    changed();
}

QCoro::Task<> CustomerImportController::startImport()
{
    if (!m_file) {
        m_error = u"Choose a CSV file first."_s;
        changed();
        co_return;
    }
    if (!m_file->bytes) {
        m_error = u"Could not read the selected file. Choose it again."_s;
        changed();
        co_return;
    }
    if (m_starting || isJobInProgress())
        co_return;
    const TaskScope::Token alive = m_tasks.token();
    m_starting = true;
    m_error.reset();
    m_job.reset();
    changed();
    try {
        auto upload = m_api->importCsv(*m_file->bytes, m_file->name, m_uploadKey);
        const Json answer = co_await std::move(upload);
        if (!alive)
            co_return;
        const Json &body = jobBody(answer);
        if (!body.is_object())
            throw UnreadableAnswerException(u"the answer holds no import job"_s);
        m_uploadKey = newIdempotencyKey();
        m_job = CustomerImportModel::fromJson(body);
        changed();
        auto polling = poll(m_job->id());
        co_await std::move(polling);
        if (!alive)
            co_return;
    } catch (...) {
        if (!alive)
            co_return;
        const std::exception_ptr failure = std::current_exception();
        // A refused upload started nothing: the next press is a new upload. An unknown
        // outcome keeps the key, so the next press is the same upload again.
        if (!m_job && !isUncertainOutcome(failure))
            m_uploadKey = newIdempotencyKey();
        m_error = u"Could not start import: "_s + describe(failure);
    }
    m_starting = false;
    changed();
}

QCoro::Task<> CustomerImportController::poll(QString jobId)
{
    const TaskScope::Token alive = m_tasks.token();
    Clock &clock = m_clock;
    while (m_job && m_job->isInProgress()) {
        auto wait = clock.sleepFor(kPollPeriod);
        co_await std::move(wait);
        if (!alive)
            co_return;
        try {
            auto fetch = m_api->show(jobId);
            const Json answer = co_await std::move(fetch);
            if (!alive)
                co_return;
            m_job = CustomerImportModel::fromJson(jobBody(answer));
            changed();
        } catch (...) {
            if (!alive)
                co_return;
            // The last known job stays on screen, and the list is left as it is.
            m_error = u"Could not refresh import status: "_s + describe(std::current_exception());
            changed();
            co_return;
        }
    }
    if (m_job && m_job->isComplete()) {
        // The list shows its own failure.
        auto refresh = m_container.notifier(customerListProvider)->refresh();
        co_await std::move(refresh);
    }
}

QCoro::Task<bool> CustomerImportController::downloadTemplate(SaveBytes save)
{
    if (!canDownloadTemplate())
        co_return false;
    auto api = m_api;
    auto run =
        download([api] { return api->downloadTemplate(); }, CustomerImportModel::templateFileName(),
                 u"Template download failed: "_s, std::move(save));
    co_return co_await std::move(run);
}

QCoro::Task<bool> CustomerImportController::downloadErrors(SaveBytes save)
{
    if (!canDownloadErrors())
        co_return false;
    auto api = m_api;
    const QString jobId = m_job->id();
    auto run = download([api, jobId] { return api->downloadErrors(jobId); },
                        CustomerImportModel::errorReportFileName(jobId),
                        u"Could not download error report: "_s, std::move(save));
    co_return co_await std::move(run);
}

QCoro::Task<bool> CustomerImportController::download(std::function<QCoro::Task<QByteArray>()> fetch,
                                                     QString suggestedName, QString failurePrefix,
                                                     SaveBytes save)
{
    const TaskScope::Token alive = m_tasks.token();
    m_downloading = true;
    m_error.reset();
    changed();
    bool saved = false;
    try {
        auto fetching = fetch();
        QByteArray bytes = co_await std::move(fetching);
        if (!alive)
            co_return false;
        auto saving = save(std::move(bytes), suggestedName);
        saved = co_await std::move(saving);
        if (!alive)
            co_return false;
    } catch (...) {
        if (!alive)
            co_return false;
        m_error = failurePrefix + describe(std::current_exception());
    }
    m_downloading = false;
    changed();
    co_return saved;
}

QString CustomerImportController::fileSizeText(qint64 bytes)
{
    constexpr qint64 kilobyte = 1024;
    constexpr qint64 megabyte = 1024 * 1024;
    if (bytes < kilobyte)
        return QString::number(bytes) + u" B"_s;
    if (bytes >= megabyte)
        return QString::number(double(bytes) / double(megabyte), 'f', 1) + u" MB"_s;
    return QString::number(double(bytes) / double(kilobyte), 'f', 1) + u" KB"_s;
}

const Json &CustomerImportController::jobBody(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    return data.is_object() ? data : answer;
}

} // namespace kelvra
