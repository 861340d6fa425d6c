#include "features/inventory/ui/inventory_receive_screen.h"

#include "data/api/failure_sentence.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/ui/receipts_history_list.h"
#include "features/inventory/ui/variant_picker_dialog.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/file_picker.h"
#include "ui_common/keyed_host.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

using receive_form::DraftLine;

namespace {

enum ReceiveCostPage { costLoadingPage, costFailedPage, costInputPage };

QLineEdit *receiveField(const QString &name, const QString &label, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    return field;
}

QDate receiveToday(ProviderContainer &container)
{
    return container.read(clockProvider)->now().date();
}

// The variant's card at the top of the line dialog.
QFrame *receiveVariantCard(const QString &title, const QString &variantTitle,
                           const std::optional<QString> &sku,
                           const std::optional<QString> &stockUnit,
                           const std::optional<QString> &sellingUnit,
                           const std::optional<QString> &imageUrl, const QStringList &imageUrls,
                           QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"receiveVariantCard"_s);
    card->setProperty("card", true);
    auto *row = new QHBoxLayout(card);
    ProductImageThumb::Config thumb;
    thumb.imageUrl = imageUrl;
    thumb.size = 44;
    thumb.title = title;
    thumb.moreUrls = imageUrls;
    row->addWidget(new ProductImageThumb(thumb, card));
    auto *texts = new QVBoxLayout;
    texts->addWidget(plainLabel(title, card));
    QStringList parts;
    if (!variantTitle.isEmpty())
        parts << variantTitle;
    if (sku && !sku->isEmpty())
        parts << u"SKU "_s + *sku;
    parts << u"Stock in "_s + receive_form::unitOf(stockUnit);
    if (const auto selling = receive_form::differingSellingUnit(stockUnit, sellingUnit))
        parts << u"Sold in "_s + *selling;
    auto *subtitle = plainLabel(parts.join(u" · "_s), card);
    subtitle->setObjectName(u"receiveVariantSubtitle"_s);
    subtitle->setProperty("muted", true);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    return card;
}

} // namespace

// ---------------------------------------------------------------------------------------------

