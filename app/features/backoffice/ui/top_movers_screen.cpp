#include "features/backoffice/ui/top_movers_screen.h"

#include "features/backoffice/state/dashboard_providers.h"
#include "features/backoffice/ui/top_mover_tile.h"
#include "foundation/constants/app_routes.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/page_state_view.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr qint64 kDefaultPeriodSeconds = 30 * 24 * 60 * 60;

} // namespace

QList<DashboardTopProduct> sortTopMovers(QList<DashboardTopProduct> products, TopMoverMetric metric)
{
    std::stable_sort(products.begin(), products.end(),
                     [metric](const DashboardTopProduct &a, const DashboardTopProduct &b) {
                         if (metric == TopMoverMetric::units)
                             return a.quantity() > b.quantity();
                         return a.revenueCents() > b.revenueCents();
                     });
    return products;
}

QString topMoversDateLabel(const QDateTime &date)
{
    const QDate day = date.toLocalTime().date();
    return u"%1/%2/%3"_s.arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.year());
}

TopMoversScreen::TopMoversScreen(ProviderContainer &container, Router &router,
                                 std::optional<QDateTime> start, std::optional<QDateTime> end,
                                 QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_start(std::move(start))
    , m_end(std::move(end))
    , m_range(initialRange())
{
    setObjectName(u"topMoversScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_body = new PageStateView(this);
    m_body->busyBar()->setObjectName(u"topMoversProgress"_s);
    column->addWidget(m_body);

    auto *retry = makeButton(ButtonKind::text, u"Retry"_s);
    retry->setObjectName(u"retryButton"_s);
    retry->setIcon(lineIcon(LineIcon::refresh, colors.primary));
    connect(retry, &QPushButton::clicked, this, &TopMoversScreen::refresh);
    m_retry = retry;
    m_body->setPage(PageState::error, centredPage(retry));

    m_dataPage = new QWidget;
    auto *data = new QVBoxLayout(m_dataPage);
    data->setContentsMargins(0, 0, 0, 0);
    data->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 8, 8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new QLabel(u"Top movers"_s, m_dataPage);
    title->setProperty("textStyle", u"titleLarge"_s);
    titles->addWidget(title);
    m_periodLabel = new QLabel(m_dataPage);
    m_periodLabel->setObjectName(u"periodLabel"_s);
    m_periodLabel->setProperty("muted", true);
    titles->addWidget(m_periodLabel);
    header->addLayout(titles, 1);
    auto *change = new QToolButton(m_dataPage);
    change->setObjectName(u"changePeriodButton"_s);
    change->setToolTip(u"Change period"_s);
    change->setAutoRaise(true);
    change->setIcon(lineIcon(LineIcon::dateRange, colors.onSurfaceVariant));
    change->setIconSize(QSize(22, 22));
    connect(change, &QToolButton::clicked, this,
            [this] { m_tasks.start(pickRange(), u"[TopMovers] pick range"_s); });
    header->addWidget(change);
    m_changePeriod = change;
    auto *reload = new QToolButton(m_dataPage);
    reload->setObjectName(u"refreshTopMoversButton"_s);
    reload->setToolTip(u"Refresh top movers"_s);
    reload->setAutoRaise(true);
    reload->setIcon(lineIcon(LineIcon::refresh, colors.onSurfaceVariant));
    reload->setIconSize(QSize(22, 22));
    connect(reload, &QToolButton::clicked, this, &TopMoversScreen::refresh);
    header->addWidget(reload);
    m_refreshButton = reload;
    data->addLayout(header);

    auto *segments = new QHBoxLayout;
    segments->setContentsMargins(16, 0, 16, 8);
    segments->setSpacing(0);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    auto segment = [&](const QString &label, LineIcon icon, const QString &name) {
        auto *button = makeButton(ButtonKind::outlined, label, m_dataPage);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setIcon(lineIcon(icon, colors.secondary));
        group->addButton(button);
        segments->addWidget(button);
        return button;
    };
    m_revenueSegment = segment(u"Revenue"_s, LineIcon::payments, u"revenueSegment"_s);
    m_unitsSegment = segment(u"Units sold"_s, LineIcon::shoppingBag, u"unitsSegment"_s);
    m_revenueSegment->setChecked(true);
    segments->addStretch(1);
    connect(m_revenueSegment, &QAbstractButton::clicked, this,
            [this] { setMetric(TopMoverMetric::revenue); });
    connect(m_unitsSegment, &QAbstractButton::clicked, this,
            [this] { setMetric(TopMoverMetric::units); });
    data->addLayout(segments);

    m_listArea = new QStackedWidget(m_dataPage);
    m_emptyLabel = new QLabel(u"No sales in this period."_s);
    m_emptyLabel->setObjectName(u"emptyLabel"_s);
    m_emptyLabel->setProperty("muted", true);
    m_listArea->addWidget(centredPage(m_emptyLabel));
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"topMoversScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listArea->addWidget(scroll);
    data->addWidget(m_listArea, 1);
    // The header stays over the empty text and the list alike.
    m_body->setPage(PageState::empty, m_dataPage);
    m_body->setPage(PageState::list, m_dataPage);

    watchRange();
}

TopMoversScreen::~TopMoversScreen()
{
    m_dashboard.close();
}

DashboardRange TopMoversScreen::initialRange() const
{
    const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();
    return DashboardRange(m_start.value_or(now.addSecs(-kDefaultPeriodSeconds)),
                          m_end.value_or(now));
}

void TopMoversScreen::setPeriodArguments(std::optional<QDateTime> start,
                                         std::optional<QDateTime> end)
{
    if (start == m_start && end == m_end)
        return;
    m_start = std::move(start);
    m_end = std::move(end);
    m_range = initialRange();
    watchRange();
}

QString TopMoversScreen::currency() const
{
    const AuthState session = m_container.read(sessionContextProvider);
    const auto &store = session.selectedStore();
    if (!store || !store->currency() || store->currency()->isEmpty())
        return QString::fromLatin1(kDefaultCurrency);
    return *store->currency();
}

void TopMoversScreen::watchRange()
{
    // The new entry is listened to before the old one is let go.
    Subscription next = m_container.listen(
        dashboardProvider(m_range), [this](const AsyncValue<DashboardSnapshot> *,
                                           const AsyncValue<DashboardSnapshot> &) { rebuild(); });
    m_dashboard = std::move(next);
    rebuild();
}

void TopMoversScreen::setMetric(TopMoverMetric metric)
{
    (metric == TopMoverMetric::revenue ? m_revenueSegment : m_unitsSegment)->setChecked(true);
    if (metric == m_metric)
        return;
    m_metric = metric;
    rebuild();
}

void TopMoversScreen::applyPickedRange(const QDate &startDay, const QDate &endDay)
{
    DashboardRange picked(startDay.startOfDay(), QDateTime(endDay, QTime(23, 59, 59, 999)));
    if (picked == m_range)
        return;
    m_range = std::move(picked);
    watchRange();
}

QCoro::Task<> TopMoversScreen::pickRange()
{
    QPointer<TopMoversScreen> self(this);
    const int year = m_container.read(clockProvider)->now().toLocalTime().date().year();
    auto *dialog = new DateRangeDialog(QDate(year - 5, 1, 1), QDate(year + 1, 12, 31),
                                       m_range.start().date(), m_range.end().date(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<DateRangeDialog> guard(dialog);
    auto shown = showModal(dialog);
    const int result = co_await std::move(shown);
    if (!self || !guard || result != QDialog::Accepted)
        co_return;
    applyPickedRange(guard->startDay(), guard->endDay());
}

void TopMoversScreen::refresh()
{
    m_container.invalidate(dashboardProvider(m_range));
}

TopMoversScreen::BodyState TopMoversScreen::bodyState() const
{
    return m_body->state();
}

QList<TopMoverTile *> TopMoversScreen::tiles() const
{
    return m_list ? m_list->findChildren<TopMoverTile *>() : QList<TopMoverTile *>();
}

void TopMoversScreen::rebuild()
{
    const AsyncValue<DashboardSnapshot> value = m_container.read(dashboardProvider(m_range));
    const PageState next = pageStateOf(
        value, [](const DashboardSnapshot &snapshot) { return snapshot.topProducts().isEmpty(); });
    if (next == PageState::error || next == PageState::loading) {
        m_body->setState(next);
        return;
    }
    const DashboardSnapshot *snapshot = value.valueOrNull();
    m_periodLabel->setText(topMoversDateLabel(snapshot->periodFrom()) + u" - "_s +
                           topMoversDateLabel(snapshot->periodTo()));
    const QList<DashboardTopProduct> sorted = sortTopMovers(snapshot->topProducts(), m_metric);
    auto *scroll = static_cast<QScrollArea *>(m_listArea->widget(1));
    if (next == PageState::empty) {
        scroll->setWidget(new QWidget);
        m_list = nullptr;
        m_listArea->setCurrentIndex(0);
    } else {
        const QString code = currency();
        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (int i = 0; i < sorted.size(); ++i) {
            if (i > 0)
                rows->addWidget(divider(list));
            auto *tile = new TopMoverTile(i + 1, sorted[i], code, list);
            connect(tile, &TopMoverTile::tapped, this, &TopMoversScreen::open);
            rows->addWidget(tile);
        }
        rows->addStretch(1);
        scroll->setWidget(list); // deletes the previous list
        m_list = list;
        m_listArea->setCurrentIndex(1);
    }
    m_body->setState(next);
}

void TopMoversScreen::open(const QString &productId)
{
    if (productId.isEmpty() || !m_router)
        return;
    m_router->push(AppRoutes::productEditor(productId));
}

} // namespace kelvra

#include "moc_top_movers_screen.cpp"
