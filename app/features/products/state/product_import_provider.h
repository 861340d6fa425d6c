#pragma once
// The back office's bulk product imports between the screens and the repository: the paged
// job list (kept while the container lives, forgotten with the store), the source platforms
// (loaded once), a tracker that reads one job every 2 s until it ends, the image localisation
// poller (5 s while images are pending, else 30 s), the controller every import action runs
// through, and the wizard's choices with the one Idempotency-Key of its start. All periods run
// on the injected clock.

#include "data/models/product_import_model.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/state/stream_provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ProductImportRepository;
class ProviderContainer;

struct ProductImportListState {
    QList<ProductImportModel> items;
    bool isLoading = false;
    bool isLoadingMore = false;
    std::int64_t currentPage = 1;
    std::int64_t lastPage = 1;
    std::int64_t total = 0;
    std::optional<QString> error;
    bool hasMore() const { return currentPage < lastPage; }
    bool operator==(const ProductImportListState &) const = default;
};

class ProductImportListNotifier final : public Notifier<ProductImportListState> {
public:
    explicit ProductImportListNotifier(std::shared_ptr<ProductImportRepository> repository);

    // The first page again; the jobs shown stay while it loads and when it fails.
    QCoro::Task<> refresh();
    // The next page, appended; nothing while one loads or on the last page.
    QCoro::Task<> loadMore();
    // Each without waiting, run by the holder itself.
    void startRefresh();
    void startLoadMore();
    // Replaces the job of that id where it stands, or puts a new one first; the total stays.
    void upsert(ProductImportModel job);
    // The clear-all: back to the start, and nothing under way lands.
    void forget();
    const TaskScope &tasks() const { return m_tasks; }

private:
    std::shared_ptr<ProductImportRepository> m_repository;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

enum class ProductImportActionStatus { idle, running, failed };

struct ProductImportControllerState {
    ProductImportActionStatus status = ProductImportActionStatus::idle;
    std::exception_ptr failure; // while failed
    bool isRunning() const { return status == ProductImportActionStatus::running; }
    bool operator==(const ProductImportControllerState &) const = default;
};

// How the controller reaches the repository (read when each action starts), the job list and
// a job's tracker.
struct ProductImportControllerSeam {
    std::function<std::shared_ptr<ProductImportRepository>()> repository;
    std::function<void(const ProductImportModel &)> upsert;
    // The page following the job starts again from this answer.
    std::function<void(const ProductImportModel &)> follow;
};

class ProductImportController final : public Notifier<ProductImportControllerState> {
public:
    explicit ProductImportController(ProductImportControllerSeam seam);

    // Each goes running, then idle with its result; a failure leaves the failed state and
    // reaches the caller, and nothing follows it.
    QCoro::Task<ProductImportUploadResult> upload(QByteArray bytes, QString fileName);
    // Puts the new job first in the list. `idempotencyKey` as the repository's.
    QCoro::Task<ProductImportModel> create(CreateProductImportRequest request,
                                           QString idempotencyKey);
    // Each puts the answered job into the list and restarts its tracker from it.
    QCoro::Task<ProductImportModel> retry(QString importId);
    QCoro::Task<ProductImportModel> cancel(QString importId);
    QCoro::Task<QByteArray> downloadErrorsCsv(QString importId);
    QCoro::Task<QByteArray> downloadTemplate();

private:
    template<typename T> QCoro::Task<T> run(std::function<QCoro::Task<T>()> action);

    ProductImportControllerSeam m_seam;
};

// The picked file as the wizard uploads it; no bytes when it could not be read.
struct ProductImportFile {
    QString name;
    qint64 size = 0;
    std::optional<QByteArray> bytes;
    bool operator==(const ProductImportFile &) const = default;
};

// The wizard's three steps without widgets. The screen owns it and shows what it holds; every
// step that resumes after it is gone stops without touching anything.
class ProductImportWizard {
public:
    static constexpr int kLastStep = 2;

    struct State {
        std::optional<ProductImportFile> file;
        std::optional<ProductImportUploadResult> upload;
        bool uploading = false;
        std::optional<QString> fileError;
        QString sourcePlatform = QStringLiteral("auto");
        ProductImportMode mode = ProductImportMode::dryRun;
        ProductImportUpdateStrategy updateStrategy = ProductImportUpdateStrategy::update;
        bool autoCreateLocations = false;
        QString defaultLocationCode; // as typed
        QStringList matchKeys{QStringLiteral("handle"), QStringLiteral("sku"),
                              QStringLiteral("barcode")};
        bool submitting = false;
        int step = 0;
        bool operator==(const State &) const = default;
    };

    // What a press of the primary button came to.
    struct Outcome {
        // The started job: the screen shows its page instead.
        std::optional<ProductImportModel> started;
        // A floating message; `isError` on the error colour.
        std::optional<QString> message;
        bool isError = false;
        std::chrono::milliseconds messageFor{0}; // 0: the usual length
    };

    explicit ProductImportWizard(ProviderContainer &container);
    ~ProductImportWizard();
    ProductImportWizard(const ProductImportWizard &) = delete;
    ProductImportWizard &operator=(const ProductImportWizard &) = delete;

