#include "features/quotations/ui/quotations_screen.h"

#include "features/quotations/state/quotations_provider.h"
#include "features/quotations/ui/quotation_detail_dialogs.h"
#include "features/quotations/ui/quotations_list_view.h"
#include "foundation/constants/path_segment.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra {

namespace {

const QString kQuotationsNewLocation = u"/quotations/new"_s;
constexpr auto kQuotationsSearchDelay = 350ms;
constexpr int kQuotationsStatsHeight = 84;
constexpr int kQuotationsFabRoom = 88;

QScrollArea *quotationsSideScroller(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return area;
}

QString quotationsStatTileStyle(const ColorScheme &colors)
{
    QColor accent = colors.primary;
    accent.setAlphaF(0.14);
    return u"QFrame#quotationStatTile { background: %1; border: 1px solid %2;"
           " border-radius: 10px; }"
           " QFrame#quotationStatTile[highlighted=\"true\"] { background: %3; border-color: %4; }"
           " QFrame#quotationStatTile QLabel { background: transparent; }"_s.arg(
               colors.surface.name(), colors.outlineVariant.name(), accent.name(QColor::HexArgb),
               colors.primary.name());
}

} // namespace

// ---- screen --------------------------------------------------------------------------------

QuotationsScreen::QuotationsScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_searchTimer(container.read(clockProvider)->createTimer())
{
    setObjectName(u"quotationsScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The bar of selection mode; the list has no bar of its own.
    m_selectionBar = new AppBar(this, AppBarOptions{.margins = {8, 6, 8, 6}, .themed = false});
    m_selectionBar->setObjectName(u"quotationsSelectionBar"_s);
    m_closeSelection =
        m_selectionBar->addButton(AppBarButton{.objectName = u"quotationsCloseSelection"_s,
                                               .icon = LineIcon::close,
                                               .toolTip = u"Close"_s});
    m_selectionTitle = m_selectionBar->addTitle(
        QString(), AppBarTitle{.themed = false, .textStyle = u"titleMedium"_s});
    m_selectionTitle->setObjectName(u"quotationsSelectionTitle"_s);
    m_send = m_selectionBar->addButton(AppBarButton{.objectName = u"quotationsBulkSend"_s,
                                                    .icon = LineIcon::send,
                                                    .toolTip = u"Send"_s,
                                                    .mutedWhenDisabled = true});
    m_decline = m_selectionBar->addButton(AppBarButton{.objectName = u"quotationsBulkDecline"_s,
                                                       .icon = LineIcon::close,
                                                       .toolTip = u"Decline"_s,
                                                       .mutedWhenDisabled = true});
    m_delete = m_selectionBar->addButton(AppBarButton{.objectName = u"quotationsBulkDelete"_s,
                                                      .icon = LineIcon::bin,
                                                      .toolTip = u"Delete"_s,
                                                      .mutedWhenDisabled = true});
    m_selectionBar->hide();
    layout->addWidget(m_selectionBar);
    connect(m_closeSelection, &QToolButton::clicked, this, [this] { leaveSelection(); });
    const auto bulk = [this](QuotationBulkAction action) {
        m_tasks.start(runBulk(action), u"quotations bulk "_s + quotationBulkActionName(action));
    };
    connect(m_send, &QToolButton::clicked, this, [bulk] { bulk(QuotationBulkAction::send); });
    connect(m_decline, &QToolButton::clicked, this, [bulk] { bulk(QuotationBulkAction::decline); });
    connect(m_delete, &QToolButton::clicked, this, [bulk] { bulk(QuotationBulkAction::remove); });

    m_model = new QuotationsListModel(this);
    m_list = new QuotationsListView(m_model, *container.read(clockProvider), this);
    m_list->setLeading(buildStatsBand());
    m_list->setPinned(buildFilterHeader());
    m_list->setPlaceholder(buildContentStates());
    m_list->setOnTap([this](const QuotationModel &quotation) { tap(quotation); });
    layout->addWidget(m_list, 1);
    connect(m_list, &QuotationsListView::nearEnd, this, [this] {
        m_tasks.start(m_container.notifier(quotationsListProvider)->loadMore(),
                      u"quotations next page"_s);
    });
    auto *pull = new PullToRefreshWatcher(m_list);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, [this] {
        m_container.invalidate(quotationsStatsProvider);
        m_tasks.start(m_container.notifier(quotationsListProvider)->refresh(),
                      u"quotations pull"_s);
    });

    // Floating over the rows at the bottom right.
    m_newQuotation =
        makeFloatingButton(this, LineIcon::plus, u"New quotation"_s, u"quotationsNew"_s);
    connect(m_newQuotation, &QPushButton::clicked, this,
            [this] { m_router.push(kQuotationsNewLocation); });

    m_listState =
        m_container.listen(quotationsListProvider, [this](const QuotationsListState *,
                                                          const QuotationsListState &) { sync(); });
    m_statsState = m_container.listen(quotationsStatsProvider,
                                      [this](const AsyncValue<QuotationStats> *,
                                             const AsyncValue<QuotationStats> &) { syncStats(); });
    m_canWrite = m_container.listen(canWriteQuotationsProvider,
                                    [this](const bool *, const bool &) { syncSelection(); });
    redrawInTheme();
}

