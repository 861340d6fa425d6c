#include "features/settings/ui/printer_settings_screen.h"

#include "data/models/invoice/invoice_settings_model.h"
#include "features/settings/state/print_service_provider.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "features/settings/ui/settings_screen_parts.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/raw_print_spooler.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/json.h"
#include "ui_common/app_bar.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/held_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QIntValidator>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPrinterSettings, "kelvra.settings.printer")

namespace kelvra {

namespace {

const QString kPrinterSettingsDefaultName = QStringLiteral("Receipt printer");
const QString kPrinterSettingsPortRange =
    QStringLiteral("Enter a port from 1 to 65535 in Advanced network settings.");
const QString kPrinterSettingsUsbAllowList =
    QStringLiteral("Choose an installed printer or a port such as USB001.");
const QString kPrinterSettingsQueueUnavailable =
    QStringLiteral("The selected Windows printer queue is unavailable.");

QLabel *printerErrorLine(QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(appliedTheme().colors().error.name()));
    label->hide();
    return label;
}

// A title and its explanation.
QWidget *printerInfoRow(const QString &title, const QString &subtitle, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(plainLabel(title, row));
    layout->addWidget(settingsMutedLine(subtitle, row));
    return row;
}

std::optional<int> printerPortNumber(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

} // namespace

PrinterSettingsScreen::PrinterSettingsScreen(ProviderContainer &container, Router &router,
                                             bool embedded, bool restaurantMode, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_embedded(embedded)
    , m_restaurantMode(restaurantMode)
    , m_printer(container.notifier(thermalPrinterProvider))
{
    setObjectName(QStringLiteral("printerSettingsScreen"));
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // App bar.
    auto *bar = new AppBar(this, {.themed = false});
    if (!m_embedded) {
        QToolButton *back = bar->addButton({.objectName = QStringLiteral("printerBack"),
                                            .toolTip = QStringLiteral("Back"),
                                            .iconSize = 0});
        // Only a way back to a page this build has: the settings hub, or the restaurant
        // screen that pushed this one.
        back->setVisible(m_container.read(builtScreensProvider)
                             .offers(m_router, QStringLiteral("/backoffice/settings")) ||
                         (m_restaurantMode && m_router.canPop()));
        connect(back, &QToolButton::clicked, this, [this] {
            if (m_router.canPop())
                m_router.pop();
            else
                m_router.go(QStringLiteral("/backoffice/settings"));
        });
    }
    bar->addTitle(m_restaurantMode ? QStringLiteral("Receipt printer")
                                   : QStringLiteral("Printer Settings"),
                  {.themed = false, .textStyle = QStringLiteral("titleLarge")});
    m_savingIndicator = plainLabel(QStringLiteral("Saving…"), bar);
    m_savingIndicator->setObjectName(QStringLiteral("printerSaving"));
    m_savingIndicator->hide();
    bar->addWidget(m_savingIndicator);
    m_save = new QToolButton(bar);
    m_save->setObjectName(QStringLiteral("printerSave"));
    m_save->setText(QStringLiteral("Save"));
    m_save->setIcon(lineIcon(LineIcon::save, colors.primary, colors.outline));
    m_save->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_save->setAutoRaise(true);
    m_save->setVisible(!m_restaurantMode);
    bar->addWidget(m_save);
    m_more = new QToolButton(bar);
    m_more->setObjectName(QStringLiteral("printerMore"));
    m_more->setToolTip(QStringLiteral("More"));
    m_more->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurface));
    m_more->setAutoRaise(true);
    m_more->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_more);
    m_removeAction = menu->addAction(QStringLiteral("Remove printer"));
    m_more->setMenu(menu);
    bar->addWidget(m_more);
    outer->addWidget(bar);

    m_stack = new QStackedWidget(this);
    auto *loadingPage = new QWidget(m_stack);
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addStretch(1);
    auto *loadingText = plainLabel(QStringLiteral("Loading…"), loadingPage);
    loadingText->setAlignment(Qt::AlignCenter);
    loadingLayout->addWidget(loadingText);
    loadingLayout->addStretch(1);
    m_stack->addWidget(loadingPage);

    const SettingsScrollPage page = settingsScrollPage(m_stack, 8);
    QScrollArea *scroll = page.scroll;
    m_form = page.body;
    QVBoxLayout *column = page.column;
    m_stack->addWidget(scroll);
    outer->addWidget(m_stack, 1);

    // Receipt / Invoice.
    m_segments = new QWidget(m_form);
    auto *segmentsLayout = new QHBoxLayout(m_segments);
    segmentsLayout->setContentsMargins(0, 0, 0, 0);
    segmentsLayout->setSpacing(0);
    m_receiptSegment = new QPushButton(QStringLiteral("Receipt"), m_segments);
    m_receiptSegment->setObjectName(QStringLiteral("printerSegmentReceipt"));
    m_invoiceSegment = new QPushButton(QStringLiteral("Invoice"), m_segments);
    m_invoiceSegment->setObjectName(QStringLiteral("printerSegmentInvoice"));
    for (QPushButton *segment : {m_receiptSegment, m_invoiceSegment}) {
        segment->setCheckable(true);
        segment->setAutoExclusive(true);
        segmentsLayout->addWidget(segment, 1);
    }
    m_receiptSegment->setChecked(true);
    m_segments->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3; "
                       "padding: 8px; }\n"
                       "QPushButton:checked { background-color: %4; color: %5; }")
            .arg(colors.surface.name(), colors.primary.name(), colors.outline.name(),
                 colors.secondaryContainer.name(), colors.onSecondaryContainer.name()));
    m_segments->setVisible(!m_restaurantMode);
    column->addWidget(m_segments);
    connect(m_receiptSegment, &QPushButton::clicked, this, [this] { setInvoiceMode(false); });
    connect(m_invoiceSegment, &QPushButton::clicked, this, [this] { setInvoiceMode(true); });
    column->addWidget(settingsMutedLine(
        QStringLiteral("Printer connections are saved on this device only. Receipt design is "
                       "shared with your store."),
        m_form));

    // Receipt printer section.
    m_receiptSection = new QWidget(m_form);
    auto *receipt = new QVBoxLayout(m_receiptSection);
    receipt->setContentsMargins(0, 0, 0, 0);
    receipt->setSpacing(8);
    column->addWidget(m_receiptSection);

    auto *status = settingsCard(m_receiptSection);
    status->setObjectName(QStringLiteral("printerStatusCard"));
    auto *statusLayout = new QVBoxLayout(status);
    m_statusName = plainLabel(QString(), status);
    m_statusName->setObjectName(QStringLiteral("printerStatusName"));
    m_statusName->setProperty("textStyle", QStringLiteral("titleMedium"));
    statusLayout->addWidget(m_statusName);
    m_statusDetail = settingsMutedLine(QString(), status);
    m_statusDetail->setObjectName(QStringLiteral("printerStatusDetail"));
    statusLayout->addWidget(m_statusDetail);
    auto *statusRow = new QHBoxLayout;
    m_statusIcon = new QLabel(status);
    statusRow->addWidget(m_statusIcon);
    m_statusLine = plainLabel(QString(), status);
    m_statusLine->setObjectName(QStringLiteral("printerStatusLine"));
    m_statusLine->setWordWrap(true);
    statusRow->addWidget(m_statusLine, 1);
    statusLayout->addLayout(statusRow);
    m_lastPrint = settingsMutedLine(QString(), status);
    m_lastPrint->setObjectName(QStringLiteral("printerLastPrint"));
    statusLayout->addWidget(m_lastPrint);
    receipt->addWidget(status);

    receipt->addWidget(
        settingsHeading(QStringLiteral("1. Connect a receipt printer"), m_receiptSection));
    receipt->addWidget(plainLabel(QStringLiteral("Connection Type"), m_receiptSection));
    m_typeBox = new QComboBox(m_receiptSection);
    m_typeBox->setObjectName(QStringLiteral("printerConnectionType"));
    m_typeBox->setAccessibleName(QStringLiteral("Connection Type"));
    receipt->addWidget(m_typeBox);
    connect(m_typeBox, &QComboBox::activated, this, [this](int index) {
        if (m_showing)
            return;
        setConnectionType(static_cast<PrinterConnectionType>(m_typeBox->itemData(index).toInt()));
    });
    m_typeHelp = settingsMutedLine(QString(), m_receiptSection);
    m_typeHelp->setObjectName(QStringLiteral("printerTypeHelp"));
    receipt->addWidget(m_typeHelp);
    m_unsupported = settingsMutedLine(
        QStringLiteral("This saved connection is not supported on this device. Choose a "
                       "supported connection type before saving."),
        m_receiptSection);
    m_unsupported->setObjectName(QStringLiteral("printerUnsupported"));
    receipt->addWidget(m_unsupported);
    m_selectPaired = new QPushButton(QStringLiteral("Select paired printer"), m_receiptSection);
    m_selectPaired->setEnabled(false);
    receipt->addWidget(m_selectPaired);

    m_addressLabel = plainLabel(QString(), m_receiptSection);
    receipt->addWidget(m_addressLabel);
    auto *addressRow = new QHBoxLayout;
    m_address = new QLineEdit(m_receiptSection);
    m_address->setObjectName(QStringLiteral("printerAddress"));
    addressRow->addWidget(m_address, 1);
    m_browse = new QPushButton(QStringLiteral("Browse"), m_receiptSection);
    m_browse->setObjectName(QStringLiteral("printerBrowse"));
    addressRow->addWidget(m_browse);
    receipt->addLayout(addressRow);
    m_addressError = printerErrorLine(m_receiptSection);
    m_addressError->setObjectName(QStringLiteral("printerAddressError"));
    receipt->addWidget(m_addressError);
    connect(m_browse, &QPushButton::clicked, this, &PrinterSettingsScreen::triggerBrowse);

    m_advanced = new QWidget(m_receiptSection);
    auto *advancedLayout = new QVBoxLayout(m_advanced);
    advancedLayout->setContentsMargins(0, 0, 0, 0);
    m_advancedToggle = new QToolButton(m_advanced);
    m_advancedToggle->setObjectName(QStringLiteral("printerAdvancedToggle"));
    m_advancedToggle->setText(QStringLiteral("Advanced network settings"));
    m_advancedToggle->setCheckable(true);
    m_advancedToggle->setAutoRaise(true);
    m_advancedToggle->setIcon(lineIcon(LineIcon::dropDown, colors.onSurface));
    m_advancedToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    advancedLayout->addWidget(m_advancedToggle);
    advancedLayout->addWidget(
        settingsMutedLine(QStringLiteral("Port 9100 works for most ESC/POS printers"), m_advanced));
    m_portBox = new QWidget(m_advanced);
    auto *portLayout = new QVBoxLayout(m_portBox);
    portLayout->setContentsMargins(0, 0, 0, 0);
    portLayout->addWidget(plainLabel(QStringLiteral("Port"), m_portBox));
    m_port = new QLineEdit(QStringLiteral("9100"), m_portBox);
    m_port->setObjectName(QStringLiteral("printerPort"));
    m_port->setAccessibleName(QStringLiteral("Port"));
    m_port->setPlaceholderText(QStringLiteral("9100"));
    m_port->setInputMethodHints(Qt::ImhDigitsOnly);
    portLayout->addWidget(m_port);
    m_portError = printerErrorLine(m_portBox);
    m_portError->setObjectName(QStringLiteral("printerPortError"));
    portLayout->addWidget(m_portError);
    m_portBox->hide();
    advancedLayout->addWidget(m_portBox);
    receipt->addWidget(m_advanced);
    connect(m_advancedToggle, &QToolButton::toggled, m_portBox, &QWidget::setVisible);

    receipt->addWidget(plainLabel(QStringLiteral("Printer name (optional)"), m_receiptSection));
    m_name = new QLineEdit(m_receiptSection);
    m_name->setObjectName(QStringLiteral("printerName"));
    m_name->setAccessibleName(QStringLiteral("Printer name (optional)"));
    m_name->setPlaceholderText(QStringLiteral("e.g., Front counter"));
    receipt->addWidget(m_name);
    connect(m_address, &QLineEdit::textChanged, this, &PrinterSettingsScreen::updateEnabled);
    connect(m_name, &QLineEdit::textChanged, this, &PrinterSettingsScreen::updateEnabled);

    receipt->addSpacing(8);
    receipt->addWidget(
        settingsHeading(QStringLiteral("2. Choose the paper roll"), m_receiptSection));
    receipt->addWidget(plainLabel(QStringLiteral("Paper Width"), m_receiptSection));
    m_paperBox = new QComboBox(m_receiptSection);
    m_paperBox->setObjectName(QStringLiteral("printerPaperWidth"));
    m_paperBox->setAccessibleName(QStringLiteral("Paper Width"));
    m_paperBox->addItem(QStringLiteral("80mm (Standard)"), static_cast<int>(PaperWidth::mm80));
    m_paperBox->addItem(QStringLiteral("58mm (Compact)"), static_cast<int>(PaperWidth::mm58));
    receipt->addWidget(m_paperBox);
    receipt->addWidget(settingsMutedLine(
        QStringLiteral("Match the roll loaded in this printer. Direct receipts use this width, "
                       "even if the store selects a different roll."),
        m_receiptSection));

    auto *autoPrintRow = new QHBoxLayout;
    auto *autoPrintTexts = new QVBoxLayout;
    autoPrintTexts->addWidget(plainLabel(QStringLiteral("Auto-Print Receipts"), m_receiptSection));
    autoPrintTexts->addWidget(settingsMutedLine(
        m_restaurantMode
            ? QStringLiteral("Automatically print after the restaurant order is fully settled. "
                             "Requires the saved thermal destination.")
            : QStringLiteral("On this device after payment. Also enable Auto print on payment "
                             "in Receipt Customization."),
        m_receiptSection));
    autoPrintRow->addLayout(autoPrintTexts, 1);
    m_autoPrint = new QCheckBox(m_receiptSection);
    m_autoPrint->setObjectName(QStringLiteral("printerAutoPrint"));
    m_autoPrint->setAccessibleName(QStringLiteral("Auto-Print Receipts"));
    autoPrintRow->addWidget(m_autoPrint);
    receipt->addLayout(autoPrintRow);

    if (m_restaurantMode) {
        auto *cutRow = new QHBoxLayout;
        cutRow->addWidget(plainLabel(QStringLiteral("Cut paper after document"), m_receiptSection),
                          1);
        m_autoCut = new QCheckBox(m_receiptSection);
        m_autoCut->setObjectName(QStringLiteral("printerAutoCut"));
        m_autoCut->setAccessibleName(QStringLiteral("Cut paper after document"));
        m_autoCut->setChecked(true);
        cutRow->addWidget(m_autoCut);
        receipt->addLayout(cutRow);
    }

    receipt->addWidget(printerInfoRow(
        QStringLiteral("Receipt Layout"),
        m_restaurantMode
            ? QStringLiteral("Edit branding, text size and spacing in Restaurant Settings > "
                             "Receipts. Thermal printing re-renders the same design at this roll "
                             "width. Restaurant print jobs never open the cash drawer.")
            : QStringLiteral("Direct and system printing use the same receipt design. Set font, "
                             "density, cut, drawer and beep options in Receipt Customization. This "
                             "device controls the direct roll width. A4/Letter receipts use the "
                             "system print dialog."),
        m_receiptSection));

    receipt->addSpacing(8);
    receipt->addWidget(settingsHeading(QStringLiteral("3. Save and check"), m_receiptSection));
    receipt->addWidget(settingsMutedLine(
        QStringLiteral("Testing saves these settings first. A successful connection does not "
                       "guarantee paper output; print a test to confirm."),
        m_receiptSection));
    auto *checks = new QHBoxLayout;
    m_connect = new QPushButton(QStringLiteral("Save && connect"), m_receiptSection);
    m_connect->setObjectName(QStringLiteral("printerConnect"));
    m_connect->setIcon(lineIcon(LineIcon::sync, colors.primary, colors.outline));
    m_printTest = new QPushButton(QStringLiteral("Save && print test"), m_receiptSection);
    m_printTest->setObjectName(QStringLiteral("printerPrintTest"));
    m_printTest->setIcon(lineIcon(LineIcon::longReceipt, colors.primary, colors.outline));
    checks->addWidget(m_connect, 1);
    checks->addWidget(m_printTest, 1);
    receipt->addLayout(checks);
    m_drawer = new QPushButton(QStringLiteral("Open Cash Drawer"));
    m_drawer->setObjectName(QStringLiteral("printerDrawer"));
    m_drawer->setIcon(lineIcon(LineIcon::pointOfSale, colors.primary, colors.outline));
    if (m_restaurantMode) {
        auto *diagnostics = new QWidget(m_receiptSection);
        auto *diagnosticsLayout = new QVBoxLayout(diagnostics);
        diagnosticsLayout->setContentsMargins(0, 0, 0, 0);
        auto *toggle = new QToolButton(diagnostics);
        toggle->setObjectName(QStringLiteral("printerDiagnosticsToggle"));
        toggle->setText(QStringLiteral("Hardware diagnostics"));
        toggle->setCheckable(true);
        toggle->setAutoRaise(true);
        toggle->setIcon(lineIcon(LineIcon::dropDown, colors.onSurface));
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        diagnosticsLayout->addWidget(toggle);
        auto *inside = new QWidget(diagnostics);
        auto *insideLayout = new QVBoxLayout(inside);
        insideLayout->setContentsMargins(0, 0, 0, 0);
        insideLayout->addWidget(settingsMutedLine(
            QStringLiteral("Sends a drawer pulse to this printer. This does not open a cash "
                           "session or record a cash movement."),
            inside));
        m_drawer->setParent(inside);
        insideLayout->addWidget(m_drawer);
        inside->hide();
        diagnosticsLayout->addWidget(inside);
        connect(toggle, &QToolButton::toggled, inside, &QWidget::setVisible);
        receipt->addWidget(diagnostics);
    } else {
        m_drawer->setParent(m_receiptSection);
        receipt->addWidget(m_drawer);
    }
    connect(m_connect, &QPushButton::clicked, this, &PrinterSettingsScreen::triggerTestConnection);
    connect(m_printTest, &QPushButton::clicked, this, &PrinterSettingsScreen::triggerPrintTest);
    connect(m_drawer, &QPushButton::clicked, this, &PrinterSettingsScreen::triggerCashDrawer);

    // Invoice printer section.
    m_invoiceSection = new QWidget(m_form);
    auto *invoice = new QVBoxLayout(m_invoiceSection);
    invoice->setContentsMargins(0, 0, 0, 0);
    auto *invoiceCard = settingsCard(m_invoiceSection);
    auto *invoiceCardLayout = new QVBoxLayout(invoiceCard);
    invoiceCardLayout->addWidget(settingsHeading(QStringLiteral("Invoice printer"), invoiceCard));
    invoiceCardLayout->addWidget(settingsMutedLine(
        QStringLiteral("Choose a separate document printer. On mobile, use AirPrint or an Android "
                       "print service for supported wireless printers. Leaving this unset opens "
                       "the system print sheet."),
        invoiceCard));
    invoice->addWidget(invoiceCard);
    invoice->addWidget(plainLabel(QStringLiteral("Invoice printer"), m_invoiceSection));
    auto *invoiceRow = new QHBoxLayout;
    m_invoicePrinter = new QComboBox(m_invoiceSection);
    m_invoicePrinter->setObjectName(QStringLiteral("printerInvoicePrinter"));
    m_invoicePrinter->setAccessibleName(QStringLiteral("Invoice printer"));
    invoiceRow->addWidget(m_invoicePrinter, 1);
    m_refresh = new QToolButton(m_invoiceSection);
    m_refresh->setObjectName(QStringLiteral("printerRefreshList"));
    m_refresh->setToolTip(QStringLiteral("Refresh printer list"));
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurface, colors.outline));
    m_refresh->setAutoRaise(true);
    invoiceRow->addWidget(m_refresh);
    invoice->addLayout(invoiceRow);
    m_noPrinters = settingsMutedLine(
        QStringLiteral("No system printers were discovered. The system print sheet can still "
                       "find mobile wireless printers."),
        m_invoiceSection);
    m_noPrinters->setObjectName(QStringLiteral("printerNoSystemPrinters"));
    invoice->addWidget(m_noPrinters);
    invoice->addWidget(plainLabel(QStringLiteral("Copies"), m_invoiceSection));
    m_copies = new QComboBox(m_invoiceSection);
    m_copies->setObjectName(QStringLiteral("printerCopies"));
    m_copies->setAccessibleName(QStringLiteral("Copies"));
    for (int copies = 1; copies <= 5; ++copies)
        m_copies->addItem(QString::number(copies) +
                              (copies == 1 ? QStringLiteral(" copy") : QStringLiteral(" copies")),
                          copies);
    invoice->addWidget(m_copies);
    invoice->addWidget(printerInfoRow(QStringLiteral("Page size and invoice branding"),
                                      QStringLiteral("Managed separately in Settings > Invoice."),
                                      m_invoiceSection));
    m_invoiceSection->hide();
    column->addWidget(m_invoiceSection);
    column->addStretch(1);
    connect(m_invoicePrinter, &QComboBox::activated, this, [this](int index) {
        const QString value = m_invoicePrinter->itemData(index).toString();
        m_invoicePrinterName = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        showInvoicePrinters();
        updateEnabled();
    });
    connect(m_copies, &QComboBox::activated, this,
            [this](int index) { m_invoiceCopies = m_copies->itemData(index).toInt(); });
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        if (!m_listLoading)
            m_tasks.start(refreshInvoicePrinters(), QStringLiteral("[Printer] list"));
    });

    if (m_restaurantMode) {
        auto *bottom = new QWidget(this);
        auto *bottomLayout = new QHBoxLayout(bottom);
        bottomLayout->setContentsMargins(16, 8, 16, 12);
        m_savePrinter = new QPushButton(QStringLiteral("Save printer"), bottom);
        m_savePrinter->setObjectName(QStringLiteral("printerSavePrinter"));
        bottomLayout->addWidget(m_savePrinter, 1);
        outer->addWidget(bottom);
        connect(m_savePrinter, &QPushButton::clicked, this, &PrinterSettingsScreen::triggerSave);
    }
    connect(m_save, &QToolButton::clicked, this, &PrinterSettingsScreen::triggerSave);
    connect(m_removeAction, &QAction::triggered, this, &PrinterSettingsScreen::triggerRemove);

    showTypeControls();
    showInvoicePrinters();
    m_printerSubscription =
        m_container.listen(thermalPrinterProvider,
                           [this](const ThermalPrinterState *, const ThermalPrinterState &next) {
                               showStatus(next);
                               updateEnabled();
                           });
    showStatus(m_printer->state());
    updateEnabled();
    m_tasks.start(restoreSettings(), QStringLiteral("[Printer] restore"));
}

