#include "features/products/state/product_import_provider.h"

#include "data/api/failure_sentence.h"
#include "data/api/uncertain_outcome.h"
#include "data/repositories/product_import_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/file_save.h"
#include "session/entries/product_import_repository_provider.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace kelvra {

using namespace Qt::StringLiterals;

namespace {

QStringList productImportStoreTags()
{
    return QStringList{QString::fromLatin1(kStoreScopedTag)};
}

} // namespace

// ---- the job list ----------------------------------------------------------------------------

ProductImportListNotifier::ProductImportListNotifier(
    std::shared_ptr<ProductImportRepository> repository)
    : Notifier<ProductImportListState>(ProductImportListState{})
    , m_repository(std::move(repository))
{}

QCoro::Task<> ProductImportListNotifier::refresh()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    ProductImportListState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));

    const auto repository = m_repository;
    std::optional<ProductImportPage> page;
    std::exception_ptr failure;
    try {
        auto call = repository->list(1);
        page = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    ProductImportListState done = state();
    done.isLoading = false;
    if (failure) {
        done.error = failureSentence(failure);
    } else {
        done.items = std::move(page->items);
        done.currentPage = page->currentPage;
        done.lastPage = page->lastPage;
        done.total = page->total;
    }
    setState(std::move(done));
}