QuotationsScreen::~QuotationsScreen()
{
    m_searchTimer.reset();
    m_listState.close();
    m_statsState.close();
    m_canWrite.close();
    m_tasks.end();
}

QWidget *QuotationsScreen::buildStatsBand()
{
    m_stats = new QWidget;
    m_stats->setObjectName(u"quotationsStats"_s);
    m_stats->setFixedHeight(kQuotationsStatsHeight);
    auto *band = new QHBoxLayout(m_stats);
    band->setContentsMargins(12, 12, 12, 4);
    m_statsRing = new ProgressRing(24, 2.5, QColor(), m_stats);
    m_statsRing->setObjectName(u"quotationsStatsLoading"_s);
    band->addWidget(m_statsRing, 0, Qt::AlignCenter);
    m_statsRow = new QWidget;
    m_statsRow->setObjectName(u"quotationsStatsRow"_s);
    auto *row = new QHBoxLayout(m_statsRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    m_statsScroller = quotationsSideScroller(m_statsRow, m_stats);
    band->addWidget(m_statsScroller, 1);
    return m_stats;
}

QWidget *QuotationsScreen::buildFilterHeader()
{
    auto *header = new QWidget;
    header->setObjectName(u"quotationsFilters"_s);
    header->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);
    ListSearchLook searchLook;
    searchLook.name = u"quotationsSearch"_s;
    searchLook.placeholder = u"Search quotation # or customer"_s;
    searchLook.clearName = u"quotationsSearchClear"_s;
    searchLook.clearTip = u"Clear"_s;
    searchLook.margins = QMargins();
    const ListSearch search =
        makeListSearch(header, searchLook, [this](const QString &text) { searchChanged(text); });
    m_search = search.field;
    m_searchMark = search.glass;
    m_clear = search.clearAction;
    column->addLayout(search.row);

    auto *chips = new ListChipRow(QMargins(0, 0, 0, 4), 14, header);
    chips->strip()->setObjectName(u"quotationsChips"_s);
    const QString chipName = u"quotationsFilterChip"_s;
    m_statusChips.append(
        chips->addChip(u"All"_s, chipName, [this] { chooseStatus(std::nullopt); }));
    for (QuotationStatus status : allQuotationStatuses())
        m_statusChips.append(chips->addChip(quotationStatusLabel(status), chipName,
                                            [this, status] { chooseStatus(status); }));
    m_expiringChip = chips->addChip(kQuotationExpiringChip, chipName, [this] { flipExpiring(); });
    chips->close();
    column->addWidget(chips);
    return header;
}

QWidget *QuotationsScreen::buildContentStates()
{
    ListBodyLook look;
    look.empty = {.name = u"quotationsEmptyLine"_s,
                  .muted = true,
                  .centred = true,
                  .titleName = u"quotationsEmptyTitle"_s};
    look.error =
        ListErrorLook{.textName = u"quotationsErrorText"_s,
                      .retryName = u"quotationsRetry"_s,
                      .retry =
                          [this] {
                              m_tasks.start(m_container.notifier(quotationsListProvider)->refresh(),
                                            u"quotations retry"_s);
                          },
                      .title = u"Failed to load quotations"_s,
                      .titleName = u"quotationsErrorTitle"_s,
                      .filledRetry = true};
    // The list shows its rows itself; this is what it shows without any.
    m_states = new ListBody(look, nullptr);
    m_states->setObjectName(u"quotationsContent"_s);
    m_states->setMinimumHeight(260);
    m_errorIcon = m_states->errorIcon();
    m_errorText = m_states->errorLabel();
    m_retry = m_states->retryButton();
    m_emptyIcon = m_states->emptyIcon();
    m_emptyTitle = m_states->emptyTitle();
    m_emptyLine = m_states->emptyLabel();
    return m_states;
}

void QuotationsScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

