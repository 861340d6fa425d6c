#include "features/restaurant/insights/ui/waste_reduction_screen.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/common/ui/service_board_list.h"
#include "features/restaurant/common/ui/service_board_parts.h"
#include "features/restaurant/insights/state/waste_reduction_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/app_bar.h"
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

// The "Implemented" chip: shown in the controls' place, it sends nothing.
constexpr int kImplementedChip = -1;

ServiceBoardStep controlOf(WasteStep step)
{
    switch (step) {
    case WasteStep::accept:
        return {u"Accept"_s, ButtonKind::filled, LineIcon::check, int(step)};
    case WasteStep::reject:
        return {u"Reject"_s, ButtonKind::text, LineIcon::close, int(step)};
    case WasteStep::start:
        return {u"Start"_s, ButtonKind::filled, LineIcon::play, int(step)};
    case WasteStep::implement:
        break;
    }
    return {u"Implemented"_s, ButtonKind::filled, LineIcon::doneAll, int(step)};
}

QList<ServiceBoardRow> recommendationRows(const QList<Json> &recommendations)
{
    const ColorScheme &colors = appliedTheme().colors();
    QList<ServiceBoardRow> rows;
    for (const Json &recommendation : recommendations) {
        const WasteRecommendationView view = wasteRecommendationOf(recommendation);
        ServiceBoardRow row;
        row.id = view.id;
        row.icon = LineIcon::lightbulb;
        row.iconColor = view.urgent ? colors.error : colors.tertiary;
        row.title = view.title;
        row.chip = view.priority;
        row.chipColor = row.iconColor;
        if (!view.description.isEmpty())
            row.lines.append(view.description);
        if (view.impact)
            row.lines.append(u"Impact: "_s + *view.impact);
        for (WasteStep step : view.steps)
            row.steps.append(controlOf(step));
        if (view.implemented) {
            ServiceBoardStep chip{u"Implemented"_s, ButtonKind::outlined, LineIcon::verifiedShield,
                                  kImplementedChip};
            chip.inert = true;
            row.steps.append(chip);
        }
        rows.append(std::move(row));
    }
    return rows;
}

QList<ServiceBoardRow> analysisRows(const QList<Json> &analyses)
{
    const ColorScheme &colors = appliedTheme().colors();
    QList<ServiceBoardRow> rows;
    for (const Json &analysis : analyses) {
        const WasteAnalysisView view = wasteAnalysisOf(analysis);
        ServiceBoardRow row;
        row.icon = LineIcon::insights;
        row.iconColor = colors.primary;
        row.title = view.title;
        if (view.subtitle)
            row.lines.append(*view.subtitle);
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace

WasteReductionScreen::WasteReductionScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"WasteReductionScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = addServiceBoardHeader(this, column, u"waste"_s, u"Waste Reduction"_s,
                                     {u"Recommendations"_s, u"Analyses"_s});
    connect(m_header.refresh, &QToolButton::clicked, this,
            [this] { m_tasks.start(holder()->load(), u"waste load"_s); });
    connect(m_header.error->closeButton(), &QToolButton::clicked, this,
            [this] { holder()->clearError(); });
    m_pages = makeServiceBoardPages(
        m_header.tabs,
        {{u"wasteRecommendations"_s, u"No recommendations yet"_s},
         {u"wasteAnalyses"_s, u"No analyses"_s}},
        this, [this](const QString &id, int code) { runStep(id, code); }, nullptr);
    m_gate = new RestaurantDataGate(
        false, false, [this] { m_tasks.start(holder()->load(), u"waste load"_s); }, m_pages.stack,
        this);
    column->addWidget(m_gate, 1);

    m_state = m_container.listen(
        wasteReductionProvider,
        [this](const WasteReductionState *, const WasteReductionState &) { present(); });
    // The holder is made again for the restaurant now selected: load it once shown.
    m_restaurant = m_container.listen(selectedRestaurantIdProvider,
                                      [this](const std::optional<QString> *,
                                             const std::optional<QString> &) { loadAfterFrame(); });
    present();
    loadAfterFrame();
}

WasteReductionScreen::~WasteReductionScreen()
{
    m_tasks.end();
    m_state.close();
    m_restaurant.close();
}

void WasteReductionScreen::loadAfterFrame()
{
    loadSoon(this, WhenHidden::load, [this] { m_tasks.start(holder()->load(), u"waste load"_s); });
}

std::shared_ptr<WasteReductionNotifier> WasteReductionScreen::holder() const
{
    return m_container.notifier(wasteReductionProvider);
}

QRect WasteReductionScreen::stepRect(Tab tab, int row, const QString &label) const
{
    return ServiceBoardDelegate::stepRect(list(tab), row, label);
}

void WasteReductionScreen::present()
{
    const WasteReductionState state = m_container.read(wasteReductionProvider);
    const std::optional<QString> currency = m_container.read(selectedRestaurantCurrencyProvider);
    showServiceBoardState(m_header, state.isLoading, state.error);
    m_header.figures->setVisible(!state.stats.empty());
    const std::array<WasteFigure, 3> figures = wasteFigures(state.stats, currency);
    m_header.figures->setFigures({{{figures[0].value, figures[0].label},
                                   {figures[1].value, figures[1].label},
                                   {figures[2].value, figures[2].label}}});
    m_pages.setRows(recommendationsTab, recommendationRows(state.recommendations));
    m_pages.setRows(analysesTab, analysisRows(state.analyses));
    m_gate->setFlags(state.isLoading, state.hasLoaded);
}

void WasteReductionScreen::runStep(const QString &id, int code)
{
    const std::shared_ptr<WasteReductionNotifier> held = holder();
    switch (WasteStep(code)) {
    case WasteStep::accept:
        m_tasks.start(held->accept(id), u"waste step"_s);
        return;
    case WasteStep::reject:
        m_tasks.start(held->reject(id), u"waste step"_s);
        return;
    case WasteStep::start:
        m_tasks.start(held->start(id), u"waste step"_s);
        return;
    case WasteStep::implement:
        m_tasks.start(held->implement(id), u"waste step"_s);
        return;
    }
}

} // namespace kelvra

#include "moc_waste_reduction_screen.cpp"
