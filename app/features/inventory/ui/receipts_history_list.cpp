#include "features/inventory/ui/receipts_history_list.h"

#include "data/api/failure_sentence.h"
#include "data/api/uncertain_outcome.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "foundation/state/future_settled.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "session/selected_location_notifier.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString receiptsFilterKey(const ReceiptsFilter &filter)
{
    return filter.locationId ? u"at:"_s + *filter.locationId : u"all"_s;
}

// The detail of one received line: read-only, "Close" only.
class ReceiptDetailDialog final : public QDialog {
public:
    ReceiptDetailDialog(const StockReceiptEntry &entry, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(u"receiptDetailDialog"_s);
        setWindowTitle(receipt_history::detailTitle(entry));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 16);
        auto *title = plainLabel(windowTitle(), this);
        title->setProperty("textStyle", u"titleLarge"_s);
        column->addWidget(title);
        auto *body = plainLabel(receipt_history::detailText(entry), this);
        body->setObjectName(u"receiptDetailText"_s);
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(body, 1);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        QPushButton *close = makeButton(ButtonKind::text, u"Close"_s, this);
        close->setObjectName(u"receiptDetailClose"_s);
        close->setAutoDefault(false);
        buttons->addWidget(close);
        column->addLayout(buttons);
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
    }
};

// The store's locations once loaded; their failure reaches the caller.
QCoro::Task<QList<LocationModel>> receiptLocations(ProviderContainer &container)
{
    auto settling = settledFuture(container, locationsProvider);
    const AsyncValue<QList<LocationModel>> value = co_await std::move(settling);
    co_return value.value();
}

} // namespace

// ---------------------------------------------------------------------------------------------

RelocateSheet::RelocateSheet(QList<StockReceiptEntry> entries, QList<LocationModel> candidates,
                             QWidget *parent)
    : BottomSheet(parent)
    , m_entries(std::move(entries))
    , m_candidates(std::move(candidates))
{
    setObjectName(u"relocateSheet"_s);
    setHeightShares({0.75, 0.4, 0.95});
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 16);
    auto *title = plainLabel(u"Correct receipt location"_s, content);
    title->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(title);
    auto *intro = plainLabel(u"Use this when goods were recorded at the wrong location but are "
                             u"physically at another one."_s,
                             content);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addWidget(plainLabel(u"Move to (where the stock actually is)"_s, content));
    m_destination = new QComboBox(content);
    m_destination->setObjectName(u"relocateDestination"_s);
    m_destination->setAccessibleName(u"Move to (where the stock actually is)"_s);
    m_destination->addItem(QString(), QString());
    for (const LocationModel &location : std::as_const(m_candidates))
        m_destination->addItem(location.name(), location.id());
    column->addWidget(m_destination);

    auto *scroll = new QScrollArea(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *rows = new QWidget(scroll);
    auto *rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    for (qsizetype at = 0; at < m_entries.size(); ++at) {
        const StockReceiptEntry &entry = m_entries[at];
        if (at > 0)
            rowsColumn->addWidget(divider(rows));
        auto *row = new QWidget(rows);
        row->setObjectName(u"relocateRow"_s);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 4, 0, 4);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(entry.productTitle() && !entry.productTitle()->isEmpty()
                                        ? *entry.productTitle()
                                        : entry.variantId(),
                                    row));
        QStringList parts;
        if (entry.variantSku() && !entry.variantSku()->isEmpty())
            parts << u"SKU "_s + *entry.variantSku();
        if (entry.batchNumber() && !entry.batchNumber()->isEmpty())
            parts << u"Batch "_s + *entry.batchNumber();
        parts << u"Movable "_s + formatTrimmedDecimal(entry.relocatableQuantity());
        auto *sub = plainLabel(parts.join(u" · "_s), row);
        sub->setProperty("muted", true);
        texts->addWidget(sub);
        rowLayout->addLayout(texts, 1);
        auto *quantity = new QLineEdit(formatTrimmedDecimal(entry.relocatableQuantity()), row);
        quantity->setObjectName(u"relocateQuantity"_s);
        quantity->setPlaceholderText(u"Move"_s);
        quantity->setAccessibleName(u"Move"_s);
        quantity->setAlignment(Qt::AlignRight);
        quantity->setFixedWidth(96);
        quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        rowLayout->addWidget(quantity);
        m_quantities << quantity;
        rowsColumn->addWidget(row);
    }
    rowsColumn->addStretch(1);
    scroll->setWidget(rows);
    column->addWidget(scroll, 1);

    m_reason = new QLineEdit(content);
    m_reason->setObjectName(u"relocateReason"_s);
    m_reason->setPlaceholderText(u"Reason (optional)"_s);
    m_reason->setAccessibleName(u"Reason (optional)"_s);
    m_reason->setMaxLength(1000);
    column->addWidget(m_reason);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, content);
    cancel->setObjectName(u"relocateCancel"_s);
    cancel->setAutoDefault(false);
    m_review = makeButton(ButtonKind::filled, lineIcon(LineIcon::swap, colors.onPrimary),
                          u"Review move"_s, content);
    m_review->setObjectName(u"reviewMoveButton"_s);
    m_review->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(m_review);
    column->addLayout(buttons);
    setContent(content);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_review, &QPushButton::clicked, this, [this] { review(); });
}

