#include "features/restaurant/payments/ui/tips_screen.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/common/ui/restaurant_day_picker.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/payments/state/tips_provider.h"
#include "features/restaurant/payments/state/tips_screen_model.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/widgets/card_column.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *tipsIconLabel(LineIcon icon, const QColor &colour, QWidget *parent, qreal ratio)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, colour, 24, ratio));
    label->setFixedSize(36, 36);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A card of one list: the icon, a title over a subtitle, and the trailing widget.
QFrame *tipsCard(const QString &objectName, QLabel *icon, const QString &title,
                 const QString &subtitle, QWidget *trailing, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    card->setProperty("card", true);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    icon->setParent(card);
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *titleLabel = plainLabel(title, card);
    titleLabel->setObjectName(u"tipsCardTitle"_s);
    titleLabel->setProperty("textStyle", u"titleSmall"_s);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        QLabel *subtitleLabel = plainLabel(subtitle, card);
        subtitleLabel->setObjectName(u"tipsCardSubtitle"_s);
        subtitleLabel->setProperty("muted", true);
        subtitleLabel->setWordWrap(true);
        texts->addWidget(subtitleLabel);
    }
    row->addLayout(texts, 1);
    trailing->setParent(card);
    row->addWidget(trailing, 0, Qt::AlignVCenter);
    return card;
}

// A scrolling column of cards inside `pages`.
QWidget *tipsScrollingColumn(QStackedWidget *pages, CardColumn *&column, const QString &name)
{
    QScrollArea *scroll = CardColumn::scrolling(pages, column, name, QMargins(16, 12, 16, 16));
    pages->addWidget(scroll);
    return scroll;
}

QLabel *tipsCentredText(const QString &name, QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("textStyle", u"titleMedium"_s);
    label->setProperty("muted", true);
    return label;
}

} // namespace

TipsScreen::TipsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"tipsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}});
    bar->addTitle(u"Tips"_s);
    m_refresh = addRefreshButton(bar, u"tipsRefresh"_s);
    m_refreshRing = addRefreshRing(m_refresh, u"tipsRefreshing"_s);
    outer->addWidget(bar);

    m_band = new RestaurantErrorBand(u"tips"_s, this);
    outer->addWidget(m_band);

    auto *rangeRow = new QHBoxLayout;
    rangeRow->setContentsMargins(16, 12, 16, 4);
    rangeRow->setSpacing(8);
    const QIcon calendar = lineIcon(LineIcon::dateRange, colors.primary);
    m_from = makeButton(ButtonKind::outlined, calendar, QString(), this);
    m_from->setObjectName(u"tipsFrom"_s);
    m_to = makeButton(ButtonKind::outlined, calendar, QString(), this);
    m_to->setObjectName(u"tipsTo"_s);
    rangeRow->addWidget(m_from, 1);
    rangeRow->addWidget(m_to, 1);
    outer->addLayout(rangeRow);

    m_summary = new QFrame(this);
    m_summary->setObjectName(u"tipsSummary"_s);
    m_summary->setProperty("card", true);
    auto *summaryRow = new QHBoxLayout(m_summary);
    summaryRow->setContentsMargins(16, 12, 16, 12);
    for (const QString &caption : {u"Total"_s, u"Tips"_s, u"Average"_s}) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(2);
        QLabel *value = plainLabel(QString(), m_summary);
        value->setObjectName(u"tipsSummaryValue"_s);
        value->setProperty("textStyle", u"headlineSmall"_s);
        value->setAlignment(Qt::AlignCenter);
        QLabel *label = plainLabel(caption, m_summary);
        label->setProperty("textStyle", u"labelMedium"_s);
        label->setProperty("muted", true);
        label->setAlignment(Qt::AlignCenter);
        cell->addWidget(value);
        cell->addWidget(label);
        summaryRow->addLayout(cell, 1);
        m_summaryValues.append(value);
    }
    auto *summaryHolder = new QHBoxLayout;
    summaryHolder->setContentsMargins(16, 8, 16, 4);
    summaryHolder->addWidget(m_summary);
    outer->addLayout(summaryHolder);
    m_summary->hide();

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"tipsTabs"_s);
    m_tabs->setDocumentMode(true);

    m_tipsPages = new QStackedWidget;
    m_tipsLoading = makeLoadingPage(m_tipsPages);
    m_tipsPages->addWidget(m_tipsLoading);
    m_tipsEmpty = tipsCentredText(u"tipsEmpty"_s, m_tipsPages);
    m_tipsEmpty->setText(tipsEmptyMessage());
    m_tipsPages->addWidget(m_tipsEmpty);
    m_tipsList = tipsScrollingColumn(m_tipsPages, m_tipsColumn, u"tipsList"_s);
    m_tabs->addTab(m_tipsPages, u"Tips"_s);

    m_poolsPages = new QStackedWidget;
    m_poolsEmpty = tipsCentredText(u"tipPoolsEmpty"_s, m_poolsPages);
    m_poolsEmpty->setText(tipPoolsEmptyMessage());
    m_poolsPages->addWidget(m_poolsEmpty);
    m_poolsList = tipsScrollingColumn(m_poolsPages, m_poolsColumn, u"tipPoolsList"_s);
    m_tabs->addTab(m_poolsPages, u"Pools"_s);

    m_gate = new RestaurantDataGate(
        false, false, [this] { load(); }, m_tabs, this);
    outer->addWidget(m_gate, 1);

    connect(m_refresh, &QToolButton::clicked, this, &TipsScreen::load);
    connect(m_band->closeButton(), &QToolButton::clicked, this,
            [this] { m_container.notifier(tipsProvider)->clearError(); });
    connect(m_from, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickDay(true), u"[Tips] pick from"_s); });
    connect(m_to, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickDay(false), u"[Tips] pick to"_s); });

    m_stateWatch = m_container.listen(tipsProvider,
                                      [this](const TipsState *, const TipsState &) { render(); });
    // A new restaurant brings a new holder: it loads after the frame that shows it.
    m_restaurantWatch = reloadOnRestaurantChange(m_container, this, [this] { load(); });
    render();
    // After the first frame.
    loadSoon(this, WhenHidden::skip, [this] { load(); });
}