AddLineDialog::AddLineDialog(ProviderContainer &container, std::optional<PickedVariant> picked,
                             std::optional<DraftLine> editing, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_picked(std::move(picked))
    , m_editing(std::move(editing))
{
    setObjectName(u"addLineDialog"_s);
    const bool edits = m_editing.has_value();
    setWindowTitle(edits ? u"Edit line"_s : u"Add line"_s);
    const ColorScheme &colors = appliedTheme().colors();

    const QString title = edits ? m_editing->productTitle : m_picked->productTitle;
    const QString variantTitle = edits ? m_editing->variantTitle : m_picked->variantTitle;
    const std::optional<QString> sku = edits ? m_editing->sku : m_picked->sku;
    const std::optional<QString> stockUnit =
        edits ? m_editing->stockUnitCode : m_picked->stockUnitCode;
    const std::optional<QString> sellingUnit =
        edits ? m_editing->sellingUnitCode : m_picked->sellingUnitCode;
    const QString unit = receive_form::unitOf(stockUnit);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 16);
    auto *heading = plainLabel(windowTitle(), this);
    heading->setProperty("textStyle", u"titleLarge"_s);
    outer->addWidget(heading);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    content->setMinimumWidth(420);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(receiveVariantCard(title, variantTitle, sku, stockUnit, sellingUnit,
                                         edits ? m_editing->imageUrl : m_picked->imageUrl,
                                         edits ? m_editing->imageUrls : m_picked->imageUrls,
                                         content));

    const QString quantityLabel = u"Quantity ("_s + unit + u')';
    column->addWidget(plainLabel(quantityLabel, content));
    m_quantity = receiveField(u"receiveQuantityField"_s, quantityLabel, content);
    m_quantity->setText(edits ? receive_form::quantityInputText(m_editing->quantity) : u"1"_s);
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_quantity);
    const std::optional<QString> selling =
        receive_form::differingSellingUnit(stockUnit, sellingUnit);
    m_quantityHint =
        plainLabel(selling ? u"Stock is stored in "_s + unit +
                                 u", even though this item is sold in "_s + *selling + u'.'
                           : u"Stock is stored in "_s + unit + u'.',
                   content);
    m_quantityHint->setObjectName(u"receiveQuantityHint"_s);
    m_quantityHint->setProperty("muted", true);
    m_quantityHint->setWordWrap(true);
    column->addWidget(m_quantityHint);

    // The cost area: a thin bar while the settings load, the retry row when they failed.
    m_costArea = new QStackedWidget(content);
    auto *loading = new QProgressBar(m_costArea);
    loading->setRange(0, 0);
    loading->setTextVisible(false);
    loading->setMaximumHeight(4);
    m_costArea->addWidget(loading);
    auto *failed = new QWidget(m_costArea);
    auto *failedRow = new QHBoxLayout(failed);
    failedRow->setContentsMargins(0, 0, 0, 0);
    m_costingFailure =
        plainLabel(u"Costing method unavailable. Retry before relying on cost behavior."_s, failed);
    m_costingFailure->setObjectName(u"costingFailure"_s);
    m_costingFailure->setWordWrap(true);
    failedRow->addWidget(m_costingFailure, 1);
    m_retry = new QToolButton(failed);
    m_retry->setObjectName(u"retryCostingButton"_s);
    m_retry->setToolTip(u"Retry costing settings"_s);
    m_retry->setAccessibleName(u"Retry costing settings"_s);
    m_retry->setAutoRaise(true);
    m_retry->setIcon(lineIcon(LineIcon::refresh, colors.onSurface));
    failedRow->addWidget(m_retry);
    m_costArea->addWidget(failed);
    auto *input = new QWidget(m_costArea);
    auto *inputColumn = new QVBoxLayout(input);
    inputColumn->setContentsMargins(0, 0, 0, 0);
    const QString costLabel = u"Unit cost per "_s + unit + u" (optional)"_s;
    inputColumn->addWidget(plainLabel(costLabel, input));
    m_unitCost = receiveField(u"receiveUnitCostField"_s, costLabel, input);
    m_unitCost->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_unitCost->setValidator(
        new QRegularExpressionValidator(QRegularExpression(uR"(^\d*\.?\d{0,6}$)"_s), m_unitCost));
    inputColumn->addWidget(m_unitCost);
    m_costing = plainLabel(QString(), input);
    m_costing->setObjectName(u"costingExplanation"_s);
    m_costing->setProperty("muted", true);
    m_costing->setWordWrap(true);
    inputColumn->addWidget(m_costing);
    m_costArea->addWidget(input);
    column->addWidget(m_costArea);
    // The text is there (and read) even while the input is hidden.
    if (edits) {
        if (m_editing->unitCostMicros)
            m_unitCost->setText(receive_form::unitCostInputText(*m_editing->unitCostMicros));
    } else if (m_picked->costPriceCents) {
        m_unitCost->setText(receive_form::costPriceInputText(*m_picked->costPriceCents));
    }

    column->addWidget(divider(content));
    auto *caption = plainLabel(u"Batch / lot tracking (optional)"_s, content);
    caption->setProperty("textStyle", u"labelLarge"_s);
    column->addWidget(caption);
    m_batch = receiveField(u"receiveBatchField"_s, u"Batch number"_s, content);
    m_lot = receiveField(u"receiveLotField"_s, u"Lot number"_s, content);
    if (edits) {
        m_batch->setText(m_editing->batchNumber.value_or(QString()));
        m_lot->setText(m_editing->lotNumber.value_or(QString()));
    }
    column->addWidget(m_batch);
    column->addWidget(m_lot);
    auto *expiryRow = new QHBoxLayout;
    m_expiration = receiveField(u"receiveExpirationField"_s, u"Expiration date"_s, content);
    m_expiration->setReadOnly(true);
    if (edits)
        m_expiration->setText(m_editing->expirationDate.value_or(QString()));
    expiryRow->addWidget(m_expiration, 1);
    auto *calendar = new QToolButton(content);
    calendar->setObjectName(u"receiveExpirationButton"_s);
    calendar->setToolTip(u"Expiration date"_s);
    calendar->setAutoRaise(true);
    calendar->setIcon(lineIcon(LineIcon::dateRange, colors.onSurface));
    expiryRow->addWidget(calendar);
    column->addLayout(expiryRow);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    cancel->setObjectName(u"receiveLineCancel"_s);
    cancel->setAutoDefault(false);
    m_confirm = makeButton(ButtonKind::filled, edits ? u"Save"_s : u"Add"_s, this);
    m_confirm->setObjectName(u"receiveLineConfirm"_s);
    m_confirm->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);
    outer->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_retry, &QToolButton::clicked, this,
            [this] { m_container.invalidate(inventorySettingsProvider); });
    connect(calendar, &QToolButton::clicked, this,
            [this] { m_tasks.start(pickExpiration(), u"[Inventory] receipt expiry"_s); });
    m_expiration->installEventFilter(this);
    m_settingsWatch =
        m_container.listen(inventorySettingsProvider, [this](auto, auto) { drawSettings(); });
    drawSettings();
    m_quantity->setFocus();
    m_quantity->selectAll();
}