PrinterSettingsScreen::~PrinterSettingsScreen() = default;

void PrinterSettingsScreen::message(const QString &text, const QString &tone)
{
    SnackBar *bar = SnackBar::show(this, text);
    if (!bar || tone.isEmpty())
        return;
    bar->setProperty("tone", tone);
    const QColor background =
        tone == u"error" ? appliedTheme().colors().error : material::green700();
    bar->setStyleSheet(QStringLiteral("QFrame[snackBar=\"true\"] { background-color: %1; }\n"
                                      "QLabel { color: #FFFFFFFF; }")
                           .arg(background.name()));
}

QString PrinterSettingsScreen::formatTime(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("HH:mm"));
}

void PrinterSettingsScreen::setInvoiceMode(bool on)
{
    if (isBusy() || m_restaurantMode)
        return;
    m_invoiceMode = on;
    m_receiptSegment->setChecked(!on);
    m_invoiceSegment->setChecked(on);
    m_receiptSection->setVisible(!on);
    m_invoiceSection->setVisible(on);
    updateEnabled();
}

void PrinterSettingsScreen::setConnectionType(PrinterConnectionType type)
{
    if (type != m_type)
        m_address->clear();
    m_type = type;
    showTypeControls();
    updateEnabled();
}

void PrinterSettingsScreen::showTypeControls()
{
    m_showing = true;
    m_typeBox->clear();
    m_typeBox->addItem(QStringLiteral("Wi-Fi / Ethernet"),
                       static_cast<int>(PrinterConnectionType::network));
    m_typeBox->addItem(QStringLiteral("USB / Windows printer"),
                       static_cast<int>(PrinterConnectionType::usb));
    if (m_type == PrinterConnectionType::bluetooth) {
        m_typeBox->addItem(QStringLiteral("Bluetooth (Android)"),
                           static_cast<int>(PrinterConnectionType::bluetooth));
        if (auto *model = qobject_cast<QStandardItemModel *>(m_typeBox->model()))
            model->item(2)->setEnabled(false);
    }
    m_typeBox->setCurrentIndex(m_typeBox->findData(static_cast<int>(m_type)));
    m_showing = false;

    switch (m_type) {
    case PrinterConnectionType::usb:
        m_typeHelp->setText(QStringLiteral("Install the printer in Windows first, then choose it "
                                           "below. The printer must support ESC/POS."));
        m_addressLabel->setText(QStringLiteral("USB Port or Printer Name"));
        m_address->setPlaceholderText(QStringLiteral("USB004 or 80mm Series Printer"));
        break;
    case PrinterConnectionType::network:
        m_typeHelp->setText(QStringLiteral("Connect this device and an ESC/POS printer to the same "
                                           "Wi-Fi or LAN. Enter the address from the printer "
                                           "network report."));
        m_addressLabel->setText(QStringLiteral("IP Address"));
        m_address->setPlaceholderText(QStringLiteral("192.168.1.100"));
        break;
    case PrinterConnectionType::bluetooth:
        m_typeHelp->setText(QStringLiteral("Pair your classic Bluetooth ESC/POS printer in Android "
                                           "settings, then select it below. BLE-only printers are "
                                           "not supported."));
        m_addressLabel->setText(QStringLiteral("Paired printer address"));
        m_address->setPlaceholderText(QStringLiteral("XX:XX:XX:XX:XX:XX"));
        break;
    }
    m_address->setAccessibleName(m_addressLabel->text());
    m_address->setReadOnly(m_type == PrinterConnectionType::bluetooth);
    m_browse->setVisible(m_type == PrinterConnectionType::usb);
    m_advanced->setVisible(m_type == PrinterConnectionType::network);
    m_unsupported->setVisible(!connectionSupported());
    m_selectPaired->setVisible(m_type == PrinterConnectionType::bluetooth);
    m_addressError->hide();
}

