#include "features/admin_settings/state/admin_settings_panel_controller.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/failure_sentence.h"
#include "features/admin_settings/state/inventory_settings_rules.h"
#include "features/admin_settings/state/shipping_settings_rules.h"
#include "features/cart/state/tax_provider.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/products/state/ai_image_settings_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/field_rules.h"
#include "session/session_context.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// A copy of `map` without `keys`.
Json adminSettingsWithout(const Json &map, std::initializer_list<const char *> keys)
{
    Json out = map.is_object() ? map : Json::object();
    for (const char *key : keys)
        out.erase(key);
    return out;
}

// What a section reads: the document it edits and its Save sends back, or else its first list;
// then the second answer it shows beside it. The notification logs, shipping and inventory read
// more than a fixed call, so they are read apart.
struct AdminSettingsSectionReads {
    std::optional<AdminSettingsDocument> document;
    std::function<QCoro::Task<Json>(AdminSettingsApi &)> first;
    std::function<QCoro::Task<Json>(AdminSettingsApi &)> second;
};

AdminSettingsSectionReads adminSettingsSectionReads(AdminSettingsSection section)
{
    using S = AdminSettingsSection;
    using D = AdminSettingsDocument;
    using A = AdminSettingsApi;
    using R = AdminSettingsRecord;
    // The first page of a list, 25 to a page.
    const auto firstPage = [](QCoro::Task<Json> (A::*list)(AdminSettingsQuery)) {
        return [list](A &api) { return (api.*list)({{u"per_page"_s, u"25"_s}}); };
    };
    const auto firstRecords = [](R record) {
        return [record](A &api) { return api.listRecords(record, {}, {{u"per_page"_s, u"25"_s}}); };
    };
    const auto records = [](R record) {
        return [record](A &api) { return api.listRecords(record); };
    };
    switch (section) {
    case S::general:
        return {D::general, {}, {}};
    case S::storefront:
        return {D::storefrontSetup, {}, &A::getThemePresets};
    case S::checkout:
    case S::customerFields:
        return {D::checkout, {}, {}};
    case S::orders:
        return {D::orders, {}, {}};
    case S::payment:
        return {D::payment, {}, {}};
    case S::seo:
        return {D::seo, {}, {}};
    case S::menu:
        return {D::menu, {}, {}};
    case S::notifications:
        return {D::notifications, {}, &A::getNotificationTypes};
    case S::notificationTypes:
        return {std::nullopt, &A::getNotificationTypes, {}};
    case S::abandonedCart:
        return {D::abandonedCart, {}, &A::getAbandonedCartStats};
    case S::abandonedCarts:
        return {std::nullopt, firstPage(&A::listAbandonedCarts), {}};
    case S::social:
        return {std::nullopt, &A::listSocialAccounts, {}};
    case S::tax:
        return {D::tax, {}, records(R::taxRate)};
    case S::currencies:
        return {std::nullopt, records(R::storeCurrency), &A::listCurrencies};
    case S::inventory:
        return {D::inventory, {}, {}};
    case S::staff:
        return {std::nullopt, firstRecords(R::staff), &A::getCurrentStaff};
    case S::redirects:
        return {std::nullopt, firstRecords(R::redirect), {}};
    case S::aiImages:
        return {D::aiImages, {}, {}};
    case S::posConfig:
        return {std::nullopt, &A::getPosAppConfig, &A::getBarcodeSettings};
    case S::meta:
    case S::notificationLogs:
    case S::shipping:
        break;
    }
    return {};
}

} // namespace

QString adminSettingsFailureText(std::exception_ptr failure)
{
    return failureSentence(std::move(failure));
}

QCoro::Task<> refreshAfterAdminSettingsSave(ProviderContainer &container,
                                            AdminSettingsSection section)
{
    ProviderContainer *held = &container;
    if (section == AdminSettingsSection::inventory) {
        held->invalidate(inventorySettingsProvider);
        co_return;
    }
    if (section == AdminSettingsSection::aiImages) {
        held->invalidate(aiImageSettingsProvider);
        held->invalidate(aiImageOptionsProvider);
        co_return;
    }
    if (section != AdminSettingsSection::tax)
        co_return;
    auto clearing = held->read(taxRepositoryProvider)->clearAllCache();
    co_await std::move(clearing);
    held->invalidate(taxSettingsProvider);
    held->invalidate(taxConfigurationProvider);
    held->invalidate(taxSettingsNotifierProvider);
    held->invalidate(taxConfigNotifierProvider);
}