AddLineDialog::~AddLineDialog() = default;

bool AddLineDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A tap on the read-only date input opens the picker like its icon.
    if (watched == m_expiration && event->type() == QEvent::MouseButtonRelease)
        m_tasks.start(pickExpiration(), u"[Inventory] receipt expiry"_s);
    return QDialog::eventFilter(watched, event);
}

int AddLineDialog::costAreaPage() const
{
    return m_costArea->currentIndex();
}

void AddLineDialog::drawSettings()
{
    const AsyncValue<InventorySettings> value = m_container.read(inventorySettingsProvider);
    if (const InventorySettings *settings = value.valueOrNull()) {
        m_costing->setText(receive_form::costingMethodText(settings->text("costing_method")));
        m_costArea->setCurrentIndex(costInputPage);
    } else if (value.hasError()) {
        m_costArea->setCurrentIndex(costFailedPage);
    } else {
        m_costArea->setCurrentIndex(costLoadingPage);
    }
}

void AddLineDialog::confirm()
{
    const std::optional<DraftLine> line =
        receive_form::lineFrom({m_quantity->text(), m_unitCost->text(), m_batch->text(),
                                m_lot->text(), m_expiration->text()},
                               m_picked, m_editing);
    if (!line) {
        if (const std::optional<QString> problem = receive_form::lineProblem(
                {.quantity = m_quantity->text(), .unitCost = m_unitCost->text()}))
            SnackBar::show(this, *problem);
        return;
    }
    m_line = line;
    accept();
}

QCoro::Task<> AddLineDialog::pickExpiration()
{
    QPointer<AddLineDialog> self(this);
    const QDate today = receiveToday(m_container);
    auto picking = filePicker().pickDate(this, today, today.addDays(-30), today.addDays(3650));
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    m_expiration->setText(picked->toString(u"yyyy-MM-dd"_s));
}

// ---------------------------------------------------------------------------------------------