void PrinterSettingsScreen::showStatus(const ThermalPrinterState &state)
{
    m_statusName->setText(state.config ? state.config->name : QStringLiteral("No Printer"));
    m_statusDetail->setVisible(state.config.has_value());
    if (state.config)
        m_statusDetail->setText(QString::number(paperWidthMillimetres(state.config->paperWidth)) +
                                QStringLiteral("mm roll - ") +
                                state.config->address.value_or(QString()));
    QString text;
    QColor colour = material::blueGrey400();
    LineIcon icon = LineIcon::till;
    switch (state.status) {
    case PrinterStatus::disconnected:
        text = state.config ? QStringLiteral("Saved - connects when you print")
                            : QStringLiteral("Choose a connection below to get started");
        break;
    case PrinterStatus::connecting:
        text = QStringLiteral("Connecting...");
        colour = material::orange700();
        icon = LineIcon::sync;
        break;
    case PrinterStatus::connected:
        text = QStringLiteral("Connected");
        colour = material::green700();
        icon = LineIcon::checkCircle;
        break;
    case PrinterStatus::printing:
        text = QStringLiteral("Printing...");
        colour = material::blue700();
        icon = LineIcon::longReceipt;
        break;
    case PrinterStatus::error:
        text = state.error.value_or(QStringLiteral("Error"));
        colour = appliedTheme().colors().error;
        icon = LineIcon::error;
        break;
    }
    m_statusLine->setText(text);
    m_statusLine->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    m_statusIcon->setPixmap(lineIconPixmap(icon, colour, 18, devicePixelRatioF()));
    m_lastPrint->setVisible(state.lastPrintTime.has_value());
    if (state.lastPrintTime)
        m_lastPrint->setText(QStringLiteral("Last print: ") + formatTime(*state.lastPrintTime));
}

