#include "features/restaurant/common/ui/document_preview_dialog.h"

#include "features/restaurant/common/ui/restaurant_pdf_save.h"
#include "foundation/errors/exceptions.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/file_save.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/printing/pdf_print_dialog.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QBuffer>
#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtPdf/QPdfDocument>
#include <QtPdfWidgets/QPdfView>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kDocumentPreviewPdfExtension = u"pdf"_s;

} // namespace

RestaurantDocumentPreviewDialog::RestaurantDocumentPreviewDialog(QWidget *parent, QByteArray pdf,
                                                                 QString fileName, QString title,
                                                                 RestaurantDocumentAction onPrint,
                                                                 RestaurantDocumentAction onEmail)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_pdf(std::move(pdf))
    , m_fileName(std::move(fileName))
    , m_titleText(std::move(title))
    , m_onPrint(std::move(onPrint))
    , m_onEmail(std::move(onEmail))
    , m_anchor(parent ? parent->window() : nullptr)
{
    setObjectName(u"restaurantDocumentPreview"_s);
    setWindowTitle(m_titleText);

    // The document is read from memory; the buffer lives as long as the document does.
    m_buffer = new QBuffer(this);
    m_buffer->setData(m_pdf);
    m_buffer->open(QIODevice::ReadOnly);
    m_document = new QPdfDocument(this);
    m_document->load(m_buffer);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new AppBar(this);
    m_close = bar->addButton(
        {.objectName = u"closePreviewButton"_s, .icon = LineIcon::close, .toolTip = u"Close"_s});
    m_title = bar->addTitle(m_titleText);
    m_title->setObjectName(u"documentPreviewTitle"_s);
    if (m_onPrint)
        m_print = bar->addButton({.objectName = u"printWithSettingsButton"_s,
                                  .icon = LineIcon::print,
                                  .toolTip = u"Print using restaurant settings"_s});
    if (m_onEmail)
        m_email = bar->addButton({.objectName = u"emailDocumentButton"_s,
                                  .icon = LineIcon::envelope,
                                  .toolTip = u"Email document"_s});
    layout->addWidget(bar);

    // The document's column: centred, never wider than a page is read comfortably.
    auto *column = new QWidget(this);
    column->setObjectName(u"documentPreviewColumn"_s);
    column->setMaximumWidth(kMaxDocumentWidth);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    m_view = new QPdfView(column);
    m_view->setObjectName(u"documentPreviewView"_s);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setDocument(m_document);
    m_view->installEventFilter(this);
    columnLayout->addWidget(m_view, 1);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(12, 8, 12, 12);
    actions->setSpacing(8);
    actions->addStretch(1);
    const ColorScheme &colors = appliedTheme().colors();
    m_save = makeButton(ButtonKind::text, lineIcon(LineIcon::download, colors.primary),
                        u"Save / share"_s, column);
    m_save->setObjectName(u"saveDocumentButton"_s);
    m_save->setAutoDefault(false);
    actions->addWidget(m_save);
    // A caller that prints by the restaurant's settings is the only way to print.
    if (!m_onPrint) {
        m_viewerPrint = makeButton(ButtonKind::text, lineIcon(LineIcon::print, colors.primary),
                                   u"Print"_s, column);
        m_viewerPrint->setObjectName(u"viewerPrintButton"_s);
        m_viewerPrint->setAutoDefault(false);
        actions->addWidget(m_viewerPrint);
    }
    actions->addStretch(1);
    columnLayout->addLayout(actions);

    // The column takes the room up to its limit; the sides share what is left.
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addStretch(1);
    body->addWidget(column, kMaxDocumentWidth);
    body->addStretch(1);
    layout->addLayout(body, 1);

    connect(m_close, &QToolButton::clicked, this, &RestaurantDocumentPreviewDialog::reject);
    if (m_print)
        connect(m_print, &QToolButton::clicked, this, [this] {
            // A copy: the action may close the preview.
            const RestaurantDocumentAction action = m_onPrint;
            action(this);
        });
    if (m_email)
        connect(m_email, &QToolButton::clicked, this, [this] {
            const RestaurantDocumentAction action = m_onEmail;
            action(this);
        });
    connect(m_save, &QPushButton::clicked, this, &RestaurantDocumentPreviewDialog::save);
    if (m_viewerPrint)
        connect(m_viewerPrint, &QPushButton::clicked, this,
                &RestaurantDocumentPreviewDialog::printWithSystemDialog);

    if (m_anchor)
        m_anchor->installEventFilter(this);
    refresh();
}

