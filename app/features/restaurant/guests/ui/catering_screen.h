#pragma once
// The hub's "Catering" page: the events of the next 30 days and all events, each with the step
// its status allows, under the board's figures. Amounts show in the restaurant's currency.

#include "features/restaurant/common/ui/service_board_parts.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QWidget>

#include <array>
#include <memory>

class QLabel;
class QListView;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace kelvra {

class CateringNotifier;
class FiguresBar;
class ProgressRing;
class ProviderContainer;
class RestaurantErrorBand;
class ServiceBoardModel;

class CateringScreen final : public QWidget {
    Q_OBJECT
public:
    enum Tab { upcomingTab, allEventsTab };
    explicit CateringScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~CateringScreen() override;

    QTabBar *tabs() const { return m_header.tabs; }
    QListView *list(Tab tab) const { return m_pages.pages.at(tab).list; }
    ServiceBoardModel *model(Tab tab) const { return m_pages.pages.at(tab).model; }
    QLabel *emptyText(Tab tab) const { return m_pages.pages.at(tab).empty; }
    FiguresBar *figures() const { return m_header.figures; }
    RestaurantErrorBand *errorBand() const { return m_header.error; }
    QToolButton *refreshButton() const { return m_header.refresh; }
    // Where the row's step button of that label stands in the tab's viewport; empty when the
    // row offers none.
    QRect stepRect(Tab tab, int row, const QString &label) const;
    const TaskScope &tasks() const { return m_tasks; }

private:
    std::shared_ptr<CateringNotifier> holder() const;
    void present();
    void runStep(const QString &id, int code);

    ProviderContainer &m_container;
    ServiceBoardHeader m_header;
    ServiceBoardPages m_pages;
    Subscription m_state;
    TaskScope m_tasks;
};

} // namespace kelvra
