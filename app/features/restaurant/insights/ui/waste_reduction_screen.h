#pragma once
// The hub's "Waste Reduction" page: the selected restaurant's waste figures, its
// recommendations with the step each status allows, and the analyses the server has run.
// Loads after its first frame and again after every change of the selected restaurant.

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

class FiguresBar;
class ProgressRing;
class ProviderContainer;
class RestaurantDataGate;
class RestaurantErrorBand;
class ServiceBoardModel;
class WasteReductionNotifier;

class WasteReductionScreen final : public QWidget {
    Q_OBJECT
public:
    enum Tab { recommendationsTab, analysesTab };
    explicit WasteReductionScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~WasteReductionScreen() override;

    QTabBar *tabs() const { return m_tabs; }
    QListView *list(Tab tab) const { return m_lists.at(tab); }
    ServiceBoardModel *model(Tab tab) const { return m_models.at(tab); }
    QLabel *emptyText(Tab tab) const { return m_empty.at(tab); }
    FiguresBar *figures() const { return m_figures; }
    RestaurantErrorBand *errorBand() const { return m_error; }
    RestaurantDataGate *gate() const { return m_gate; }
    QToolButton *refreshButton() const { return m_refresh; }
    // Where the row's control of that label stands in the tab's viewport; empty when none.
    QRect stepRect(Tab tab, int row, const QString &label) const;
    const TaskScope &tasks() const { return m_tasks; }

private:
    std::shared_ptr<WasteReductionNotifier> holder() const;
    void present();
    void runStep(const QString &id, int code);
    void loadAfterFrame();

    ProviderContainer &m_container;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    RestaurantErrorBand *m_error = nullptr;
    FiguresBar *m_figures = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    RestaurantDataGate *m_gate = nullptr;
    std::array<QStackedWidget *, 2> m_bodies{};
    std::array<QListView *, 2> m_lists{};
    std::array<ServiceBoardModel *, 2> m_models{};
    std::array<QLabel *, 2> m_empty{};
    Subscription m_state;
    Subscription m_restaurant;
    TaskScope m_tasks;
};

} // namespace kelvra
