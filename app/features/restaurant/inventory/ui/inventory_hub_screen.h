#pragma once
// The hub's "Stock & Purchasing" page: stock by storage location with a low-stock filter, its
// history, adjustments, a location's count and the count variance of a period; ingredients and
// suppliers in one editor; purchase orders with their details and a new draft's editor; waste
// logged with a reason. One search filters every tab: each tab
// is a card model behind a filter, so a keystroke filters without building a card again.

#include "features/restaurant/common/ui/service_board_list.h"
#include "features/restaurant/inventory/state/restaurant_inventory_provider.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QSortFilterProxyModel>
#include <QtWidgets/QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace kelvra {

class ProgressRing;
class ProviderContainer;
class RestaurantErrorBand;

// A tab's filter: the search over each row's candidates and, for stock, the location and the
// low-stock switch. The keys stand in the rows' order.
class InventoryFilterProxy final : public QSortFilterProxyModel {
public:
    struct Key {
        QStringList searchTexts;
        QString location;
        bool low = false;
    };
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setKeys(QList<Key> keys);
    void setSearch(const QString &search);
    // Empty: every location.
    void setLocation(const QString &location);
    void setLowOnly(bool lowOnly);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QList<Key> m_keys;
    QString m_search;
    QString m_location;
    bool m_lowOnly = false;
};

class InventoryHubScreen final : public QWidget {
    Q_OBJECT
public:
    enum Tab { stockTab, ingredientsTab, suppliersTab, ordersTab, wasteTab };
    // The step codes on the cards.
    enum Step { historyStep = 1, adjustStep, editStep, deleteStep };

    explicit InventoryHubScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~InventoryHubScreen() override;

    QTabBar *tabs() const { return m_tabs; }
    QLineEdit *searchField() const { return m_search; }
    QToolButton *refreshButton() const { return m_refresh; }
    RestaurantErrorBand *errorBand() const { return m_error; }
    QComboBox *locationChoice() const { return m_location; }
    QCheckBox *lowStockSwitch() const { return m_lowStock; }
    QPushButton *countButton() const { return m_count; }
    QPushButton *varianceButton() const { return m_variance; }
    QPushButton *newButton(Tab tab) const { return m_new.at(tab); }
    QListView *list(Tab tab) const { return m_lists.at(tab); }
    ServiceBoardModel *model(Tab tab) const { return m_models.at(tab); }
    InventoryFilterProxy *filter(Tab tab) const { return m_filters.at(tab); }
    // What the tab's body shows: "list", "empty", "failed" or "loading".
    QString bodyShown(Tab tab) const;
    QLabel *emptyText(Tab tab) const { return m_empty.at(tab); }
    QLabel *sectionError(Tab tab) const { return m_sectionErrors.at(tab); }
    QPushButton *retryButton(Tab tab) const { return m_retry.at(tab); }
    const QString &selectedLocation() const { return m_selectedLocation; }
    const TaskScope &tasks() const { return m_tasks; }

    // A card's step, as a press on it would run it; `row` counts the rows shown.
    void chooseStep(Tab tab, int row, Step step);
    // A press on a card itself (ingredients and suppliers open their editor).
    void openCard(Tab tab, int row);

private:
    std::shared_ptr<RestaurantInventoryNotifier> holder() const;
    QWidget *sectionPage(Tab tab, const QString &newLabel, QWidget *filters);
    void present();
    void presentSection(Tab tab, const RestaurantInventoryState &state);
    void presentLocations(const RestaurantInventoryState &state);
    void setSearch(const QString &typed);
    void runStep(Tab tab, const QString &id, int code);
    void openAdjust(QString ingredientId, QString name, QString unit,
                    std::optional<QString> location);
    void openHistory(QString ingredientId);
    void openCount();
    void openVariance();
    void openEditor(bool ingredient, std::optional<int> position);
    void openWaste();
    void confirmDelete(bool ingredient, int position);
    void openOrder(QString orderId);
    void openNewOrder();
    // Reports a write's outcome in the snack bar.
    void run(QCoro::Task<RestaurantInventoryWrite> write);
    void snack(const QString &text, bool retry = false);

    ProviderContainer &m_container;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    QTabBar *m_tabs = nullptr;
    QLineEdit *m_search = nullptr;
    RestaurantErrorBand *m_error = nullptr;
    QStackedWidget *m_pages = nullptr;
    QComboBox *m_location = nullptr;
    QCheckBox *m_lowStock = nullptr;
    QPushButton *m_count = nullptr;
    QPushButton *m_variance = nullptr;
    std::array<QPushButton *, 5> m_new{};
    std::array<QLabel *, 5> m_sectionErrors{};
    std::array<QWidget *, 5> m_errorRows{};
    std::array<QPushButton *, 5> m_retry{};
    std::array<QProgressBar *, 5> m_progress{};
    std::array<QStackedWidget *, 5> m_bodies{};
    std::array<QListView *, 5> m_lists{};
    std::array<ServiceBoardModel *, 5> m_models{};
    std::array<InventoryFilterProxy *, 5> m_filters{};
    std::array<QLabel *, 5> m_empty{};
    QString m_selectedLocation = QStringLiteral("main");
    QString m_searchText;
    // The records the cards were last built from.
    RestaurantInventoryState m_shown;
    bool m_built = false;
    Subscription m_state;
    TaskScope m_tasks;
};

} // namespace kelvra