void RelocateSheet::review()
{
    std::optional<LocationModel> destination;
    const QString chosen = m_destination->currentData().toString();
    for (const LocationModel &location : std::as_const(m_candidates)) {
        if (!chosen.isEmpty() && location.id() == chosen)
            destination = location;
    }
    QStringList typed;
    for (QLineEdit *field : std::as_const(m_quantities))
        typed << field->text();
    auto answer =
        receipt_history::relocationRequest(destination, m_entries, typed, m_reason->text());
    if (const QString *refusal = std::get_if<QString>(&answer)) {
        SnackBar::show(this, *refusal);
        return;
    }
    m_request = std::get<receipt_history::RelocationRequest>(std::move(answer));
    accept();
}

// ---------------------------------------------------------------------------------------------

ReceiptsHistoryList::ReceiptsHistoryList(ProviderContainer &container, ReceiptsFilter filter,
                                         QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_filter(std::move(filter))
{
    setObjectName(u"receiptsHistoryList"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new QFrame(this);
    m_bar->setObjectName(u"receiptSelectionBar"_s);
    auto *barRow = new QHBoxLayout(m_bar);
    barRow->setContentsMargins(16, 8, 16, 8);
    m_barLabel = plainLabel(QString(), m_bar);
    m_barLabel->setObjectName(u"receiptSelectionLabel"_s);
    m_barLabel->setWordWrap(true);
    barRow->addWidget(m_barLabel, 1);
    m_clear = makeButton(ButtonKind::text, u"Clear"_s, m_bar);
    m_clear->setObjectName(u"clearSelectionButton"_s);
    m_clear->setAutoDefault(false);
    barRow->addWidget(m_clear);
    m_correctRing = new ProgressRing(16, 2.0, colors.onPrimary, m_bar);
    m_correctRing->hide();
    barRow->addWidget(m_correctRing);
    m_correct = makeButton(ButtonKind::filled, lineIcon(LineIcon::swap, colors.onPrimary),
                           u"Correct location"_s, m_bar);
    m_correct->setObjectName(u"correctLocationButton"_s);
    m_correct->setAutoDefault(false);
    barRow->addWidget(m_correct);
    column->addWidget(m_bar);

    const std::optional<QString> location = m_filter.locationId;
    m_list = new InventoryPagedList<StockReceiptEntry>(
        m_container, receiptsFilterKey(m_filter),
        [location](int page) -> const auto & {
            return receiptsProvider(ReceiptsFilter{location, page, 50});
        },
        [this](QWidget *parent, const StockReceiptEntry &entry) { return row(parent, entry); },
        u"No receipts yet"_s, this);
    m_list->setPageWatch([this](const AsyncValue<PaginatedResult<StockReceiptEntry>> &page) {
        m_move.pageRead(m_selection, page);
        sync();
    });
    column->addWidget(m_list, 1);

    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_selection.clear();
        redrawRows();
    });
    connect(m_correct, &QPushButton::clicked, this, [this] {
        m_tasks.start(correctLocation(), u"[Inventory] correct receipt location"_s);
    });
    const auto changed = [this](auto, auto) {
        sync();
        redrawRows();
    };
    m_watches.push_back(m_container.listen(canWriteInventoryProvider, changed));
    m_watches.push_back(m_container.listen(receiptRelocationControllerProvider, changed));
    sync();
}

