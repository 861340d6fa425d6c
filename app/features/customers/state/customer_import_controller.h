#pragma once
// The customer import screen without its widgets. The server parses and imports the CSV as a
// background job: the controller uploads the chosen file, asks for the job's state every 2 s
// (on the injected clock) until it leaves "pending" and "processing", and refreshes the back
// office's customer list once a job completes. It also fetches the server's template and a
// job's report of rejected rows and hands them to the screen's save step.
//
// The screen owns it; every step that resumes after the controller is gone stops without
// touching anything, so closing the screen ends the polling within one wait.

#include "data/models/customer_import_model.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class CustomerImportApi;
class ProviderContainer;

// The picked file as it is uploaded: its content read into memory, or none when it could not
// be read.
struct CustomerImportFile {
    QString name;
    qint64 size = 0;
    std::optional<QByteArray> bytes;
    bool operator==(const CustomerImportFile &) const = default;
};

class CustomerImportController {
public:
    static constexpr std::chrono::milliseconds kPollPeriod{2000};

    // Offers the bytes under the suggested name (the save dialog); true when saved, false when
    // the user cancelled. A failure to write throws.
    using SaveBytes = std::function<QCoro::Task<bool>(QByteArray bytes, QString suggestedName)>;

    explicit CustomerImportController(ProviderContainer &container);
    ~CustomerImportController();
    CustomerImportController(const CustomerImportController &) = delete;
    CustomerImportController &operator=(const CustomerImportController &) = delete;

    // Told after every change of what the screen shows.
    std::function<void()> onChanged;

    const std::optional<CustomerImportFile> &chosenFile() const { return m_file; }
    const std::optional<CustomerImportModel> &job() const { return m_job; }
    const std::optional<QString> &errorText() const { return m_error; }
    bool isStarting() const { return m_starting; }
    bool isDownloading() const { return m_downloading; }

    // "customers:write".
    bool mayImport() const;
    bool isJobInProgress() const { return m_job && m_job->isInProgress(); }
    bool canStartImport() const;
    bool canChooseFile() const { return !m_starting && !isJobInProgress(); }
    bool canRemoveFile() const { return !m_starting; }
    bool canDownloadTemplate() const { return !m_downloading && !m_starting; }
    bool canDownloadErrors() const { return !m_downloading && m_job && m_job->hasErrorReport(); }
    // "Importing…", "Starting…" or "Import customers".
    QString importLabel() const;

    // Reads the file at `path` into memory and makes it the chosen file; the job and the error
    // text are cleared. A file that cannot be read is still chosen, without content.
    void chooseFile(const QString &path, const QString &name, qint64 size);
    void chooseFile(CustomerImportFile file);
    // Forgets the file; the job and the error text stay.
    void removeFile();

    // Uploads the chosen file, then polls its job until it ends; ends with the polling and the
    // list refresh that follows a completed job. The upload creates customers, so it carries
    // one Idempotency-Key per chosen file, kept while its outcome is unknown (a time-out, a
    // 5xx, an unreadable answer: pressing again retries the same upload) and new after a
    // started job or a refusal.
    QCoro::Task<> startImport();
    const QString &uploadKey() const { return m_uploadKey; }
    // True when the file was saved (the screen tells so).
    QCoro::Task<bool> downloadTemplate(SaveBytes save);
    QCoro::Task<bool> downloadErrors(SaveBytes save);

    // "1023 B", "1.5 KB", "1.0 MB".
    static QString fileSizeText(qint64 bytes);
    // An answer's "data" member when that is an object, else the whole body.
    static const Json &jobBody(const Json &answer);

    const TaskScope &tasks() const { return m_tasks; }

private:
    void changed();
    QCoro::Task<> poll(QString jobId);
    QCoro::Task<bool> download(std::function<QCoro::Task<QByteArray>()> fetch,
                               QString suggestedName, QString failurePrefix, SaveBytes save);

    ProviderContainer &m_container;
    std::shared_ptr<CustomerImportApi> m_api;
    Clock &m_clock;
    std::optional<CustomerImportFile> m_file;
    std::optional<CustomerImportModel> m_job;
    std::optional<QString> m_error;
    QString m_uploadKey;
    bool m_starting = false;
    bool m_downloading = false;
    TaskScope m_tasks;
};

} // namespace kelvra
