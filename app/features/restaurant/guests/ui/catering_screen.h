#pragma once
// The hub's "Catering" page: the events of the next 30 days and all events, each with the step
// its status allows, under the board's figures. Amounts show in the restaurant's currency.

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

    QTabBar *tabs() const { return m_tabs; }
    QListView *list(Tab tab) const { return m_lists.at(tab); }
    ServiceBoardModel *model(Tab tab) const { return m_models.at(tab); }
    QLabel *emptyText(Tab tab) const { return m_empty.at(tab); }
    FiguresBar *figures() const { return m_figures; }
    RestaurantErrorBand *errorBand() const { return m_error; }
    QToolButton *refreshButton() const { return m_refresh; }
    // Where the row's step button of that label stands in the tab's viewport; empty when the
    // row offers none.
    QRect stepRect(Tab tab, int row, const QString &label) const;
    const TaskScope &tasks() const { return m_tasks; }

private:
    std::shared_ptr<CateringNotifier> holder() const;
    void present();
    void runStep(const QString &id, int code);

    ProviderContainer &m_container;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    RestaurantErrorBand *m_error = nullptr;
    FiguresBar *m_figures = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    std::array<QStackedWidget *, 2> m_bodies{};
    std::array<QListView *, 2> m_lists{};
    std::array<ServiceBoardModel *, 2> m_models{};
    std::array<QLabel *, 2> m_empty{};
    Subscription m_state;
    TaskScope m_tasks;
};

} // namespace kelvra