ReceiptsHistoryList::~ReceiptsHistoryList() = default;

void ReceiptsHistoryList::setFilter(ReceiptsFilter filter)
{
    if (filter == m_filter)
        return;
    m_filter = std::move(filter);
    m_selection.clear();
    const std::optional<QString> location = m_filter.locationId;
    m_list->setFilter(
        receiptsFilterKey(m_filter), [location](int page) -> const auto & {
            return receiptsProvider(ReceiptsFilter{location, page, 50});
        });
    sync();
}

bool ReceiptsHistoryList::showsBar() const
{
    return m_filter.locationId.has_value() && m_container.read(canWriteInventoryProvider);
}

bool ReceiptsHistoryList::isBusy() const
{
    return m_container.read(receiptRelocationControllerProvider).isBusy();
}

bool ReceiptsHistoryList::ticksLocked() const
{
    return isBusy() || m_move.held().has_value();
}

void ReceiptsHistoryList::toggle(const StockReceiptEntry &entry)
{
    if (ticksLocked() || !showsBar() || !entry.canRelocate())
        return;
    m_selection.toggle(entry);
    sync();
}

void ReceiptsHistoryList::sync()
{
    const bool busy = isBusy();
    m_bar->setVisible(showsBar());
    const bool some = !m_selection.isEmpty();
    m_bar->setProperty("tinted", some);
    m_barLabel->setText(some ? QString::number(m_selection.size()) + u" line(s) selected"_s
                             : u"Received at the wrong location? Select the lines to move them."_s);
    m_clear->setVisible(some);
    m_correct->setVisible(some);
    m_clear->setEnabled(!ticksLocked());
    m_correct->setEnabled(!busy);
    m_correct->setText(m_move.held() ? u"Retry move"_s : u"Correct location"_s);
    m_correctRing->setVisible(some && busy);
    m_correct->setIcon(busy ? QIcon()
                            : lineIcon(LineIcon::swap, appliedTheme().colors().onPrimary));
}

void ReceiptsHistoryList::redrawRows()
{
    // The same key keeps the page and draws its rows again.
    const std::optional<QString> location = m_filter.locationId;
    m_list->setFilter(
        receiptsFilterKey(m_filter), [location](int page) -> const auto & {
            return receiptsProvider(ReceiptsFilter{location, page, 50});
        });
    sync();
}