    // Told after every change.
    std::function<void()> onChanged;
    const State &state() const { return m_state; }

    // A new pick (even of the same file) is uploaded afresh.
    void pickFile(ProductImportFile file);
    // The file at `path` read into memory; without bytes when it cannot be read.
    static ProductImportFile readFile(const QString &path, const QString &name, qint64 size);
    void setSourcePlatform(QString key);
    void setMode(ProductImportMode mode);
    void setUpdateStrategy(ProductImportUpdateStrategy strategy);
    void setAutoCreateLocations(bool on);
    void setDefaultLocationCode(QString code);
    // Selecting adds the key last; deselecting removes it.
    void setMatchKey(const QString &key, bool selected);
    // Opens `step` when it is the open one or an earlier one.
    void openStep(int step);

    // The primary button: uploads on step 1 when needed, checks the match keys on step 2,
    // starts the job on step 3.
    QCoro::Task<Outcome> next();
    // The secondary button: false on step 1 (the wizard closes), else the previous step.
    bool back();

    // What step 3 sends now.
    CreateProductImportRequest request() const;
    // The key the next start goes under: one per upload and its choices, kept after a start
    // whose outcome is unknown, so pressing again answers the job it may have made.
    const QString &startKey() const;

    bool isBusy() const { return m_state.uploading || m_state.submitting; }
    // "Uploading…", "Upload and continue", "Continue", "Starting…", "Run dry-run", "Start import".
    QString primaryLabel() const;
    QString secondaryLabel() const
    {
        return m_state.step == 0 ? QStringLiteral("Cancel") : QStringLiteral("Back");
    }
    // "Selected • 1.5 KB" before the upload, "Uploaded • 1.5 KB" after it.
    QString fileLine() const;
    // The review's rows, label and value, in order.
    QList<std::pair<QString, QString>> reviewRows() const;

    // "1023 B", "1.0 KB", "1.00 MB".
    static QString humanSize(qint64 bytes);
    static QString matchKeyLabel(const QString &key);

    const TaskScope &tasks() const { return m_tasks; }

private:
    void changed();
    void setState(State next);
    QCoro::Task<> uploadIfNeeded();
    QCoro::Task<Outcome> submit();

    ProviderContainer &m_container;
    State m_state;
    struct StartKey;
    std::unique_ptr<StartKey> m_key;
    TaskScope m_tasks;
};

// A moment's age, from the clock's now: "Just now", "5m ago", "3h ago", "2d ago", "1w ago",
// "1mo ago", "2y ago"; "—" without a moment.
QString formatRelative(const std::optional<QDateTime> &moment, const QDateTime &now);

// "Row 4" or "Error", and the message, of one entry of a job's error sample.
struct ProductImportErrorRow {
    std::optional<QString> row;
    QString message;
    bool operator==(const ProductImportErrorRow &) const = default;
};
ProductImportErrorRow productImportErrorRow(const Json &entry);

// What the detail's progress block shows of a job.
struct ProductImportProgress {
    // None: the ring spins.
    std::optional<double> value;
    // "42%" while rows are known; empty before.
    QString centre;
    // "Preparing…", "No rows processed" or "50 of 200 rows".
    QString rows;
    QString statusLine;
};
ProductImportProgress productImportProgress(const ProductImportModel &job);

// A list tile's progress line: "Preparing…" or "50 of 200 rows • 25%"; none when the bar is
// not shown. `value` none means a moving bar.
struct ProductImportTileProgress {
    std::optional<double> value;
    QString text;
};
std::optional<ProductImportTileProgress> productImportTileProgress(const ProductImportModel &job);

// "Preparing…" and its like as the status pill says it.
QString productImportStatusLabel(ProductImportStatus status);
QString productImportModeLabel(ProductImportMode mode);
// "2024-03-05 14:07:09.123" in local time; "—" without a moment.
QString productImportMoment(const std::optional<QDateTime> &moment);
// "import-<id>-errors.csv", the id reduced to what a file name may hold.
QString productImportErrorsFileName(const QString &importId);
inline constexpr auto kProductImportTemplateFileName = "product_import_template.csv";

extern const NotifierProvider<ProductImportListNotifier> productImportListProvider;
extern const FutureProvider<QList<ProductImportPlatform>> productImportPlatformsProvider;
// Reads the job at once and every 2 s until it is completed, failed or cancelled.
extern const Family<QString, StreamProvider<ProductImportModel>> productImportTrackerProvider;
// 5 s after a read with images pending, 30 s after one without or after a failure.
extern const StreamProvider<ImageSyncProgress> imageSyncProgressProvider;
extern const NotifierProvider<ProductImportController> productImportControllerProvider;

inline constexpr std::chrono::milliseconds kProductImportTrackPeriod{2000};
inline constexpr std::chrono::milliseconds kImageSyncBusyPeriod{5000};
inline constexpr std::chrono::milliseconds kImageSyncIdlePeriod{30000};

} // namespace kelvra