void PrinterSettingsScreen::showInvoicePrinters()
{
    m_invoicePrinter->clear();
    m_invoicePrinter->addItem(QStringLiteral("Ask each time"), QString());
    if (m_invoicePrinterName && std::none_of(m_systemPrinters.begin(), m_systemPrinters.end(),
                                             [this](const SystemPrinterInfo &p) {
                                                 return p.name == *m_invoicePrinterName;
                                             }))
        m_invoicePrinter->addItem(QStringLiteral("Unavailable: ") + *m_invoicePrinterName,
                                  *m_invoicePrinterName);
    for (const SystemPrinterInfo &printer : m_systemPrinters)
        m_invoicePrinter->addItem(printer.name, printer.name);
    m_invoicePrinter->setCurrentIndex(
        m_invoicePrinterName ? std::max(0, m_invoicePrinter->findData(*m_invoicePrinterName)) : 0);
    m_copies->setCurrentIndex(m_copies->findData(m_invoiceCopies));
    m_refresh->setEnabled(!m_listLoading);
    m_noPrinters->setVisible(!m_listLoading && m_systemPrinters.isEmpty());
}

void PrinterSettingsScreen::updateEnabled()
{
    const bool busy = isBusy();
    const bool usable = !busy && connectionSupported();
    m_stack->setCurrentIndex(m_loading ? 0 : 1);
    // The form takes no input while a save or a check runs.
    m_form->setEnabled(!m_saving && !m_testing);
    m_savingIndicator->setVisible(m_saving);
    m_save->setVisible(!m_saving && !m_restaurantMode);
    m_save->setEnabled(!m_loading && !m_testing && (m_invoiceMode || connectionSupported()));
    if (m_savePrinter)
        m_savePrinter->setEnabled(usable);
    for (QPushButton *button : {m_connect, m_printTest, m_drawer})
        button->setEnabled(usable);
    const ColorScheme &colors = appliedTheme().colors();
    m_connect->setIcon(m_testing ? lineIcon(LineIcon::schedule, colors.outline)
                                 : lineIcon(LineIcon::sync, colors.primary, colors.outline));
    const bool somethingToRemove =
        m_invoiceMode ? m_invoicePrinterName.has_value()
                      : (m_printer->state().config.has_value() || !m_address->text().isEmpty() ||
                         !m_name->text().isEmpty());
    m_removeAction->setEnabled(!busy && somethingToRemove);
}

