#pragma once
// Kitchen stations and this device's station printers on one page. The stations (name, area,
// output, order, active flag, menu routing) belong to the restaurant and are edited on its
// backend; the printers and the KDS print switch belong to this device. The page works for
// the restaurant selected when it opened: once another one is selected it shows only that the
// restaurant changed. Embedded (as a settings tab) it has no title bar of its own.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include "data/models/restaurant/kitchen_model.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class PreparationSetupController;
class ProviderContainer;

class RestaurantPreparationPrinterSettingsScreen : public QWidget {
    Q_OBJECT
public:
    // `back` closes the page; a full page without it has no back button.
    RestaurantPreparationPrinterSettingsScreen(ProviderContainer &container, bool embedded,
                                               std::function<void()> back = {},
                                               QWidget *parent = nullptr);
    ~RestaurantPreparationPrinterSettingsScreen() override;

    bool isEmbedded() const { return m_embedded; }
    const PreparationSetupController &controller() const { return *m_controller; }
    const TaskScope &tasks() const { return m_tasks; }

    QLabel *titleLabel() const { return m_title; }
    QLabel *summaryLabel() const { return m_summary; }
    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *addStationButton() const { return m_add; }
    QLineEdit *searchField() const { return m_search; }
    QList<QPushButton *> filterChips() const { return m_filters; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *reloadButton() const { return m_reload; }
    QWidget *emptyState() const { return m_empty; }
    QLabel *emptyTitle() const { return m_emptyTitle; }
    QLabel *retainedNote() const { return m_retained; }
    QLabel *restaurantChangedLabel() const { return m_changed; }
    QWidget *currentPage() const;
    // The shown cards in order, each with the property "stationId".
    QList<QFrame *> stationCards() const;
    QFrame *stationCard(const QString &stationId) const;
    // The editor or question open over the page, if any.
    QDialog *openDialog() const { return m_dialog; }

    void editStation(std::optional<KitchenStationModel> station);
    void editPrinter(const KitchenStationModel &station);
    void editRouting(const KitchenStationModel &station);
    void removePrinter(const KitchenStationModel &station);
    void deleteStation(const KitchenStationModel &station);

private:
    void buildContent(QWidget *page);
    void present();
    void showCards();
    QFrame *makeCard(const KitchenStationModel &station, QWidget *parent);
    // Shows the dialog and deletes it once closed; nothing when the page went meanwhile.
    QCoro::Task<std::optional<int>> showDialog(QDialog *dialog);
    QCoro::Task<> runEditStation(std::optional<KitchenStationModel> station);
    QCoro::Task<> runEditPrinter(KitchenStationModel station);
    QCoro::Task<> runEditRouting(KitchenStationModel station);
    QCoro::Task<> runRemovePrinter(KitchenStationModel station);
    QCoro::Task<> runDeleteStation(KitchenStationModel station);
    QCoro::Task<bool> ask(QString title, QString text, QString confirmLabel);

    ProviderContainer &m_container;
    bool m_embedded = false;
    std::unique_ptr<PreparationSetupController> m_controller;
    QString m_statusFilter = QStringLiteral("active");
    TaskScope m_tasks;
    Subscription m_kdsWatch;
    Subscription m_restaurantWatch;

    QLabel *m_title = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_contentPage = nullptr;
    QWidget *m_changedPage = nullptr;
    QLabel *m_changed = nullptr;
    QLabel *m_summary = nullptr;
    QToolButton *m_refresh = nullptr;
    QPushButton *m_add = nullptr;
    QLineEdit *m_search = nullptr;
    QList<QPushButton *> m_filters;
    QProgressBar *m_busyBar = nullptr;
    QWidget *m_errorRow = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_reload = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    QList<QFrame *> m_cards;
    QLabel *m_retained = nullptr;
    QPointer<QDialog> m_dialog;
};

} // namespace kelvra
