#pragma once
// The "printers" page of the restaurant hub: how this device prints the restaurant's documents
// (the receipt printer, the document print preferences) and kitchen tickets, and the recent
// attempts of both print journals with their repeats. The receipt printer and the kitchen
// stations' printers are set on their own pages, pushed over this one; the page reloads when
// they close. Every load belongs to one reload: a late answer of an older one is not shown.

#include "data/models/restaurant/preparation_print_models.h"
#include "features/restaurant/settings/state/restaurant_printers_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class Router;

class RestaurantPrintersScreen : public QWidget {
    Q_OBJECT
public:
    // Side by side from this width of the setup view on.
    static constexpr int kSetupWideBreakpoint = 760;

    RestaurantPrintersScreen(ProviderContainer &container, Router &router,
                             QWidget *parent = nullptr);
    ~RestaurantPrintersScreen() override;

    bool isBusy() const { return m_busy; }
    bool showsActivity() const { return m_activity; }
    // No load of the current reload still runs and nothing is being saved or repeated.
    bool isSettled() const;
    const TaskScope &tasks() const { return m_tasks; }
    std::optional<QString> errorText() const { return m_error; }

    QPushButton *setupChip() const { return m_setupChip; }
    QPushButton *activityChip() const { return m_activityChip; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QWidget *view() const { return m_view; }
    // Setup view (null elsewhere).
    QPushButton *printerButton() const { return m_printerButton; }
    QPushButton *stationsButton() const { return m_stationsButton; }
    QComboBox *destinationBox() const { return m_destination; }
    QComboBox *copiesBox() const { return m_copies; }
    QWidget *receiptPrinterSection() const { return m_printerSection; }
    QWidget *preferencesSection() const { return m_preferencesSection; }
    // The cards of the activity view by their remembered keys.
    QWidget *card(const QString &key) const;
    void setExpanded(const QString &key, bool expanded);

    void reload();
    void showActivity(bool activity);
    void saveProfile(const QString &destination, int copies);
    void configurePrinter();
    void configurePreparationPrinters();
    void retryDocument(const RestaurantDocumentJob &entry, bool system);
    void retryPreparation(const PreparationPrintJob &job);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Its constructor is spelled out: clang cannot default-construct a nested class whose
    // members have initializers until the enclosing class is complete.
    template<typename T> struct Pending {
        Pending() {}
        bool loading = true;
        std::optional<T> value;
        QString failure;
    };

    // One of the page's three reads into its slot, dropped when a newer reload has begun.
    template<typename T>
    QCoro::Task<> load(std::uint64_t generation,
                       std::optional<Pending<T>> RestaurantPrintersScreen::*slot,
                       std::function<QCoro::Task<T>()> read);
    QCoro::Task<> runSaveProfile(QString destination, int copies);
    QCoro::Task<> runRetryDocument(RestaurantDocumentJob entry, bool system);
    QCoro::Task<> runRetryPreparation(PreparationPrintJob job);
    QCoro::Task<> openPage(QString route);
    void startLoads();
    void rebuild();
    void showHeader();
    void placeSetupSections();
    QWidget *buildSetup();
    QWidget *buildActivity();
    QWidget *section(const QString &title, QWidget *parent, QVBoxLayout **content);
    QWidget *documentCard(const RestaurantDocumentJob &entry, QWidget *parent);
    QWidget *preparationCard(const PreparationPrintJob &job, QWidget *parent);
    QWidget *expandable(const QString &key, const QString &title, const QString &subtitle,
                        QWidget *details, QWidget *parent);
    std::optional<QString> selectedStoreId() const;
    void setBusy(bool busy);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    bool m_offersPrinter = false;
    bool m_offersStations = false;
    bool m_busy = false;
    bool m_activity = false;
    std::optional<QString> m_error;
    std::uint64_t m_generation = 0;
    std::optional<Pending<RestaurantPrintProfile>> m_profile;
    std::optional<Pending<QList<RestaurantDocumentJob>>> m_documents;
    std::optional<Pending<QList<PreparationPrintJob>>> m_preparation;
    QSet<QString> m_expanded;
    QHash<QString, QWidget *> m_cards;

    Subscription m_storeWatch;
    Subscription m_printerWatch;
    Subscription m_restoreWatch;
    Subscription m_orderErrorsWatch;

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPushButton *m_setupChip = nullptr;
    QPushButton *m_activityChip = nullptr;
    QWidget *m_orderErrors = nullptr;
    QLabel *m_errorLabel = nullptr;
    QWidget *m_restoreFailure = nullptr;
    QLabel *m_restoreText = nullptr;
    QProgressBar *m_restoring = nullptr;
    QProgressBar *m_busyBar = nullptr;
    QWidget *m_view = nullptr;
    QPushButton *m_printerButton = nullptr;
    QPushButton *m_stationsButton = nullptr;
    QComboBox *m_destination = nullptr;
    QComboBox *m_copies = nullptr;
    QWidget *m_printerSection = nullptr;
    QWidget *m_preferencesSection = nullptr;
    QWidget *m_setupSides = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
