// The general section's edits of the panel controller: the store slug with its availability
// check, and the logo and favicon picked, dropped or removed.

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

SlugState AdminSettingsPanelController::slugState() const
{
    SlugState slug;
    slug.current = settingsScalarText(json::member(m_state.sectionData, "slug")).trimmed();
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
        const Json data = json::member(answer, "data");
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

} // namespace kelvra
