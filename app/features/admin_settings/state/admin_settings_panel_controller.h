#pragma once
// The store administration panel without its widgets: one section at a time, its documents,
// the loading, busy and error state, the section's Save and actions, and the record writes of
// the section views, each protected by its permission or a step-up approval.
//
// Settings documents stay the string-keyed maps the backend sends. Only the newest load lands,
// and only while the panel still shows its section for the store it was started for; a store
// switch meanwhile keeps what was shown and ends the spinner. Section views never change a
// document in place: an edit hands a changed copy back (merged or replacing the whole).
//
// A Save sends no token when the permission is held, else asks once before sending and never
// after a refusal; a record write is retried once after a 401/403 with a new approval. What a
// committed save changes in other areas (the selling side's tax rules) is refreshed even when
// the panel has gone meanwhile.

#include "data/api/endpoints/admin_settings_api.h"
#include "data/api/uncertain_outcome.h"
#include "features/admin_settings/state/admin_settings_section.h"
#include "features/admin_settings/state/settings_form_model.h"
#include "features/auth/state/step_up_write_access_provider.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ClockTimer;
class ProviderContainer;

enum class BrandAssetKind { logo, favicon };
// A picked logo or favicon larger than this is refused before it is read.
inline constexpr qint64 kBrandAssetMaxBytes = 5LL * 1024 * 1024;

struct AdminSettingsPanelState {
    AdminSettingsSection section = AdminSettingsSection::general;
    // The section's editable document; empty at start and after a section change.
    Json sectionData = Json::object();
    // The section's second document as loaded.
    std::optional<Json> secondaryData;
    bool loading = true;
    bool busy = false;
    std::optional<QString> error;
    int logsPage = 1;
    int notificationTab = 0;
    // The notification settings as last loaded or saved, as JSON text.
    QString changeSnapshot;
    std::optional<AdminSettingsUploadFile> pendingLogo;
    std::optional<AdminSettingsUploadFile> pendingFavicon;
    // The general section's slug: as last loaded, the last availability answer, a check
    // under way.
    std::optional<QString> slugAsLoaded;
    std::optional<SlugAvailability> slugResult;
    bool slugChecking = false;
    // Form fields whose text is refused (path -> why); the Save sends nothing meanwhile.
    QMap<QString, QString> fieldErrors;
    bool operator==(const AdminSettingsPanelState &) const = default;
};

// What the flows need of the panel's widgets; every call may come after the panel went.
struct AdminSettingsPanelUi {
    // False once the panel went: late outcomes change and show nothing.
    std::function<bool()> isShown;
    // A snack bar; `duration` zero for the toolkit's standard time.
    std::function<void(QString text, std::chrono::milliseconds duration)> notice;
    // The step-up dialog over the panel.
    StepUpPrompter stepUp;
    // The state changed.
    std::function<void()> changed;
};

// How a record write of a section view ended, for a dialog that stays open until it is saved.
struct AdminSettingsWriteOutcome {
    bool saved = false;
    // The failure's sentence; none when saved or when nothing was sent (approval refused).
    std::optional<QString> error;
    // A refusal's messages by field (a 422's "errors"), the first of each.
    QMap<QString, QString> fieldErrors;
    // No answer to go by: sending it again goes under the same key.
    bool uncertain = false;
};

// The action band of a section that has one.
struct AdminSettingsSectionAction {
    QString icon; // "play", "restore"
    QString title;
    QString button;
    QString name;
};

class AdminSettingsPanelController {
public:
    // One record write: the panel's client and the token in use (none when the permission is
    // held), completing with the answer.
    using Write = std::function<QCoro::Task<Json>(std::shared_ptr<AdminSettingsApi> api,
                                                  std::optional<QString> token)>;

    AdminSettingsPanelController(ProviderContainer &container, AdminSettingsSection section,
                                 AdminSettingsPanelUi ui);
    ~AdminSettingsPanelController();
    AdminSettingsPanelController(const AdminSettingsPanelController &) = delete;
    AdminSettingsPanelController &operator=(const AdminSettingsPanelController &) = delete;

    const AdminSettingsPanelState &state() const { return m_state; }
    const AdminSettingsSectionMeta &meta() const
    {
        return adminSettingsSectionMeta(m_state.section);
    }

    // Another section: everything of the old one goes (the approvals stay), then it loads.
    void setSection(AdminSettingsSection section);
    // Loads the current section; never fails to its caller.
    QCoro::Task<> load();
    // Saves the current section.
    QCoro::Task<> save();
    // Runs one action of the section's band, with the staff member's own token.
    QCoro::Task<> runAction(QString name);

    // The record writes of the section views, each under its permission; those that reload
    // the section after success do so after the snack bar.
    QCoro::Task<AdminSettingsWriteOutcome> runTaxRateMutation(Write write, QString successMessage);
    QCoro::Task<> runNotificationMutation(Write write, QString successMessage);
    // True after a successful write; its answer's "store" map becomes the section data.
    QCoro::Task<bool>
    runStorefrontMutation(Write write, QString successMessage,
                          QString requiredAbility = QStringLiteral("settings:write"));

