#include "features/inventory/ui/inventory_counts_screen.h"

#include "data/api/failure_sentence.h"
#include "data/api/uncertain_outcome.h"
#include "features/inventory/state/inventory_levels_model.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/state/stock_count_history_model.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/selected_location_notifier.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/listing_export_button.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/reports_widgets.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QWidget *countLineRow(QWidget *parent, const QString &title, const QString &subtitle,
                      const QString &trailing, bool struck)
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"countLineRow"_s);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 4, 8, 4);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = plainLabel(title, row);
    titleLabel->setObjectName(u"countLineTitle"_s);
    texts->addWidget(titleLabel);
    auto *subtitleLabel = plainLabel(subtitle, row);
    subtitleLabel->setObjectName(u"countLineSubtitle"_s);
    subtitleLabel->setProperty("muted", true);
    subtitleLabel->setWordWrap(true);
    texts->addWidget(subtitleLabel);
    line->addLayout(texts, 1);
    auto *trailingLabel = plainLabel(trailing, row);
    trailingLabel->setObjectName(u"countLineVariance"_s);
    QFont font = trailingLabel->font();
    font.setStrikeOut(struck);
    trailingLabel->setFont(font);
    line->addWidget(trailingLabel);
    return row;
}

} // namespace

// --- The reversal dialog ---------------------------------------------------------------------

ReverseCountDialog::ReverseCountDialog(ProviderContainer &container, StockCountDetail count,
                                       QList<StockCountDetailLine> lines, QWidget *snackAnchor,
                                       QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_count(std::move(count))
    , m_lines(std::move(lines))
    , m_snackAnchor(snackAnchor)
{
    setObjectName(u"reverseCountDialog"_s);
    const QString title = u"Reverse count at "_s + m_count.locationName().value_or(QString());
    setWindowTitle(title);
    resize(560, 460);
    for (const StockCountDetailLine &line : m_lines)
        m_selected << *line.adjustmentId();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    auto *heading = plainLabel(title, this);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    column->addWidget(heading);
    auto *intro = plainLabel(
        u"Use this when the count was recorded against the wrong location. Each line is undone "
        u"by its variance at the counted location."_s,
        this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    column->addWidget(plainLabel(u"Correct location (optional)"_s, this));
    m_location = new QComboBox(this);
    m_location->setObjectName(u"correctLocationBox"_s);
    column->addWidget(m_location);
    auto *hint = plainLabel(u"Opens a pre-filled count there for review"_s, this);
    hint->setProperty("muted", true);
    column->addWidget(hint);

    m_all = new QCheckBox(this);
    m_all->setObjectName(u"selectAllLinesBox"_s);
    m_all->setTristate(true);
    column->addWidget(m_all);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *host = new QWidget(scroll);
    auto *rows = new QVBoxLayout(host);
    rows->setContentsMargins(0, 0, 0, 0);
    for (const StockCountDetailLine &line : m_lines) {
        auto *row = new QWidget(host);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 2, 0, 2);
        auto *box = new QCheckBox(row);
        box->setObjectName(u"reversalLineBox"_s);
        box->setProperty("adjustmentId", *line.adjustmentId());
        rowLayout->addWidget(box, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(countLineTitle(line), row));
        auto *subtitle = plainLabel(countReversalLineSubtitle(line), row);
        subtitle->setObjectName(u"reversalLineSubtitle"_s);
        subtitle->setProperty("muted", true);
        texts->addWidget(subtitle);
        rowLayout->addLayout(texts, 1);
        rows->addWidget(row);
        m_lineBoxes << box;
        const QString id = *line.adjustmentId();
        connect(box, &QCheckBox::clicked, this, [this, id](bool checked) {
            m_selected.removeAll(id);
            if (checked)
                m_selected << id;
            sync();
        });
    }
    rows->addStretch(1);
    scroll->setWidget(host);
    column->addWidget(scroll, 1);

    m_reason = new QLineEdit(this);
    m_reason->setObjectName(u"reversalReasonField"_s);
    m_reason->setPlaceholderText(u"Reason (optional)"_s);
    m_reason->setMaxLength(1000);
    column->addWidget(m_reason);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"cancelReversalButton"_s);
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    m_review = makeButton(ButtonKind::filled, u"Review reversal"_s, this);
    m_review->setObjectName(u"reviewReversalButton"_s);
    m_review->setAutoDefault(false);
    auto *reviewLayout = new QHBoxLayout(m_review);
    reviewLayout->setContentsMargins(0, 0, 0, 0);
    m_reviewRing = new ProgressRing(16, 2.0, QColor(), m_review);
    reviewLayout->addWidget(m_reviewRing, 0, Qt::AlignCenter);
    m_reviewRing->hide();
    buttons->addWidget(m_review);
    column->addLayout(buttons);

    connect(m_all, &QCheckBox::clicked, this, [this] {
        // Every line selected clears the selection; anything less selects every line.
        const bool every = m_selected.size() == m_lines.size();
        m_selected.clear();
        if (!every) {
            for (const StockCountDetailLine &line : m_lines)
                m_selected << *line.adjustmentId();
        }
        sync();
    });
    connect(m_cancel, &QPushButton::clicked, this, &ReverseCountDialog::reject);
    connect(m_review, &QPushButton::clicked, this,
            [this] { m_tasks.start(review(), u"[Inventory] count reversal"_s); });

    m_watches.push_back(
        m_container.listen(locationsProvider, [this](auto, auto) { fillLocations(); }));
    m_watches.push_back(
        m_container.listen(stockCountReversalControllerProvider, [this](auto, auto) { sync(); }));
    fillLocations();
    sync();
}

