#include "features/inventory/ui/inventory_batches_tab.h"

#include "data/api/failure_sentence.h"
#include "data/api/uncertain_outcome.h"
#include "features/inventory/state/inventory_batch_views_model.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/ui/inventory_batch_rows.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/flow_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

QColor batchStatusColor(std::optional<BatchStatus> status)
{
    if (!status)
        return appliedTheme().colors().onSurfaceVariant;
    switch (*status) {
    case BatchStatus::active:
        return QColor(0x2E, 0x7D, 0x32);
    case BatchStatus::quarantine:
        return QColor(0xFF, 0xB3, 0x00);
    case BatchStatus::expired:
        return QColor(0x9E, 0x9E, 0x9E);
    case BatchStatus::recalled:
        return QColor(0xD3, 0x2F, 0x2F);
    case BatchStatus::consumed:
        return QColor(0x60, 0x7D, 0x8B);
    }
    return appliedTheme().colors().onSurfaceVariant;
}

BatchStatusBadge::BatchStatusBadge(std::optional<BatchStatus> status, QWidget *parent)
    : QLabel(parent)
    , m_status(status)
{
    setObjectName(u"batchStatusBadge"_s);
    const QColor color = batchStatusColor(status);
    const qreal ratio = devicePixelRatioF();
    QPixmap badge(QSize(36, 36) * ratio);
    badge.setDevicePixelRatio(ratio);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor back = color;
    back.setAlphaF(0.2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(back);
    painter.drawEllipse(QRectF(0, 0, 36, 36));
    paintLineIcon(painter, QRectF(8, 8, 20, 20), LineIcon::flask, color);
    painter.end();
    setPixmap(badge);
    setFixedSize(36, 36);
}

UnbatchedStockBanner::UnbatchedStockBanner(ProviderContainer &container,
                                           std::optional<QString> locationId, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_locationId(std::move(locationId))
{
    setObjectName(u"unbatchedStockBanner"_s);
    const ColorScheme &colors = appliedTheme().colors();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.secondaryContainer);
    setPalette(palette);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    auto *icon = new QLabel(this);
    icon->setPixmap(
        lineIconPixmap(LineIcon::productBox, colors.onSurfaceVariant, 24, devicePixelRatioF()));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    m_title = styledPlainLabel(QString(), u"titleSmall"_s, this);
    m_title->setObjectName(u"unbatchedTitle"_s);
    texts->addWidget(m_title);
    QLabel *line =
        styledPlainLabel(u"Recorded before batch tracking. Move it into opening "
                         u"batches so it can be transferred, counted and sold by batch."_s,
                         u"bodySmall"_s, this);
    line->setWordWrap(true);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    m_review = makeButton(ButtonKind::outlined, u"Review"_s, this);
    m_review->setObjectName(u"unbatchedReview"_s);
    connect(m_review, &QPushButton::clicked, this, [this] { review(); });
    row->addWidget(m_review);

    m_settingsWatch = m_container.listen(inventorySettingsProvider, [this](auto, auto) { draw(); });
    m_stockWatch = m_container.listen(unbatchedStockProvider(UnbatchedStockArgs{m_locationId, {}}),
                                      [this](auto, auto) { draw(); });
    m_rightsWatch = m_container.listen(canWriteInventoryProvider, [this](auto, auto) { draw(); });
    draw();
}

void UnbatchedStockBanner::draw()
{
    const AsyncValue<InventorySettings> settings = m_container.read(inventorySettingsProvider);
    const bool tracking = settings.hasValue() && settings.valueOrNull()->batchTrackingEnabled();
    const AsyncValue<QList<UnbatchedStock>> stock =
        m_container.read(unbatchedStockProvider(UnbatchedStockArgs{m_locationId, {}}));
    // Loading or failed counts as nothing to offer.
    m_items = (stock.isLoading() || stock.hasError() || !stock.valueOrNull())
                  ? QList<UnbatchedStock>()
                  : *stock.valueOrNull();
    setVisible(tracking && !m_items.isEmpty());
    m_title->setText(unbatchedBannerTitle(m_items.size()));
    m_review->setEnabled(m_container.read(canWriteInventoryProvider));
}

QDialog *UnbatchedStockBanner::review()
{
    if (m_items.isEmpty() || !m_container.read(canWriteInventoryProvider))
        return nullptr;
    auto *dialog = new OpeningBatchesDialog(m_container, m_items, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

OpeningBatchesDialog::OpeningBatchesDialog(ProviderContainer &container,
                                           QList<UnbatchedStock> items, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_items(std::move(items))
    , m_selected(m_items.size(), true)
{
    setObjectName(u"openingBatchesDialog"_s);
    setWindowTitle(u"Create opening batches"_s);
    resize(560, 420);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(windowTitle(), u"titleLarge"_s, this));
    QLabel *intro = plainLabel(u"Each selected item gets one opening batch holding its current "
                               u"stock at that location. Quantities do not change, and opening "
                               u"batches are used first (FIFO)."_s,
                               this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    m_all = new QCheckBox(u"Select all ("_s + QString::number(m_items.size()) + u")"_s, this);
    m_all->setObjectName(u"openingSelectAll"_s);
    connect(m_all, &QCheckBox::clicked, this, [this](bool checked) {
        for (bool &selected : m_selected)
            selected = checked;
        redraw();
    });
    column->addWidget(m_all);
    column->addWidget(divider(this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *host = new QWidget(scroll);
    auto *list = new QVBoxLayout(host);
    for (int index = 0; index < m_items.size(); ++index) {
        const UnbatchedStock &item = m_items.at(index);
        auto *row = new QWidget(host);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        auto *box = new QCheckBox(row);
        box->setObjectName(u"openingItem"_s);
        connect(box, &QCheckBox::clicked, this, [this, index](bool checked) {
            m_selected[index] = checked;
            redraw();
        });
        line->addWidget(box, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        QLabel *title = plainLabel(openingBatchItemTitle(item), row);
        title->setObjectName(u"openingItemTitle"_s);
        texts->addWidget(title);
        QLabel *subtitle = styledPlainLabel(openingBatchItemSubtitle(item), u"bodySmall"_s, row);
        subtitle->setObjectName(u"openingItemSubtitle"_s);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        list->addWidget(row);
        m_boxes << box;
    }
    list->addStretch();
    scroll->setWidget(host);
    column->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_create = makeButton(ButtonKind::filled, QString(), this);
    m_create->setObjectName(u"openingCreate"_s);
    connect(m_create, &QPushButton::clicked, this, &OpeningBatchesDialog::submit);
    buttons->addWidget(m_create);
    column->addLayout(buttons);
    redraw();
}

void OpeningBatchesDialog::redraw()
{
    const qsizetype chosen = std::count(m_selected.begin(), m_selected.end(), true);
    m_all->setChecked(chosen == m_items.size());
    m_all->setEnabled(!m_submitting);
    for (int index = 0; index < m_boxes.size(); ++index) {
        m_boxes[index]->setChecked(m_selected[index]);
        m_boxes[index]->setEnabled(!m_submitting);
    }
    m_cancel->setEnabled(!m_submitting);
    m_create->setText(m_submitting ? u"Creating…"_s : openingBatchesButtonText(chosen));
    m_create->setEnabled(!m_submitting && chosen > 0);
}

void OpeningBatchesDialog::submit()
{
    if (m_submitting || !std::count(m_selected.begin(), m_selected.end(), true))
        return;
    m_submitting = true;
    redraw();
    m_tasks.start(runSubmit(), u"OpeningBatchesDialog.submit"_s);
}

QCoro::Task<> OpeningBatchesDialog::runSubmit()
{
    QPointer<OpeningBatchesDialog> self(this);
    QPointer<QWidget> anchor(parentWidget());
    ProviderContainer *container = &m_container;
    QList<UnbatchedStock> chosen;
    for (int index = 0; index < m_items.size(); ++index) {
        if (m_selected[index])
            chosen << m_items[index];
    }
    int opened = 0;
    QStringList skipped;
    for (const auto &[locationId, variantIds] : openingBatchGroups(chosen)) {
        if (!m_requestIds.contains(locationId))
            m_requestIds.insert(locationId, newIdempotencyKey());
        try {
            auto opening =
                openLegacyStock(*container, locationId, variantIds, m_requestIds.value(locationId));
            const OpeningBatchResult result = co_await std::move(opening);
            if (!self)
                co_return;
            m_requestIds.remove(locationId);
            opened += result.openedCount;
            skipped << result.skippedReasons;
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            // Batches may have opened: what the server holds is read again, and nobody is told
            // that nothing happened.
            const bool uncertain = isUncertainOutcome(failure);
            if (uncertain) {
                container->invalidate(unbatchedStockProvider);
                container->invalidate(variantBatchSummaryProvider);
                container->invalidate(batchesProvider);
            }
            if (!self)
                co_return;
            if (!keepsWriteKey(failure))
                m_requestIds.remove(locationId);
            m_submitting = false;
            redraw();
            m_lastMessage = (uncertain ? u"Failed: "_s : u"Opening batches were not created: "_s) +
                            failureSentence(failure);
            SnackBar::show(this, m_lastMessage);
            co_return;
        }
    }
    m_lastMessage = openingBatchesDoneText(opened, skipped);
    accept();
    if (anchor)
        SnackBar::show(anchor, m_lastMessage);
}

VariantBatchesDialog::VariantBatchesDialog(ProviderContainer &container, QString variantId,
                                           QString title, std::optional<QString> locationId,
                                           std::function<void(const QString &)> open,
                                           QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_key{std::move(variantId), std::move(locationId)}
    , m_open(std::move(open))
{
    setObjectName(u"variantBatchesDialog"_s);
    setWindowTitle(title);
    setMaximumSize(520, 560);
    resize(520, 480);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(
        lineIconPixmap(LineIcon::flask, colors.onSurfaceVariant, 22, devicePixelRatioF()));
    header->addWidget(icon);
    QLabel *heading = styledPlainLabel(title, u"titleMedium"_s, this);
    heading->setObjectName(u"variantBatchesTitle"_s);
    header->addWidget(heading, 1);
    auto *close = new QPushButton(this);
    m_close = close;
    m_close->setObjectName(u"variantBatchesClose"_s);
    m_close->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    m_close->setFlat(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(m_close);
    column->addLayout(header);
    QLabel *order =
        styledPlainLabel(u"FEFO order — earliest expiration first"_s, u"bodySmall"_s, this);
    order->setObjectName(u"variantBatchesOrder"_s);
    order->setContentsMargins(32, 0, 0, 0);
    column->addWidget(order);
    column->addWidget(divider(this));

    m_body = new QStackedWidget(this);
    m_loading = new QWidget(m_body);
    auto *loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->addWidget(new ProgressRing(32, 3.0, QColor(), m_loading), 0, Qt::AlignCenter);
    m_body->addWidget(m_loading);
    m_message = plainLabel(QString(), m_body);
    m_message->setObjectName(u"variantBatchesMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_body->addWidget(m_message);
    auto *scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listHost = new QWidget(scroll);
    m_listColumn = new QVBoxLayout(m_listHost);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    m_listColumn->addStretch();
    scroll->setWidget(m_listHost);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);

    m_watch =
        m_container.listen(variantBatchSummaryProvider(m_key), [this](auto, auto) { draw(); });
    draw();
}

bool VariantBatchesDialog::isLoadingShown() const
{
    return m_body->currentWidget() == m_loading;
}

void VariantBatchesDialog::draw()
{
    const AsyncValue<QList<VariantBatchSummaryRow>> value =
        m_container.read(variantBatchSummaryProvider(m_key));
    if (value.hasError() && !value.isLoading()) {
        m_message->setText(u"Failed: "_s + failureSentence(value.error()));
        m_body->setCurrentWidget(m_message);
        return;
    }
    const QList<VariantBatchSummaryRow> *list = value.valueOrNull();
    if (!list) {
        m_body->setCurrentWidget(m_loading);
        return;
    }
    qDeleteAll(m_rows);
    m_rows.clear();
    if (list->isEmpty()) {
        m_message->setText(u"No batches."_s);
        m_body->setCurrentWidget(m_message);
        return;
    }
    for (const VariantBatchSummaryRow &row : *list) {
        std::optional<QColor> color;
        if (row.isExpired())
            color = appliedTheme().colors().error;
        else if (row.isExpiringSoon())
            color = QColor(0xEF, 0x6C, 0x00);
        std::function<void()> onTap;
        if (!row.pageId().isEmpty()) {
            QPointer<VariantBatchesDialog> self(this);
            const QString id = row.pageId();
            onTap = [self, id] {
                if (!self)
                    return;
                const auto open = self->m_open;
                self->accept();
                if (open)
                    open(id);
            };
        }
        QWidget *widget = inventoryBatchRow(
            m_listHost,
            InventoryBatchRowParts{variantBatchTitle(row), variantBatchSubtitle(row),
                                   row.shownAvailableText().value_or(u"0"_s), LineIcon::productBox,
                                   color},
            std::move(onTap));
        widget->setProperty("iconColor", color ? color->name() : QString());
        m_listColumn->insertWidget(m_listColumn->count() - 1, widget);
        m_rows << widget;
    }
    m_body->setCurrentIndex(2);
}

InventoryBatchesTab::InventoryBatchesTab(ProviderContainer &container, BatchOpener open,
                                         QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_open(std::move(open))
{
    setObjectName(u"inventoryBatchesTab"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_banner =
        new UnbatchedStockBanner(m_container, m_container.read(inventoryLocationIdProvider), this);
    m_column->addWidget(m_banner);

    auto *chipsHost = new QWidget(this);
    auto *chips = new FlowLayout(chipsHost, 8, 8);
    chips->setContentsMargins(12, 8, 12, 8);
    const auto chip = [&](const QString &text) {
        QPushButton *button = makeButton(ButtonKind::outlined, text, chipsHost);
        button->setCheckable(true);
        button->setObjectName(u"batchChip"_s);
        chips->addWidget(button);
        return button;
    };
    m_all = chip(u"All"_s);
    connect(m_all, &QPushButton::clicked, this, [this] {
        m_status.reset();
        filterChanged();
    });
    for (BatchStatus status : {BatchStatus::active, BatchStatus::quarantine, BatchStatus::expired,
                               BatchStatus::recalled, BatchStatus::consumed}) {
        QPushButton *button = chip(batchStatusLabel(status));
        connect(button, &QPushButton::clicked, this, [this, status](bool checked) {
            if (checked)
                m_status = status;
            else
                m_status.reset();
            filterChanged();
        });
        m_statusChips << button;
    }
    auto *gap = new QWidget(chipsHost);
    gap->setFixedWidth(8);
    chips->addWidget(gap);
    m_expiring = chip(u"Expiring 30d"_s);
    connect(m_expiring, &QPushButton::clicked, this, [this](bool checked) {
        m_expiringWithin = checked ? std::optional<int>(30) : std::nullopt;
        filterChanged();
    });
    m_expired = chip(u"Expired"_s);
    connect(m_expired, &QPushButton::clicked, this, [this](bool checked) {
        m_expiredOnly = checked;
        filterChanged();
    });
    m_column->addWidget(chipsHost);
    m_column->addWidget(divider(this));

    const auto row = [this](QWidget *parent, const InventoryBatch &batch) -> QWidget * {
        const BatchOpener open = m_open;
        const QString id = batch.id();
        auto *widget = inventoryBatchRow(
            parent,
            InventoryBatchRowParts{batchRowTitle(batch), batchRowSubtitle(batch),
                                   batchStatusLabel(batch.status()), std::nullopt, std::nullopt},
            [open, id] {
                if (open)
                    open(id);
            });
        auto *line = qobject_cast<QHBoxLayout *>(widget->layout());
        if (line)
            line->insertWidget(0, new BatchStatusBadge(batch.status(), widget));
        return widget;
    };
    m_list = new InventoryPagedList<InventoryBatch>(
        m_container, filterKey(),
        [this](int page) -> const FutureProvider<PaginatedResult<InventoryBatch>> & {
            return batchesProvider(filter(page));
        },
        row, u"No batches"_s, this);
    m_column->addWidget(m_list, 1);
    drawChips();
    m_locationWatch = m_container.listen(inventoryLocationIdProvider, [this](auto, auto) {
        auto *banner = new UnbatchedStockBanner(
            m_container, m_container.read(inventoryLocationIdProvider), this);
        m_column->replaceWidget(m_banner, banner);
        delete m_banner;
        m_banner = banner;
        filterChanged();
    });
}

BatchesFilter InventoryBatchesTab::filter(int page) const
{
    BatchesFilter filter;
    filter.locationId = m_container.read(inventoryLocationIdProvider);
    filter.status = m_status;
    filter.expiringWithinDays = m_expiringWithin;
    if (m_expiredOnly)
        filter.expired = true;
    filter.page = page;
    filter.perPage = 50;
    return filter;
}

QString InventoryBatchesTab::filterKey() const
{
    const BatchesFilter first = filter(1);
    return first.locationId.value_or(u"*"_s) + u'|' +
           (first.status ? batchStatusWire(*first.status) : QString()) + u'|' +
           (first.expiringWithinDays ? QString::number(*first.expiringWithinDays) : QString()) +
           u'|' + (first.expired ? u"1"_s : QString());
}

void InventoryBatchesTab::filterChanged()
{
    drawChips();
    m_list->setFilter(filterKey(),
                      [this](int page) -> const FutureProvider<PaginatedResult<InventoryBatch>> & {
                          return batchesProvider(filter(page));
                      });
}

void InventoryBatchesTab::drawChips()
{
    m_all->setChecked(!m_status);
    const QList<BatchStatus> order{BatchStatus::active, BatchStatus::quarantine,
                                   BatchStatus::expired, BatchStatus::recalled,
                                   BatchStatus::consumed};
    for (int index = 0; index < m_statusChips.size(); ++index)
        m_statusChips[index]->setChecked(m_status == order[index]);
    m_expiring->setChecked(m_expiringWithin == 30);
    m_expired->setChecked(m_expiredOnly);
}

} // namespace kelvra

#include "moc_inventory_batches_tab.cpp"