    // The storefront wizard's writes, each completing true on success; a write whose answer
    // carries a "store" map makes that answer the section data. A completed setup's success
    // then runs `onCompleted`, when given. Removing the domain is confirmed by the caller
    // first. A preset installed (activated) reloads the section; its Idempotency-Key is made
    // once per call and kept through the retry after a refused approval.
    QCoro::Task<bool> saveStorefrontSetup(Json payload, std::function<void()> onCompleted = {});
    QCoro::Task<bool> requestStorefrontDomain(QString domain);
    QCoro::Task<bool> verifyStorefrontDomain();
    QCoro::Task<bool> removeStorefrontDomain();
    QCoro::Task<bool> installStorefrontPreset(QString presetKey);
    // Opens an address of the storefront outside the program: none on success, else the
    // failure's sentence. Only a server address (isServerWebAddress) is opened.
    std::optional<QString> launchExternal(const QString &address) const;

    // The general section's slug field: a change (normalized; a changed slug is checked
    // after 450 ms without a further change), a check now, and the guard of the Save.
    SlugState slugState() const;
    void changeSlug(const QString &value);
    QCoro::Task<> checkSlugAvailability(QString slug);

    // Brand assets: a picked file (refused over 5 MB or when it could not be read), the
    // pending one dropped, the current one removed (sent as a null URL with the next Save).
    void pickedBrandAsset(BrandAssetKind kind, const QString &fileName, qint64 size,
                          const QByteArray &bytes);
    void clearBrandAsset(BrandAssetKind kind);
    void removeBrandAsset(BrandAssetKind kind);

    // A form field's text refused (`error`) or taken again (none).
    void setFieldError(const QString &path, const std::optional<QString> &error);
    // A check of a section view failed before anything was sent: the error banner shows it.
    void showError(const QString &message);

    // The selected store's currency code, "MVR" when it has none.
    QString storeCurrency() const;

    // The store slug of the payment webhooks: the selected store's, else the section's.
    std::optional<QString> paymentStoreSlug() const;

    // The records of the section views, one row a kind in admin_settings_record_writes.cpp:
    // each write goes under its kind's permission, shows its kind's text and reloads the
    // section. A create carries the editor's key (one made for this call without one), kept
    // through the retry after a refused approval and after an uncertain outcome, and new only
    // for a body the server refused for certain. A record, or a parent, without an id is left
    // alone; a write the panel does not offer for the kind fails with std::invalid_argument.
    QCoro::Task<AdminSettingsWriteOutcome> createRecord(AdminSettingsRecord record,
                                                        AdminSettingsRecordIds parentIds, Json body,
                                                        std::shared_ptr<RetryKey<Json>> key = {});
    QCoro::Task<AdminSettingsWriteOutcome> updateRecord(AdminSettingsRecord record,
                                                        AdminSettingsRecordIds ids, Json body);
    QCoro::Task<AdminSettingsWriteOutcome> deleteRecord(AdminSettingsRecord record,
                                                        AdminSettingsRecordIds ids);

    // The same writes by their kinds' names. A committed tax rate write refreshes what the
    // selling side holds of the tax rules.
    QCoro::Task<AdminSettingsWriteOutcome> createTaxRate(Json body,
                                                         std::shared_ptr<RetryKey<Json>> key = {});
    QCoro::Task<AdminSettingsWriteOutcome> updateTaxRate(QString rateId, Json body);
    QCoro::Task<> deleteTaxRate(QString rateId);
    QCoro::Task<AdminSettingsWriteOutcome>
    createShippingZone(Json body, std::shared_ptr<RetryKey<Json>> key = {});
    QCoro::Task<> deleteShippingZone(QString zoneId);
    QCoro::Task<AdminSettingsWriteOutcome>
    createShippingRate(QString zoneId, Json body, std::shared_ptr<RetryKey<Json>> key = {});
    QCoro::Task<> createInventoryLocation(Json body);
    QCoro::Task<> updateInventoryLocation(QString locationId, Json body);
    QCoro::Task<> deleteInventoryLocation(QString locationId);
    QCoro::Task<> deleteStaff(QString staffId);
    // A redirect's notice stays 4 s.
    QCoro::Task<> createRedirect(Json redirect);

    // The currencies section's Save: each row attached or updated in order, then the default.
    // A rate that reads as no number is refused before anything is sent; after a refusal and a
    // new approval the Save goes on from the refused row, and each attach keeps its one
    // Idempotency-Key. A row added here and never saved is removed locally.
    QCoro::Task<> saveCurrencies();
    QCoro::Task<> removeStoreCurrency(Json row);

