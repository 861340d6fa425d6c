#pragma once
// The export control of a listing screen: an icon button with "Export CSV" and "Export PDF".
// A choice asks the screen for the file in that format and saves it into Downloads under a
// clean name with the format's extension; disabled, it offers no menu and says why.

#include "data/models/reports/report_export.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QPointer>
#include <QtWidgets/QToolButton>
#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

class ProviderContainer;
class SnackBar;

class ListingExportButton : public QToolButton {
    Q_OBJECT
public:
    // `format` is "csv" or "pdf".
    using ExportFile = std::function<QCoro::Task<ReportExportBytes>(QString format)>;

    ListingExportButton(ProviderContainer &container, ExportFile exportFile,
                        QString tooltip = QStringLiteral("Export"), bool enabled = true,
                        QWidget *parent = nullptr);

    void setExportEnabled(bool enabled, const QString &tooltip);
    // As choosing the format in the menu.
    void startExport(const QString &format);
    // The path of the last file saved; empty until one is.
    const QString &lastSavedPath() const { return m_lastSaved; }
    const TaskScope &tasks() const { return m_tasks; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QCoro::Task<> runExport(QString format);
    void drawIcon();

    ProviderContainer &m_container;
    ExportFile m_exportFile;
    QString m_lastSaved;
    QPointer<SnackBar> m_preparing;
    TaskScope m_tasks;
    ThemeRedraw m_themeRedraw{this, [this] { drawIcon(); }};
};

} // namespace kelvra
