#pragma once
// The store administration panel on one section (its host chooses which): a header with the
// section's icon, title and description, Refresh and, where the section saves, Save; below,
// the progress indicator while loading, else the error banner, the busy bar, the action band
// and the section's view. AdminSettingsScreen is the page of the general section.

#include "features/admin_settings/state/admin_settings_section.h"
#include "foundation/utils/json.h"

#include <qcoro/qcorotask.h>

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class AdminSettingsPanelController;
class NotificationSettingsPanel;
class PaymentSettingsPanel;
class ProviderContainer;
class SettingsForm;
class SlugSettingsField;
class TaxSettingsPanel;
class CurrencySettingsPanel;
class InventorySettingsPanel;
class StorefrontSetupPanel;
struct StorefrontSetupActions;
enum class BrandAssetKind;
enum class AdminSettingsRecord;

class AdminSettingsPanel : public QWidget {
    Q_OBJECT
public:
    AdminSettingsPanel(ProviderContainer &container, AdminSettingsSection section,
                       std::function<void()> onSetupCompleted = {}, QWidget *parent = nullptr);
    ~AdminSettingsPanel() override;

    AdminSettingsSection section() const;
    void setSection(AdminSettingsSection section);
    AdminSettingsPanelController &controller() const { return *m_controller; }
    // The generic form of the section, when it shows one.
    SettingsForm *settingsForm() const { return m_form; }
    // The notifications section's view, while it is shown.
    NotificationSettingsPanel *notificationPanel() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    // True while the "meta" section shows the social media screen instead of the panel.
    bool renderSocialMedia();
    void renderHeader();
    void renderBody();
    void renderGeneral();
    void renderView();
    QWidget *sectionView(QWidget *parent);
    // Puts `widget` into `host` in place of what it held (that goes later: a button of it may
    // still be in its signal).
    void replaceIn(QWidget *host, QWidget *widget);
    void clearViews();
    QCoro::Task<> pickBrandAsset(BrandAssetKind kind);
    QCoro::Task<> addRedirect();
    // The section views' pointers let go, before another view takes their place.
    void forgetViews();
    // A record list's actions, each started as a task of the panel: the editor (none to
    // create), the editor of a listed record, the delete question. `parentIds` are those of
    // the record the list lies under (a shipping rate's zone).
    struct RecordActions {
        std::function<void()> create;
        std::function<void(Json)> edit;
        std::function<void(Json)> remove;
    };
    RecordActions recordActions(AdminSettingsRecord record, QList<QString> parentIds = {});
    QCoro::Task<> editRecord(AdminSettingsRecord record, QList<QString> parentIds,
                             std::optional<Json> row);
    QCoro::Task<> deleteRecord(AdminSettingsRecord record, QList<QString> parentIds, Json row);
    QWidget *taxRatesView();
    QCoro::Task<> removeCurrency(Json row);
    QWidget *shippingView();
    // An inventory location's editor reads the location first.
    QCoro::Task<> editInventoryLocation(std::optional<Json> location);
    void renderInventory();
    StorefrontSetupActions storefrontActions();
    QCoro::Task<> removeStorefrontDomain();
    void renderNotifications();

    ProviderContainer &m_container;
    std::function<void()> m_onSetupCompleted;
    std::unique_ptr<AdminSettingsPanelController> m_controller;
    QWidget *m_titleBox = nullptr;
    // The header and its divider, hidden while the social media screen stands in for the
    // panel (the "meta" section).
    QWidget *m_header = nullptr;
    QWidget *m_headerDivider = nullptr;
    QPointer<QWidget> m_socialMedia;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    QToolButton *m_refresh = nullptr;
    QPushButton *m_save = nullptr;
    QStackedWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    // The body's parts, kept while the section stays, so fields being typed in stay.
    QWidget *m_topHost = nullptr;
    QWidget *m_generalHost = nullptr;
    QWidget *m_viewHost = nullptr;
    QWidget *m_secondaryHost = nullptr;
    SlugSettingsField *m_slugField = nullptr;
    SettingsForm *m_form = nullptr;
    PaymentSettingsPanel *m_payment = nullptr;
    TaxSettingsPanel *m_tax = nullptr;
    CurrencySettingsPanel *m_currencies = nullptr;
    StorefrontSetupPanel *m_storefront = nullptr;
    QPointer<NotificationSettingsPanel> m_notifications;
    QPointer<InventorySettingsPanel> m_inventory;
    // What the rebuilt parts were last made from.
    std::optional<Json> m_brandShown;
    std::optional<Json> m_viewShown;
    std::optional<Json> m_secondaryShown;
    int m_viewSection = -1;
};

class AdminSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AdminSettingsScreen(ProviderContainer &container, QWidget *parent = nullptr);
};

} // namespace kelvra