    // The shipping section: a zone chosen (its rates shown only once they arrive, so no rate
    // action can reach another zone).
    QCoro::Task<> selectShippingZone(QString zoneId);

    // The staff section's other writes under "staff:write". A create carries one
    // Idempotency-Key for this confirmation, kept through the retry, then runs `followUp` (the
    // sign-up advice). An update sends the member without the PIN instructions, then sets or
    // removes the PIN; a retry after a refused approval sends both again. A member without an
    // id is left alone.
    QCoro::Task<> createStaff(Json body, std::function<QCoro::Task<>()> followUp = {});
    QCoro::Task<> updateStaff(QString staffId, Json editorResult);
    // The member read afresh before editing: busy meanwhile; a failed read shows its error and
    // gives the listed copy back.
    QCoro::Task<Json> readStaffForEdit(Json listed);
    // Before an inventory location's edit it is read again: its answer, or the row itself when
    // the read fails (the banner then shows why).
    QCoro::Task<std::optional<Json>> inventoryLocationToEdit(Json row);

    // Change callbacks of the section views.
    void mergeIntoSection(const Json &changes);
    void replaceSection(Json data);
    // The logs page, then a reload.
    QCoro::Task<> showLogsPage(int page);
    void setNotificationTab(int index);

    // What the generic form edits of the section data.
    Json formPayload() const;
    // The body the section's Save sends.
    Json savePayload() const;
    // The notification settings differ from those last loaded or saved.
    bool hasUnsavedChanges() const;
    std::optional<AdminSettingsSectionAction> sectionAction() const;
    // "Recovery Stats", "Barcode Settings" or "Related Data".
    QString secondaryTitle() const;

    // The editable copy of an answer: its "data" member when that is a map, else the answer.
    static Json editablePayload(const Json &answer);
    // The permission a section's Save needs.
    static QString savePermission(AdminSettingsSection section);

    TaskScope &tasks() { return m_tasks; }

private:
    struct LoadResult {
        Json primary;
        std::optional<Json> secondary;
    };

    QCoro::Task<LoadResult> loadSection(std::shared_ptr<AdminSettingsApi> api,
                                        AdminSettingsSection section, TaskScope::Token life);
    QCoro::Task<Json> sendSave(std::shared_ptr<AdminSettingsApi> api, AdminSettingsSection section,
                               Json body, std::optional<QString> token);
    // The shared steps of the record writes; `after` runs once the write succeeded.
    enum class AfterWrite { reload, nothing, storefront };
    QCoro::Task<AdminSettingsWriteOutcome> runMutation(QString permission, Write write,
                                                       QString successMessage, AfterWrite after,
                                                       std::function<QCoro::Task<>()> onSuccess,
                                                       std::chrono::milliseconds noticeFor = {});
    // A record write under its kind's rules, with `message` on success.
    QCoro::Task<AdminSettingsWriteOutcome>
    runRecordMutation(AdminSettingsRecord record, Write write, QString message,
                      std::function<QCoro::Task<>()> onSuccess = {});
    // A create under `key` (a fresh one without): the key it went under is kept for the next
    // try unless the server refused this body for certain.
    QCoro::Task<AdminSettingsWriteOutcome>
    runKeyedCreate(std::shared_ptr<RetryKey<Json>> key, Json body,
                   std::function<QCoro::Task<AdminSettingsWriteOutcome>(QString key)> create);
    std::unique_ptr<StepUpWriteAccess> writeAccess(const QString &permission,
                                                   bool retryRefused) const;
    bool shown(const TaskScope::Token &life) const;
    QString selectedStoreId() const;
    void update(const std::function<void(AdminSettingsPanelState &)> &change);
    void notice(const QString &text, std::chrono::milliseconds duration = {});

    ProviderContainer &m_container;
    AdminSettingsPanelUi m_ui;
    AdminSettingsPanelState m_state;
    quint64 m_loadGeneration = 0;
    std::unique_ptr<ClockTimer> m_slugTimer;
    TaskScope m_tasks;
};

// A record write that calls `method` of the client with `given`, then the token in use.
template<class Method, class... Given>
AdminSettingsPanelController::Write adminSettingsWrite(Method method, Given... given)
{
    return [method, given...](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
        return std::invoke(method, *api, given..., std::move(token));
    };
}

// A record kind's snack bar text after a write of it; a step the panel does not offer for the
// kind throws std::invalid_argument.
enum class AdminSettingsRecordStep { created, updated, deleted };
QString adminSettingsRecordNotice(AdminSettingsRecord record, AdminSettingsRecordStep step);

// The text form of a failure for the error banner.
QString adminSettingsFailureText(std::exception_ptr failure);
// After a committed save of `section`: what other areas hold of it is emptied and loaded
// again. Needs only the container, so it runs whether or not the panel is still shown.
QCoro::Task<> refreshAfterAdminSettingsSave(ProviderContainer &container,
                                            AdminSettingsSection section);

} // namespace kelvra