AdminSettingsPanelController::AdminSettingsPanelController(ProviderContainer &container,
                                                           AdminSettingsSection section,
                                                           AdminSettingsPanelUi ui)
    : m_container(container)
    , m_ui(std::move(ui))
{
    m_state.section = section;
}

AdminSettingsPanelController::~AdminSettingsPanelController()
{
    if (m_slugTimer)
        m_slugTimer->stop();
    m_tasks.end();
}

bool AdminSettingsPanelController::shown(const TaskScope::Token &life) const
{
    return life && (!m_ui.isShown || m_ui.isShown());
}

QString AdminSettingsPanelController::selectedStoreId() const
{
    const SessionContext session = m_container.read(sessionContextProvider);
    return session.selectedStore() ? session.selectedStore()->id() : QString();
}

void AdminSettingsPanelController::update(
    const std::function<void(AdminSettingsPanelState &)> &change)
{
    AdminSettingsPanelState next = m_state;
    change(next);
    if (next == m_state)
        return;
    m_state = std::move(next);
    if (m_ui.changed)
        m_ui.changed();
}

void AdminSettingsPanelController::notice(const QString &text, std::chrono::milliseconds duration)
{
    if (m_ui.notice)
        m_ui.notice(text, duration);
}

Json AdminSettingsPanelController::editablePayload(const Json &answer)
{
    const Json data = json::member(answer, "data");
    if (data.is_object())
        return data;
    return answer.is_object() ? answer : Json::object();
}

QString AdminSettingsPanelController::savePermission(AdminSettingsSection section)
{
    if (section == AdminSettingsSection::tax)
        return u"tax:write"_s;
    if (section == AdminSettingsSection::inventory)
        return u"inventory:write"_s;
    return u"settings:write"_s;
}

void AdminSettingsPanelController::setSection(AdminSettingsSection section)
{
    if (section == m_state.section)
        return;
    if (m_slugTimer)
        m_slugTimer->stop();
    update([section](AdminSettingsPanelState &state) {
        const bool loading = state.loading;
        state = AdminSettingsPanelState();
        state.section = section;
        state.loading = loading;
    });
    if (section != AdminSettingsSection::meta)
        m_tasks.start(load(), u"[AdminSettings] load"_s);
}

QCoro::Task<AdminSettingsPanelController::LoadResult>
AdminSettingsPanelController::loadSection(std::shared_ptr<AdminSettingsApi> api,
                                          AdminSettingsSection section, TaskScope::Token life)
{
    // After a wait the controller may be gone with its panel: `life` says so before any read
    // of its state.
    const auto stillHere = [&life] {
        if (!life)
            throw std::runtime_error("The panel closed.");
    };
    using S = AdminSettingsSection;
    switch (section) {
    case S::meta:
        co_return LoadResult{Json::object(), std::nullopt};
    case S::notificationLogs: {
        Json logs = co_await api->getNotificationLogs(m_state.logsPage);
        co_return LoadResult{std::move(logs), std::nullopt};
    }
    case S::shipping: {
        // The rates of the zone kept selected, read after the zones.
        Json zones = co_await api->listRecords(AdminSettingsRecord::shippingZone);
        stillHere();
        const Json current = json::member(m_state.sectionData, "selected_zone_id");
        const std::optional<QString> selected = selectedShippingZoneId(
            shippingEntries(editablePayload(zones)),
            current.is_null() ? std::nullopt : std::optional<QString>(settingsScalarText(current)));
        if (!selected)
            co_return LoadResult{std::move(zones), std::nullopt};
        Json rates = co_await api->listRecords(AdminSettingsRecord::shippingRate, {*selected});
        co_return LoadResult{std::move(zones), std::move(rates)};
    }
    case S::inventory: {
        Json settings = co_await api->getDocument(AdminSettingsDocument::inventory);
        Json locations = co_await api->listRecords(AdminSettingsRecord::inventoryLocation);
        const int threshold = inventoryLowStockThreshold(settings);
        const QList<Json> rows = inventoryEntries(locations);
        QList<Json> enriched;
        // A few level reads at once, kept in list order; none is begun once the panel has
        // left the section.
        for (qsizetype from = 0; from < rows.size(); from += kInventoryLevelReadsAtOnce) {
            stillHere();
            if (m_state.section != S::inventory)
                throw std::runtime_error("The section changed.");
            const qsizetype to =
                std::min<qsizetype>(rows.size(), from + kInventoryLevelReadsAtOnce);
            std::vector<std::optional<QCoro::Task<Json>>> reads;
            for (qsizetype i = from; i < to; ++i) {
                const QString id = settingsScalarText(json::member(rows[i], "id")).trimmed();
                if (json::member(rows[i], "id").is_null() || id.isEmpty())
                    reads.emplace_back(std::nullopt);
                else
                    reads.emplace_back(api->getInventoryLocationLevels(id));
            }
            std::exception_ptr failure;
            for (qsizetype i = from; i < to; ++i) {
                std::optional<QCoro::Task<Json>> &read = reads[static_cast<std::size_t>(i - from)];
                if (!read) {
                    enriched.append(rows[i]);
                    continue;
                }
                try {
                    const Json levels = co_await std::move(*read);
                    enriched.append(
                        enrichInventoryLocation(rows[i], inventoryEntries(levels), threshold));
                } catch (...) {
                    // The others of the group are still awaited before the failure goes on.
                    if (!failure)
                        failure = std::current_exception();
                }
            }
            if (failure)
                std::rethrow_exception(failure);
        }
        Json list = locations.is_object() ? locations : Json::object();
        Json data = Json::array();
        for (const Json &location : enriched)
            data.push_back(location);
        list["data"] = std::move(data);
        list["status"] = inventoryStatus(enriched);
        co_return LoadResult{std::move(settings), std::move(list)};
    }
    default:
        break;
    }
    const AdminSettingsSectionReads reads = adminSettingsSectionReads(section);
    LoadResult result;
    if (reads.document)
        result.primary = co_await api->getDocument(*reads.document);
    else if (reads.first)
        result.primary = co_await reads.first(*api);
    if (reads.second)
        result.secondary = co_await reads.second(*api);
    co_return result;
}