QCoro::Task<> ProductImportListNotifier::loadMore()
{
    if (state().isLoadingMore || !state().hasMore())
        co_return;
    const LifeToken life = lifeToken();
    // A later first page owns the list: this page would not follow it.
    const LatestLoad::Ticket ticket = m_loads.action();
    const std::int64_t next = state().currentPage + 1;
    ProductImportListState loading = state();
    loading.isLoadingMore = true;
    setState(std::move(loading));

    const auto repository = m_repository;
    std::optional<ProductImportPage> page;
    std::exception_ptr failure;
    try {
        auto call = repository->list(next);
        page = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    ProductImportListState done = state();
    done.isLoadingMore = false;
    if (failure) {
        done.error = failureSentence(failure);
    } else {
        done.items.append(page->items);
        done.currentPage = page->currentPage;
        done.lastPage = page->lastPage;
        done.total = page->total;
    }
    setState(std::move(done));
}

void ProductImportListNotifier::startRefresh()
{
    m_tasks.start(refresh(), u"[ProductImports] Load"_s);
}

void ProductImportListNotifier::startLoadMore()
{
    m_tasks.start(loadMore(), u"[ProductImports] Load more"_s);
}

void ProductImportListNotifier::upsert(ProductImportModel job)
{
    ProductImportListState next = state();
    const auto found =
        std::find_if(next.items.begin(), next.items.end(),
                     [&job](const ProductImportModel &each) { return each.id() == job.id(); });
    if (found != next.items.end())
        *found = std::move(job);
    else
        next.items.prepend(std::move(job));
    setState(std::move(next));
}

void ProductImportListNotifier::forget()
{
    m_loads.forget();
    setState(ProductImportListState{});
}

// ---- the controller --------------------------------------------------------------------------

ProductImportController::ProductImportController(ProductImportControllerSeam seam)
    : Notifier<ProductImportControllerState>(ProductImportControllerState{})
    , m_seam(std::move(seam))
{}

template<typename T>
QCoro::Task<T> ProductImportController::run(std::function<QCoro::Task<T>()> action)
{
    const LifeToken life = lifeToken();
    setState({ProductImportActionStatus::running, nullptr});
    try {
        auto running = action();
        T result = co_await std::move(running);
        if (life)
            setState({ProductImportActionStatus::idle, nullptr});
        co_return result;
    } catch (...) {
        if (life)
            setState({ProductImportActionStatus::failed, std::current_exception()});
        throw;
    }
}

QCoro::Task<ProductImportUploadResult> ProductImportController::upload(QByteArray bytes,
                                                                       QString fileName)
{
    auto repository = m_seam.repository();
    auto running = run<ProductImportUploadResult>(
        [repository, bytes = std::move(bytes), name = std::move(fileName)] {
            return repository->upload(bytes, name);
        });
    co_return co_await std::move(running);
}

QCoro::Task<ProductImportModel> ProductImportController::create(CreateProductImportRequest request,
                                                                QString idempotencyKey)
{
    auto repository = m_seam.repository();
    // Kept for the call's length: the controller may go while it runs.
    const auto upsert = m_seam.upsert;
    auto running = run<ProductImportModel>(
        [repository, request = std::move(request), key = std::move(idempotencyKey)] {
            return repository->create(request, key);
        });
    ProductImportModel job = co_await std::move(running);
    if (upsert)
        upsert(job);
    co_return job;
}

QCoro::Task<ProductImportModel> ProductImportController::retry(QString importId)
{
    auto repository = m_seam.repository();
    const ProductImportControllerSeam seam = m_seam;
    auto running = run<ProductImportModel>(
        [repository, id = std::move(importId)] { return repository->retry(id); });
    ProductImportModel job = co_await std::move(running);
    if (seam.upsert)
        seam.upsert(job);
    if (seam.follow)
        seam.follow(job);
    co_return job;
}

QCoro::Task<ProductImportModel> ProductImportController::cancel(QString importId)
{
    auto repository = m_seam.repository();
    const ProductImportControllerSeam seam = m_seam;
    auto running = run<ProductImportModel>(
        [repository, id = std::move(importId)] { return repository->cancel(id); });
    ProductImportModel job = co_await std::move(running);
    if (seam.upsert)
        seam.upsert(job);
    if (seam.follow)
        seam.follow(job);
    co_return job;
}

QCoro::Task<QByteArray> ProductImportController::downloadErrorsCsv(QString importId)
{
    auto repository = m_seam.repository();
    auto running = run<QByteArray>(
        [repository, id = std::move(importId)] { return repository->downloadErrorsCsv(id); });
    co_return co_await std::move(running);
}

QCoro::Task<QByteArray> ProductImportController::downloadTemplate()
{
    auto repository = m_seam.repository();
    auto running = run<QByteArray>([repository] { return repository->downloadTemplate(); });
    co_return co_await std::move(running);
}

// ---- the tracker and the image poller ---------------------------------------------------------

namespace {

// The jobs a retry or cancel answered, waiting for their page's tracker to start from them.
using ProductImportTrackerSeeds = QHash<QString, ProductImportModel>;

const Provider<std::shared_ptr<ProductImportTrackerSeeds>> productImportTrackerSeedsProvider(
    [](Ref &) { return std::make_shared<ProductImportTrackerSeeds>(); },
    ProviderOptions{u"productImportTrackerSeedsProvider"_s, false, productImportStoreTags()});

// Follows one job. A tick never starts while one is in flight, so answers arrive in order, and
// once a job has been shown ended no later answer shows it running again.
class ProductImportTracker : public std::enable_shared_from_this<ProductImportTracker> {
public:
    ProductImportTracker(std::shared_ptr<ProductImportRepository> repository, Clock &clock,
                         QString id, StreamSink<ProductImportModel> sink,
                         std::function<void(const ProductImportModel &)> upsert)
        : m_repository(std::move(repository))
        , m_timer(clock.createTimer())
        , m_id(std::move(id))
        , m_sink(std::move(sink))
        , m_upsert(std::move(upsert))
    {}

    void seed(const ProductImportModel &job)
    {
        m_sink.add(job);
        m_ended = job.hasEnded();
    }

    void start()
    {
        std::weak_ptr<ProductImportTracker> weak = weak_from_this();
        m_timer->start(kProductImportTrackPeriod, true, [weak] {
            if (const auto self = weak.lock())
                self->beat();
        });
        beat();
    }

    void dispose()
    {
        m_disposed = true;
        m_timer->stop();
        m_tasks.end();
    }

private:
    void beat()
    {
        if (m_disposed || m_inFlight)
            return;
        m_tasks.start(tick(), u"[ProductImports] Track"_s);
    }

    QCoro::Task<> tick()
    {
        const auto self = shared_from_this();
        m_inFlight = true;
        std::optional<ProductImportModel> job;
        std::exception_ptr failure;
        try {
            auto call = m_repository->show(m_id);
            job = co_await std::move(call);
        } catch (...) {
            failure = std::current_exception();
        }
        m_inFlight = false;
        if (m_disposed)
            co_return;
        if (failure) {
            m_sink.addError(failure);
            co_return;
        }
        if (m_ended && !job->hasEnded())
            co_return;
        m_ended = job->hasEnded();
        if (m_ended)
            m_timer->stop();
        m_sink.add(*job);
        if (m_upsert)
            m_upsert(*job);
    }

    std::shared_ptr<ProductImportRepository> m_repository;
    std::unique_ptr<ClockTimer> m_timer;
    QString m_id;
    StreamSink<ProductImportModel> m_sink;
    std::function<void(const ProductImportModel &)> m_upsert;
    bool m_disposed = false;
    bool m_inFlight = false;
    bool m_ended = false;
    TaskScope m_tasks;
};

class ImageSyncPoller : public std::enable_shared_from_this<ImageSyncPoller> {
public:
    ImageSyncPoller(std::shared_ptr<ProductImportRepository> repository, Clock &clock,
                    StreamSink<ImageSyncProgress> sink)
        : m_repository(std::move(repository))
        , m_timer(clock.createTimer())
        , m_sink(std::move(sink))
    {}

    static std::chrono::milliseconds intervalFor(const ImageSyncProgress &progress)
    {
        return progress.pending != 0 ? kImageSyncBusyPeriod : kImageSyncIdlePeriod;
    }

    void start() { m_tasks.start(tick(), u"[ProductImports] Image sync"_s); }

    void dispose()
    {
        m_disposed = true;
        m_timer->stop();
        m_tasks.end();
    }

private:
    void schedule(std::chrono::milliseconds after)
    {
        m_timer->stop();
        std::weak_ptr<ImageSyncPoller> weak = weak_from_this();
        m_timer->start(after, false, [weak] {
            if (const auto self = weak.lock(); self && !self->m_disposed)
                self->start();
        });
    }

    QCoro::Task<> tick()
    {
        const auto self = shared_from_this();
        std::optional<ImageSyncProgress> progress;
        std::exception_ptr failure;
        try {
            auto call = m_repository->imageSync();
            progress = co_await std::move(call);
        } catch (...) {
            failure = std::current_exception();
        }
        if (m_disposed)
            co_return;
        if (failure) {
            m_sink.addError(failure);
            schedule(kImageSyncIdlePeriod);
            co_return;
        }
        m_sink.add(*progress);
        schedule(intervalFor(*progress));
    }

    std::shared_ptr<ProductImportRepository> m_repository;
    std::unique_ptr<ClockTimer> m_timer;
    StreamSink<ImageSyncProgress> m_sink;
    bool m_disposed = false;
    TaskScope m_tasks;
};

} // namespace

const NotifierProvider<ProductImportListNotifier> productImportListProvider(
    [](Ref &ref) {
        auto notifier =
            std::make_shared<ProductImportListNotifier>(ref.watch(productImportRepositoryProvider));
        notifier->startRefresh();
        return notifier;
    },
    ProviderOptions{u"productImportListProvider"_s, false, productImportStoreTags()});

const FutureProvider<QList<ProductImportPlatform>> productImportPlatformsProvider(
    [](Ref &ref) -> QCoro::Task<QList<ProductImportPlatform>> {
        auto repository = ref.watch(productImportRepositoryProvider);
        auto call = repository->platforms();
        co_return co_await std::move(call);
    },
    ProviderOptions{u"productImportPlatformsProvider"_s, false, productImportStoreTags()});

const Family<QString, StreamProvider<ProductImportModel>> productImportTrackerProvider(
    [](Ref &ref, const QString &id, StreamSink<ProductImportModel> sink) {
        ProviderContainer *container = &ref.container();
        auto tracker = std::make_shared<ProductImportTracker>(
            ref.watch(productImportRepositoryProvider), *ref.read(clockProvider), id,
            std::move(sink), [container](const ProductImportModel &job) {
                container->notifier(productImportListProvider)->upsert(job);
            });
        const auto seeds = ref.read(productImportTrackerSeedsProvider);
        if (const auto seeded = seeds->constFind(id); seeded != seeds->constEnd()) {
            tracker->seed(*seeded);
            seeds->erase(seeded);
        }
        tracker->start();
        ref.onDispose([tracker] { tracker->dispose(); });
    },
    ProviderOptions{u"productImportTrackerProvider"_s, true, productImportStoreTags()});

const StreamProvider<ImageSyncProgress> imageSyncProgressProvider(
    [](Ref &ref, StreamSink<ImageSyncProgress> sink) {
        auto poller = std::make_shared<ImageSyncPoller>(ref.watch(productImportRepositoryProvider),
                                                        *ref.read(clockProvider), std::move(sink));
        poller->start();
        ref.onDispose([poller] { poller->dispose(); });
    },
    ProviderOptions{u"imageSyncProgressProvider"_s, true, productImportStoreTags()});

const NotifierProvider<ProductImportController> productImportControllerProvider(
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return std::make_shared<ProductImportController>(ProductImportControllerSeam{
            [container] { return container->read(productImportRepositoryProvider); },
            [container](const ProductImportModel &job) {
                container->notifier(productImportListProvider)->upsert(job);
            },
            [container](const ProductImportModel &job) {
                const auto &tracker = productImportTrackerProvider(job.id());
                if (!container->exists(tracker))
                    return;
                container->read(productImportTrackerSeedsProvider)->insert(job.id(), job);
                container->invalidate(tracker);
            }});
    },
    ProviderOptions{u"productImportControllerProvider"_s, true, productImportStoreTags()});

