#include "features/inventory/ui/batch_detail_screen.h"

#include "data/api/failure_sentence.h"
#include "features/inventory/state/inventory_batch_views_model.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/ui/inventory_batch_rows.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "session/selected_location_notifier.h"
#include "ui_common/app_bar.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *coloured(QLabel *label, const QColor &color, bool bold = false)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QFrame *batchCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setFrameShape(QFrame::StyledPanel);
    return card;
}

// The reason of an action named `label`: trimmed, none when cancelled.
QCoro::Task<std::optional<QString>> askBatchReason(QWidget *parent, QString label)
{
    QPointer<QDialog> dialog(new QDialog(parent));
    dialog->setObjectName(u"batchReasonPrompt"_s);
    dialog->setWindowTitle(label + u" reason"_s);
    auto *column = new QVBoxLayout(dialog);
    column->addWidget(styledPlainLabel(label + u" reason"_s, u"titleLarge"_s, dialog));
    auto *field = new QLineEdit(dialog);
    field->setObjectName(u"batchReasonField"_s);
    field->setPlaceholderText(u"Reason"_s);
    column->addWidget(field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *go = makeButton(ButtonKind::filled, label, dialog);
    go->setObjectName(u"batchReasonConfirm"_s);
    QObject::connect(go, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(go);
    column->addLayout(buttons);
    field->setFocus();
    const int result = co_await showModal(dialog.data());
    if (!dialog)
        co_return std::nullopt;
    const QString text = field->text().trimmed();
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return text;
}

} // namespace

BatchTransferDialog::BatchTransferDialog(InventoryBatch batch, QList<LocationModel> sources,
                                         QList<LocationModel> locations, QWidget *parent)
    : QDialog(parent)
    , m_batch(std::move(batch))
    , m_sources(std::move(sources))
    , m_locations(std::move(locations))
{
    setObjectName(u"batchTransferDialog"_s);
    setWindowTitle(u"Transfer batch"_s);
    setMaximumWidth(380);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(windowTitle(), u"titleLarge"_s, this));
    column->addWidget(styledPlainLabel(u"From"_s, u"bodySmall"_s, this));
    m_from = new QComboBox(this);
    m_from->setObjectName(u"transferFrom"_s);
    for (const LocationModel &location : m_sources)
        m_from->addItem(location.name(), location.id());
    column->addWidget(m_from);
    m_available = styledPlainLabel(QString(), u"bodySmall"_s, this);
    m_available->setObjectName(u"transferAvailable"_s);
    column->addWidget(m_available);
    column->addWidget(styledPlainLabel(u"To"_s, u"bodySmall"_s, this));
    m_to = new QComboBox(this);
    m_to->setObjectName(u"transferTo"_s);
    column->addWidget(m_to);
    column->addWidget(styledPlainLabel(u"Quantity"_s, u"bodySmall"_s, this));
    m_quantity = new QLineEdit(this);
    m_quantity->setObjectName(u"transferQuantity"_s);
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_quantity);
    m_warning = coloured(plainLabel(QString(), this), appliedTheme().colors().error);
    m_warning->setObjectName(u"transferWarning"_s);
    m_warning->hide();
    column->addWidget(m_warning);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_transfer = makeButton(ButtonKind::filled, u"Transfer"_s, this);
    m_transfer->setObjectName(u"transferConfirm"_s);
    connect(m_transfer, &QPushButton::clicked, this, &BatchTransferDialog::confirm);
    buttons->addWidget(m_transfer);
    column->addLayout(buttons);

    connect(m_from, &QComboBox::currentIndexChanged, this, [this] {
        if (m_destination && *m_destination == sourceId())
            m_destination.reset();
        fillDestinations();
    });
    connect(m_to, &QComboBox::activated, this, [this](int index) {
        const QString id = m_to->itemData(index).toString();
        m_destination = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    });
    fillDestinations();
}