QCoro::Task<> AdminSettingsPanelController::load()
{
    const TaskScope::Token life = m_tasks.token();
    if (!shown(life))
        co_return;
    const quint64 generation = ++m_loadGeneration;
    const AdminSettingsSection section = m_state.section;
    const QString storeId = selectedStoreId();
    update([](AdminSettingsPanelState &state) {
        state.loading = true;
        state.error.reset();
    });

    std::optional<LoadResult> result;
    std::exception_ptr failure;
    try {
        auto loading = loadSection(m_container.read(adminSettingsApiProvider), section, life);
        result = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!shown(life))
        co_return;
    const bool current = generation == m_loadGeneration;
    // A result or a failure lands only where it was asked for: the same section of the same
    // store, and no newer load begun.
    const bool lands = current && m_state.section == section && selectedStoreId() == storeId;
    update([&](AdminSettingsPanelState &state) {
        if (lands && result) {
            const Json before = state.sectionData;
            state.sectionData = editablePayload(result->primary);
            if (section == AdminSettingsSection::shipping) {
                const Json current = json::member(before, "selected_zone_id");
                const std::optional<QString> selected = selectedShippingZoneId(
                    shippingEntries(state.sectionData),
                    current.is_null() ? std::nullopt
                                      : std::optional<QString>(settingsScalarText(current)));
                state.sectionData["selected_zone_id"] =
                    selected ? Json(selected->toStdString()) : Json();
            }
            if (section == AdminSettingsSection::notifications)
                state.changeSnapshot = QString::fromStdString(state.sectionData.dump());
            state.secondaryData = result->secondary;
            const Json slug = json::member(state.sectionData, "slug");
            state.slugAsLoaded =
                slug.is_null() ? std::nullopt : std::optional<QString>(settingsScalarText(slug));
            state.slugResult.reset();
            state.slugChecking = false;
        }
        if (lands && failure)
            state.error = adminSettingsFailureText(failure);
        if (current)
            state.loading = false;
    });
}

Json AdminSettingsPanelController::formPayload() const
{
    const Json &data = m_state.sectionData;
    switch (m_state.section) {
    case AdminSettingsSection::customerFields: {
        const Json fields = json::member(data, "customer_custom_fields");
        return Json{{"customer_custom_fields", fields.is_array() ? fields : Json::array()}};
    }
    case AdminSettingsSection::checkout:
        return adminSettingsWithout(data, {"customer_custom_fields"});
    case AdminSettingsSection::general:
        return adminSettingsWithout(data, {"logo_url", "logo_path", "favicon_url", "favicon_path",
                                           "slug", "storefront_url"});
    default:
        return data;
    }
}