RestaurantDocumentPreviewDialog::~RestaurantDocumentPreviewDialog()
{
    m_tasks.end();
    // The view lets go of the document before either goes.
    if (m_view)
        m_view->setDocument(nullptr);
}

bool RestaurantDocumentPreviewDialog::documentReady() const
{
    return m_document->status() == QPdfDocument::Status::Ready && m_document->pageCount() > 0;
}

void RestaurantDocumentPreviewDialog::save()
{
    if (m_saving)
        return;
    m_saving = true;
    refresh();
    m_tasks.start(runSave(), u"[Restaurant] save document"_s);
}

QCoro::Task<> RestaurantDocumentPreviewDialog::runSave()
{
    const TaskScope::Token open = m_tasks.token();
    QPointer<RestaurantDocumentPreviewDialog> self = this;
    const QString suggested = cleanFileName(m_fileName, kDocumentPreviewPdfExtension);
    auto asking = saveFileDialog().askSavePath(this, suggested, kDocumentPreviewPdfExtension);
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!open || !self)
        co_return;
    const PdfSaveOutcome outcome =
        savePdfInChosenFolder(chosen, m_pdf, kDocumentPreviewPdfExtension);
    m_saving = false;
    refresh();
    showPdfSaveOutcome(this, outcome, u"Document saved as "_s);
}

void RestaurantDocumentPreviewDialog::printWithSystemDialog()
{
    if (m_printing)
        return;
    m_printing = true;
    refresh();
    m_tasks.start(runSystemPrint(), u"[Restaurant] print document"_s);
}

QCoro::Task<> RestaurantDocumentPreviewDialog::runSystemPrint()
{
    const TaskScope::Token open = m_tasks.token();
    QPointer<RestaurantDocumentPreviewDialog> self = this;
    auto printing = printPdfWithSystemDialog(this, m_pdf, m_titleText);
    co_await std::move(printing);
    if (!open || !self)
        co_return;
    m_printing = false;
    refresh();
}

void RestaurantDocumentPreviewDialog::refresh()
{
    m_save->setEnabled(!m_saving && documentReady());
    if (m_viewerPrint)
        m_viewerPrint->setEnabled(!m_printing && documentReady());
}

void RestaurantDocumentPreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    place();
    fitZoom();
    // The keys scroll the document; the close button stays one tab away.
    m_view->setFocus(Qt::ActiveWindowFocusReason);
}

bool RestaurantDocumentPreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_anchor && isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    if (watched == m_view && event->type() == QEvent::Resize)
        fitZoom();
    return QDialog::eventFilter(watched, event);
}

void RestaurantDocumentPreviewDialog::place()
{
    QRect area;
    if (m_anchor)
        area = m_anchor->geometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isEmpty() && geometry() != area)
        setGeometry(area);
}

void RestaurantDocumentPreviewDialog::fitZoom()
{
    if (!documentReady())
        return;
    // The view draws a point as the primary screen's logical pixels at zoom 1.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double pixelsPerPoint = (screen ? screen->logicalDotsPerInch() : 72.0) / 72.0;
    double widest = 0;
    for (int page = 0; page < m_document->pageCount(); ++page)
        widest = std::max(widest, m_document->pagePointSize(page).width() * pixelsPerPoint);
    // Measured as if the scroll bar were shown, so its coming and going never flips the mode.
    const QMargins margins = m_view->documentMargins();
    const int room = m_view->contentsRect().width() -
                     m_view->verticalScrollBar()->sizeHint().width() - margins.left() -
                     margins.right();
    if (room > 0 && widest > room) {
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    } else {
        m_view->setZoomMode(QPdfView::ZoomMode::Custom);
        m_view->setZoomFactor(1.0);
    }
}

QCoro::Task<> showRestaurantDocumentPreview(QWidget *parent, QByteArray pdf, QString fileName,
                                            QString title, RestaurantDocumentAction onPrint,
                                            RestaurantDocumentAction onEmail)
{
    QPointer<RestaurantDocumentPreviewDialog> dialog = new RestaurantDocumentPreviewDialog(
        parent, std::move(pdf), std::move(fileName), std::move(title), std::move(onPrint),
        std::move(onEmail));
    if (!dialog->documentReady()) {
        delete dialog.data();
        throw AppException(u"The document could not be opened."_s);
    }
    auto showing = showModal(dialog);
    co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
}

} // namespace kelvra

#include "moc_document_preview_dialog.cpp"