bool PrinterSettingsScreen::validateForm()
{
    bool valid = true;
    const QString address = m_address->text().trimmed();
    QString addressError;
    if (address.isEmpty()) {
        addressError = m_type == PrinterConnectionType::bluetooth
                           ? QStringLiteral("Select a paired printer above")
                           : QStringLiteral("Enter the printer address or select a printer");
    } else if (m_type == PrinterConnectionType::bluetooth) {
        static const QRegularExpression mac(QStringLiteral("^([0-9A-Fa-f]{2}:){5}[0-9A-Fa-f]{2}$"));
        if (!mac.match(address).hasMatch())
            addressError = QStringLiteral("Enter a valid Bluetooth MAC address");
    }
    m_addressError->setText(addressError);
    m_addressError->setVisible(!addressError.isEmpty());
    valid = valid && addressError.isEmpty();

    QString portError;
    if (m_type == PrinterConnectionType::network && m_advancedToggle->isChecked()) {
        if (m_port->text().trimmed().isEmpty())
            portError = QStringLiteral("Please enter port number");
        else if (!printerPortNumber(m_port->text()))
            portError = QStringLiteral("Invalid port number");
    }
    m_portError->setText(portError);
    m_portError->setVisible(!portError.isEmpty());
    return valid && portError.isEmpty();
}