Json AdminSettingsPanelController::savePayload() const
{
    const Json &data = m_state.sectionData;
    using S = AdminSettingsSection;
    switch (m_state.section) {
    case S::general:
        return adminSettingsWithout(data,
                                    {"storefront_url", "logo_path", "favicon_path", "is_active"});
    case S::checkout:
        return adminSettingsWithout(data, {"customer_custom_fields"});
    case S::customerFields: {
        const Json fields = json::member(data, "customer_custom_fields");
        return Json{{"customer_custom_fields", fields.is_null() ? Json::array() : fields}};
    }
    case S::notifications: {
        Json out = Json::object();
        const auto put = [&](const char *key) {
            const Json value = json::member(data, key);
            if (value.is_null())
                return false;
            out[key] = value;
            return true;
        };
        put("channels");
        put("sms_config");
        if (!put("notifications"))
            put("preferences");
        put("templates");
        return out;
    }
    case S::inventory: {
        const Json settings = json::member(data, "settings");
        if (settings.is_object())
            return settings;
        return adminSettingsWithout(data, {"options"});
    }
    case S::aiImages: {
        Json out = Json::object();
        for (const char *key : {"enabled", "style", "background", "aspect_ratio"}) {
            if (data.is_object() && data.contains(key))
                out[key] = data.at(key);
        }
        return out;
    }
    default:
        return data.is_object() ? data : Json::object();
    }
}

bool AdminSettingsPanelController::hasUnsavedChanges() const
{
    return m_state.section == AdminSettingsSection::notifications &&
           QString::fromStdString(m_state.sectionData.dump()) != m_state.changeSnapshot;
}

std::optional<AdminSettingsSectionAction> AdminSettingsPanelController::sectionAction() const
{
    if (m_state.section == AdminSettingsSection::abandonedCart)
        return AdminSettingsSectionAction{u"play"_s, u"Process abandoned carts now"_s, u"Process"_s,
                                          u"process_abandoned_carts"_s};
    if (m_state.section == AdminSettingsSection::posConfig)
        return AdminSettingsSectionAction{u"restore"_s, u"Reset receipt settings to defaults"_s,
                                          u"Reset receipt"_s, u"reset_receipt_settings"_s};
    return std::nullopt;
}

QString AdminSettingsPanelController::secondaryTitle() const
{
    if (m_state.section == AdminSettingsSection::abandonedCart)
        return u"Recovery Stats"_s;
    if (m_state.section == AdminSettingsSection::posConfig)
        return u"Barcode Settings"_s;
    return u"Related Data"_s;
}

void AdminSettingsPanelController::setFieldError(const QString &path,
                                                 const std::optional<QString> &error)
{
    update([&](AdminSettingsPanelState &state) {
        if (error)
            state.fieldErrors.insert(path, *error);
        else
            state.fieldErrors.remove(path);
    });
}

QString AdminSettingsPanelController::storeCurrency() const
{
    const SessionContext session = m_container.read(sessionContextProvider);
    const std::optional<QString> code =
        session.selectedStore() ? session.selectedStore()->currency() : std::nullopt;
    return code && !code->trimmed().isEmpty() ? code->trimmed() : u"MVR"_s;
}

void AdminSettingsPanelController::showError(const QString &message)
{
    update([&](AdminSettingsPanelState &state) { state.error = message; });
}

std::optional<QString> AdminSettingsPanelController::paymentStoreSlug() const
{
    const SessionContext session = m_container.read(sessionContextProvider);
    std::optional<QString> storeSlug;
    if (session.selectedStore())
        storeSlug = session.selectedStore()->slug();
    return kelvra::paymentStoreSlug(storeSlug, m_state.sectionData);
}

void AdminSettingsPanelController::mergeIntoSection(const Json &changes)
{
    update([&changes](AdminSettingsPanelState &state) {
        if (!state.sectionData.is_object())
            state.sectionData = Json::object();
        for (const auto &[key, value] : changes.items())
            state.sectionData[key] = value;
    });
}

void AdminSettingsPanelController::replaceSection(Json data)
{
    update([&data](AdminSettingsPanelState &state) { state.sectionData = std::move(data); });
}

QCoro::Task<> AdminSettingsPanelController::showLogsPage(int page)
{
    update([page](AdminSettingsPanelState &state) { state.logsPage = page; });
    auto loading = load();
    co_await std::move(loading);
}

void AdminSettingsPanelController::setNotificationTab(int index)
{
    update([index](AdminSettingsPanelState &state) { state.notificationTab = index; });
}

