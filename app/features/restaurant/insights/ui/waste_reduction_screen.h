#pragma once
// The hub's "Waste Reduction" page: the selected restaurant's waste figures, its
// recommendations with the step each status allows, and the analyses the server has run.
// Loads after its first frame and again after every change of the selected restaurant.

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

    QTabBar *tabs() const { return m_header.tabs; }
    QListView *list(Tab tab) const { return m_pages.pages.at(tab).list; }
    ServiceBoardModel *model(Tab tab) const { return m_pages.pages.at(tab).model; }
    QLabel *emptyText(Tab tab) const { return m_pages.pages.at(tab).empty; }
    FiguresBar *figures() const { return m_header.figures; }
    RestaurantErrorBand *errorBand() const { return m_header.error; }
    RestaurantDataGate *gate() const { return m_gate; }
    QToolButton *refreshButton() const { return m_header.refresh; }
    // Where the row's control of that label stands in the tab's viewport; empty when none.
    QRect stepRect(Tab tab, int row, const QString &label) const;
    const TaskScope &tasks() const { return m_tasks; }

private:
    std::shared_ptr<WasteReductionNotifier> holder() const;
    void present();
    void runStep(const QString &id, int code);
    void loadAfterFrame();

    ProviderContainer &m_container;
    ServiceBoardHeader m_header;
    ServiceBoardPages m_pages;
    RestaurantDataGate *m_gate = nullptr;
    Subscription m_state;
    Subscription m_restaurant;
    TaskScope m_tasks;
};

} // namespace kelvra