namespace {

// Nothing of the old store's imports shows or lands while the rest is forgotten.
const StoreScopedForget
    kProductImportListForget(ForgetStage::repositories, 8,
                             [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                                 if (container->exists(productImportListProvider))
                                     container->notifier(productImportListProvider)->forget();
                                 if (container->exists(productImportTrackerSeedsProvider))
                                     container->read(productImportTrackerSeedsProvider)->clear();
                                 co_return;
                             });

} // namespace

// ---- the wizard -------------------------------------------------------------------------------

struct ProductImportWizard::StartKey {
    explicit StartKey() = default;
    RetryKey<Json> key;
};

ProductImportWizard::ProductImportWizard(ProviderContainer &container)
    : m_container(container)
    , m_key(std::make_unique<StartKey>())
{}

ProductImportWizard::~ProductImportWizard()
{
    m_tasks.end();
}

void ProductImportWizard::changed()
{
    if (onChanged)
        onChanged();
}

void ProductImportWizard::setState(State next)
{
    if (next == m_state)
        return;
    m_state = std::move(next);
    changed();
}

void ProductImportWizard::pickFile(ProductImportFile file)
{
    State next = m_state;
    next.file = std::move(file);
    next.upload.reset();
    next.fileError.reset();
    // Another upload is another submission.
    m_key = std::make_unique<StartKey>();
    m_state = std::move(next);
    changed();
}