QCoro::Task<Json> AdminSettingsPanelController::sendSave(std::shared_ptr<AdminSettingsApi> api,
                                                         AdminSettingsSection section, Json body,
                                                         std::optional<QString> token)
{
    if (section == AdminSettingsSection::general)
        co_return co_await api->updateGeneralSettings(std::move(body), m_state.pendingLogo,
                                                      m_state.pendingFavicon, std::move(token));
    const std::optional<AdminSettingsDocument> document =
        adminSettingsSectionReads(section).document;
    if (!document)
        throw std::logic_error("This section has no save.");
    co_return co_await api->updateDocument(*document, std::move(body), std::move(token));
}

QCoro::Task<> AdminSettingsPanelController::save()
{
    const TaskScope::Token life = m_tasks.token();
    if (!shown(life) || !meta().canSave || m_state.busy)
        co_return;
    update([](AdminSettingsPanelState &state) { state.error.reset(); });
    const AdminSettingsSection section = m_state.section;
    const QString title = meta().title;
    // A refused field text is never sent as something else.
    if (!m_state.fieldErrors.isEmpty()) {
        const QString why = m_state.fieldErrors.first();
        update([&why](AdminSettingsPanelState &state) { state.error = why; });
        co_return;
    }
    // A field that may not be blank, left blank from the start, is not sent either.
    const QHash<QString, QString> required = adminSettingsRequiredFields(section);
    const Json form = formPayload();
    for (auto it = required.cbegin(); it != required.cend(); ++it) {
        const Json &value = json::member(form, it.key().toStdString());
        const QString text = value.is_string() ? json::toQString(value) : QString();
        if (const std::optional<QString> blank = requiredTextError(text, it.value())) {
            update([&blank](AdminSettingsPanelState &state) { state.error = blank; });
            co_return;
        }
    }
    if (section == AdminSettingsSection::general) {
        const SlugState slug = slugState();
        if (!slug.canSave()) {
            update([&slug](AdminSettingsPanelState &state) { state.error = slug.saveError(); });
            co_return;
        }
    }
    // A save asks before sending and never after a refusal.
    const std::unique_ptr<StepUpWriteAccess> access =
        writeAccess(savePermission(section), /*retryRefused=*/false);
    std::optional<QString> token;
    if (!access->hasPermission()) {
        auto asking = access->token();
        token = co_await std::move(asking);
        if (!token || !shown(life))
            co_return;
    }
    update([](AdminSettingsPanelState &state) { state.busy = true; });

    ProviderContainer &container = m_container;
    const std::shared_ptr<AdminSettingsApi> api = container.read(adminSettingsApiProvider);
    std::optional<Json> answer;
    std::exception_ptr failure;
    try {
        auto sending = access->withRefusalRetry<Json>(
            token, [this, api, section, body = savePayload()](std::optional<QString> given) {
                return sendSave(api, section, body, std::move(given));
            });
        answer = co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (answer) {
        // The write is committed: what other areas hold of it is refreshed, panel or not.
        try {
            auto refreshing = refreshAfterAdminSettingsSave(container, section);
            co_await std::move(refreshing);
        } catch (...) {
        }
    }
    if (!shown(life))
        co_return;
    if (answer) {
        update([&](AdminSettingsPanelState &state) {
            state.sectionData = editablePayload(*answer);
            if (section == AdminSettingsSection::notifications)
                state.changeSnapshot = QString::fromStdString(state.sectionData.dump());
            state.pendingLogo.reset();
            state.pendingFavicon.reset();
        });
        notice(title + u" saved"_s);
    } else {
        update([&](AdminSettingsPanelState &state) {
            state.error = adminSettingsFailureText(failure);
        });
    }
    update([](AdminSettingsPanelState &state) { state.busy = false; });
}

QCoro::Task<> AdminSettingsPanelController::runAction(QString name)
{
    const TaskScope::Token life = m_tasks.token();
    if (!shown(life) || m_state.busy)
        co_return;
    update([](AdminSettingsPanelState &state) {
        state.busy = true;
        state.error.reset();
    });
    const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
    std::exception_ptr failure;
    try {
        if (name == u"process_abandoned_carts"_s) {
            auto sending = api->processAbandonedCarts();
            co_await std::move(sending);
        } else if (name == u"reset_receipt_settings"_s) {
            auto sending = api->resetReceiptSettings();
            co_await std::move(sending);
        } else {
            throw std::invalid_argument("Unknown section action.");
        }
        if (!shown(life))
            co_return;
        notice(u"Action completed"_s, std::chrono::seconds(4));
        auto loading = load();
        co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!shown(life))
        co_return;
    update([&](AdminSettingsPanelState &state) {
        if (failure)
            state.error = adminSettingsFailureText(failure);
        state.busy = false;
    });
}

} // namespace kelvra
