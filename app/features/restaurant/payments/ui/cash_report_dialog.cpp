#include "features/restaurant/payments/ui/cash_report_dialog.h"

#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "features/restaurant/common/ui/restaurant_pdf_save.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/printing/pdf_print_dialog.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtPdf/QPdfDocument>
#include <QtPdfWidgets/QPdfView>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kCashReportPdfExtension = u"pdf"_s;

} // namespace

QCoro::Task<int> cashDialog(QDialog *dialog)
{
    dialog->setModal(true);
    auto showing = showModal(dialog);
    co_return co_await std::move(showing);
}

QString cashReportDialogTitle(bool final)
{
    return final ? u"End-of-session report (Z)"_s : u"Mid-shift report (X)"_s;
}

CashReportDialog::CashReportDialog(CashReport report, QWidget *parent)
    : QDialog(parent)
    , m_report(std::move(report))
{
    setObjectName(u"cashReportDialog"_s);
    const QString title = cashReportDialogTitle(m_report.final);
    setWindowTitle(title);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->setSpacing(10);
    m_title = styledPlainLabel(title, u"titleLarge"_s, this);
    m_title->setObjectName(u"cashReportTitle"_s);
    layout->addWidget(m_title);

    const ColorScheme &colors = appliedTheme().colors();
    auto *tools = new QHBoxLayout;
    tools->setSpacing(8);
    auto *formatLabel = styledPlainLabel(u"Page format"_s, u"labelLarge"_s, this);
    tools->addWidget(formatLabel);
    m_formatBox = new QComboBox(this);
    m_formatBox->setObjectName(u"cashReportFormatBox"_s);
    for (const CashReportPageFormat format :
         {CashReportPageFormat::a4, CashReportPageFormat::letter})
        m_formatBox->addItem(cashReportPageFormatName(format), static_cast<int>(format));
    formatLabel->setBuddy(m_formatBox);
    tools->addWidget(m_formatBox);
    tools->addStretch(1);
    m_status = styledPlainLabel(QString(), u"bodySmall"_s, this);
    m_status->setObjectName(u"cashReportStatus"_s);
    tools->addWidget(m_status);
    m_print =
        makeButton(ButtonKind::text, lineIcon(LineIcon::print, colors.primary), u"Print"_s, this);
    m_print->setObjectName(u"cashReportPrintButton"_s);
    m_print->setAutoDefault(false);
    tools->addWidget(m_print);
    m_save = makeButton(ButtonKind::text, lineIcon(LineIcon::download, colors.primary),
                        u"Save / share"_s, this);
    m_save->setObjectName(u"cashReportSaveButton"_s);
    m_save->setAutoDefault(false);
    tools->addWidget(m_save);
    layout->addLayout(tools);

    m_view = new QPdfView(this);
    m_view->setObjectName(u"cashReportView"_s);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setFixedSize(kPreviewWidth, kPreviewHeight);
    layout->addWidget(m_view, 0, Qt::AlignHCenter);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_close = makeButton(ButtonKind::text, u"Close"_s, this);
    m_close->setObjectName(u"cashReportCloseButton"_s);
    actions->addWidget(m_close);
    layout->addLayout(actions);

    connect(m_formatBox, &QComboBox::activated, this, [this](int index) {
        setPageFormat(static_cast<CashReportPageFormat>(m_formatBox->itemData(index).toInt()));
    });
    connect(m_print, &QPushButton::clicked, this, &CashReportDialog::print);
    connect(m_save, &QPushButton::clicked, this, &CashReportDialog::save);
    connect(m_close, &QPushButton::clicked, this, &CashReportDialog::accept);

    m_building = true;
    refresh();
    m_tasks.start(build(), u"[Cash drawer] build report"_s);
}

CashReportDialog::~CashReportDialog()
{
    m_tasks.end();
    // The view lets go of the document before either goes.
    m_view->setDocument(nullptr);
}

QString CashReportDialog::fileName() const
{
    return cashReportFileName(m_report.final, m_report.sessionId);
}

void CashReportDialog::setPageFormat(CashReportPageFormat format)
{
    const int index = m_formatBox->findData(static_cast<int>(format));
    if (m_formatBox->currentIndex() != index)
        m_formatBox->setCurrentIndex(index);
    if (format == m_format)
        return;
    m_format = format;
    m_pdf.clear();
    m_pages = 0;
    m_building = true;
    refresh();
    m_tasks.start(build(), u"[Cash drawer] build report"_s);
}