void PrinterSettingsScreen::triggerSave()
{
    if (!isBusy())
        m_tasks.start(saveSelectedConfig(), QStringLiteral("[Printer] save"));
}

void PrinterSettingsScreen::triggerTestConnection()
{
    if (!isBusy())
        m_tasks.start(runCheck(Check::connect), QStringLiteral("[Printer] connect"));
}

void PrinterSettingsScreen::triggerPrintTest()
{
    if (!isBusy())
        m_tasks.start(runCheck(Check::printTest), QStringLiteral("[Printer] test print"));
}

void PrinterSettingsScreen::triggerCashDrawer()
{
    if (!isBusy())
        m_tasks.start(runCheck(Check::drawer), QStringLiteral("[Printer] drawer"));
}

void PrinterSettingsScreen::triggerBrowse()
{
    if (!isBusy() && m_type == PrinterConnectionType::usb)
        m_tasks.start(browsePrinters(), QStringLiteral("[Printer] browse"));
}

void PrinterSettingsScreen::triggerRemove()
{
    // A selection made while busy is ignored.
    if (!isBusy() && m_removeAction->isEnabled())
        m_tasks.start(resetPrinter(), QStringLiteral("[Printer] remove"));
}

QCoro::Task<> PrinterSettingsScreen::restoreSettings()
{
    QPointer<PrinterSettingsScreen> self(this);
    try {
        auto loading = loadSavedConfig();
        co_await std::move(loading);
        if (!self)
            co_return;
        if (!m_restaurantMode)
            co_await refreshInvoicePrinters();
    } catch (...) {
        const QString error = userMessage(std::current_exception());
        qCWarning(lcPrinterSettings).noquote() << "Could not restore printer settings: " + error;
        if (self)
            message(QStringLiteral("Could not load printer settings: ") + error,
                    QStringLiteral("error"));
    }
    if (!self)
        co_return;
    m_loading = false;
    updateEnabled();
}

QCoro::Task<> PrinterSettingsScreen::loadSavedConfig()
{
    QPointer<PrinterSettingsScreen> self(this);
    auto readingConfig = storedReceiptPrinter(m_container);
    const std::optional<QString> stored = co_await std::move(readingConfig);
    if (!self)
        co_return;
    if (stored) {
        try {
            const ThermalPrinterConfig config = receiptPrinterFromStored(*stored);
            m_name->setText(config.name);
            m_address->setText(config.address.value_or(QString()));
            m_port->setText(QString::number(config.port));
            m_type = config.connectionType;
            m_paperBox->setCurrentIndex(m_paperBox->findData(static_cast<int>(config.paperWidth)));
            m_autoCutValue = config.autoCut;
            if (m_autoCut)
                m_autoCut->setChecked(config.autoCut);
            m_openDrawerOnPrint = config.openDrawerOnPrint;
            showTypeControls();
            if (!m_printer->state().config)
                m_printer->configure(config);
        } catch (...) {
            const QString error = userMessage(std::current_exception());
            qCWarning(lcPrinterSettings).noquote()
                << "Could not load receipt printer settings: " + error;
            message(QStringLiteral("Could not load printer settings: ") + error,
                    QStringLiteral("error"));
        }
    }
    auto readingAutoPrint = storedAutoPrint(m_container);
    const bool autoPrint = co_await std::move(readingAutoPrint);
    if (!self)
        co_return;
    auto readingProfile = storedInvoicePrinter(m_container);
    const std::optional<QString> profileText = co_await std::move(readingProfile);
    if (!self)
        co_return;
    m_autoPrint->setChecked(autoPrint);
    if (profileText) {
        try {
            const InvoicePrinterProfile profile = invoicePrinterFromStored(*profileText);
            m_invoicePrinterName = profile.printerName();
            m_invoiceCopies = std::clamp(profile.numberOfCopies(), 1, 5);
        } catch (...) {
            const QString error = userMessage(std::current_exception());
            qCWarning(lcPrinterSettings).noquote()
                << "Could not load invoice printer settings: " + error;
            message(QStringLiteral("Could not load invoice printer: ") + error,
                    QStringLiteral("error"));
        }
    }
    m_container.notifier(autoPrintEnabledProvider)->set(autoPrint);
    showInvoicePrinters();
    updateEnabled();
}