TipsScreen::~TipsScreen()
{
    m_tasks.end();
}

QStringList TipsScreen::summaryValues() const
{
    QStringList out;
    for (QLabel *value : m_summaryValues)
        out << value->text();
    return out;
}

QList<QFrame *> TipsScreen::tipCards() const
{
    return m_tipsColumn->cards();
}

QList<QFrame *> TipsScreen::poolCards() const
{
    return m_poolsColumn->cards();
}

QPushButton *TipsScreen::distributeButton(QFrame *poolCard)
{
    return poolCard ? poolCard->findChild<QPushButton *>(u"tipPoolDistribute"_s) : nullptr;
}

void TipsScreen::load()
{
    m_tasks.start(
        [](std::shared_ptr<TipsNotifier> holder) -> QCoro::Task<> {
            co_await holder->load();
        }(m_container.notifier(tipsProvider)),
        u"[Tips] load"_s);
}

void TipsScreen::applyPickedDay(bool from, const QDate &day)
{
    TipsRange range = m_container.read(tipsProvider).range;
    (from ? range.startDate : range.endDate) = tipsDay(day);
    m_tasks.start(
        [](std::shared_ptr<TipsNotifier> holder, TipsRange next) -> QCoro::Task<> {
            co_await holder->setRange(std::move(next));
        }(m_container.notifier(tipsProvider), std::move(range)),
        u"[Tips] range"_s);
}

void TipsScreen::render()
{
    const TipsState state = m_container.read(tipsProvider);

    m_band->showError(state.error);

    showRefreshing(m_refresh, m_refreshRing, state.isLoading);

    m_from->setText(u"From: "_s + state.range.startDate);
    m_to->setText(u"To: "_s + state.range.endDate);

    m_summary->setVisible(state.hasLoaded);
    if (state.hasLoaded) {
        const TipsSummaryFigures figures = tipsSummaryFigures(state.summary);
        m_summaryValues.at(0)->setText(figures.total);
        m_summaryValues.at(1)->setText(figures.count);
        m_summaryValues.at(2)->setText(figures.average);
    }
    m_gate->setFlags(state.isLoading, state.hasLoaded);
    renderTips();
    renderPools();
}