void QuotationsScreen::redrawInTheme()
{
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();
    m_closeSelection->setIcon(lineIcon(LineIcon::close, colors.onSurface));
    m_send->setIcon(lineIcon(LineIcon::send, colors.onSurface, colors.outline));
    m_decline->setIcon(lineIcon(LineIcon::close, colors.onSurface, colors.outline));
    m_delete->setIcon(lineIcon(LineIcon::bin, colors.error, colors.outline));
    m_searchMark->setIcon(lineIcon(LineIcon::search, colors.onSurfaceVariant));
    m_clear->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    m_errorIcon->setPixmap(lineIconPixmap(LineIcon::error, colors.error, 48, ratio));
    m_emptyIcon->setPixmap(
        lineIconPixmap(LineIcon::requestQuote, colors.onSurfaceVariant, 48, ratio));
    m_newQuotation->setIcon(lineIcon(LineIcon::plus, colors.onPrimary));
    m_stats->setStyleSheet(quotationsStatTileStyle(colors));
    m_list->rebuildTiles();
    sync();
    syncStats();
    syncSelection();
    m_themeRedraw.drawn();
}

bool QuotationsScreen::canWrite() const
{
    return m_container.read(canWriteQuotationsProvider);
}

QuotationsScreen::Content QuotationsScreen::content() const
{
    if (m_model->rowCount() > 0)
        return Content::list;
    return Content(m_states->state());
}

QPushButton *QuotationsScreen::statusChip(std::optional<QuotationStatus> status) const
{
    return m_statusChips.value(status ? int(*status) + 1 : 0);
}

void QuotationsScreen::sync()
{
    const QuotationsListState &state = m_container.read(quotationsListProvider);
    m_model->setQuotations(state.items);
    m_list->setHasMore(state.isLoadingMore);
    m_states->show(!state.items.isEmpty(), state.isLoading, state.error);
    if (m_states->state() == PageState::empty) {
        const QuotationEmptyTexts texts = quotationEmptyTexts(state.filter);
        m_emptyTitle->setText(texts.title);
        m_emptyLine->setText(texts.line);
    }
    syncChips();
}

void QuotationsScreen::syncStats()
{
    const AsyncValue<QuotationStats> stats = m_container.read(quotationsStatsProvider);
    const QuotationStats *document = stats.hasError() ? nullptr : stats.valueOrNull();
    m_stats->setVisible(!stats.hasError());
    m_statsRing->setVisible(!stats.hasError() && !document);
    m_statsScroller->setVisible(document != nullptr);
    auto *row = static_cast<QHBoxLayout *>(m_statsRow->layout());
    while (row->count() > 1) {
        QLayoutItem *item = row->takeAt(0);
        delete item->widget();
        delete item;
    }
    if (document) {
        int at = 0;
        for (const QuotationStatTile &tile : quotationStatTiles(*document)) {
            auto *frame = new QFrame(m_statsRow);
            frame->setObjectName(u"quotationStatTile"_s);
            frame->setProperty("highlighted", tile.highlighted);
            frame->setMinimumWidth(120);
            auto *column = new QVBoxLayout(frame);
            column->setContentsMargins(12, 6, 12, 6);
            column->setSpacing(0);
            auto *label = new QLabel(tile.label, frame);
            label->setObjectName(u"quotationStatLabel"_s);
            label->setTextFormat(Qt::PlainText);
            label->setProperty("muted", true);
            column->addWidget(label);
            auto *figure = new QLabel(QString::number(tile.figure), frame);
            figure->setObjectName(u"quotationStatFigure"_s);
            figure->setTextFormat(Qt::PlainText);
            figure->setProperty("textStyle", u"titleLarge"_s);
            column->addWidget(figure);
            row->insertWidget(at++, frame);
        }
    }
    syncChips();
    m_list->relayout();
}

void QuotationsScreen::syncChips()
{
    const QuotationsFilter &filter = m_container.read(quotationsListProvider).filter;
    const AsyncValue<QuotationStats> stats = m_container.read(quotationsStatsProvider);
    std::optional<QuotationStats> document;
    if (!stats.hasError() && stats.valueOrNull())
        document = *stats.valueOrNull();
    for (int i = 0; i < m_statusChips.size(); ++i) {
        const std::optional<QuotationStatus> status =
            i == 0 ? std::nullopt : std::optional(allQuotationStatuses().at(i - 1));
        QPushButton *chip = m_statusChips.at(i);
        chip->setText(quotationChipLabel(status, document));
        chip->setChecked(filter.status == status);
    }
    m_expiringChip->setChecked(filter.expiringSoon);
}

void QuotationsScreen::syncSelection()
{
    const bool writer = canWrite();
    if (!writer && m_selectionMode) {
        m_selectionMode = false;
        m_selected.clear();
    }
    m_selectionBar->setVisible(m_selectionMode);
    m_selectionTitle->setText(quotationSelectionTitle(int(m_selected.size())));
    for (QToolButton *button : {m_send, m_decline, m_delete}) {
        button->setVisible(writer);
        button->setEnabled(!m_bulkRunning && !m_selected.isEmpty());
    }
    m_newQuotation->setVisible(writer && !m_selectionMode);
    m_list->setBottomInset(writer && !m_selectionMode ? kQuotationsFabRoom : 0);
    if (writer)
        m_list->setOnLongPress([this](const QuotationModel &quotation) { longPress(quotation); });
    else
        m_list->setOnLongPress({});
    m_list->setSelection(m_selectionMode, QSet<QString>(m_selected.cbegin(), m_selected.cend()));
}

