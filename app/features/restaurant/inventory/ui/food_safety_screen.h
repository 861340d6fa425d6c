#pragma once
// The management hub's "Food Safety" page: temperature readings (those out of range marked),
// HACCP checklists, tracked batches and those expiring within a week, with a reading logged
// and a batch quarantined with a reason. The lists are the server's; the page loads them each
// time it opens.

#include "features/restaurant/common/ui/service_board_list.h"
#include "features/restaurant/inventory/state/food_safety_provider.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace kelvra {

class ProgressRing;
class ProviderContainer;
class RestaurantErrorBand;

// "Quarantine <batch>?" with its reason; "Quarantine" answers the trimmed reason.
class FoodSafetyQuarantineDialog final : public QDialog {
    Q_OBJECT
public:
    FoodSafetyQuarantineDialog(const QString &batchName, QWidget *parent);
    QLineEdit *reasonField() const { return m_reason; }
    QPushButton *quarantineButton() const { return m_quarantine; }
    QString reason() const;

private:
    QLineEdit *m_reason;
    QPushButton *m_quarantine;
};

// "Log Temperature": the equipment is picked from those the server's readings name (a typed
// "Equipment ID" only when they name none); "Log" waits for it and a temperature that reads as a
// finite number, so an empty or mistyped reading is never sent as 0 °F.
class FoodSafetyTemperatureDialog final : public QDialog {
    Q_OBJECT
public:
    FoodSafetyTemperatureDialog(const QList<FoodSafetyEquipment> &equipment, QWidget *parent);
    // Shown only without listed equipment.
    QLineEdit *equipmentField() const { return m_equipment; }
    // Null without listed equipment.
    QComboBox *equipmentPicker() const { return m_picker; }
    QLineEdit *temperatureField() const { return m_temperature; }
    QLineEdit *noteField() const { return m_note; }
    QPushButton *logButton() const { return m_log; }
    QString equipmentId() const;
    // None until the field reads as a finite number.
    std::optional<double> temperature() const;
    std::optional<QString> note() const;

private:
    void check();
    QLineEdit *m_equipment;
    QComboBox *m_picker = nullptr;
    QLineEdit *m_temperature;
    QLineEdit *m_note;
    QPushButton *m_log;
};

class FoodSafetyScreen final : public QWidget {
    Q_OBJECT
public:
    enum Tab { temperaturesTab, checklistsTab, batchesTab, expiringTab };
    // The step code of a batch card.
    static constexpr int quarantineStep = 1;

    explicit FoodSafetyScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~FoodSafetyScreen() override;

    QTabBar *tabs() const { return m_tabs; }
    QToolButton *refreshButton() const { return m_refresh; }
    RestaurantErrorBand *errorBand() const { return m_error; }
    QLabel *expiringBadge() const { return m_badge; }
    QPushButton *logButton() const { return m_logTemp; }
    const ServiceBoardPage &page(Tab tab) const { return m_pages.at(tab); }
    // Whether the tab shows its empty text.
    bool showsEmpty(Tab tab) const;
    const TaskScope &tasks() const { return m_tasks; }

    // A batch card's "Quarantine", as a press would run it; `row` counts the tab's rows.
    void quarantine(Tab tab, int row);

private:
    std::shared_ptr<FoodSafetyNotifier> holder() const;
    void present();
    void openLog();

    ProviderContainer &m_container;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    QTabBar *m_tabs = nullptr;
    QLabel *m_badge = nullptr;
    RestaurantErrorBand *m_error = nullptr;
    QStackedWidget *m_stack = nullptr;
    std::array<ServiceBoardPage, 4> m_pages{};
    QPushButton *m_logTemp = nullptr;
    FoodSafetyState m_shown;
    bool m_built = false;
    Subscription m_state;
    TaskScope m_tasks;
};

} // namespace kelvra