bool ReverseCountDialog::isBusy() const
{
    return m_reviewing || m_container.read(stockCountReversalControllerProvider).isBusy();
}

void ReverseCountDialog::fillLocations()
{
    const QVariant chosen = m_location->currentData();
    m_location->clear();
    m_location->addItem(u"Reverse only"_s, QVariant());
    const AsyncValue<QList<LocationModel>> locations = m_container.read(locationsProvider);
    if (locations.valueOrNull() && !locations.hasError()) {
        for (const LocationModel &location :
             recountLocationChoices(*locations.valueOrNull(), m_count.locationId()))
            m_location->addItem(location.name(), location.id());
    }
    const int again = chosen.isValid() ? m_location->findData(chosen) : 0;
    m_location->setCurrentIndex(std::max(0, again));
}

void ReverseCountDialog::sync()
{
    const bool busy = isBusy();
    m_all->setText(QString::number(m_selected.size()) + u" of "_s +
                   QString::number(m_lines.size()) + u" lines selected"_s);
    m_all->setCheckState(m_selected.isEmpty()                  ? Qt::Unchecked
                         : m_selected.size() == m_lines.size() ? Qt::Checked
                                                               : Qt::PartiallyChecked);
    for (QCheckBox *box : m_lineBoxes) {
        box->setChecked(m_selected.contains(box->property("adjustmentId").toString()));
        box->setEnabled(!busy);
    }
    m_all->setEnabled(!busy);
    m_location->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_review->setEnabled(!busy && !m_selected.isEmpty());
    m_review->setText(busy ? QString() : u"Review reversal"_s);
    m_reviewRing->setVisible(busy);
}

void ReverseCountDialog::reject()
{
    // Closing mid-call would leave the reversal's outcome unheard.
    if (isBusy())
        return;
    QDialog::reject();
}