ReceiveStockForm::ReceiveStockForm(ProviderContainer &container, Router *router, QString locationId,
                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_locationId(std::move(locationId))
{
    setObjectName(u"receiveStockForm"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(16, 16, 16, 16);
    pageColumn->setSpacing(12);

    auto *card = new QFrame(page);
    card->setProperty("card", true);
    auto *cardColumn = new QVBoxLayout(card);
    m_supplier = receiveField(u"supplierField"_s, u"Supplier name (optional)"_s, card);
    m_purchaseOrder = receiveField(u"purchaseOrderField"_s, u"Purchase order # (optional)"_s, card);
    m_dateButton = makeButton(ButtonKind::outlined, lineIcon(LineIcon::dateRange, colors.onSurface),
                              QString(), card);
    m_dateButton->setObjectName(u"receivedDateButton"_s);
    m_dateButton->setAutoDefault(false);
    m_notes = new QPlainTextEdit(card);
    m_notes->setObjectName(u"receiptNotesField"_s);
    m_notes->setPlaceholderText(u"Notes (optional)"_s);
    m_notes->setAccessibleName(u"Notes (optional)"_s);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 16);
    cardColumn->addWidget(m_supplier);
    cardColumn->addWidget(m_purchaseOrder);
    cardColumn->addWidget(m_dateButton);
    cardColumn->addWidget(m_notes);
    pageColumn->addWidget(card);

    auto *heading = new QHBoxLayout;
    m_heading = plainLabel(QString(), page);
    m_heading->setObjectName(u"receiveLinesHeading"_s);
    m_heading->setProperty("textStyle", u"titleMedium"_s);
    heading->addWidget(m_heading, 1);
    m_addLine = makeButton(ButtonKind::elevated, lineIcon(LineIcon::plus, colors.onSurface),
                           u"Add line"_s, page);
    m_addLine->setObjectName(u"addLineButton"_s);
    m_addLine->setAutoDefault(false);
    heading->addWidget(m_addLine);
    pageColumn->addLayout(heading);
    m_linesColumn = new QVBoxLayout;
    m_linesColumn->setSpacing(8);
    pageColumn->addLayout(m_linesColumn);
    pageColumn->addStretch(1);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);

    auto *bar = new QFrame(this);
    bar->setObjectName(u"receiveBar"_s);
    bar->setProperty("card", true);
    auto *barRow = new QHBoxLayout(bar);
    auto *totals = new QVBoxLayout;
    m_count = plainLabel(QString(), bar);
    m_count->setObjectName(u"receiveCount"_s);
    m_value = plainLabel(QString(), bar);
    m_value->setObjectName(u"receiveValue"_s);
    m_value->setProperty("muted", true);
    totals->addWidget(m_count);
    totals->addWidget(m_value);
    barRow->addLayout(totals, 1);
    m_confirmRing = new ProgressRing(16, 2.0, colors.onPrimary, bar);
    m_confirmRing->hide();
    barRow->addWidget(m_confirmRing);
    m_confirm = makeButton(ButtonKind::filled, lineIcon(LineIcon::check, colors.onPrimary),
                           u"Confirm receipt"_s, bar);
    m_confirm->setObjectName(u"confirmReceiptButton"_s);
    m_confirm->setAutoDefault(false);
    barRow->addWidget(m_confirm);
    column->addWidget(bar);

    connect(m_addLine, &QPushButton::clicked, this,
            [this] { m_tasks.start(addLine(), u"[Inventory] receipt line"_s); });
    connect(m_dateButton, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickReceivedDate(), u"[Inventory] received date"_s); });
    connect(m_confirm, &QPushButton::clicked, this,
            [this] { m_tasks.start(confirmReceipt(), u"[Inventory] receipt"_s); });

    // Leaving while the receipt is on its way would lose its answer.
    if (m_router)
        m_router->setLeaveGuard(this, [this] { return !isBusy(); });
    m_watches.push_back(
        m_container.listen(receiveStockControllerProvider, [this](auto, auto) { sync(); }));
    m_watches.push_back(
        m_container.listen(canWriteInventoryProvider, [this](auto, auto) { sync(); }));
    drawDate();
    drawLines();
}

ReceiveStockForm::~ReceiveStockForm() = default;

bool ReceiveStockForm::isBusy() const
{
    return m_container.read(receiveStockControllerProvider).isBusy();
}

QString ReceiveStockForm::currency() const
{
    return receive_form::storeCurrency(m_container.read(sessionContextProvider));
}