QCoro::Task<> PrinterSettingsScreen::refreshInvoicePrinters()
{
    QPointer<PrinterSettingsScreen> self(this);
    m_listLoading = true;
    showInvoicePrinters();
    const std::shared_ptr<PrintService> service = m_container.read(printServiceProvider);
    auto listing = service->getAvailablePrinters();
    QList<SystemPrinterInfo> printers = co_await std::move(listing);
    if (!self)
        co_return;
    m_systemPrinters = std::move(printers);
    m_listLoading = false;
    showInvoicePrinters();
}

QCoro::Task<bool> PrinterSettingsScreen::saveConfig(bool notify)
{
    QPointer<PrinterSettingsScreen> self(this);
    if (!connectionSupported())
        co_return false;
    if (!validateForm())
        co_return false;
    const std::optional<int> port = printerPortNumber(m_port->text());
    if (m_type == PrinterConnectionType::network && !port) {
        message(kPrinterSettingsPortRange, QStringLiteral("error"));
        co_return false;
    }
    m_saving = true;
    updateEnabled();
    const QString address = m_address->text().trimmed();
    const QString name = m_name->text().trimmed();
    ThermalPrinterConfig config;
    config.name = name.isEmpty() ? kPrinterSettingsDefaultName : name;
    config.connectionType = m_type;
    config.address = address;
    config.port = m_type == PrinterConnectionType::network ? *port : 9100;
    config.paperWidth = static_cast<PaperWidth>(m_paperBox->currentData().toInt());
    config.autoCut = m_autoCut ? m_autoCut->isChecked() : m_autoCutValue;
    config.openDrawerOnPrint = m_openDrawerOnPrint;
    const bool autoPrint = m_autoPrint->isChecked();
    bool saved = false;
    try {
        bool allowed = true;
        // A queue name from the spooler or a bare port; a device path or anything else would
        // be opened as a file by the raw-port fallback.
        if (m_type == PrinterConnectionType::usb &&
            !spooler::looksLikePortName(address.toStdString())) {
            Clock &clock = *m_container.read(clockProvider);
            auto listing = listWindowsPrinters(clock, m_printer->spooler());
            const QList<PrinterQueueEntry> queues = co_await std::move(listing);
            if (!self)
                co_return false;
            allowed =
                std::any_of(queues.begin(), queues.end(),
                            [&](const PrinterQueueEntry &queue) { return queue.name == address; });
        }
        if (!allowed) {
            message(kPrinterSettingsUsbAllowList, QStringLiteral("error"));
        } else {
            auto writing = storeReceiptPrinter(m_container, config, autoPrint);
            co_await std::move(writing);
            if (!self)
                co_return false;
            m_printer->configure(config);
            m_container.notifier(autoPrintEnabledProvider)->set(autoPrint);
            if (notify)
                message(QStringLiteral("Printer settings saved"), QStringLiteral("success"));
            saved = true;
        }
    } catch (...) {
        if (self)
            message(QStringLiteral("Failed to save: ") + userMessage(std::current_exception()),
                    QStringLiteral("error"));
    }
    if (!self)
        co_return false;
    m_saving = false;
    updateEnabled();
    co_return saved;
}

QCoro::Task<> PrinterSettingsScreen::saveSelectedConfig()
{
    QPointer<PrinterSettingsScreen> self(this);
    if (!m_invoiceMode) {
        auto saving = saveConfig(true);
        co_await std::move(saving);
        co_return;
    }
    m_saving = true;
    updateEnabled();
    try {
        Json json = Json::object();
        json["printer_name"] =
            m_invoicePrinterName ? Json(m_invoicePrinterName->toStdString()) : Json(nullptr);
        json["number_of_copies"] = m_invoiceCopies;
        auto writing = storeInvoicePrinter(m_container, InvoicePrinterProfile::fromJson(json));
        co_await std::move(writing);
        if (self)
            message(QStringLiteral("Invoice printer settings saved"), QStringLiteral("success"));
    } catch (...) {
        if (self)
            message(QStringLiteral("Could not save invoice printer: ") +
                        userMessage(std::current_exception()),
                    QStringLiteral("error"));
    }
    if (!self)
        co_return;
    m_saving = false;
    updateEnabled();
}

QCoro::Task<> PrinterSettingsScreen::runCheck(Check check)
{
    QPointer<PrinterSettingsScreen> self(this);
    if (!validateForm())
        co_return;
    m_testing = true;
    updateEnabled();
    struct TestingReset {
        QPointer<PrinterSettingsScreen> screen;
        ~TestingReset()
        {
            if (screen) {
                screen->m_testing = false;
                screen->updateEnabled();
            }
        }
    } reset{self};
    auto saving = saveConfig(false);
    const bool saved = co_await std::move(saving);
    if (!saved || !self)
        co_return;
    const std::shared_ptr<ThermalPrinterNotifier> printer = m_printer;
    bool ok = false;
    switch (check) {
    case Check::connect:
        // A queue must really be there; the holder opens nothing for one.
        if (m_type == PrinterConnectionType::usb) {
            Clock &clock = *m_container.read(clockProvider);
            auto probing = usbPrinterTargetAvailable(clock, m_address->text(), printer->spooler());
            const bool available = co_await std::move(probing);
            if (!self)
                co_return;
            if (!available) {
                message(kPrinterSettingsQueueUnavailable, QStringLiteral("error"));
                co_return;
            }
        }
        ok = co_await printer->connect();
        break;
    case Check::printTest:
        ok = co_await printer->printTestPage();
        break;
    case Check::drawer:
        ok = co_await printer->openCashDrawer();
        break;
    }
    if (!self)
        co_return;
    if (ok) {
        message(check == Check::connect ? QStringLiteral("Connected to printer successfully!")
                : check == Check::printTest
                    ? QStringLiteral("Test sent. Check the printed receipt.")
                    : QStringLiteral("Cash drawer opened!"),
                QStringLiteral("success"));
    } else {
        const QString fallback = check == Check::connect ? QStringLiteral("Failed to connect")
                                 : check == Check::printTest
                                     ? QStringLiteral("Print failed")
                                     : QStringLiteral("Failed to open drawer");
        message(printer->state().error.value_or(fallback), QStringLiteral("error"));
    }
}