void TipsScreen::renderTips()
{
    const TipsState state = m_container.read(tipsProvider);
    if (m_shownTips && *m_shownTips == state.tips && m_shownTipsLoading == state.isLoading)
        return;
    m_shownTips = state.tips;
    m_shownTipsLoading = state.isLoading;
    if (state.tips.isEmpty()) {
        m_tipsColumn->clear();
        m_tipsPages->setCurrentWidget(state.isLoading ? m_tipsLoading
                                                      : static_cast<QWidget *>(m_tipsEmpty));
        return;
    }
    const ColorScheme &colors = appliedTheme().colors();
    m_tipsColumn->clear();
    for (const TipRecord &tip : state.tips) {
        const TipCardFacts facts = tipCardFacts(tip);
        QLabel *amount = plainLabel(facts.amount);
        amount->setObjectName(u"tipAmount"_s);
        amount->setProperty("textStyle", u"titleMedium"_s);
        QFrame *card = tipsCard(
            u"tipCard"_s,
            tipsIconLabel(LineIcon::payments, colors.primary, nullptr, devicePixelRatioF()),
            facts.title, facts.subtitle, amount, m_tipsList);
        m_tipsColumn->addCard(card);
    }
    m_tipsPages->setCurrentWidget(m_tipsList);
}

void TipsScreen::renderPools()
{
    const TipsState state = m_container.read(tipsProvider);
    if (m_shownPools && *m_shownPools == state.pools && m_shownSaving == state.isSaving)
        return;
    m_shownPools = state.pools;
    m_shownSaving = state.isSaving;
    m_poolsColumn->clear();
    if (state.pools.isEmpty()) {
        m_poolsPages->setCurrentWidget(m_poolsEmpty);
        return;
    }
    const ColorScheme &colors = appliedTheme().colors();
    for (const TipPoolRecord &pool : state.pools) {
        const TipPoolCardFacts facts = tipPoolCardFacts(pool);
        QLabel *icon = tipsIconLabel(
            LineIcon::people, facts.pending ? colors.onPrimaryContainer : colors.onSurfaceVariant,
            nullptr, devicePixelRatioF());
        icon->setObjectName(facts.pending ? u"tipPoolIconPending"_s : u"tipPoolIcon"_s);
        icon->setStyleSheet(u"QLabel { background-color: %1; border-radius: 18px; }"_s.arg(
            (facts.pending ? colors.primaryContainer : colors.surfaceContainerHighest).name()));
        QPushButton *distribute =
            makeButton(ButtonKind::filled,
                       lineIcon(LineIcon::send, colors.onPrimary, colors.outline), u"Distribute"_s);
        distribute->setObjectName(u"tipPoolDistribute"_s);
        distribute->setEnabled(!state.isSaving && facts.distributable);
        connect(distribute, &QPushButton::clicked, this,
                [this, id = facts.id, title = facts.title] {
                    m_tasks.start(confirmDistribute(id, title), u"[Tips] distribute"_s);
                });
        QFrame *card =
            tipsCard(u"tipPoolCard"_s, icon, facts.title, facts.subtitle, distribute, m_poolsList);
        card->setProperty("poolId", facts.id);
        m_poolsColumn->addCard(card);
    }
    m_poolsPages->setCurrentWidget(m_poolsList);
}

QCoro::Task<> TipsScreen::pickDay(bool from)
{
    const TaskScope::Token open = m_tasks.token();
    const QDate today = m_container.read(clockProvider)->now().date();
    const TipsRange range = m_container.read(tipsProvider).range;
    const QDate shown = QDate::fromString(from ? range.startDate : range.endDate, u"yyyy-MM-dd"_s);

    auto picking =
        pickRestaurantDay(this, from ? u"From"_s : u"To"_s, u"tipsDatePicker"_s, today, shown);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!open || !picked)
        co_return;
    applyPickedDay(from, *picked);
}

QCoro::Task<> TipsScreen::confirmDistribute(QString poolId, QString title)
{
    const TaskScope::Token open = m_tasks.token();
    auto asking = confirm(this, tipPoolConfirmTitle(title),
                          u"This will record tips using this pool's saved staff allocations. "
                          "Continue?"_s,
                          u"Distribute"_s, u"Cancel"_s);
    const bool yes = co_await std::move(asking);
    if (!open || !yes || !isVisible())
        co_return;
    const std::shared_ptr<TipsNotifier> holder = m_container.notifier(tipsProvider);
    auto distributing = holder->distributePool(poolId);
    const bool distributed = co_await std::move(distributing);
    if (!open || !distributed)
        co_return;
    SnackBarOptions options;
    options.duration = snack_duration::standard;
    options.clock = m_container.read(clockProvider);
    SnackBar::show(this, u"Pool distributed"_s, std::move(options));
}

} // namespace kelvra

#include "moc_tips_screen.cpp"