void ReceiveStockForm::drawDate()
{
    m_dateButton->setText(m_date ? u"Received "_s + QLocale(QLocale::English, QLocale::UnitedStates)
                                                        .toString(*m_date, u"MMM d, yyyy"_s)
                                 : u"Received date (optional)"_s);
}

void ReceiveStockForm::drawLines()
{
    for (QWidget *card : std::as_const(m_cards))
        card->deleteLater();
    m_cards.clear();
    while (QLayoutItem *item = m_linesColumn->takeAt(0))
        delete item;
    const ColorScheme &colors = appliedTheme().colors();
    const QString code = currency();
    if (m_lines.isEmpty()) {
        auto *empty = new QFrame;
        empty->setObjectName(u"noLinesCard"_s);
        empty->setProperty("card", true);
        auto *emptyRow = new QHBoxLayout(empty);
        emptyRow->addWidget(
            plainLabel(u"No lines yet. Tap \"Add line\" or scan a barcode."_s, empty));
        m_linesColumn->addWidget(empty);
        m_cards << empty;
    }
    for (qsizetype at = 0; at < m_lines.size(); ++at) {
        const DraftLine &line = m_lines[at];
        auto *card =
            new TapFrame([this, at] { m_tasks.start(editLine(at), u"[Inventory] edit line"_s); });
        card->setObjectName(u"receiveLineCard"_s);
        card->setProperty("card", true);
        auto *row = new QHBoxLayout(card);
        ProductImageThumb::Config thumb;
        thumb.imageUrl = line.imageUrl;
        thumb.size = 44;
        thumb.title = line.productTitle;
        thumb.moreUrls = line.imageUrls;
        row->addWidget(new ProductImageThumb(thumb, card));
        auto *texts = new QVBoxLayout;
        auto *title = plainLabel(line.productTitle, card);
        title->setObjectName(u"lineTitle"_s);
        texts->addWidget(title);
        auto *sub = plainLabel(receive_form::lineSubtitle(line, code), card);
        sub->setObjectName(u"lineSubtitle"_s);
        sub->setProperty("muted", true);
        sub->setWordWrap(true);
        texts->addWidget(sub);
        row->addLayout(texts, 1);
        auto *edit = new QToolButton(card);
        edit->setObjectName(u"editLineButton"_s);
        edit->setToolTip(u"Edit line"_s);
        edit->setAutoRaise(true);
        edit->setIcon(lineIcon(LineIcon::edit, colors.onSurface));
        row->addWidget(edit);
        auto *remove = new QToolButton(card);
        remove->setObjectName(u"deleteLineButton"_s);
        remove->setToolTip(u"Delete line"_s);
        remove->setAutoRaise(true);
        remove->setIcon(lineIcon(LineIcon::bin, colors.error));
        row->addWidget(remove);
        connect(edit, &QToolButton::clicked, this,
                [this, at] { m_tasks.start(editLine(at), u"[Inventory] edit line"_s); });
        connect(remove, &QToolButton::clicked, this, [this, at] { deleteLine(at); });
        m_linesColumn->addWidget(card);
        m_cards << card;
    }
    m_heading->setText(u"Lines ("_s + QString::number(m_lines.size()) + u')');
    m_count->setText(QString::number(m_lines.size()) + u" lines · "_s +
                     receive_form::quantityText(m_lines));
    const std::int64_t total = receive_form::totalCostCents(m_lines);
    m_value->setVisible(total > 0);
    m_value->setText(total > 0 ? u"Inventory value "_s + receive_form::moneyText(total, code)
                               : QString());
    sync();
}

