#include "ui_common/listing_export_button.h"

#include "foundation/errors/exceptions.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/file_save.h"
#include "ui_common/line_icon.h"
#include "ui_common/reports_widgets.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QMenu>

using namespace Qt::StringLiterals;

namespace kelvra {

ListingExportButton::ListingExportButton(ProviderContainer &container, ExportFile exportFile,
                                         QString tooltip, bool enabled, QWidget *parent)
    : QToolButton(parent)
    , m_container(container)
    , m_exportFile(std::move(exportFile))
{
    setObjectName(u"listingExportButton"_s);
    drawIcon();
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(this);
    menu->addAction(u"Export CSV"_s, this, [this] { startExport(u"csv"_s); });
    menu->addAction(u"Export PDF"_s, this, [this] { startExport(u"pdf"_s); });
    setMenu(menu);
    setExportEnabled(enabled, tooltip);
}

void ListingExportButton::drawIcon()
{
    const ColorScheme &colors = appliedTheme().colors();
    setIcon(lineIcon(LineIcon::download, colors.onSurface, colors.outline));
    m_themeRedraw.drawn();
}

void ListingExportButton::changeEvent(QEvent *event)
{
    QToolButton::changeEvent(event);
    m_themeRedraw.changed(event);
}

void ListingExportButton::setExportEnabled(bool enabled, const QString &tooltip)
{
    setEnabled(enabled);
    setToolTip(tooltip);
}

void ListingExportButton::startExport(const QString &format)
{
    if (!isEnabled() || !m_exportFile)
        return;
    m_tasks.start(runExport(format), u"listing export"_s);
}

QCoro::Task<> ListingExportButton::runExport(QString format)
{
    QPointer<ListingExportButton> self(this);
    SnackBarOptions lasting;
    lasting.duration = std::nullopt; // until the file is saved or the export fails
    m_preparing = SnackBar::show(this, u"Preparing "_s + format.toUpper() + u"…"_s, lasting);
    std::optional<ReportExportBytes> file;
    std::exception_ptr failure;
    try {
        auto exporting = m_exportFile(format);
        file = co_await std::move(exporting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return; // the screen went: nothing is saved
    if (m_preparing)
        m_preparing->dismiss();
    if (failure) {
        SnackBar::show(this, u"Export failed: "_s + userMessage(failure));
        co_return;
    }
    // Whatever the server named it: a base name of the chosen format.
    file->filename = cleanFileName(file->filename, format, u"export"_s);
    m_lastSaved = ReportExporter::of(m_container).saveBytes(this, *file);
}

} // namespace kelvra

#include "moc_listing_export_button.cpp"
