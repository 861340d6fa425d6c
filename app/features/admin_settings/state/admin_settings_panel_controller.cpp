#include "features/admin_settings/state/admin_settings_panel_controller.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/failure_sentence.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "features/admin_settings/state/currency_settings_rules.h"
#include "features/admin_settings/state/inventory_settings_rules.h"
#include "features/admin_settings/state/shipping_settings_rules.h"
#include "features/cart/state/tax_provider.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/products/state/ai_image_settings_provider.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/field_rules.h"
#include "session/session_context.h"

#include <algorithm>
#include <exception>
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

Json adminSettingsMember(const Json &map, const char *key)
{
    if (!map.is_object())
        return Json();
    const auto found = map.find(key);
    return found == map.end() ? Json() : *found;
}

// The write, then the selling side's tax rules emptied and loaded again; a failing refresh
// leaves the committed write a success.
QCoro::Task<Json> adminSettingsTaxWriteThenRefresh(ProviderContainer *container,
                                                   AdminSettingsPanelController::Write write,
                                                   std::shared_ptr<AdminSettingsApi> api,
                                                   std::optional<QString> token)
{
    auto writing = write(std::move(api), std::move(token));
    Json answer = co_await std::move(writing);
    try {
        auto refresh = refreshAfterAdminSettingsSave(*container, AdminSettingsSection::tax);
        co_await std::move(refresh);
    } catch (...) {
    }
    co_return answer;
}

// How far a currency Save got: the next step to send and each attach's key.
struct CurrencySaveProgress {
    qsizetype next = 0;
    bool defaultSent = false;
    QHash<QString, QString> keys;
};

QCoro::Task<Json> adminSettingsSendCurrencies(CurrencySavePlan plan,
                                              std::shared_ptr<CurrencySaveProgress> progress,
                                              std::shared_ptr<AdminSettingsApi> api,
                                              std::optional<QString> token)
{
    Json answer = Json::object();
    // A retry after a refusal goes on from the refused step: what went before is saved.
    for (; progress->next < plan.steps.size(); ++progress->next) {
        const CurrencySaveStep &step = plan.steps.at(progress->next);
        auto sending = step.attach ? api->attachStoreCurrency(step.body, token,
                                                              progress->keys.value(step.code))
                                   : api->updateStoreCurrency(step.code, step.body, token);
        answer = co_await std::move(sending);
    }
    if (!plan.defaultCode.isEmpty() && !progress->defaultSent) {
        auto sending = api->setDefaultStoreCurrency(plan.defaultCode, token);
        answer = co_await std::move(sending);
        progress->defaultSent = true;
    }
    co_return answer;
}

