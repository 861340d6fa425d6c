#include "ui_common/reports_widgets.h"

#include "data/api/failure_sentence.h"
#include "data/repositories/reports_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/file_save.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

using namespace Qt::StringLiterals;

namespace kelvra {

const Provider<LocalFileOpener> localFileOpenerProvider(
    [](Ref &) -> LocalFileOpener {
        return [](const QString &path) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        };
    },
    ProviderOptions{u"localFileOpenerProvider"_s});

ReportExporter::ReportExporter(std::shared_ptr<ReportsRepository> repository,
                               LocalFileOpener opener)
    : m_repository(std::move(repository))
    , m_opener(std::move(opener))
{}

ReportExporter ReportExporter::of(ProviderContainer &container)
{
    return ReportExporter(container.read(reportsRepositoryProvider),
                          container.read(localFileOpenerProvider));
}

QString ReportExporter::targetFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

QString ReportExporter::saveBytes(QWidget *anchor, const ReportExportBytes &file) const
{
    QString path;
    try {
        path = saveUniqueFile(targetFolder(), cleanFileName(file.filename), file.bytes);
    } catch (...) {
        if (anchor)
            SnackBar::show(anchor, u"Save failed: "_s + userMessage(std::current_exception()));
        return {};
    }
    if (anchor) {
        SnackBarOptions options;
        options.duration = std::nullopt;
        options.actionLabel = u"Open"_s;
        options.onAction = [opener = m_opener, path] {
            if (opener && opensSavedFile(path))
                opener(path);
        };
        SnackBar::show(anchor, u"Saved to "_s + QDir::toNativeSeparators(path), options);
    }
    return path;
}

bool ReportExporter::opensSavedFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"csv"_s || suffix == u"pdf"_s;
}

QCoro::Task<> ReportExporter::downloadAndOpen(QWidget *anchor, QString format, QString report,
                                              ReportQuery params,
                                              std::optional<QString> section) const
{
    // The window's message area, taken now: the tab may be rebuilt or closed meanwhile.
    QPointer<QWidget> window = anchor ? anchor->window() : nullptr;
    if (window)
        SnackBar::show(window, u"Preparing "_s + format.toUpper() + u"…"_s);
    const ReportExporter self = *this;
    std::optional<ReportExportBytes> file;
    QString failure;
    try {
        file = co_await self.m_repository->exportReport(format, std::move(params), section, report);
    } catch (...) {
        failure = failureSentence(std::current_exception());
    }
    if (!file) {
        if (window)
            SnackBar::show(window, u"Export failed: "_s + failure);
        co_return;
    }
    self.saveBytes(window, *file);
}

} // namespace kelvra
