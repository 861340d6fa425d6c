#pragma once
// Saving a server-made report file for the user: into Downloads (else Documents) under a
// fresh name, never over an existing file, then a lasting message with an "Open" action.

#include "data/api/report_query.h"
#include "data/models/reports/report_export.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QWidget;

namespace kelvra {

class ProviderContainer;
class ReportsRepository;

// Opens a saved file in the system's viewer; tests replace it.
using LocalFileOpener = std::function<bool(const QString &path)>;
extern const Provider<LocalFileOpener> localFileOpenerProvider;

class ReportExporter {
public:
    static ReportExporter of(ProviderContainer &container);

    // Downloads, else the documents folder.
    static QString targetFolder();

    // Never fails: the outcome is told in `anchor`'s window. The name is reduced to a clean
    // base name first, whoever made it. Gives the saved path, empty on failure.
    QString saveBytes(QWidget *anchor, const ReportExportBytes &file) const;

    // One export from the request to the saved file: "Preparing CSV…", then the save's
    // outcome, or "Export failed: " with the reason. Every message goes to the window
    // `anchor` is in when it starts, even if `anchor` goes meanwhile. Never fails.
    QCoro::Task<> downloadAndOpen(QWidget *anchor, QString format, QString report,
                                  ReportQuery params = {},
                                  std::optional<QString> section = std::nullopt) const;

    // Only the kinds the reports save are handed to the system to open.
    static bool opensSavedFile(const QString &path);

    const std::shared_ptr<ReportsRepository> &repository() const { return m_repository; }

private:
    ReportExporter(std::shared_ptr<ReportsRepository> repository, LocalFileOpener opener);

    std::shared_ptr<ReportsRepository> m_repository;
    LocalFileOpener m_opener;
};

} // namespace kelvra