QCoro::Task<> PrinterSettingsScreen::browsePrinters()
{
    QPointer<PrinterSettingsScreen> self(this);
    Clock &clock = *m_container.read(clockProvider);
    auto listing = listWindowsPrinters(clock, m_printer->spooler());
    const QList<PrinterQueueEntry> queues = co_await std::move(listing);
    if (!self)
        co_return;
    if (queues.isEmpty()) {
        message(QStringLiteral("No installed printers found."));
        co_return;
    }
    HeldDialog dialog(new QDialog(this));
    dialog->setObjectName(QStringLiteral("printerSelectDialog"));
    dialog->setWindowTitle(QStringLiteral("Select Printer"));
    auto *layout = new QVBoxLayout(dialog.get());
    layout->addWidget(settingsHeading(QStringLiteral("Select Printer"), dialog.get()));
    auto *list = new QListWidget(dialog.get());
    list->setObjectName(QStringLiteral("printerQueueList"));
    for (const PrinterQueueEntry &queue : queues) {
        auto *item = new QListWidgetItem(list);
        item->setData(Qt::UserRole, queue.name);
        auto *row = new QWidget(list);
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(8, 6, 8, 6);
        rowLayout->setSpacing(0);
        rowLayout->addWidget(plainLabel(queue.name, row));
        if (!queue.port.isEmpty()) {
            QLabel *port = settingsMutedLine(QStringLiteral("Port: ") + queue.port, row);
            QFont small = port->font();
            small.setPointSizeF(small.pointSizeF() * 0.85);
            port->setFont(small);
            rowLayout->addWidget(port);
        }
        auto *divider = new QFrame(row);
        divider->setFrameShape(QFrame::HLine);
        rowLayout->addWidget(divider);
        item->setSizeHint(row->sizeHint());
        list->setItemWidget(item, row);
    }
    layout->addWidget(list);
    QString chosen;
    connect(list, &QListWidget::itemClicked, dialog.get(),
            [&chosen, d = dialog.get()](QListWidgetItem *item) {
                chosen = item->data(Qt::UserRole).toString();
                d->accept();
            });
    auto choosing = showModal(dialog.get());
    const int result = co_await std::move(choosing);
    if (!self)
        co_return;
    if (result == QDialog::Accepted && !chosen.isEmpty())
        m_address->setText(chosen);
}

QCoro::Task<> PrinterSettingsScreen::resetPrinter()
{
    QPointer<PrinterSettingsScreen> self(this);
    if (m_invoiceMode) {
        auto clearing = resetInvoicePrinter();
        co_await std::move(clearing);
        co_return;
    }
    auto asking = confirm(
        this, QStringLiteral("Remove printer?"),
        QStringLiteral("This will disconnect the current printer and clear all saved settings. You "
                       "will need to configure a printer again before printing."),
        QStringLiteral("Remove"), QStringLiteral("Cancel"), true);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed || isBusy())
        co_return;
    m_saving = true;
    updateEnabled();
    try {
        auto removing = forgetReceiptPrinter(m_container);
        co_await std::move(removing);
        const std::shared_ptr<ThermalPrinterNotifier> printer = m_printer;
        auto forgetting = printer->clearConfig();
        co_await std::move(forgetting);
        if (self) {
            m_container.notifier(autoPrintEnabledProvider)->set(false);
            m_name->clear();
            m_address->clear();
            m_port->setText(QStringLiteral("9100"));
            m_type = PrinterConnectionType::network;
            m_paperBox->setCurrentIndex(m_paperBox->findData(static_cast<int>(PaperWidth::mm80)));
            m_autoCutValue = true;
            if (m_autoCut)
                m_autoCut->setChecked(true);
            m_openDrawerOnPrint = false;
            m_autoPrint->setChecked(false);
            showTypeControls();
            message(QStringLiteral("Printer removed"), QStringLiteral("success"));
        }
    } catch (...) {
        if (self)
            message(QStringLiteral("Failed to remove printer: ") +
                        userMessage(std::current_exception()),
                    QStringLiteral("error"));
    }
    if (!self)
        co_return;
    m_saving = false;
    updateEnabled();
}

QCoro::Task<> PrinterSettingsScreen::resetInvoicePrinter()
{
    QPointer<PrinterSettingsScreen> self(this);
    auto asking =
        confirm(this, QStringLiteral("Clear invoice printer?"),
                QStringLiteral("Invoice printing will use the system print dialog on this device."),
                QStringLiteral("Clear"), QStringLiteral("Cancel"));
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed || isBusy())
        co_return;
    try {
        auto removing = forgetInvoicePrinter(m_container);
        co_await std::move(removing);
    } catch (...) {
        if (self)
            message(QStringLiteral("Could not save invoice printer: ") +
                        userMessage(std::current_exception()),
                    QStringLiteral("error"));
        co_return;
    }
    if (!self)
        co_return;
    m_invoicePrinterName.reset();
    m_invoiceCopies = 1;
    showInvoicePrinters();
    updateEnabled();
}

} // namespace kelvra

#include "moc_printer_settings_screen.cpp"