QString BatchTransferDialog::sourceId() const
{
    return m_from->currentData().toString();
}

void BatchTransferDialog::fillDestinations()
{
    m_available->setText(u"Available: "_s +
                         stockQuantityText(batchAvailableAt(m_batch, sourceId())));
    const QSignalBlocker quiet(m_to);
    m_to->clear();
    m_to->addItem(QString(), QString());
    for (const LocationModel &location : m_locations) {
        if (location.id() != sourceId())
            m_to->addItem(location.name(), location.id());
    }
    m_to->setCurrentIndex(m_destination ? std::max(0, m_to->findData(*m_destination)) : 0);
}

void BatchTransferDialog::chooseSource(const QString &locationId)
{
    const int index = m_from->findData(locationId);
    if (index >= 0)
        m_from->setCurrentIndex(index);
}

void BatchTransferDialog::chooseDestination(const QString &locationId)
{
    const int index = m_to->findData(locationId);
    if (index < 0)
        return;
    m_to->setCurrentIndex(index);
    m_destination = locationId;
}

void BatchTransferDialog::confirm()
{
    const std::optional<double> quantity = typedStockQuantity(m_quantity->text());
    if (!m_destination || !quantity || *quantity <= 0)
        return;
    if (*quantity > batchAvailableAt(m_batch, sourceId())) {
        m_warning->setText(u"Quantity exceeds available at source."_s);
        m_warning->show();
        return;
    }
    m_request = BatchTransferRequest{sourceId(), *m_destination, *quantity};
    accept();
}