ProductImportFile ProductImportWizard::readFile(const QString &path, const QString &name,
                                                qint64 size)
{
    ProductImportFile file{name, size, std::nullopt};
    QFile source(path);
    if (source.open(QIODevice::ReadOnly)) {
        QByteArray bytes = source.readAll();
        if (source.error() == QFileDevice::NoError) {
            file.size = bytes.size();
            file.bytes = std::move(bytes);
        }
    }
    return file;
}

void ProductImportWizard::setSourcePlatform(QString key)
{
    State next = m_state;
    next.sourcePlatform = std::move(key);
    setState(std::move(next));
}

void ProductImportWizard::setMode(ProductImportMode mode)
{
    State next = m_state;
    next.mode = mode;
    setState(std::move(next));
}

void ProductImportWizard::setUpdateStrategy(ProductImportUpdateStrategy strategy)
{
    State next = m_state;
    next.updateStrategy = strategy;
    setState(std::move(next));
}

void ProductImportWizard::setAutoCreateLocations(bool on)
{
    State next = m_state;
    next.autoCreateLocations = on;
    setState(std::move(next));
}

void ProductImportWizard::setDefaultLocationCode(QString code)
{
    State next = m_state;
    next.defaultLocationCode = std::move(code);
    setState(std::move(next));
}