void ReceiveStockForm::sync()
{
    const bool busy = isBusy();
    // After an unknown outcome the draft is what was sent: it stays as it is until the same
    // receipt is confirmed again and answered.
    const bool held = busy || m_unsettled.has_value();
    const bool mayWrite = m_container.read(canWriteInventoryProvider);
    m_supplier->setReadOnly(held);
    m_purchaseOrder->setReadOnly(held);
    m_notes->setReadOnly(held);
    m_dateButton->setEnabled(!held);
    m_addLine->setEnabled(!held);
    m_confirm->setEnabled(!busy && mayWrite && !m_lines.isEmpty());
    m_confirmRing->setVisible(busy);
    m_confirm->setIcon(busy ? QIcon()
                            : lineIcon(LineIcon::check, appliedTheme().colors().onPrimary));
    for (QWidget *card : std::as_const(m_cards)) {
        for (const QString &name : {u"editLineButton"_s, u"deleteLineButton"_s}) {
            if (auto *button = card->findChild<QToolButton *>(name))
                button->setEnabled(!held);
        }
    }
}

QCoro::Task<std::optional<DraftLine>> ReceiveStockForm::askLine(std::optional<PickedVariant> picked,
                                                                std::optional<DraftLine> editing)
{
    QPointer<AddLineDialog> dialog =
        new AddLineDialog(m_container, std::move(picked), std::move(editing), this);
    const int result = co_await showModal(dialog);
    std::optional<DraftLine> line;
    if (dialog) {
        if (result == QDialog::Accepted)
            line = dialog->line();
        dialog->deleteLater();
    }
    co_return line;
}

QCoro::Task<> ReceiveStockForm::addLine()
{
    QPointer<ReceiveStockForm> self(this);
    if (isBusy() || m_unsettled)
        co_return;
    auto picking = showVariantPicker(this, m_container, m_router);
    const std::optional<PickedVariant> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    co_await addPickedLine(*picked);
}

QCoro::Task<> ReceiveStockForm::addPickedLine(PickedVariant picked)
{
    QPointer<ReceiveStockForm> self(this);
    const std::optional<DraftLine> line = co_await askLine(std::move(picked), std::nullopt);
    if (!self || !line || m_unsettled)
        co_return;
    m_lines << *line;
    drawLines();
}

QCoro::Task<> ReceiveStockForm::editLine(qsizetype index)
{
    QPointer<ReceiveStockForm> self(this);
    if (index < 0 || index >= m_lines.size() || m_unsettled)
        co_return;
    const DraftLine before = m_lines[index];
    const std::optional<DraftLine> line = co_await askLine(std::nullopt, before);
    if (!self || !line || m_unsettled || index >= m_lines.size() || m_lines[index] != before)
        co_return;
    m_lines[index] = *line;
    drawLines();
}

void ReceiveStockForm::deleteLine(qsizetype index)
{
    if (isBusy() || m_unsettled || index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    drawLines();
}

QCoro::Task<> ReceiveStockForm::pickReceivedDate()
{
    QPointer<ReceiveStockForm> self(this);
    if (isBusy() || m_unsettled)
        co_return;
    const QDate today = receiveToday(m_container);
    auto picking =
        filePicker().pickDate(this, m_date.value_or(today), QDate(2000, 1, 1), today.addDays(3650));
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !picked || m_unsettled)
        co_return;
    m_date = picked;
    drawDate();
}

void ReceiveStockForm::clearDraft()
{
    m_lines.clear();
    m_supplier->clear();
    m_purchaseOrder->clear();
    m_notes->clear();
    m_date.reset();
    drawDate();
    drawLines();
}

QCoro::Task<> ReceiveStockForm::confirmReceipt()
{
    QPointer<ReceiveStockForm> self(this);
    if (m_lines.isEmpty()) {
        SnackBar::show(this, u"Add at least one line"_s);
        co_return;
    }
    if (isBusy() || !m_container.read(canWriteInventoryProvider))
        co_return;
    // After an unknown outcome only the receipt as sent goes again, under its key.
    const ReceiveStockRequest request =
        m_unsettled ? *m_unsettled
                    : receive_form::receiveRequest(m_locationId,
                                                   {m_supplier->text(), m_purchaseOrder->text(),
                                                    m_date, m_notes->toPlainText()},
                                                   m_lines);
    const QString key = m_key.sending(request);
    auto controller = m_container.notifier(receiveStockControllerProvider);
    std::exception_ptr failure;
    std::optional<ReceiveStockResponse> response;
    try {
        response = co_await controller->submit(ReceiveStockAction{request, key});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        if (isUncertainOutcome(failure)) {
            m_unsettled = request;
        } else {
            // A definite refusal: the draft is the user's to correct; an edited one goes as a
            // new write.
            m_unsettled.reset();
            if (!keepsWriteKey(failure))
                m_key.refused(request);
        }
        sync();
        SnackBar::show(this, u"Failed: "_s + failureSentence(failure));
        co_return;
    }
    m_unsettled.reset();
    // The next receipt is another write.
    m_key = RetryKey<ReceiveStockRequest>();
    SnackBar::show(this, receive_form::receivedText(*response));
    clearDraft();
}

