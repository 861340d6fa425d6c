#include "features/restaurant/guests/ui/catering_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/common/ui/service_board_list.h"
#include "features/restaurant/common/ui/service_board_parts.h"
#include "features/restaurant/guests/state/catering_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QColor colorFor(const QString &status)
{
    const ColorScheme &colors = appliedTheme().colors();
    if (status == u"completed"_s)
        return colors.tertiary;
    if (status == u"cancelled"_s)
        return colors.error;
    if (status == u"confirmed"_s || status == u"in_progress"_s || status == u"started"_s)
        return colors.primary;
    return colors.outline;
}

ServiceBoardStep buttonOf(CateringStep step)
{
    switch (step) {
    case CateringStep::confirm:
        return {u"Confirm"_s, ButtonKind::outlined, LineIcon::doneAll, int(step)};
    case CateringStep::start:
        return {u"Start"_s, ButtonKind::filled, LineIcon::play, int(step)};
    case CateringStep::complete:
        return {u"Complete"_s, ButtonKind::filled, LineIcon::check, int(step)};
    case CateringStep::cancel:
        break;
    }
    return {u"Cancel"_s, ButtonKind::text, LineIcon::close, int(step), true};
}

QList<ServiceBoardRow> eventRows(const QList<CateringEvent> &events,
                                 const std::optional<QString> &currency)
{
    QList<ServiceBoardRow> rows;
    rows.reserve(events.size());
    for (const CateringEvent &event : events) {
        ServiceBoardRow row;
        row.id = event.id;
        row.title = event.title;
        row.chip = event.status;
        row.chipColor = colorFor(event.status);
        row.lines = {cateringDetailsLine(event, currency)};
        for (CateringStep step : cateringStepsFor(event.status))
            row.steps.append(buttonOf(step));
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace

CateringScreen::CateringScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"CateringScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = addServiceBoardHeader(this, column, u"catering"_s, u"Catering"_s,
                                     {u"Upcoming"_s, u"All Events"_s});
    connect(m_header.refresh, &QToolButton::clicked, this,
            [this] { m_tasks.start(holder()->load(), u"catering load"_s); });
    connect(m_header.error->closeButton(), &QToolButton::clicked, this,
            [this] { holder()->clearError(); });
    m_pages = makeServiceBoardPages(
        m_header.tabs,
        {{u"cateringUpcoming"_s, u"No events"_s}, {u"cateringAllEvents"_s, u"No events"_s}}, this,
        [this](const QString &id, int code) { runStep(id, code); }, this);
    column->addWidget(m_pages.stack, 1);

    m_state = m_container.listen(
        cateringProvider, [this](const CateringState *, const CateringState &) { present(); });
    present();
    loadSoon(this, WhenHidden::load,
             [this] { m_tasks.start(holder()->load(), u"catering load"_s); });
}

CateringScreen::~CateringScreen()
{
    m_tasks.end();
    m_state.close();
}

std::shared_ptr<CateringNotifier> CateringScreen::holder() const
{
    return m_container.notifier(cateringProvider);
}

QRect CateringScreen::stepRect(Tab tab, int row, const QString &label) const
{
    return ServiceBoardDelegate::stepRect(list(tab), row, label);
}

void CateringScreen::present()
{
    const CateringState state = m_container.read(cateringProvider);
    const std::optional<QString> currency = m_container.read(selectedRestaurantCurrencyProvider);
    showServiceBoardState(m_header, state.isLoading, state.error);
    m_header.figures->setVisible(!state.stats.empty);
    m_header.figures->setFigures(
        {{{state.stats.eventsText(state.events.size()), u"Events"_s},
          {cateringMoneyText(state.stats.revenueCents, currency), u"Revenue"_s},
          {QString::number(state.upcoming.size()), u"Upcoming"_s}}});
    m_pages.setRows(upcomingTab, eventRows(state.upcoming, currency));
    m_pages.setRows(allEventsTab, eventRows(state.events, currency));
}

void CateringScreen::runStep(const QString &id, int code)
{
    const std::shared_ptr<CateringNotifier> held = holder();
    switch (CateringStep(code)) {
    case CateringStep::confirm:
        m_tasks.start(held->confirm(id), u"catering step"_s);
        return;
    case CateringStep::start:
        m_tasks.start(held->start(id), u"catering step"_s);
        return;
    case CateringStep::complete:
        m_tasks.start(held->complete(id), u"catering step"_s);
        return;
    case CateringStep::cancel:
        // At once, without a confirmation.
        m_tasks.start(held->cancel(id), u"catering step"_s);
        return;
    }
}

} // namespace kelvra

#include "moc_catering_screen.cpp"