void ProductImportWizard::setMatchKey(const QString &key, bool selected)
{
    State next = m_state;
    next.matchKeys.removeAll(key);
    if (selected)
        next.matchKeys.append(key);
    setState(std::move(next));
}

void ProductImportWizard::openStep(int step)
{
    if (step < 0 || step > m_state.step || isBusy())
        return;
    State next = m_state;
    next.step = step;
    setState(std::move(next));
}

bool ProductImportWizard::back()
{
    if (isBusy())
        return true;
    if (m_state.step == 0)
        return false;
    State next = m_state;
    --next.step;
    setState(std::move(next));
    return true;
}

QCoro::Task<ProductImportWizard::Outcome> ProductImportWizard::next()
{
    if (isBusy())
        co_return Outcome{};
    const TaskScope::Token alive = m_tasks.token();
    if (m_state.step == 0) {
        if (!m_state.file)
            co_return Outcome{};
        auto uploading = uploadIfNeeded();
        co_await std::move(uploading);
        if (!alive || !m_state.upload)
            co_return Outcome{};
        State next = m_state;
        next.step = 1;
        setState(std::move(next));
        co_return Outcome{};
    }
    if (m_state.step == 1) {
        if (m_state.matchKeys.isEmpty())
            co_return Outcome{std::nullopt,
                              u"Choose at least one match key so we know how to find existing "
                              "products."_s,
                              false, std::chrono::milliseconds(4000)};
        State next = m_state;
        next.step = 2;
        setState(std::move(next));
        co_return Outcome{};
    }
    auto submitting = submit();
    co_return co_await std::move(submitting);
}