BatchHistoryCard::BatchHistoryCard(ProviderContainer &container, QString batchId, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_batchId(std::move(batchId))
{
    setObjectName(u"batchHistoryCard"_s);
    setFrameShape(QFrame::StyledPanel);
    m_column = new QVBoxLayout(this);
    m_loading = new ProgressRing(24, 3.0, QColor(), this);
    m_column->addWidget(m_loading, 0, Qt::AlignCenter);
    m_message = plainLabel(QString(), this);
    m_message->setObjectName(u"batchHistoryMessage"_s);
    m_message->setWordWrap(true);
    m_column->addWidget(m_message);
    m_watch = m_container.listen(batchHistoryProvider(m_batchId), [this](auto, auto) { draw(); });
    draw();
}

void BatchHistoryCard::draw()
{
    const AsyncValue<PaginatedResult<BatchHistoryEntry>> value =
        m_container.read(batchHistoryProvider(m_batchId));
    const PaginatedResult<BatchHistoryEntry> *page = value.valueOrNull();
    m_loading->setVisible(!page && !(value.hasError() && !value.isLoading()));
    if (value.hasError() && !value.isLoading()) {
        qDeleteAll(m_rows);
        m_rows.clear();
        qDeleteAll(m_dividers);
        m_dividers.clear();
        m_message->setText(u"Failed to load history: "_s + failureSentence(value.error()));
        m_message->show();
        return;
    }
    if (!page) {
        m_message->hide();
        return;
    }
    qDeleteAll(m_rows);
    m_rows.clear();
    qDeleteAll(m_dividers);
    m_dividers.clear();
    m_message->setVisible(page->data().isEmpty());
    m_message->setText(u"No history yet."_s);
    const ColorScheme &colors = appliedTheme().colors();
    for (const BatchHistoryEntry &entry : page->data()) {
        const bool adds = entry.quantityAdjusted().toDouble() >= 0;
        const QColor tone = adds ? QColor(0x2E, 0x7D, 0x32) : colors.error;
        QWidget *row = inventoryBatchRow(
            this,
            InventoryBatchRowParts{batchHistoryTitle(entry), batchHistorySubtitle(entry),
                                   batchHistoryQuantityText(entry),
                                   adds ? LineIcon::plus : LineIcon::minus, tone},
            {});
        if (auto *trailing = row->findChild<QLabel *>(u"batchRowTrailing"_s))
            coloured(trailing, tone, adds);
        if (!m_rows.isEmpty()) {
            QWidget *line = divider(this);
            m_column->addWidget(line);
            m_dividers << line;
        }
        m_column->addWidget(row);
        m_rows << row;
    }
}

AffectedOrdersBody::AffectedOrdersBody(ProviderContainer &container, QString batchId,
                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_batchId(std::move(batchId))
{
    setObjectName(u"affectedOrdersBody"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    AppBar *header = new AppBar(this, AppBarOptions{.themed = false});
    auto *icon = new QLabel(header);
    icon->setPixmap(
        lineIconPixmap(LineIcon::people, colors.onSurfaceVariant, 22, devicePixelRatioF()));
    header->row()->addWidget(icon);
    header->addTitle(u"Affected customers"_s,
                     AppBarTitle{.themed = false, .textStyle = u"titleMedium"_s});
    m_refresh = header->addButton(AppBarButton{
        .objectName = u"affectedRefresh"_s, .icon = LineIcon::refresh, .toolTip = u"Refresh"_s});
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_container.invalidate(affectedOrdersProvider(m_batchId)); });
    m_close = header->addButton(AppBarButton{
        .objectName = u"affectedClose"_s, .icon = LineIcon::close, .toolTip = u"Close"_s});
    connect(m_close, &QToolButton::clicked, this, &AffectedOrdersBody::closeRequested);
    column->addWidget(header);
    m_countRow = new QWidget(this);
    auto *countLine = new QHBoxLayout(m_countRow);
    countLine->setContentsMargins(0, 0, 0, 0);
    m_count = styledPlainLabel(QString(), u"bodySmall"_s, m_countRow);
    m_count->setObjectName(u"affectedCount"_s);
    countLine->addWidget(m_count, 1);
    m_copy = makeButton(ButtonKind::text, u"Copy emails"_s, m_countRow);
    m_copy->setObjectName(u"affectedCopy"_s);
    connect(m_copy, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(m_emails);
        SnackBar::show(this, u"Emails copied."_s);
    });
    countLine->addWidget(m_copy);
    column->addWidget(m_countRow);
    m_message = plainLabel(QString(), this);
    m_message->setObjectName(u"affectedMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *host = new QWidget(scroll);
    m_list = new QVBoxLayout(host);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->addStretch();
    scroll->setWidget(host);
    column->addWidget(scroll, 1);
    m_watch = m_container.listen(affectedOrdersProvider(m_batchId), [this](auto, auto) { draw(); });
    draw();
}

void AffectedOrdersBody::draw()
{
    const AsyncValue<QList<AffectedOrder>> value =
        m_container.read(affectedOrdersProvider(m_batchId));
    const QList<AffectedOrder> *orders = value.valueOrNull();
    if (value.hasError() && !value.isLoading()) {
        m_message->setText(u"Failed: "_s + failureSentence(value.error()));
        m_message->show();
        m_countRow->hide();
        return;
    }
    if (!orders) {
        m_message->setText(u"…"_s);
        m_message->show();
        m_countRow->hide();
        return;
    }
    qDeleteAll(m_rows);
    m_rows.clear();
    m_message->setText(u"No orders consumed this batch."_s);
    m_message->setVisible(orders->isEmpty());
    m_emails = affectedOrdersEmails(*orders);
    m_countRow->setVisible(!orders->isEmpty() && !m_emails.isEmpty());
    m_count->setText(affectedOrdersCountLine(*orders));
    QWidget *host = m_list->parentWidget();
    for (int index = 0; index < orders->size(); ++index) {
        const AffectedOrder &order = orders->at(index);
        QWidget *row = inventoryBatchRow(
            host,
            InventoryBatchRowParts{affectedOrderTitle(order), affectedOrderSubtitle(order),
                                   QString::number(centsToDouble(order.totalCents()), 'f', 2),
                                   std::nullopt, std::nullopt},
            {});
        auto *line = qobject_cast<QHBoxLayout *>(row->layout());
        QLabel *position = plainLabel(QString::number(index + 1), row);
        position->setObjectName(u"affectedPosition"_s);
        position->setFixedSize(28, 28);
        position->setAlignment(Qt::AlignCenter);
        position->setStyleSheet(u"border-radius: 14px; background: %1;"_s.arg(
            appliedTheme().colors().secondaryContainer.name()));
        if (line)
            line->insertWidget(0, position);
        m_list->insertWidget(m_list->count() - 1, row);
        m_rows << row;
    }
}

BottomSheet *showAffectedOrdersSheet(QWidget *context, ProviderContainer &container,
                                     const QString &batchId)
{
    auto *sheet = new BottomSheet(context ? context->window() : nullptr);
    sheet->setObjectName(u"affectedOrdersSheet"_s);
    sheet->setHeightShares(SheetHeightShares{0.7, 0.5, 0.95});
    auto *body = new AffectedOrdersBody(container, batchId);
    QObject::connect(body, &AffectedOrdersBody::closeRequested, sheet, &QDialog::reject);
    sheet->setContent(body);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

BatchDetailScreen::BatchDetailScreen(ProviderContainer &container, QString batchId, Router *router,
                                     QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_batchId(std::move(batchId))
    , m_router(router)
{
    setObjectName(u"batchDetailScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(this);
    QToolButton *back =
        bar->addButton(AppBarButton{.objectName = u"batchBack"_s, .toolTip = u"Back"_s});
    connect(back, &QToolButton::clicked, this, [this] {
        if (m_router && m_router->canPop())
            m_router->pop();
        else if (m_router)
            m_router->go(u"/inventory/stock"_s);
    });
    bar->addTitle(u"Batch"_s);
    m_refresh = bar->addButton(AppBarButton{
        .objectName = u"batchRefresh"_s, .icon = LineIcon::refresh, .toolTip = u"Refresh"_s});
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_container.invalidate(batchDetailProvider(m_batchId)); });
    column->addWidget(bar);

    m_body = new QStackedWidget(this);
    m_loading = new QWidget(m_body);
    auto *loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->addWidget(new ProgressRing(32, 3.0, QColor(), m_loading), 0, Qt::AlignCenter);
    m_body->addWidget(m_loading);
    m_message = plainLabel(QString(), m_body);
    m_message->setObjectName(u"batchDetailMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_body->addWidget(m_message);

    auto *scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget(scroll);
    auto *page = new QVBoxLayout(m_content);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(12);
    QFrame *summary = batchCard(m_content);
    m_summary = new QVBoxLayout(summary);
    auto *titleRow = new QHBoxLayout;
    m_title = styledPlainLabel(QString(), u"titleLarge"_s, summary);
    m_title->setObjectName(u"batchTitle"_s);
    titleRow->addWidget(m_title, 1);
    m_status = plainLabel(QString(), summary);
    m_status->setObjectName(u"batchStatusChip"_s);
    m_status->setContentsMargins(10, 4, 10, 4);
    m_status->setStyleSheet(u"border: 1px solid %1; border-radius: 12px;"_s.arg(
        appliedTheme().colors().outline.name()));
    titleRow->addWidget(m_status);
    m_summary->addLayout(titleRow);
    page->addWidget(summary);

    m_byLocation = new QWidget(m_content);
    auto *byLocation = new QVBoxLayout(m_byLocation);
    byLocation->setContentsMargins(0, 0, 0, 0);
    byLocation->addWidget(styledPlainLabel(u"By location"_s, u"titleMedium"_s, m_byLocation));
    QFrame *locations = batchCard(m_byLocation);
    m_locations = new QVBoxLayout(locations);
    byLocation->addWidget(locations);
    page->addWidget(m_byLocation);

    auto *actionsHost = new QWidget(m_content);
    auto *actions = new QHBoxLayout(actionsHost);
    actions->setContentsMargins(0, 0, 0, 0);
    const ColorScheme &colors = appliedTheme().colors();
    m_quarantine = makeButton(ButtonKind::filled, lineIcon(LineIcon::pause, colors.onPrimary),
                              u"Quarantine"_s, actionsHost);
    m_release = makeButton(ButtonKind::filled, lineIcon(LineIcon::play, colors.onPrimary),
                           u"Release"_s, actionsHost);
    m_expire = makeButton(ButtonKind::outlined, u"Mark expired"_s, actionsHost);
    m_recall = makeButton(ButtonKind::outlined, u"Recall"_s, actionsHost);
    m_affected = makeButton(ButtonKind::outlined, u"Affected customers"_s, actionsHost);
    m_transfer = makeButton(ButtonKind::outlined, u"Transfer"_s, actionsHost);
    m_actions = {m_quarantine, m_release, m_expire, m_recall, m_affected, m_transfer};
    for (QPushButton *button : m_actions)
        actions->addWidget(button);
    actions->addStretch();
    connect(m_quarantine, &QPushButton::clicked, this, &BatchDetailScreen::quarantine);
    connect(m_release, &QPushButton::clicked, this, &BatchDetailScreen::release);
    connect(m_expire, &QPushButton::clicked, this, &BatchDetailScreen::expire);
    connect(m_recall, &QPushButton::clicked, this, &BatchDetailScreen::recall);
    connect(m_affected, &QPushButton::clicked, this, &BatchDetailScreen::showAffectedCustomers);
    connect(m_transfer, &QPushButton::clicked, this, &BatchDetailScreen::transfer);
    page->addWidget(actionsHost);

    page->addWidget(styledPlainLabel(u"History"_s, u"titleMedium"_s, m_content));
    m_history = new BatchHistoryCard(m_container, m_batchId, m_content);
    page->addWidget(m_history);
    page->addStretch();
    scroll->setWidget(m_content);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);

    m_batchWatch = m_container.listen(
        batchDetailProvider(m_batchId),
        [this](const AsyncValue<InventoryBatch> *, const AsyncValue<InventoryBatch> &next) {
            m_transferWrite.figuresRead(next);
            draw();
        });
    m_rightsWatch = m_container.listen(canWriteInventoryProvider, [this](auto, auto) { draw(); });
    m_actionsWatch =
        m_container.listen(batchActionControllerProvider, [this](auto, auto) { draw(); });
    m_locationsWatch = m_container.listen(locationsProvider, [](auto, auto) {});
    draw();
}

QStringList BatchDetailScreen::summaryLines() const
{
    QStringList lines;
    for (QLabel *label : m_summaryLabels)
        lines << label->text();
    return lines;
}

QList<QPushButton *> BatchDetailScreen::actionButtons() const
{
    QList<QPushButton *> shown;
    for (QPushButton *button : m_actions) {
        if (!button->isHidden())
            shown << button;
    }
    return shown;
}

void BatchDetailScreen::draw()
{
    const AsyncValue<InventoryBatch> value = m_container.read(batchDetailProvider(m_batchId));
    const InventoryBatch *batch = value.valueOrNull();
    if (value.hasError() && !value.isLoading()) {
        m_message->setText(u"Error: "_s + failureSentence(value.error()));
        m_body->setCurrentWidget(m_message);
        return;
    }
    if (!batch) {
        m_body->setCurrentWidget(m_loading);
        return;
    }
    m_body->setCurrentIndex(2);
    m_title->setText(batch->batchNumber().value_or(batch->id()));
    m_status->setText(batchStatusLabel(batch->status()));

    for (QLabel *label : std::as_const(m_summaryLabels))
        delete label->parentWidget();
    m_summaryLabels.clear();
    QList<std::pair<QString, std::optional<QString>>> rows{
        {u"Product"_s, batch->productTitle().value_or(u"—"_s)},
        {u"Variant"_s, batch->variantTitle()},
        {u"Lot"_s, batch->lotNumber()},
        {u"Expiration"_s, batch->expirationDate()},
        {u"Days left"_s, batch->daysUntilExpiration() ? std::optional<QString>(QString::number(
                                                            *batch->daysUntilExpiration()))
                                                      : std::nullopt},
        {u"Available"_s, batch->totalAvailable().toString()},
        {u"Unit cost"_s, batch->unitCost()
                             ? std::optional<QString>(batchUnitCostText(*batch->unitCost()))
                             : std::nullopt},
        {u"Supplier"_s, batch->supplierName()},
        {u"PO #"_s, batch->purchaseOrderNumber()},
    };
    QWidget *card = m_title->parentWidget();
    for (const auto &[label, text] : rows) {
        if (!text)
            continue;
        auto *line = new QWidget(card);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        QLabel *name = styledPlainLabel(label, u"bodySmall"_s, line);
        name->setProperty("muted", true);
        name->setFixedWidth(110);
        row->addWidget(name);
        QLabel *shown = plainLabel(*text, line);
        shown->setObjectName(u"batchSummaryValue"_s);
        row->addWidget(shown, 1);
        m_summary->addWidget(line);
        // The test-facing form of the row.
        auto *whole = new QLabel(label + u": "_s + *text, line);
        whole->hide();
        m_summaryLabels << whole;
    }

    qDeleteAll(m_locationRows);
    m_locationRows.clear();
    QWidget *locations = m_locations->parentWidget();
    for (const BatchLevel &level : batch->levels()) {
        if (!m_locationRows.isEmpty()) {
            QWidget *line = divider(locations);
            m_locations->addWidget(line);
            m_locationRows << line;
        }
        QWidget *row = inventoryBatchRow(
            locations,
            InventoryBatchRowParts{level.locationName().value_or(level.locationId()), QString(),
                                   level.available().toString(), LineIcon::warehouse, std::nullopt},
            {});
        row->setProperty("locationRow", true);
        m_locations->addWidget(row);
        m_locationRows << row;
    }
    m_byLocation->setVisible(!batch->levels().isEmpty());

    const bool busy = m_container.read(batchActionControllerProvider).isBusy();
    const BatchActionOffers offers =
        batchActionOffers(*batch, m_container.read(canWriteInventoryProvider) && !busy);
    m_quarantine->setVisible(offers.quarantine);
    m_release->setVisible(offers.release);
    m_expire->setVisible(offers.expire);
    m_recall->setVisible(offers.recall);
    m_affected->setVisible(offers.affectedCustomers);
    m_transfer->setVisible(offers.transfer);
    m_transfer->setText(m_transferWrite.held() ? u"Retry transfer"_s : u"Transfer"_s);
}

void BatchDetailScreen::message(const QString &text)
{
    if (isVisible())
        SnackBar::show(this, text);
}

void BatchDetailScreen::quarantine()
{
    m_tasks.start(runAction(Action::quarantine, u"Quarantine"_s), u"BatchDetail.quarantine"_s);
}

void BatchDetailScreen::release()
{
    m_tasks.start(runAction(Action::release, u"Release"_s), u"BatchDetail.release"_s);
}

void BatchDetailScreen::expire()
{
    m_tasks.start(runAction(Action::expire, u"Expire"_s), u"BatchDetail.expire"_s);
}

void BatchDetailScreen::recall()
{
    m_tasks.start(runAction(Action::recall, u"Recall"_s), u"BatchDetail.recall"_s);
}

void BatchDetailScreen::showAffectedCustomers()
{
    showAffectedOrdersSheet(this, m_container, m_batchId);
}

void BatchDetailScreen::transfer()
{
    m_tasks.start(runTransfer(), u"BatchDetail.transfer"_s);
}

QCoro::Task<> BatchDetailScreen::runAction(Action action, QString label)
{
    QPointer<BatchDetailScreen> self(this);
    QString reason;
    if (action == Action::recall) {
        auto asking = askBatchReason(this, label);
        const std::optional<QString> typed = co_await std::move(asking);
        if (!self || !typed || typed->isEmpty())
            co_return;
        reason = *typed;
    } else {
        auto asking = confirm(this, label, label + u" this batch?"_s, label, u"Cancel"_s);
        const bool yes = co_await std::move(asking);
        if (!self || !yes)
            co_return;
    }
    const auto controller = m_container.notifier(batchActionControllerProvider);
    BatchAction made = newBatchAction(m_batchId);
    try {
        switch (action) {
        case Action::quarantine: {
            auto running = controller->quarantine(std::move(made));
            co_await std::move(running);
            break;
        }
        case Action::release: {
            auto running = controller->release(std::move(made));
            co_await std::move(running);
            break;
        }
        case Action::expire: {
            auto running = controller->expire(std::move(made));
            co_await std::move(running);
            break;
        }
        case Action::recall: {
            auto running = controller->recall(std::move(made), reason);
            co_await std::move(running);
            break;
        }
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self)
            message(u"Failed: "_s + failureSentence(failure));
        co_return;
    }
    if (!self)
        co_return;
    if (action == Action::recall)
        showAffectedOrdersSheet(this, m_container, m_batchId);
    message(label + u" successful"_s);
}

QCoro::Task<> BatchDetailScreen::runTransfer()
{
    QPointer<BatchDetailScreen> self(this);
    // After an unknown outcome only that transfer goes again, as it was sent.
    std::optional<UncertainStockWrite<BatchTransferRequest>::Attempt> attempt =
        m_transferWrite.held();
    if (!attempt) {
        auto asking = askTransfer();
        const std::optional<BatchTransferRequest> request = co_await std::move(asking);
        if (!self || !request)
            co_return;
        attempt = m_transferWrite.start(*request);
    }
    const auto controller = m_container.notifier(batchActionControllerProvider);
    std::exception_ptr failure;
    try {
        auto moving = controller->transfer(
            BatchAction{m_batchId, attempt->requestId}, attempt->request.fromLocationId,
            attempt->request.quantity, attempt->request.toLocationId);
        co_await std::move(moving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_transferWrite.settled(*attempt, failure);
    draw();
    message(failure ? u"Transfer failed: "_s + failureSentence(failure) : u"Batch transferred."_s);
}

QCoro::Task<std::optional<BatchTransferRequest>> BatchDetailScreen::askTransfer()
{
    QPointer<BatchDetailScreen> self(this);
    const InventoryBatch *shown = m_container.read(batchDetailProvider(m_batchId)).valueOrNull();
    if (!shown)
        co_return std::nullopt;
    const InventoryBatch batch = *shown;
    // The list is watched from the screen's start; until it has loaded the transfer waits.
    const AsyncValue<QList<LocationModel>> loaded = m_container.read(locationsProvider);
    if (!loaded.valueOrNull())
        co_return std::nullopt;
    const QList<LocationModel> locations = *loaded.valueOrNull();
    QStringList ids;
    for (const LocationModel &location : locations)
        ids << location.id();
    const QStringList sourceIds = batchSourceLocations(batch, ids);
    if (sourceIds.isEmpty()) {
        message(u"No source location with stock."_s);
        co_return std::nullopt;
    }
    QList<LocationModel> sources;
    for (const LocationModel &location : locations) {
        if (sourceIds.contains(location.id()))
            sources << location;
    }
    QPointer<BatchTransferDialog> dialog(new BatchTransferDialog(batch, sources, locations, this));
    const int result = co_await showModal(dialog.data());
    if (!self || !dialog)
        co_return std::nullopt;
    const std::optional<BatchTransferRequest> request =
        result == QDialog::Accepted ? dialog->request() : std::nullopt;
    dialog->deleteLater();
    co_return request;
}

} // namespace kelvra

#include "moc_batch_detail_screen.cpp"