QWidget *ReceiptsHistoryList::row(QWidget *parent, const StockReceiptEntry &entry)
{
    auto *row = new TapFrame(
        [this, entry] { m_tasks.start(openDetail(entry), u"[Inventory] receipt detail"_s); },
        parent);
    row->setObjectName(u"receiptRow"_s);
    row->setProperty("receiptId", entry.id());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    if (showsBar() && entry.canRelocate()) {
        auto *check = new QCheckBox(row);
        check->setObjectName(u"receiptCheck"_s);
        check->setChecked(m_selection.contains(entry.id()));
        check->setEnabled(!ticksLocked());
        connect(check, &QCheckBox::clicked, this, [this, entry](bool) { toggle(entry); });
        layout->addWidget(check);
    } else {
        auto *icon = new QLabel(row);
        icon->setObjectName(u"receiptIcon"_s);
        icon->setPixmap(lineIconPixmap(LineIcon::arrowDownward,
                                       appliedTheme().colors().onSurfaceVariant, 20,
                                       devicePixelRatioF()));
        layout->addWidget(icon);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = plainLabel(receipt_history::rowTitle(entry), row);
    title->setObjectName(u"receiptTitle"_s);
    texts->addWidget(title);
    auto *sub = plainLabel(receipt_history::rowSubtitle(entry), row);
    sub->setObjectName(u"receiptSubtitle"_s);
    sub->setProperty("muted", true);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    layout->addLayout(texts, 1);
    const QString trailing = receipt_history::rowTrailing(entry);
    if (!trailing.isEmpty()) {
        auto *when = plainLabel(trailing, row);
        when->setObjectName(u"receiptWhen"_s);
        when->setProperty("muted", true);
        layout->addWidget(when);
    }
    return row;
}

QCoro::Task<> ReceiptsHistoryList::openDetail(StockReceiptEntry entry)
{
    QPointer<ReceiptDetailDialog> dialog = new ReceiptDetailDialog(entry, this);
    co_await showModal(dialog);
    if (dialog)
        dialog->deleteLater();
}

QCoro::Task<> ReceiptsHistoryList::correctLocation()
{
    QPointer<ReceiptsHistoryList> self(this);
    if (m_selection.isEmpty() || isBusy())
        co_return;
    // After an unknown outcome only that move goes again, as it was sent.
    std::optional<receipt_history::HeldRelocation::Attempt> attempt = m_move.held();
    if (!attempt) {
        auto asking = askRelocation();
        std::optional<receipt_history::RelocationRequest> request = co_await std::move(asking);
        if (!self || !request)
            co_return;
        attempt = m_move.start(std::move(*request));
    }
    const receipt_history::RelocationRequest &request = attempt->request;
    auto controller = m_container.notifier(receiptRelocationControllerProvider);
    std::exception_ptr failure;
    std::optional<ReceiptRelocationResult> moved;
    try {
        moved = co_await controller->relocate(ReceiptRelocationAction{
            request.quantities, request.reason, request.toLocationId, attempt->requestId});
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_move.settled(*attempt, failure);
    if (failure) {
        // The server may have moved it: the history is read again and the selection stays.
        SnackBar::show(this,
                       (isUncertainOutcome(failure) ? u"Failed: "_s : u"No stock was moved: "_s) +
                           failureSentence(failure));
        redrawRows();
        co_return;
    }
    m_selection.clear();
    redrawRows();
    SnackBar::show(this, u"Moved "_s + formatTrimmedDecimal(moved->totalQuantity()) +
                             u" units to "_s + request.toLocationName + u'.');
}

QCoro::Task<std::optional<receipt_history::RelocationRequest>> ReceiptsHistoryList::askRelocation()
{
    QPointer<ReceiptsHistoryList> self(this);
    const QList<StockReceiptEntry> entries = m_selection.entries();
    QList<LocationModel> locations;
    try {
        auto loading = receiptLocations(m_container);
        locations = co_await std::move(loading);
    } catch (...) {
        if (self)
            SnackBar::show(this, u"Unable to load locations: "_s +
                                     failureSentence(std::current_exception()));
        co_return std::nullopt;
    }
    if (!self)
        co_return std::nullopt;
    const QList<LocationModel> candidates =
        receipt_history::relocationCandidates(locations, m_filter.locationId);
    if (candidates.isEmpty()) {
        SnackBar::show(this, u"There is no other active location to move this stock to."_s);
        co_return std::nullopt;
    }
    QPointer<RelocateSheet> sheet = new RelocateSheet(entries, candidates, this);
    const int result = co_await sheet->execAsync();
    if (!self || !sheet)
        co_return std::nullopt;
    const std::optional<receipt_history::RelocationRequest> request = sheet->request();
    sheet->deleteLater();
    if (result != QDialog::Accepted || !request)
        co_return std::nullopt;
    const bool confirmed = co_await confirm(this, u"Move received stock?"_s,
                                            receipt_history::relocationQuestion(*request, entries),
                                            u"Move stock"_s, u"Cancel"_s);
    if (!self || !confirmed)
        co_return std::nullopt;
    co_return request;
}

} // namespace kelvra

#include "moc_receipts_history_list.cpp"