QCoro::Task<> ReverseCountDialog::review()
{
    QPointer<ReverseCountDialog> self(this);
    QList<StockCountDetailLine> chosen;
    QStringList ids;
    for (const StockCountDetailLine &line : m_lines) {
        if (m_selected.contains(*line.adjustmentId())) {
            chosen << line;
            ids << *line.adjustmentId();
        }
    }
    if (chosen.isEmpty() || isBusy())
        co_return;
    const QString label = countReversalLabel(m_count);
    std::optional<QString> targetId;
    std::optional<QString> targetName;
    if (m_location->currentData().isValid()) {
        targetId = m_location->currentData().toString();
        targetName = m_location->currentText();
    }
    auto asking = confirm(this, u"Reverse stock count?"_s,
                          countReversalConfirmation(chosen, label, targetName), u"Reverse"_s,
                          u"Cancel"_s, true);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed || !isVisible())
        co_return;
    const QString notes = m_reason->text().trimmed();
    const auto reverser = m_container.notifier(stockCountReversalControllerProvider);
    ProviderContainer &container = m_container;
    const QString countId = m_count.countId();
    QPointer<QWidget> anchor = m_snackAnchor;
    m_reviewing = true;
    sync();
    StockCountReversalAction action = newStockCountReversalAction(
        countId, ids, notes.isEmpty() ? std::nullopt : std::optional<QString>(notes), targetId);
    if (m_uncertain && m_uncertain->adjustmentIds == action.adjustmentIds &&
        m_uncertain->notes == action.notes &&
        m_uncertain->recountLocationId == action.recountLocationId)
        action.requestId = m_uncertain->requestId;
    m_uncertain.reset();
    try {
        auto reversing = reverser->reverse(action);
        const StockCountReversalResult result = co_await std::move(reversing);
        if (anchor)
            SnackBar::show(anchor, countReversedText(result.items().size(), label));
        if (!self)
            co_return;
        m_reviewing = false;
        StockCountPrefill prefill{label, result.items()};
        m_outcome = ReversalOutcome{targetId, std::move(prefill)};
        if (isVisible())
            accept();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        rereadAfterReversalFailure(container, countId, failure);
        if (anchor)
            SnackBar::show(anchor, countReversalFailureText(failure));
        if (!self)
            co_return;
        if (isUncertainOutcome(failure))
            m_uncertain = action;
        m_reviewing = false;
        sync();
    }
}

// --- The detail dialog -----------------------------------------------------------------------

