#pragma once
// The restaurant's settings page: profile, weekly hours, features with the service style, and
// the pricing form, each a tab drawn from the restaurant settings state. Every write goes
// through that state's holder; the page keeps no data of its own beyond what is shown.

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/settings/state/restaurant_hours_form.h"
#include "features/restaurant/settings/ui/preparation_printer_settings_screen.h"
#include "features/restaurant/settings/ui/restaurant_pricing_settings_panel.h"
#include "features/restaurant/settings/ui/restaurant_receipt_settings_panel.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTime>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <tuple>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProgressRing;
class ProviderContainer;
struct RestaurantSettingsState;

// The system time picker, replaceable in tests; none when dismissed.
using RestaurantHoursTimePicker =
    std::function<QCoro::Task<std::optional<QTime>>(QWidget *parent, QTime initial)>;
RestaurantHoursTimePicker restaurantHoursSystemTimePicker();

// Underscores as spaces, each piece at single spaces with its first letter in upper case.
QString restaurantSettingsLabel(const QString &key);
// The weekly hours editor: one row per day of a working copy; "Save hours" accepts.
class RestaurantHoursEditorDialog : public QDialog {
    Q_OBJECT
public:
    RestaurantHoursEditorDialog(QWidget *parent, RestaurantHoursForm week,
                                RestaurantHoursTimePicker picker);

    const RestaurantHoursForm &week() const { return m_week; }
    QCheckBox *daySwitch(int day) const { return m_rows.at(day).open; }
    QLabel *daySubtitle(int day) const { return m_rows.at(day).subtitle; }
    QPushButton *openButton(int day) const { return m_rows.at(day).openTime; }
    QPushButton *closeButton(int day) const { return m_rows.at(day).closeTime; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    struct Row {
        QCheckBox *open = nullptr;
        QLabel *subtitle = nullptr;
        QWidget *times = nullptr;
        QPushButton *openTime = nullptr;
        QPushButton *closeTime = nullptr;
    };

    QCoro::Task<> pick(int day, RestaurantHoursForm::End end);
    void showDay(int day);

    RestaurantHoursForm m_week;
    RestaurantHoursTimePicker m_picker;
    TaskScope m_tasks;
    QList<Row> m_rows;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

class RestaurantSettingsScreen : public QWidget {
    Q_OBJECT
public:
    // `bankTransfersPage` makes the "Bank Transfers" tab's page (another area's); none leaves
    // the tab out.
    explicit RestaurantSettingsScreen(ProviderContainer &container, QWidget *parent = nullptr,
                                      std::function<QWidget *(QWidget *)> bankTransfersPage = {});
    ~RestaurantSettingsScreen() override;

    static QString restaurantChangedText()
    {
        return QStringLiteral(
            "Restaurant changed. Reopen the profile for the selected restaurant.");
    }

    void setTimePicker(RestaurantHoursTimePicker picker) { m_timePicker = std::move(picker); }

    QTabWidget *tabs() const { return m_tabs; }
    QToolButton *refreshButton() const { return m_refresh; }
    ProgressRing *refreshRing() const { return m_refreshRing; }
    RestaurantErrorBand *errorBanner() const { return m_banner; }
    QPushButton *editProfileButton() const { return m_editProfile; }
    QPushButton *editHoursButton() const { return m_editHours; }
    RestaurantPricingSettingsPanel *pricingPanel() const { return m_pricing; }
    // The "Kitchen Stations" tab's page, made again for each selected store.
    RestaurantPreparationPrinterSettingsScreen *kitchenStationsPage() const { return m_stations; }
    RestaurantReceiptSettingsPanel *receiptPanel() const { return m_receipts; }
    // The service style segments, table, counter, off-premise.
    QList<QPushButton *> serviceStyleSegments() const { return m_segments; }
    QPushButton *conceptDefaultsButton() const { return m_defaults; }
    // The capability and rule switches, by key.
    QCheckBox *capabilitySwitch(const QString &key) const;
    QCheckBox *ruleSwitch(const QString &key) const;

    void load();
    void editProfile();
    void editHours();
    void applyConceptDefaults();

private:
    QCoro::Task<> runEditProfile();
    QCoro::Task<> runEditHours();
    QCoro::Task<> runConceptDefaults(QString type, QString label);
    void writeSettings(Json changes);
    void showState();
    void showKitchenStations();
    void showProfile(const RestaurantSettingsState &state);
    void showHours(const RestaurantSettingsState &state);
    void showFeatures(const RestaurantSettingsState &state);
    void showPricing(const RestaurantSettingsState &state, bool loadEnded);
    void showReceipts(const RestaurantSettingsState &state);
    void showEnabled(const RestaurantSettingsState &state);
    std::optional<QString> restaurantType() const;
    std::optional<QString> selectedStoreId() const;

    ProviderContainer &m_container;
    TaskScope m_tasks;
    RestaurantHoursTimePicker m_timePicker;
    Subscription m_settingsWatch;
    Subscription m_profileWatch;
    Subscription m_storeWatch;
    bool m_wasLoading = false;
    // What each tab last showed: set once shown, even when it showed no profile.
    std::optional<std::optional<RestaurantProfileRecord>> m_shownProfile;
    std::optional<RestaurantHoursRecord> m_shownHours;
    std::optional<std::tuple<RestaurantServiceSettings, RestaurantFeatureSwitches,
                             std::optional<QString>, QString>>
        m_shownFeaturesKey;
    std::optional<std::tuple<RestaurantTaxConfig, RestaurantTipConfig, RestaurantServiceSettings>>
        m_shownPricingKey;
    std::optional<QString> m_shownReceiptsProfileId;

    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    RestaurantErrorBand *m_banner = nullptr;
    QTabWidget *m_tabs = nullptr;
    QVBoxLayout *m_profileHost = nullptr;
    QVBoxLayout *m_hoursHost = nullptr;
    QVBoxLayout *m_featuresHost = nullptr;
    QVBoxLayout *m_pricingHost = nullptr;
    QVBoxLayout *m_receiptsHost = nullptr;
    QPointer<QWidget> m_profileContent;
    QPointer<QWidget> m_hoursContent;
    QPointer<QWidget> m_featuresContent;
    QPushButton *m_editProfile = nullptr;
    QPushButton *m_editHours = nullptr;
    QPointer<RestaurantPricingSettingsPanel> m_pricing;
    QVBoxLayout *m_stationsHost = nullptr;
    QPointer<RestaurantPreparationPrinterSettingsScreen> m_stations;
    std::optional<QString> m_stationsStore;
    QPointer<RestaurantReceiptSettingsPanel> m_receipts;
    QList<QPushButton *> m_segments;
    QPushButton *m_defaults = nullptr;
    QList<QPair<QString, QCheckBox *>> m_capabilities;
    QList<QPair<QString, QCheckBox *>> m_rules;
};

} // namespace kelvra
