#include "services/in_app_updater/auto_update_notifier.h"

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"

namespace kelvra {

AutoUpdateNotifier::AutoUpdateNotifier(std::shared_ptr<AutoUpdateService> service)
    : Notifier<AutoUpdateState>(AutoUpdateState{})
    , m_service(std::move(service))
{}

AutoUpdateNotifier::~AutoUpdateNotifier()
{
    if (m_cancelToken)
        m_cancelToken->cancel();
}

QCoro::Task<> AutoUpdateNotifier::downloadUpdate(std::optional<QString> expectedChecksum,
                                                 QString url, QString version)
{
    const UpdateDownloadStatus status = state().status;
    if (status == UpdateDownloadStatus::downloading || status == UpdateDownloadStatus::verifying)
        co_return;

    const LifeToken alive = lifeToken();
    const int generation = ++m_generation;
    CancelToken token;
    m_cancelToken = token;
    AutoUpdateState started;
    started.status = UpdateDownloadStatus::downloading;
    started.version = version;
    setState(started);

    auto current = [this, alive, generation] { return alive && generation == m_generation; };
    auto onProgress = [this, current](qint64 received, qint64 total) {
        if (!current() || total <= 0)
            return;
        setState(state().copyWith({.progress = static_cast<double>(received) / total,
                                   .downloadedBytes = received,
                                   .totalBytes = total}));
    };

    const auto service = m_service;
    std::optional<QString> path;
    std::optional<AutoUpdateState> failed;
    bool cancelled = false;
    try {
        path = co_await service->downloadUpdate(url, version, expectedChecksum, onProgress, token);
        if (current()) {
            setState(state().copyWith({.status = UpdateDownloadStatus::verifying}));
            service->stageUpdate(*path, version);
            service->backupCurrentVersion();
        }
    } catch (const RequestFailure &failure) {
        cancelled = failure.kind() == FailureKind::Cancelled;
        if (!cancelled) {
            failed = state().copyWith({.status = UpdateDownloadStatus::failed,
                                       .errorMessage = failureTextForm(std::current_exception())});
        }
    } catch (...) {
        failed = state().copyWith({.status = UpdateDownloadStatus::failed,
                                   .errorMessage = failureTextForm(std::current_exception())});
    }
    if (!current())
        co_return;
    m_cancelToken.reset();
    if (cancelled)
        setState(AutoUpdateState{});
    else if (failed)
        setState(*failed);
    else
        setState(state().copyWith(
            {.status = UpdateDownloadStatus::ready, .progress = 1.0, .downloadPath = path}));
}

QCoro::Task<> AutoUpdateNotifier::installUpdate()
{
    if (state().status != UpdateDownloadStatus::ready || !state().downloadPath)
        co_return;
    const LifeToken alive = lifeToken();
    const int generation = m_generation;
    const QString path = *state().downloadPath;
    setState(state().copyWith({.status = UpdateDownloadStatus::installing}));

    const auto service = m_service;
    std::optional<InstallOutcome> outcome;
    QString failure;
    try {
        outcome = co_await service->installUpdate(path);
    } catch (...) {
        failure = failureTextForm(std::current_exception());
    }
    if (!alive || generation != m_generation)
        co_return;
    if (!outcome) {
        setState(
            state().copyWith({.status = UpdateDownloadStatus::failed, .errorMessage = failure}));
        co_return;
    }
    // A started installer is not an installed update: say which of the two happened.
    setState(state().copyWith({.status = *outcome == InstallOutcome::installed
                                             ? UpdateDownloadStatus::completed
                                             : UpdateDownloadStatus::installerStarted}));
}

void AutoUpdateNotifier::cancelDownload()
{
    ++m_generation;
    if (m_cancelToken)
        m_cancelToken->cancel();
    m_cancelToken.reset();
    setState(AutoUpdateState{});
}

void AutoUpdateNotifier::reset()
{
    ++m_generation;
    setState(AutoUpdateState{});
}

void AutoUpdateNotifier::dispose()
{
    ++m_generation;
    if (m_cancelToken)
        m_cancelToken->cancel();
    m_cancelToken.reset();
}

const NotifierProvider<AutoUpdateNotifier> autoUpdateStateProvider(
    [](Ref &ref) {
        return std::make_shared<AutoUpdateNotifier>(ref.watch(autoUpdateServiceProvider));
    },
    ProviderOptions{QStringLiteral("autoUpdateStateProvider")});

} // namespace kelvra