CountDetailDialog::CountDetailDialog(ProviderContainer &container, QString countId,
                                     QWidget *snackAnchor, QPointer<Router> router, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_countId(std::move(countId))
    , m_snackAnchor(snackAnchor)
    , m_router(std::move(router))
{
    setObjectName(u"countDetailDialog"_s);
    setWindowTitle(u"Stock count details"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    auto *heading = plainLabel(u"Stock count details"_s, this);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    column->addWidget(heading);

    m_body = new QStackedWidget(this);
    m_body->setMinimumSize(640, 420);
    auto *loading = new QWidget(m_body);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new ProgressRing(32, 3.0, QColor(), loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    auto *failed = new QWidget(m_body);
    auto *failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    m_error = plainLabel(QString(), failed);
    m_error->setObjectName(u"countDetailError"_s);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    failedColumn->addWidget(m_error);
    m_retry = makeButton(ButtonKind::outlined, u"Retry"_s, failed);
    m_retry->setObjectName(u"countDetailRetry"_s);
    m_retry->setAutoDefault(false);
    failedColumn->addWidget(m_retry, 0, Qt::AlignCenter);
    failedColumn->addStretch(1);
    m_body->addWidget(failed);
    auto *scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_lines = new QWidget(scroll);
    m_lines->setObjectName(u"countDetailLines"_s);
    m_linesColumn = new QVBoxLayout(m_lines);
    m_linesColumn->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(m_lines);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);

    auto *buttons = new QHBoxLayout;
    m_export = makeButton(ButtonKind::text, lineIcon(LineIcon::download, colors.primary),
                          u"Export CSV"_s, this);
    m_export->setObjectName(u"exportCountButton"_s);
    m_export->setAutoDefault(false);
    buttons->addWidget(m_export);
    m_reverse = makeButton(ButtonKind::text, lineIcon(LineIcon::undo, colors.primary),
                           u"Reverse count"_s, this);
    m_reverse->setObjectName(u"reverseCountButton"_s);
    m_reverse->setAutoDefault(false);
    buttons->addWidget(m_reverse);
    buttons->addStretch(1);
    m_close = makeButton(ButtonKind::text, u"Close"_s, this);
    m_close->setObjectName(u"closeCountButton"_s);
    m_close->setAutoDefault(false);
    buttons->addWidget(m_close);
    column->addLayout(buttons);

    connect(m_retry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(stockCountDetailProvider(m_countId)); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_export, &QPushButton::clicked, this,
            [this] { m_tasks.start(exportCsv(), u"[Inventory] count CSV"_s); });
    connect(m_reverse, &QPushButton::clicked, this,
            [this] { m_tasks.start(reverse(), u"[Inventory] count reversal dialog"_s); });
    m_watches.push_back(
        m_container.listen(stockCountDetailProvider(m_countId), [this](auto, auto) { draw(); }));
    m_watches.push_back(
        m_container.listen(canWriteInventoryProvider, [this](auto, auto) { draw(); }));
    draw();
}

void CountDetailDialog::draw()
{
    const AsyncValue<StockCountDetail> value =
        m_container.read(stockCountDetailProvider(m_countId));
    const StockCountDetail *count = value.hasError() ? nullptr : value.valueOrNull();
    m_export->setVisible(count != nullptr);
    m_reverse->setVisible(count && !reversibleCountLines(*count).isEmpty() &&
                          m_container.read(canWriteInventoryProvider));
    if (value.hasError()) {
        m_error->setText(u"Unable to load count: "_s + failureSentence(value.error()));
        m_body->setCurrentIndex(1);
        return;
    }
    if (!count) {
        m_body->setCurrentIndex(0);
        return;
    }
    // Plain rows with no handlers of their own running: they go at once, so the list never
    // holds two sets.
    while (QLayoutItem *item = m_linesColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *header = plainLabel(countDetailHeader(*count), m_lines);
    header->setObjectName(u"countDetailHeader"_s);
    header->setWordWrap(true);
    m_linesColumn->addWidget(header);
    for (const StockCountDetailLine &line : count->items())
        m_linesColumn->addWidget(
            countLineRow(m_lines, countLineTitle(line), countDetailLineSubtitle(line),
                         inventoryFigureText(line.variance()), line.reversed()));
    m_linesColumn->addStretch(1);
    m_body->setCurrentIndex(2);
}

QCoro::Task<> CountDetailDialog::exportCsv()
{
    QPointer<CountDetailDialog> self(this);
    QPointer<SnackBar> preparing = SnackBar::show(this, u"Preparing CSV…"_s);
    ProviderContainer &container = m_container;
    try {
        auto exporting = exportCountDetail(container, m_countId);
        const ReportExportBytes file = co_await std::move(exporting);
        if (!self || !isVisible())
            co_return;
        m_saved = ReportExporter::of(container).saveBytes(this, file);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self || !isVisible())
            co_return;
        if (preparing)
            preparing->dismiss();
        SnackBar::show(this, u"Export failed: "_s + failureSentence(failure));
    }
}

QCoro::Task<> CountDetailDialog::reverse()
{
    QPointer<CountDetailDialog> self(this);
    const AsyncValue<StockCountDetail> value =
        m_container.read(stockCountDetailProvider(m_countId));
    if (value.hasError() || !value.valueOrNull())
        co_return;
    const StockCountDetail count = *value.valueOrNull();
    const QList<StockCountDetailLine> lines = reversibleCountLines(count);
    if (lines.isEmpty())
        co_return;
    QPointer<ReverseCountDialog> dialog =
        new ReverseCountDialog(m_container, count, lines, m_snackAnchor, this);
    QPointer<Router> router = m_router;
    ProviderContainer &container = m_container;
    co_await showModal(dialog);
    std::optional<ReversalOutcome> outcome;
    if (dialog) {
        outcome = dialog->outcome();
        dialog->deleteLater();
    }
    if (!outcome)
        co_return;
    if (self && isVisible())
        accept();
    if (!outcome->locationId)
        co_return;
    container.notifier(inventoryLocationSelectionProvider)->select(outcome->locationId);
    if (router)
        router->push(u"/inventory/counts/new"_s, outcome->prefill);
}

// --- The history -----------------------------------------------------------------------------

InventoryCountsScreen::InventoryCountsScreen(ProviderContainer &container, Router *router,
                                             QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"inventoryCountsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 4, 8, 4);
    bar->addStretch(1);
    m_export = new ListingExportButton(
        m_container,
        [this](QString format) {
            return exportCountHistory(m_container, std::move(format),
                                      m_container.read(inventoryLocationIdProvider));
        },
        u"Export count history"_s, true, this);
    m_export->setObjectName(u"exportCountsButton"_s);
    bar->addWidget(m_export);
    m_start = makeButton(ButtonKind::filled, lineIcon(LineIcon::assignment, colors.onPrimary),
                         u"Start count"_s, this);
    m_start->setObjectName(u"startCountButton"_s);
    m_start->setAutoDefault(false);
    bar->addWidget(m_start);
    column->addLayout(bar);

    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    m_list = new InventoryPagedList<StockCountSummary>(
        m_container, location.value_or(u"all"_s),
        [location](int page) -> const auto & {
            return stockCountsProvider(CountsFilter{location, page});
        },
        [this](QWidget *parent, const StockCountSummary &count) { return countRow(parent, count); },
        u"No counts yet"_s, this);
    column->addWidget(m_list, 1);

    connect(m_start, &QPushButton::clicked, this, [this] {
        if (m_router)
            m_router->push(u"/inventory/counts/new"_s);
    });
    m_watches.push_back(
        m_container.listen(canWriteInventoryProvider, [this](auto, auto) { syncStart(); }));
    m_watches.push_back(m_container.listen(inventoryLocationIdProvider, [this](auto, auto) {
        refilter();
        syncStart();
    }));
    syncStart();
}

void InventoryCountsScreen::syncStart()
{
    m_start->setEnabled(m_container.read(canWriteInventoryProvider) &&
                        m_container.read(inventoryLocationIdProvider).has_value());
}

void InventoryCountsScreen::refilter()
{
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    m_list->setFilter(
        location.value_or(u"all"_s), [location](int page) -> const auto & {
            return stockCountsProvider(CountsFilter{location, page});
        });
}

QCoro::Task<> InventoryCountsScreen::openCount(QString countId)
{
    QPointer<CountDetailDialog> dialog =
        new CountDetailDialog(m_container, std::move(countId), this, m_router, this);
    co_await showModal(dialog);
    if (dialog)
        dialog->deleteLater();
}

QWidget *InventoryCountsScreen::countRow(QWidget *parent, const StockCountSummary &count)
{
    const QString id = count.countId();
    auto *row = new TapFrame(
        [this, id] { m_tasks.start(openCount(id), u"[Inventory] count detail"_s); }, parent);
    row->setObjectName(u"countRow"_s);
    row->setProperty("countId", id);
    row->setCursor(Qt::PointingHandCursor);
    const ColorScheme &colors = appliedTheme().colors();
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 8, 16, 8);
    auto *icon = new QLabel(row);
    icon->setPixmap(lineIconPixmap(LineIcon::assignment, colors.onSurfaceVariant, 24,
                                   row->devicePixelRatioF()));
    line->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = plainLabel(countRowTitle(count), row);
    title->setObjectName(u"countRowTitle"_s);
    texts->addWidget(title);
    auto *subtitle = plainLabel(countRowSubtitle(count), row);
    subtitle->setObjectName(u"countRowSubtitle"_s);
    subtitle->setProperty("muted", true);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    auto *created = plainLabel(count.createdAt().value_or(QString()), row);
    created->setObjectName(u"countRowCreated"_s);
    created->setProperty("textStyle", u"bodySmall"_s);
    line->addWidget(created);
    return row;
}

} // namespace kelvra

#include "moc_inventory_counts_screen.cpp"
