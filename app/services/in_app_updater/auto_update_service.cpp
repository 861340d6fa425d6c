#include "services/in_app_updater/auto_update_service.h"

#include "foundation/errors/exceptions.h"
#include "foundation/platform/process_launcher.h"
#include "foundation/platform/process_launcher_provider.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/json.h"
#include "foundation/utils/log.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>

#include <stdexcept>

namespace kelvra {

namespace {

// The package path reaches PowerShell as a variable's value, never as script text.
constexpr auto kPackagePathVariable = "KELVRA_UPDATE_PACKAGE";

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

QString ensureFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        fail(QStringLiteral("Cannot create folder: ") + path);
    return path;
}

void writeJsonFile(const QString &path, const Json &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json::dump(content)) < 0 || !file.commit())
        fail(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString());
}

} // namespace

QString AutoUpdateService::defaultDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

AutoUpdateService::AutoUpdateService(Clock &clock, std::shared_ptr<ProcessLauncher> launcher,
                                     QString dataFolder)
    : m_clock(clock)
    , m_launcher(std::move(launcher))
    , m_dataFolder(std::move(dataFolder))
    , m_http(clock)
{}

QString AutoUpdateService::getUpdatesDirectory() const
{
    return ensureFolder(QDir(m_dataFolder).filePath(QStringLiteral("updates")));
}

QString AutoUpdateService::getPreviousVersionsDirectory() const
{
    return ensureFolder(QDir(m_dataFolder).filePath(QStringLiteral("previous_versions")));
}

QString AutoUpdateService::getFileExtension(const QString &url)
{
    static const QRegularExpression usable(QStringLiteral("\\A\\.[A-Za-z0-9]{1,16}\\z"));
    const QString path = QUrl(url).path();
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QStringLiteral(".exe");
    const QString extension = segment.mid(dot);
    // Anything else could carry separators or other surprises into the file name.
    return usable.match(extension).hasMatch() ? extension : QStringLiteral(".exe");
}

bool AutoUpdateService::isValidVersionText(const QString &version)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A[A-Za-z0-9][A-Za-z0-9._+-]{0,63}\\z"));
    return pattern.match(version).hasMatch() && !version.contains(QStringLiteral(".."));
}

bool AutoUpdateService::verifyChecksum(const QString &path, const QString &expected) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    return QString::fromLatin1(hash.result().toHex()) == expected.toLower();
}

QCoro::Task<QString> AutoUpdateService::downloadUpdate(QString url, QString version,
                                                       std::optional<QString> expectedChecksum,
                                                       Progress progress,
                                                       std::optional<CancelToken> cancelToken)
{
    const auto self = shared_from_this();
    if (!expectedChecksum)
        fail(checksumFailedMessage());
    if (!isValidVersionText(version))
        fail(QStringLiteral("Invalid update version: ") + version);

    const QString target =
        QDir(getUpdatesDirectory())
            .filePath(QStringLiteral("kelvra_pos_") + version + getFileExtension(url));
    if (QFileInfo::exists(target)) {
        if (verifyChecksum(target, *expectedChecksum))
            co_return target;
        QFile::remove(target);
    }

    StandaloneHttpClient::Options options;
    options.receiveTimeout = kReceiveTimeout;
    co_await m_http.download(QUrl(url), target, options, std::move(progress),
                             std::move(cancelToken));

    if (!verifyChecksum(target, *expectedChecksum)) {
        QFile::remove(target);
        fail(checksumFailedMessage());
    }
    co_return target;
}

void AutoUpdateService::stageUpdate(const QString &path, const QString &version)
{
    const QString record =
        QDir(getUpdatesDirectory()).filePath(QStringLiteral("pending_update.json"));
    writeJsonFile(
        record,
        Json{{"version", version.toStdString()},
             {"path", path.toStdString()},
             {"staged_at", m_clock.now().toLocalTime().toString(Qt::ISODateWithMs).toStdString()}});
}

std::optional<QString> AutoUpdateService::backupCurrentVersion()
{
    try {
        const qint64 timestamp = m_clock.now().toMSecsSinceEpoch();
        const QString executable = m_launcher->runningProgramPath();
        const QString manifest = QDir(getPreviousVersionsDirectory())
                                     .filePath(QStringLiteral("backup_%1.json").arg(timestamp));
        writeJsonFile(manifest, Json{{"path", QFileInfo(executable).absolutePath().toStdString()},
                                     {"timestamp", timestamp},
                                     {"executable", executable.toStdString()}});
        return manifest;
    } catch (...) {
        qCWarning(lcUpdater).noquote()
            << QStringLiteral("[Updater] Error backing up current version: ") +
                   describe(std::current_exception());
        return std::nullopt;
    }
}

QCoro::Task<InstallOutcome> AutoUpdateService::installUpdate(QString path)
{
    const auto self = shared_from_this();
    if (!QFileInfo::exists(path))
        fail(QStringLiteral("Update file not found: ") + path);

    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    const bool package =
        extension == QLatin1String(".msix") || extension == QLatin1String(".msixbundle");
    if (!package && extension != QLatin1String(".exe"))
        fail(QStringLiteral("Unsupported installer format: ") + extension);

    const QString nativePath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (const QString refusal = m_launcher->installerRefusal(nativePath); !refusal.isEmpty())
        fail(refusal);

    if (package) {
        const QString variable = QLatin1String(kPackagePathVariable);
        QStringList arguments;
        arguments << QStringLiteral("-NoProfile") << QStringLiteral("-NonInteractive")
                  << QStringLiteral("-Command")
                  << QStringLiteral("Add-AppPackage -Path $env:") + variable +
                         QStringLiteral(" -ForceApplicationShutdown");
        QMap<QString, QString> environment;
        environment.insert(variable, nativePath);
        const int exitCode =
            co_await m_launcher->run(QStringLiteral("powershell"), arguments, environment);
        if (exitCode != 0)
            fail(QStringLiteral("The package installer ended with exit code %1").arg(exitCode));
        co_return InstallOutcome::installed;
    }

    QStringList arguments;
    arguments << QStringLiteral("/S") << QStringLiteral("/SILENT");
    m_launcher->startDetached(nativePath, arguments);
    co_return InstallOutcome::installerStarted;
}

const Provider<std::shared_ptr<AutoUpdateService>> autoUpdateServiceProvider(
    [](Ref &ref) {
        return std::make_shared<AutoUpdateService>(*ref.read(clockProvider),
                                                   ref.read(processLauncherProvider));
    },
    ProviderOptions{QStringLiteral("autoUpdateServiceProvider")});

} // namespace kelvra