QCoro::Task<> CashReportDialog::build()
{
    const TaskScope::Token open = m_tasks.token();
    QPointer<CashReportDialog> self = this;
    const int generation = ++m_generation;
    // A day's audit runs to thousands of lines: laid out on the pool, the window keeps painting.
    auto drawing = [report = m_report, format = m_format] { return cashReportPdf(report, format); };
    auto building = runInThreadPool(std::move(drawing));
    CashReportPdf built = co_await std::move(building);
    if (!open || !self || generation != m_generation)
        co_return;
    present(std::move(built.bytes), built.pages);
}

void CashReportDialog::present(QByteArray pdf, int pages)
{
    m_pdf = std::move(pdf);
    m_pages = pages;
    // The document is read from memory; the new pair replaces the old once the view has it.
    auto *buffer = new QBuffer(this);
    buffer->setData(m_pdf);
    buffer->open(QIODevice::ReadOnly);
    auto *document = new QPdfDocument(this);
    document->load(buffer);
    m_view->setDocument(document);
    delete m_document;
    delete m_buffer;
    m_document = document;
    m_buffer = buffer;
    m_building = false;
    refresh();
    Q_EMIT documentBuilt();
}

void CashReportDialog::print()
{
    if (m_printing || m_building)
        return;
    m_printing = true;
    refresh();
    m_tasks.start(runPrint(), u"[Cash drawer] print report"_s);
}

QCoro::Task<> CashReportDialog::runPrint()
{
    const TaskScope::Token open = m_tasks.token();
    QPointer<CashReportDialog> self = this;
    auto printing = printPdfWithSystemDialog(this, m_pdf, fileName());
    co_await std::move(printing);
    if (!open || !self)
        co_return;
    m_printing = false;
    refresh();
}

void CashReportDialog::save()
{
    if (m_saving || m_building)
        return;
    m_saving = true;
    refresh();
    m_tasks.start(runSave(), u"[Cash drawer] save report"_s);
}

QCoro::Task<> CashReportDialog::runSave()
{
    const TaskScope::Token open = m_tasks.token();
    QPointer<CashReportDialog> self = this;
    // The bytes of the format shown when the user asked, whatever is picked meanwhile.
    const QByteArray pdf = m_pdf;
    auto asking = saveFileDialog().askSavePath(this, fileName(), kCashReportPdfExtension);
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!open || !self)
        co_return;
    const PdfSaveOutcome outcome = savePdfInChosenFolder(chosen, pdf, kCashReportPdfExtension);
    m_saving = false;
    refresh();
    showPdfSaveOutcome(this, outcome, u"Report saved as "_s);
}

void CashReportDialog::refresh()
{
    const bool ready = !m_building && !m_pdf.isEmpty();
    m_print->setEnabled(ready && !m_printing);
    m_save->setEnabled(ready && !m_saving);
    m_status->setText(m_building
                          ? u"Preparing the report…"_s
                          : (m_pages == 1 ? u"1 page"_s : QString::number(m_pages) + u" pages"_s));
}

QCoro::Task<> showCashReport(QWidget *screen, ProviderContainer &container, bool final,
                             QString sessionId)
{
    const QPointer<QWidget> caller = screen;
    try {
        auto loading = loadCashReport(container, final, std::move(sessionId),
                                      [caller] { return !caller.isNull(); });
        std::optional<CashReport> report = co_await std::move(loading);
        // A screen closed meanwhile hears nothing more, and so does its container.
        if (!report || !caller)
            co_return;
        QPointer<CashReportDialog> dialog = new CashReportDialog(std::move(*report), caller);
        auto showing = showModal(dialog);
        co_await std::move(showing);
        if (dialog)
            delete dialog.data();
    } catch (...) {
        if (caller) {
            SnackBarOptions options;
            options.tone = SnackBarTone::error;
            SnackBar::show(caller, u"Cash report failed: "_s + cashError(std::current_exception()),
                           options);
        }
    }
}

} // namespace kelvra

#include "moc_cash_report_dialog.cpp"