// The first message of each field of a refusal's "errors" ({"name": ["..."]}), read from the
// answer the failure carries, or from the error family under it.
QMap<QString, QString> adminSettingsFieldErrors(std::exception_ptr failure)
{
    QMap<QString, QString> out;
    const auto read = [&out](const Json &errors) {
        if (!errors.is_object())
            return;
        for (const auto &[field, value] : errors.items()) {
            const Json first = value.is_array() && !value.empty() ? value.front() : value;
            if (first.is_string() && !out.contains(QString::fromStdString(field)))
                out.insert(QString::fromStdString(field), json::toQString(first));
        }
    };
    if (!failure)
        return out;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        if (request.response())
            read(json::member(request.response()->body, "errors"));
        if (out.isEmpty() && request.error()) {
            try {
                std::rethrow_exception(request.error());
            } catch (const ApiException &api) {
                if (api.errors())
                    read(*api.errors());
            } catch (...) {
            }
        }
    } catch (const ApiException &api) {
        if (api.errors())
            read(*api.errors());
    } catch (...) {
    }
    return out;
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
    const Json data = adminSettingsMember(answer, "data");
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
    const auto one = [](QCoro::Task<Json> primary) -> QCoro::Task<LoadResult> {
        co_return LoadResult{co_await std::move(primary), std::nullopt};
    };
    switch (section) {
    case S::general:
        co_return co_await one(api->getGeneralSettings());
    case S::storefront: {
        Json setup = co_await api->getStorefrontSetup();
        Json presets = co_await api->getThemePresets();
        co_return LoadResult{std::move(setup), std::move(presets)};
    }
    case S::checkout:
    case S::customerFields:
        co_return co_await one(api->getCheckoutSettings());
    case S::orders:
        co_return co_await one(api->getOrderSettings());
    case S::payment:
        co_return co_await one(api->getPaymentSettings());
    case S::seo:
        co_return co_await one(api->getSeoSettings());
    case S::menu:
        co_return co_await one(api->getMenuSettings());
    case S::notifications: {
        Json settings = co_await api->getNotificationSettings();
        Json types = co_await api->getNotificationTypes();
        co_return LoadResult{std::move(settings), std::move(types)};
    }
    case S::notificationTypes:
        co_return co_await one(api->getNotificationTypes());
    case S::notificationLogs:
        co_return co_await one(api->getNotificationLogs(m_state.logsPage));
    case S::abandonedCart: {
        Json settings = co_await api->getAbandonedCartSettings();
        Json stats = co_await api->getAbandonedCartStats();
        co_return LoadResult{std::move(settings), std::move(stats)};
    }
    case S::abandonedCarts:
        co_return co_await one(api->listAbandonedCarts({{u"per_page"_s, u"25"_s}}));
    case S::social:
        co_return co_await one(api->listSocialAccounts());
    case S::meta:
        co_return LoadResult{Json::object(), std::nullopt};
    case S::tax: {
        Json settings = co_await api->getTaxSettings();
        Json rates = co_await api->listTaxRates();
        co_return LoadResult{std::move(settings), std::move(rates)};
    }
    case S::shipping: {
        // The rates of the zone kept selected, read after the zones.
        Json zones = co_await api->listShippingZones();
        stillHere();
        const Json current = adminSettingsMember(m_state.sectionData, "selected_zone_id");
        const std::optional<QString> selected = selectedShippingZoneId(
            shippingEntries(editablePayload(zones)),
            current.is_null() ? std::nullopt : std::optional<QString>(settingsScalarText(current)));
        if (!selected)
            co_return LoadResult{std::move(zones), std::nullopt};
        Json rates = co_await api->listShippingZoneRates(*selected);
        co_return LoadResult{std::move(zones), std::move(rates)};
    }
    case S::currencies: {
        Json store = co_await api->listStoreCurrencies();
        Json all = co_await api->listCurrencies();
        co_return LoadResult{std::move(store), std::move(all)};
    }
    case S::inventory: {
        Json settings = co_await api->getInventorySettings();
        Json locations = co_await api->listInventoryLocations();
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
                const QString id = settingsScalarText(adminSettingsMember(rows[i], "id")).trimmed();
                if (adminSettingsMember(rows[i], "id").is_null() || id.isEmpty())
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
    case S::staff: {
        Json staff = co_await api->listStaff({{u"per_page"_s, u"25"_s}});
        Json current = co_await api->getCurrentStaff();
        co_return LoadResult{std::move(staff), std::move(current)};
    }
    case S::redirects:
        co_return co_await one(api->listRedirects({{u"per_page"_s, u"25"_s}}));
    case S::aiImages:
        co_return co_await one(api->getAiImageSettings());
    case S::posConfig: {
        Json config = co_await api->getPosAppConfig();
        Json barcode = co_await api->getBarcodeSettings();
        co_return LoadResult{std::move(config), std::move(barcode)};
    }
    }
    co_return LoadResult{Json::object(), std::nullopt};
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
                const Json current = adminSettingsMember(before, "selected_zone_id");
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
            const Json slug = adminSettingsMember(state.sectionData, "slug");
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
        const Json fields = adminSettingsMember(data, "customer_custom_fields");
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
        const Json fields = adminSettingsMember(data, "customer_custom_fields");
        return Json{{"customer_custom_fields", fields.is_null() ? Json::array() : fields}};
    }
    case S::notifications: {
        Json out = Json::object();
        const auto put = [&](const char *key) {
            const Json value = adminSettingsMember(data, key);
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
        const Json settings = adminSettingsMember(data, "settings");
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

SlugState AdminSettingsPanelController::slugState() const
{
    SlugState slug;
    slug.current = settingsScalarText(adminSettingsMember(m_state.sectionData, "slug")).trimmed();
    slug.asLoaded = m_state.slugAsLoaded;
    slug.checking = m_state.slugChecking;
    slug.result = m_state.slugResult;
    return slug;
}

void AdminSettingsPanelController::changeSlug(const QString &value)
{
    const QString slug = normalizeStoreSlug(value);
    if (m_slugTimer)
        m_slugTimer->stop();
    update([&slug](AdminSettingsPanelState &state) {
        if (!state.sectionData.is_object())
            state.sectionData = Json::object();
        state.sectionData["slug"] = slug.toStdString();
        state.slugResult.reset();
        state.slugChecking = false;
    });
    if (slug.isEmpty() || slug == m_state.slugAsLoaded.value_or(QString()))
        return;
    if (!m_slugTimer)
        m_slugTimer = m_container.read(clockProvider)->createTimer();
    m_slugTimer->start(std::chrono::milliseconds(450), false, [this, slug] {
        m_tasks.start(checkSlugAvailability(slug), u"[AdminSettings] slug check"_s);
    });
}

QCoro::Task<> AdminSettingsPanelController::checkSlugAvailability(QString slug)
{
    const TaskScope::Token life = m_tasks.token();
    if (!shown(life) || slug.isEmpty() || slug == m_state.slugAsLoaded.value_or(QString()))
        co_return;
    update([](AdminSettingsPanelState &state) {
        state.slugChecking = true;
        state.slugResult.reset();
    });
    // Only an answer about the slug still shown lands; a late one for an older slug is dropped.
    const auto stillCurrent = [this, &life, &slug] {
        return shown(life) && slugState().current == slug;
    };
    std::optional<SlugAvailability> result;
    try {
        auto asking = m_container.read(adminSettingsApiProvider)->checkSlug(slug);
        const Json answer = co_await std::move(asking);
        const Json data = adminSettingsMember(answer, "data");
        result = SlugAvailability::fromPayload(data.is_object() ? data : answer);
    } catch (...) {
        result = SlugAvailability{slug, false, u"check_failed"_s};
    }
    if (!stillCurrent())
        co_return;
    update([&result](AdminSettingsPanelState &state) {
        state.slugResult = result;
        state.slugChecking = false;
    });
}

void AdminSettingsPanelController::pickedBrandAsset(BrandAssetKind kind, const QString &fileName,
                                                    qint64 size, const QByteArray &bytes)
{
    if (size > kBrandAssetMaxBytes || bytes.size() > kBrandAssetMaxBytes) {
        update([&fileName](AdminSettingsPanelState &state) {
            state.error = fileName + u" is larger than 5 MB."_s;
        });
        return;
    }
    if (bytes.isEmpty()) {
        update([&fileName](AdminSettingsPanelState &state) {
            state.error = u"Could not read "_s + fileName + u'.';
        });
        return;
    }
    update([&](AdminSettingsPanelState &state) {
        state.error.reset();
        (kind == BrandAssetKind::logo ? state.pendingLogo : state.pendingFavicon) =
            AdminSettingsUploadFile{fileName, bytes};
    });
}

void AdminSettingsPanelController::clearBrandAsset(BrandAssetKind kind)
{
    update([kind](AdminSettingsPanelState &state) {
        (kind == BrandAssetKind::logo ? state.pendingLogo : state.pendingFavicon).reset();
    });
}

void AdminSettingsPanelController::removeBrandAsset(BrandAssetKind kind)
{
    update([kind](AdminSettingsPanelState &state) {
        const bool logo = kind == BrandAssetKind::logo;
        (logo ? state.pendingLogo : state.pendingFavicon).reset();
        if (!state.sectionData.is_object())
            state.sectionData = Json::object();
        state.sectionData[logo ? "logo_url" : "favicon_url"] = nullptr;
        state.sectionData[logo ? "logo_path" : "favicon_path"] = nullptr;
    });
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

QCoro::Task<> AdminSettingsPanelController::createRedirect(Json redirect)
{
    // Made once for this confirmation: the retry after a refusal is the same write.
    const QString key = newIdempotencyKey();
    auto running = runMutation(
        u"redirects:write"_s,
        [redirect = std::move(redirect), key](std::shared_ptr<AdminSettingsApi> api,
                                              std::optional<QString> token) {
            return api->createRedirect(redirect, std::move(token), key);
        },
        u"Redirect created"_s, AfterWrite::reload, {}, std::chrono::seconds(4));
    co_await std::move(running);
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

std::unique_ptr<StepUpWriteAccess>
AdminSettingsPanelController::writeAccess(const QString &permission, bool retryRefused) const
{
    StepUpWriteAccess::Options options;
    options.retryRefused = retryRefused;
    return std::make_unique<StepUpWriteAccess>(
        m_container, permission, meta().title + u" confirmation"_s,
        u"This action requires "_s + permission +
            u". Confirm with a manager PIN or your own account password to continue."_s,
        m_ui.stepUp, options);
}

QCoro::Task<Json> AdminSettingsPanelController::sendSave(std::shared_ptr<AdminSettingsApi> api,
                                                         AdminSettingsSection section, Json body,
                                                         std::optional<QString> token)
{
    using S = AdminSettingsSection;
    switch (section) {
    case S::general:
        co_return co_await api->updateGeneralSettings(std::move(body), m_state.pendingLogo,
                                                      m_state.pendingFavicon, std::move(token));
    case S::checkout:
    case S::customerFields:
        co_return co_await api->updateCheckoutSettings(std::move(body), std::move(token));
    case S::orders:
        co_return co_await api->updateOrderSettings(std::move(body), std::move(token));
    case S::payment:
        co_return co_await api->updatePaymentSettings(std::move(body), std::move(token));
    case S::seo:
        co_return co_await api->updateSeoSettings(std::move(body), std::move(token));
    case S::menu:
        co_return co_await api->updateMenuSettings(std::move(body), std::move(token));
    case S::notifications:
        co_return co_await api->updateNotificationSettings(std::move(body), std::move(token));
    case S::abandonedCart:
        co_return co_await api->updateAbandonedCartSettings(std::move(body), std::move(token));
    case S::tax:
        co_return co_await api->updateTaxSettings(std::move(body), std::move(token));
    case S::inventory:
        co_return co_await api->updateInventorySettings(std::move(body), std::move(token));
    case S::aiImages:
        co_return co_await api->updateAiImageSettings(std::move(body), std::move(token));
    default:
        throw std::logic_error("This section has no save.");
    }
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

QCoro::Task<AdminSettingsWriteOutcome> AdminSettingsPanelController::runMutation(
    QString permission, Write write, QString successMessage, AfterWrite after,
    std::function<QCoro::Task<>()> onSuccess, std::chrono::milliseconds noticeFor)
{
    const TaskScope::Token life = m_tasks.token();
    if (!shown(life))
        co_return AdminSettingsWriteOutcome{};
    const std::unique_ptr<StepUpWriteAccess> access = writeAccess(permission, true);
    std::optional<QString> token;
    if (!access->hasPermission()) {
        auto asking = access->token();
        token = co_await std::move(asking);
        if (!token || !shown(life))
            co_return AdminSettingsWriteOutcome{};
    }
    update([](AdminSettingsPanelState &state) {
        state.busy = true;
        state.error.reset();
    });
    const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
    std::exception_ptr failure;
    bool succeeded = false;
    try {
        auto writing =
            access->withRefusalRetry<Json>(token, [api, write](std::optional<QString> given) {
                return write(api, std::move(given));
            });
        const Json answer = co_await std::move(writing);
        if (!shown(life))
            co_return AdminSettingsWriteOutcome{.saved = true};
        succeeded = true;
        if (after == AfterWrite::storefront) {
            // The whole storefront document comes back beside its store: the wizard shows
            // the domain, theme and checklist from it.
            Json document = editablePayload(answer);
            if (adminSettingsMember(document, "store").is_object())
                update([&document](AdminSettingsPanelState &state) {
                    state.sectionData = std::move(document);
                });
        }
        notice(successMessage, noticeFor);
        if (after == AfterWrite::reload) {
            auto loading = load();
            co_await std::move(loading);
            if (onSuccess && shown(life)) {
                auto following = onSuccess();
                co_await std::move(following);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    AdminSettingsWriteOutcome outcome;
    // A write that went through stays saved even when the reload after it failed.
    outcome.saved = succeeded;
    if (failure && !succeeded) {
        outcome.error = adminSettingsFailureText(failure);
        outcome.fieldErrors = adminSettingsFieldErrors(failure);
        outcome.uncertain = keepsWriteKey(failure);
    }
    if (!shown(life))
        co_return outcome;
    update([&](AdminSettingsPanelState &state) {
        if (failure)
            state.error = adminSettingsFailureText(failure);
        state.busy = false;
    });
    co_return outcome;
}

QCoro::Task<AdminSettingsWriteOutcome> AdminSettingsPanelController::runKeyedCreate(
    std::shared_ptr<RetryKey<Json>> key, Json body,
    std::function<QCoro::Task<AdminSettingsWriteOutcome>(QString key)> create)
{
    if (!key)
        key = std::make_shared<RetryKey<Json>>();
    auto creating = create(key->sending(body));
    AdminSettingsWriteOutcome outcome = co_await std::move(creating);
    // Only a body the server answered with a refusal goes under a new key once it changes.
    if (!outcome.saved && outcome.error && !outcome.uncertain)
        key->refused(std::move(body));
    co_return outcome;
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::runTaxRateMutation(Write write, QString successMessage)
{
    // A committed rate write changes what the till charges: its tax rules are read again, as
    // after a settings save, whether or not the panel is still there.
    ProviderContainer *container = &m_container;
    Write refreshing = [container, write = std::move(write)](std::shared_ptr<AdminSettingsApi> api,
                                                             std::optional<QString> token) {
        return adminSettingsTaxWriteThenRefresh(container, write, std::move(api), std::move(token));
    };
    auto running = runMutation(u"tax:write"_s, std::move(refreshing), std::move(successMessage),
                               AfterWrite::reload, {});
    co_return co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::createTaxRate(Json body, std::shared_ptr<RetryKey<Json>> key)
{
    // The retry after a refused approval is the same write, under the same key.
    auto running = runKeyedCreate(std::move(key), body, [this, body](QString sentKey) {
        return runTaxRateMutation(
            [body, sentKey](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
                return api->createTaxRate(body, std::move(token), sentKey);
            },
            u"Tax rate created"_s);
    });
    co_return co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::saveCurrencies()
{
    CurrencySavePlan plan = currencySavePlan(m_state.sectionData);
    if (plan.error) {
        update([&plan](AdminSettingsPanelState &state) { state.error = plan.error; });
        co_return;
    }
    auto progress = std::make_shared<CurrencySaveProgress>();
    // One key per attach for this confirmation, kept through the retry.
    for (const CurrencySaveStep &step : plan.steps) {
        if (step.attach)
            progress->keys.insert(step.code, newIdempotencyKey());
    }
    auto running = runCurrencyMutation(
        [plan = std::move(plan), progress](std::shared_ptr<AdminSettingsApi> api,
                                           std::optional<QString> token) {
            return adminSettingsSendCurrencies(plan, progress, std::move(api), std::move(token));
        },
        u"Currency settings saved"_s);
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::removeStoreCurrency(Json row)
{
    const QString code = currencyRowCode(row).trimmed();
    if (code.isEmpty())
        co_return;
    if (currencyRowIsLocal(row)) {
        // Never saved: the backend has nothing to remove.
        const QList<Json> rows = currencyRows(m_state.sectionData);
        const qsizetype index = rows.indexOf(row);
        if (index >= 0)
            replaceSection(withoutCurrencyRow(m_state.sectionData, index));
        co_return;
    }
    auto running = runCurrencyMutation(
        [code](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->removeStoreCurrency(code, std::move(token));
        },
        u"Currency removed"_s);
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::selectShippingZone(QString zoneId)
{
    const TaskScope::Token life = m_tasks.token();
    if (!shown(life) || m_state.busy || zoneId.trimmed().isEmpty() ||
        m_state.section != AdminSettingsSection::shipping)
        co_return;
    // The old zone's rates go at once: no action of theirs may reach the new zone's path.
    update([&zoneId](AdminSettingsPanelState &state) {
        if (!state.sectionData.is_object())
            state.sectionData = Json::object();
        state.sectionData["selected_zone_id"] = zoneId.toStdString();
        state.secondaryData.reset();
        state.busy = true;
        state.error.reset();
    });
    std::optional<Json> rates;
    std::exception_ptr failure;
    try {
        auto reading = m_container.read(adminSettingsApiProvider)->listShippingZoneRates(zoneId);
        rates = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!shown(life))
        co_return;
    update([&](AdminSettingsPanelState &state) {
        const bool stillChosen = state.section == AdminSettingsSection::shipping &&
                                 adminSettingsMember(state.sectionData, "selected_zone_id") ==
                                     Json(zoneId.toStdString());
        if (rates && stillChosen)
            state.secondaryData = rates;
        if (failure)
            state.error = adminSettingsFailureText(failure);
        state.busy = false;
    });
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::createShippingZone(Json body, std::shared_ptr<RetryKey<Json>> key)
{
    auto running = runKeyedCreate(std::move(key), body, [this, body](QString sentKey) {
        return runShippingMutation(
            [body, sentKey](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
                return api->createShippingZone(body, std::move(token), sentKey);
            },
            u"Shipping zone created"_s);
    });
    co_return co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::updateShippingZone(QString zoneId, Json body)
{
    if (zoneId.trimmed().isEmpty())
        co_return AdminSettingsWriteOutcome{};
    auto running = runShippingMutation(
        [zoneId, body = std::move(body)](std::shared_ptr<AdminSettingsApi> api,
                                         std::optional<QString> token) {
            return api->updateShippingZone(zoneId, body, std::move(token));
        },
        u"Shipping zone updated"_s);
    co_return co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::deleteShippingZone(QString zoneId)
{
    if (zoneId.trimmed().isEmpty())
        co_return;
    auto running = runShippingMutation(
        [zoneId](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->deleteShippingZone(zoneId, std::move(token));
        },
        u"Shipping zone deleted"_s);
    co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::createShippingRate(QString zoneId, Json body,
                                                 std::shared_ptr<RetryKey<Json>> key)
{
    if (zoneId.trimmed().isEmpty())
        co_return AdminSettingsWriteOutcome{};
    auto running = runKeyedCreate(std::move(key), body, [this, zoneId, body](QString sentKey) {
        return runShippingMutation(
            [zoneId, body, sentKey](std::shared_ptr<AdminSettingsApi> api,
                                    std::optional<QString> token) {
                return api->createShippingZoneRate(zoneId, body, std::move(token), sentKey);
            },
            u"Shipping rate created"_s);
    });
    co_return co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::updateShippingRate(QString zoneId, QString rateId, Json body)
{
    if (zoneId.trimmed().isEmpty() || rateId.trimmed().isEmpty())
        co_return AdminSettingsWriteOutcome{};
    auto running = runShippingMutation(
        [zoneId, rateId, body = std::move(body)](std::shared_ptr<AdminSettingsApi> api,
                                                 std::optional<QString> token) {
            return api->updateShippingZoneRate(zoneId, rateId, body, std::move(token));
        },
        u"Shipping rate updated"_s);
    co_return co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::deleteShippingRate(QString zoneId, QString rateId)
{
    if (zoneId.trimmed().isEmpty() || rateId.trimmed().isEmpty())
        co_return;
    auto running = runShippingMutation(
        [zoneId, rateId](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->deleteShippingZoneRate(zoneId, rateId, std::move(token));
        },
        u"Shipping rate deleted"_s);
    co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome> AdminSettingsPanelController::updateTaxRate(QString rateId,
                                                                                   Json body)
{
    if (rateId.trimmed().isEmpty())
        co_return AdminSettingsWriteOutcome{};
    auto running = runTaxRateMutation(
        [rateId, body = std::move(body)](std::shared_ptr<AdminSettingsApi> api,
                                         std::optional<QString> token) {
            return api->updateTaxRate(rateId, body, std::move(token));
        },
        u"Tax rate updated"_s);
    co_return co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::deleteTaxRate(QString rateId)
{
    if (rateId.trimmed().isEmpty())
        co_return;
    auto running = runTaxRateMutation(
        [rateId](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->deleteTaxRate(rateId, std::move(token));
        },
        u"Tax rate deleted"_s);
    co_await std::move(running);
}

QCoro::Task<>
AdminSettingsPanelController::runStaffMutation(Write write, QString successMessage,
                                               std::function<QCoro::Task<>()> onSuccess)
{
    auto running = runMutation(u"staff:write"_s, std::move(write), std::move(successMessage),
                               AfterWrite::reload, std::move(onSuccess));
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::runCurrencyMutation(Write write, QString successMessage)
{
    auto running = runMutation(u"currency:write"_s, std::move(write), std::move(successMessage),
                               AfterWrite::reload, {});
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::runNotificationMutation(Write write,
                                                                    QString successMessage)
{
    auto running = runMutation(u"settings:write"_s, std::move(write), std::move(successMessage),
                               AfterWrite::nothing, {});
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::runInventoryMutation(Write write,
                                                                 QString successMessage)
{
    auto running = runMutation(u"inventory:write"_s, std::move(write), std::move(successMessage),
                               AfterWrite::reload, {});
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::createInventoryLocation(Json body)
{
    // Made once for this confirmation: the retry after a refusal is the same write.
    const QString key = newIdempotencyKey();
    auto running = runInventoryMutation(
        [body = std::move(body), key](std::shared_ptr<AdminSettingsApi> api,
                                      std::optional<QString> token) {
            return api->createInventoryLocation(body, std::move(token), key);
        },
        u"Inventory location created"_s);
    co_await std::move(running);
}

QCoro::Task<std::optional<Json>> AdminSettingsPanelController::inventoryLocationToEdit(Json row)
{
    const TaskScope::Token life = m_tasks.token();
    const QString locationId = adminSettingsMember(row, "id").is_null()
                                   ? QString()
                                   : settingsScalarText(adminSettingsMember(row, "id")).trimmed();
    if (locationId.isEmpty() || !shown(life))
        co_return std::nullopt;
    update([](AdminSettingsPanelState &state) {
        state.busy = true;
        state.error.reset();
    });
    Json location = row;
    std::optional<QString> error;
    try {
        const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
        auto reading = api->getInventoryLocation(locationId);
        location = editablePayload(co_await std::move(reading));
    } catch (...) {
        error = adminSettingsFailureText(std::current_exception());
    }
    if (!shown(life))
        co_return std::nullopt;
    update([&error](AdminSettingsPanelState &state) {
        if (error)
            state.error = error;
        state.busy = false;
    });
    co_return location;
}

QCoro::Task<> AdminSettingsPanelController::updateInventoryLocation(QString locationId, Json body)
{
    if (locationId.trimmed().isEmpty())
        co_return;
    auto running = runInventoryMutation(
        [locationId, body = std::move(body)](std::shared_ptr<AdminSettingsApi> api,
                                             std::optional<QString> token) {
            return api->updateInventoryLocation(locationId, body, std::move(token));
        },
        u"Inventory location updated"_s);
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::deleteInventoryLocation(QString locationId)
{
    if (locationId.trimmed().isEmpty())
        co_return;
    auto running = runInventoryMutation(
        [locationId](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->deleteInventoryLocation(locationId, std::move(token));
        },
        u"Inventory location deleted"_s);
    co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::runShippingMutation(Write write, QString successMessage)
{
    auto running = runMutation(u"shipping:write"_s, std::move(write), std::move(successMessage),
                               AfterWrite::reload, {});
    co_return co_await std::move(running);
}

QCoro::Task<bool> AdminSettingsPanelController::runStorefrontMutation(Write write,
                                                                      QString successMessage,
                                                                      QString requiredAbility)
{
    auto running = runMutation(std::move(requiredAbility), std::move(write),
                               std::move(successMessage), AfterWrite::storefront, {});
    co_return (co_await std::move(running)).saved;
}

QCoro::Task<bool>
AdminSettingsPanelController::saveStorefrontSetup(Json payload, std::function<void()> onCompleted)
{
    const bool completed = json::member(payload, "completed") == Json(true);
    const TaskScope::Token life = m_tasks.token();
    auto running = runStorefrontMutation(
        [payload](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->updateStorefrontSetup(payload, std::move(token));
        },
        completed ? u"Storefront setup completed"_s : u"Storefront progress saved"_s);
    const bool saved = co_await std::move(running);
    if (saved && completed && onCompleted && shown(life))
        onCompleted();
    co_return saved;
}

QCoro::Task<bool> AdminSettingsPanelController::requestStorefrontDomain(QString domain)
{
    auto running = runStorefrontMutation(
        [domain](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->requestStorefrontDomain(domain, std::move(token));
        },
        u"Domain added. Complete the DNS records next."_s);
    co_return co_await std::move(running);
}

QCoro::Task<bool> AdminSettingsPanelController::verifyStorefrontDomain()
{
    auto running = runStorefrontMutation(
        [](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->verifyStorefrontDomain(std::move(token));
        },
        u"Domain status refreshed"_s);
    co_return co_await std::move(running);
}

QCoro::Task<bool> AdminSettingsPanelController::removeStorefrontDomain()
{
    auto running = runStorefrontMutation(
        [](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->removeStorefrontDomain(std::move(token));
        },
        u"Custom domain removed"_s);
    co_return co_await std::move(running);
}

QCoro::Task<bool> AdminSettingsPanelController::installStorefrontPreset(QString presetKey)
{
    const TaskScope::Token life = m_tasks.token();
    const QString key = newIdempotencyKey();
    auto running = runStorefrontMutation(
        [presetKey, key](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->installThemePreset(presetKey, true, std::move(token), key);
        },
        u"Theme installed and activated"_s, u"themes:write"_s);
    const bool installed = co_await std::move(running);
    if (installed && shown(life)) {
        auto loading = load();
        co_await std::move(loading);
    }
    co_return installed;
}

std::optional<QString> AdminSettingsPanelController::launchExternal(const QString &address) const
{
    const QUrl url(address, QUrl::StrictMode);
    const Environment environment = m_container.read(envConfigProvider).environment;
    if (!url.isValid() || url.scheme().isEmpty() || !isServerWebAddress(url, environment))
        return u"The supplied URL is invalid."_s;
    if (!m_container.read(externalUrlOpenerProvider)(url))
        return u"Unable to open the supplied URL."_s;
    return std::nullopt;
}

} // namespace kelvra