// ---------------------------------------------------------------------------------------------

InventoryReceiveScreen::InventoryReceiveScreen(ProviderContainer &container, Router *router,
                                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"inventoryReceiveScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 4, 8, 4);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"receiveTabs"_s);
    m_tabs->setExpanding(false);
    m_tabs->addTab(u"New receipt"_s);
    m_tabs->addTab(u"History"_s);
    bar->addWidget(m_tabs, 1);
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(u"refreshReceiptsButton"_s);
    m_refresh->setToolTip(u"Refresh"_s);
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurface));
    bar->addWidget(m_refresh);
    column->addLayout(bar);

    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages, 1);
    m_receivePage = new QStackedWidget(m_pages);
    m_message = plainLabel(QString(), m_receivePage);
    m_message->setObjectName(u"receiveMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_receivePage->addWidget(m_message);
    Router *at = router;
    m_formHost = new KeyedHost(
        [&container, at](const QString &key, QWidget *parent) -> QWidget * {
            if (key.isEmpty())
                return new QWidget(parent);
            return new ReceiveStockForm(container, at, key, parent);
        },
        QString(), m_receivePage);
    m_receivePage->addWidget(m_formHost);
    m_pages->addWidget(m_receivePage);
    auto *historyPage = new QWidget(m_pages);
    m_historyColumn = new QVBoxLayout(historyPage);
    m_historyColumn->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(historyPage);

    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_container.invalidate(receiptsProvider); });
    const auto redraw = [this](auto, auto) {
        drawReceiveTab();
        drawHistory();
    };
    m_watches.push_back(m_container.listen(inventoryLocationIdProvider, redraw));
    m_watches.push_back(m_container.listen(holdsInventoryWriteRightProvider, redraw));
    drawReceiveTab();
    drawHistory();
}

InventoryReceiveScreen::~InventoryReceiveScreen() = default;

ReceiveStockForm *InventoryReceiveScreen::form() const
{
    return qobject_cast<ReceiveStockForm *>(m_formHost->child());
}

void InventoryReceiveScreen::drawReceiveTab()
{
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    // Going offline keeps the form and its draft (its confirm waits for the connection); only
    // a user without the right sees the permission text.
    if (!location) {
        m_formHost->setKey(QString());
        m_message->setText(u"Choose one inventory location to receive stock."_s);
        m_receivePage->setCurrentWidget(m_message);
    } else if (!m_container.read(holdsInventoryWriteRightProvider)) {
        m_formHost->setKey(QString());
        m_message->setText(u"Inventory write permission is required to receive stock."_s);
        m_receivePage->setCurrentWidget(m_message);
    } else {
        m_formHost->setKey(*location);
        m_receivePage->setCurrentWidget(m_formHost);
    }
}

void InventoryReceiveScreen::drawHistory()
{
    const ReceiptsFilter filter{m_container.read(inventoryLocationIdProvider), 1, 50};
    if (m_history) {
        m_history->setFilter(filter);
        return;
    }
    m_history = new ReceiptsHistoryList(m_container, filter, this);
    m_historyColumn->addWidget(m_history);
}

} // namespace kelvra

#include "moc_inventory_receive_screen.cpp"