void QuotationsScreen::searchChanged(const QString &)
{
    // Every change starts the wait again.
    m_searchTimer->start(kQuotationsSearchDelay, false, [this] { applySearch(); });
}

void QuotationsScreen::applySearch()
{
    const QuotationsFilter &filter = m_container.read(quotationsListProvider).filter;
    QuotationsFilter::Changes changes;
    if (const std::optional<QString> term = quotationSearchTerm(m_search->text()))
        changes.search = *term;
    else
        changes.clearSearch = true;
    m_container.notifier(quotationsListProvider)->setFilter(filter.copyWith(changes));
}

void QuotationsScreen::chooseStatus(std::optional<QuotationStatus> status)
{
    const QuotationsFilter &filter = m_container.read(quotationsListProvider).filter;
    QuotationsFilter::Changes changes;
    if (status)
        changes.status = *status;
    else
        changes.clearStatus = true;
    m_container.notifier(quotationsListProvider)->setFilter(filter.copyWith(changes));
    // A click on the chip already chosen changes nothing, but toggled the button.
    syncChips();
}

void QuotationsScreen::flipExpiring()
{
    const QuotationsFilter &filter = m_container.read(quotationsListProvider).filter;
    QuotationsFilter::Changes changes;
    changes.expiringSoon = !filter.expiringSoon;
    m_container.notifier(quotationsListProvider)->setFilter(filter.copyWith(changes));
    syncChips();
}

void QuotationsScreen::tap(const QuotationModel &quotation)
{
    if (m_selectionMode) {
        if (m_selected.contains(quotation.id()))
            m_selected.removeAll(quotation.id());
        else
            m_selected.append(quotation.id());
        // Removing the last one ends the selection.
        if (m_selected.isEmpty())
            m_selectionMode = false;
        syncSelection();
        return;
    }
    if (quotation.id().isEmpty())
        return;
    m_router.push(u"/quotations/"_s + pathSegment(quotation.id(), QLatin1StringView("id")));
}

void QuotationsScreen::longPress(const QuotationModel &quotation)
{
    if (!canWrite())
        return;
    m_selectionMode = true;
    if (!m_selected.contains(quotation.id()))
        m_selected.append(quotation.id());
    syncSelection();
}

void QuotationsScreen::leaveSelection()
{
    m_selectionMode = false;
    m_selected.clear();
    syncSelection();
}

QCoro::Task<> QuotationsScreen::runBulk(QuotationBulkAction action)
{
    if (m_selected.isEmpty() || m_bulkRunning || !canWrite())
        co_return;
    QPointer<QuotationsScreen> self(this);
    const int count = int(m_selected.size());
    std::optional<QString> reason;
    if (action == QuotationBulkAction::decline) {
        auto asking = askQuotationDeclineReason(this, u"Optional reason shared with the customer"_s,
                                                u"Decline"_s);
        reason = co_await std::move(asking);
        if (!self || !reason)
            co_return;
    } else if (action == QuotationBulkAction::remove) {
        auto asking = confirm(this, u"Delete quotations"_s, quotationBulkDeleteQuestion(count),
                              u"Delete"_s, u"Cancel"_s, true);
        const bool sure = co_await std::move(asking);
        if (!self || !sure)
            co_return;
    }
    if (m_selected.isEmpty() || m_bulkRunning)
        co_return;
    m_bulkRunning = true;
    syncSelection();
    ProviderContainer &container = m_container;
    auto running = runQuotationBulk(container, action, m_selected, reason);
    const QuotationBulkOutcome outcome = co_await std::move(running);
    if (!self)
        co_return;
    m_bulkRunning = false;
    if (outcome.succeeded) {
        m_selectionMode = false;
        m_selected.clear();
        // The list starts over without a filter: so does the field.
        m_searchTimer->stop();
        const QSignalBlocker quiet(m_search);
        m_search->clear();
        m_clear->setVisible(false);
    }
    syncSelection();
    sync();
    SnackBar::show(this, outcome.message, [&] {
        SnackBarOptions options = liftedSnackOptions(
            outcome.succeeded ? SnackBarTone::success : SnackBarTone::error, std::nullopt);
        options.clock = m_container.read(clockProvider);
        return options;
    }());
}

} // namespace kelvra

#include "moc_quotations_screen.cpp"