QCoro::Task<> ProductImportWizard::uploadIfNeeded()
{
    if (m_state.upload || !m_state.file)
        co_return;
    if (!m_state.file->bytes) {
        State next = m_state;
        next.fileError = u"Could not read file bytes. Please pick the file again."_s;
        setState(std::move(next));
        co_return;
    }
    const TaskScope::Token alive = m_tasks.token();
    const ProductImportFile file = *m_state.file;
    State busy = m_state;
    busy.uploading = true;
    busy.fileError.reset();
    setState(std::move(busy));
    auto controller = m_container.notifier(productImportControllerProvider);
    std::optional<ProductImportUploadResult> result;
    std::exception_ptr failure;
    try {
        auto uploading = controller->upload(*file.bytes, file.name);
        result = co_await std::move(uploading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    State done = m_state;
    done.uploading = false;
    // A pick made meanwhile is uploaded on its own.
    if (done.file == file) {
        if (failure)
            done.fileError = u"Upload failed: "_s + failureSentence(failure);
        else
            done.upload = std::move(result);
    }
    setState(std::move(done));
}

CreateProductImportRequest ProductImportWizard::request() const
{
    CreateProductImportRequest request;
    if (m_state.upload) {
        request.filePath = m_state.upload->filePath;
        request.originalFilename = m_state.upload->originalFilename;
    }
    request.sourcePlatform = m_state.sourcePlatform;
    request.mode = m_state.mode;
    request.updateExisting = m_state.updateStrategy;
    request.autoCreateLocations = m_state.autoCreateLocations;
    const QString code = m_state.defaultLocationCode.trimmed();
    if (!code.isEmpty())
        request.defaultLocationCode = code;
    request.matchBy = m_state.matchKeys;
    return request;
}

const QString &ProductImportWizard::startKey() const
{
    return m_key->key.key();
}

QCoro::Task<ProductImportWizard::Outcome> ProductImportWizard::submit()
{
    if (!m_state.upload)
        co_return Outcome{};
    const TaskScope::Token alive = m_tasks.token();
    const CreateProductImportRequest request = this->request();
    const Json body = request.toJson();
    const QString key = m_key->key.sending(body);
    StartKey *keyHolder = m_key.get();
    State busy = m_state;
    busy.submitting = true;
    setState(std::move(busy));
    auto controller = m_container.notifier(productImportControllerProvider);
    std::optional<ProductImportModel> job;
    std::exception_ptr failure;
    try {
        auto creating = controller->create(request, key);
        job = co_await std::move(creating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return Outcome{};
    State done = m_state;
    done.submitting = false;
    setState(std::move(done));
    if (!failure)
        co_return Outcome{std::move(job), std::nullopt, false, {}};
    if (isUncertainOutcome(failure)) {
        // The job may exist: the same key goes again, so pressing again answers that job.
        co_return Outcome{std::nullopt,
                          u"Could not confirm the import started: "_s + failureSentence(failure) +
                              u" Pressing it again will not start a second import."_s,
                          true,
                          {}};
    }
    if (m_key.get() == keyHolder)
        m_key->key.refused(body);
    co_return Outcome{
        std::nullopt, u"Could not start import: "_s + failureSentence(failure), true, {}};
}

QString ProductImportWizard::primaryLabel() const
{
    switch (m_state.step) {
    case 0:
        if (m_state.uploading)
            return u"Uploading…"_s;
        return m_state.upload ? u"Continue"_s : u"Upload and continue"_s;
    case 1:
        return u"Continue"_s;
    default:
        if (m_state.submitting)
            return u"Starting…"_s;
        return m_state.mode == ProductImportMode::dryRun ? u"Run dry-run"_s : u"Start import"_s;
    }
}

QString ProductImportWizard::fileLine() const
{
    if (!m_state.file)
        return QString();
    return (m_state.upload ? u"Uploaded • "_s : u"Selected • "_s) + humanSize(m_state.file->size);
}

QList<std::pair<QString, QString>> ProductImportWizard::reviewRows() const
{
    QList<std::pair<QString, QString>> rows;
    rows.append({u"File"_s, m_state.upload ? m_state.upload->originalFilename : u"—"_s});
    rows.append({u"Source platform"_s,
                 m_state.sourcePlatform == u"auto"_s ? u"Auto-detect"_s : m_state.sourcePlatform});
    rows.append(
        {u"Mode"_s, m_state.mode == ProductImportMode::dryRun ? u"Dry run"_s : u"Commit"_s});
    rows.append(
        {u"Existing products"_s,
         m_state.updateStrategy == ProductImportUpdateStrategy::update ? u"Update"_s : u"Skip"_s});
    rows.append(
        {u"Match by"_s, m_state.matchKeys.isEmpty() ? u"—"_s : m_state.matchKeys.join(u", "_s)});
    rows.append({u"Auto-create locations"_s, m_state.autoCreateLocations ? u"Yes"_s : u"No"_s});
    const QString code = m_state.defaultLocationCode.trimmed();
    if (!code.isEmpty())
        rows.append({u"Default location"_s, code});
    return rows;
}

QString ProductImportWizard::humanSize(qint64 bytes)
{
    constexpr qint64 kilobyte = 1024;
    constexpr qint64 megabyte = 1024 * 1024;
    if (bytes < kilobyte)
        return QString::number(bytes) + u" B"_s;
    if (bytes < megabyte)
        return QString::number(double(bytes) / double(kilobyte), 'f', 1) + u" KB"_s;
    return QString::number(double(bytes) / double(megabyte), 'f', 2) + u" MB"_s;
}

QString ProductImportWizard::matchKeyLabel(const QString &key)
{
    if (key == u"handle"_s)
        return u"Handle"_s;
    if (key == u"sku"_s)
        return u"SKU"_s;
    if (key == u"barcode"_s)
        return u"Barcode"_s;
    return key;
}

// ---- texts the screens share -----------------------------------------------------------------

QString formatRelative(const std::optional<QDateTime> &moment, const QDateTime &now)
{
    if (!moment)
        return u"—"_s;
    const qint64 seconds = moment->secsTo(now);
    if (seconds < 60)
        return u"Just now"_s;
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QString::number(minutes) + u"m ago"_s;
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QString::number(hours) + u"h ago"_s;
    const qint64 days = hours / 24;
    if (days < 7)
        return QString::number(days) + u"d ago"_s;
    if (days / 7 < 5)
        return QString::number(days / 7) + u"w ago"_s;
    if (days / 30 < 12)
        return QString::number(days / 30) + u"mo ago"_s;
    // 360 to 364 days are twelve months but no whole year yet.
    return QString::number(std::max<qint64>(1, days / 365)) + u"y ago"_s;
}

ProductImportErrorRow productImportErrorRow(const Json &entry)
{
    if (!entry.is_object())
        return ProductImportErrorRow{std::nullopt,
                                     productImport::optionalText(entry).value_or(QString())};
    ProductImportErrorRow row;
    for (const char *key : {"row", "line", "index"}) {
        const Json &value = json::member(entry, key);
        if (!value.is_null()) {
            row.row = productImport::optionalText(value);
            break;
        }
    }
    for (const char *key : {"message", "error", "reason"}) {
        const Json &value = json::member(entry, key);
        if (!value.is_null()) {
            row.message = productImport::optionalText(value).value_or(QString());
            return row;
        }
    }
    QStringList parts;
    for (auto it = entry.begin(); it != entry.end(); ++it)
        parts << QString::fromStdString(it.key()) + u": "_s +
                     productImport::optionalText(it.value()).value_or(u"null"_s);
    row.message = u"{"_s + parts.join(u", "_s) + u"}"_s;
    return row;
}

ProductImportProgress productImportProgress(const ProductImportModel &job)
{
    ProductImportProgress progress;
    const bool running = job.isRunning();
    if (job.totalRows() >= 1)
        progress.value = double(std::clamp<std::int64_t>(job.percent(), 0, 100)) / 100.0;
    else if (!running)
        progress.value = 1.0;
    if (job.totalRows() > 0)
        progress.centre = QString::number(job.percent()) + u"%"_s;
    if (job.totalRows() < 1)
        progress.rows = running ? u"Preparing…"_s : u"No rows processed"_s;
    else
        progress.rows = QString::number(job.processedRows()) + u" of "_s +
                        QString::number(job.totalRows()) + u" rows"_s;
    switch (job.status()) {
    case ProductImportStatus::pending:
        progress.statusLine = u"Queued — waiting for a worker."_s;
        break;
    case ProductImportStatus::processing:
        progress.statusLine = u"Importing now — this page updates automatically."_s;
        break;
    case ProductImportStatus::completed:
        progress.statusLine = job.mode() == ProductImportMode::dryRun
                                  ? u"Dry run complete. No changes written."_s
                                  : u"Import complete."_s;
        break;
    case ProductImportStatus::failed:
        progress.statusLine = u"Import failed before finishing."_s;
        break;
    case ProductImportStatus::cancelled:
        progress.statusLine = u"Import was cancelled."_s;
        break;
    case ProductImportStatus::unknown:
        break;
    }
    return progress;
}

std::optional<ProductImportTileProgress> productImportTileProgress(const ProductImportModel &job)
{
    if (!job.isRunning())
        return std::nullopt;
    if (job.totalRows() < 1)
        return ProductImportTileProgress{std::nullopt, u"Preparing…"_s};
    return ProductImportTileProgress{
        double(std::clamp<std::int64_t>(job.percent(), 0, 100)) / 100.0,
        QString::number(job.processedRows()) + u" of "_s + QString::number(job.totalRows()) +
            u" rows • "_s + QString::number(job.percent()) + u"%"_s};
}

QString productImportStatusLabel(ProductImportStatus status)
{
    switch (status) {
    case ProductImportStatus::pending:
        return u"Queued"_s;
    case ProductImportStatus::processing:
        return u"Importing"_s;
    case ProductImportStatus::completed:
        return u"Completed"_s;
    case ProductImportStatus::failed:
        return u"Failed"_s;
    case ProductImportStatus::cancelled:
        return u"Cancelled"_s;
    case ProductImportStatus::unknown:
        break;
    }
    return u"Unknown"_s;
}

QString productImportModeLabel(ProductImportMode mode)
{
    return mode == ProductImportMode::dryRun ? u"Dry run"_s : u"Live import"_s;
}

QString productImportMoment(const std::optional<QDateTime> &moment)
{
    if (!moment)
        return u"—"_s;
    return moment->toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
}

QString productImportErrorsFileName(const QString &importId)
{
    static const QRegularExpression unsafe(u"[^A-Za-z0-9_-]"_s);
    QString id = importId;
    id.remove(unsafe);
    return cleanFileName(u"import-"_s + id + u"-errors.csv"_s, u"csv"_s, u"import-errors"_s);
}

} // namespace kelvra
