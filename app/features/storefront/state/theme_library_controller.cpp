#include "features/storefront/state/theme_library_controller.h"

#include "data/api/endpoints/admin_settings_api.h"
#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/failure_sentence.h"
#include "data/api/uncertain_outcome.h"
#include "features/auth/state/step_up_write_access_provider.h"
#include "features/storefront/state/storefront_document.h"
#include "foundation/state/provider_container.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Json themeLibraryMember(const Json &map, const char *key)
{
    if (!map.is_object())
        return Json();
    const auto it = map.find(key);
    return it != map.end() ? *it : Json();
}

} // namespace

QString themeLibraryText(const Json &map, const char *key)
{
    return json::toQString(json::member(map, key));
}

QString themeLibraryName(const Json &theme)
{
    const QString name = themeLibraryText(theme, "name");
    return name.isEmpty() ? u"this theme"_s : name;
}

std::optional<QUrl> themePreviewAddress(const QString &storefrontUrl, const QString &themeId)
{
    const QUrl storefront(storefrontUrl, QUrl::StrictMode);
    if (!storefront.isValid() || storefront.scheme().isEmpty() || storefront.host().isEmpty())
        return std::nullopt;
    QUrl preview;
    preview.setScheme(storefront.scheme());
    preview.setHost(storefront.host());
    preview.setPort(storefront.port());
    preview.setPath(u"/theme-preview"_s);
    preview.setQuery(u"theme="_s + QString::fromUtf8(QUrl::toPercentEncoding(themeId)));
    return preview;
}

std::optional<QUrl> themePreviewImageUrl(const QString &text, const QString &backendBase)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl given(text, QUrl::StrictMode);
    if (!given.isValid())
        return std::nullopt;
    if (!given.scheme().isEmpty())
        return given;
    QUrl base(backendBase);
    const QString path = text.startsWith(u'/') ? text : u'/' + text;
    QUrl out;
    out.setScheme(base.scheme());
    out.setHost(base.host());
    out.setPort(base.port());
    out.setPath(path);
    return out;
}

QColor themeSeedColour(const QString &name)
{
    static const QRgb seeds[] = {0xFF1F6E20, 0xFF9F1239, 0xFF0369A1, 0xFF4338CA,
                                 0xFF92400E, 0xFF334155, 0xFF0F766E};
    quint64 sum = 0;
    for (const QChar unit : name)
        sum += unit.unicode();
    return QColor::fromRgba(seeds[sum % 7]);
}

ThemeLibraryController::ThemeLibraryController(ProviderContainer &container, ThemeLibraryUi ui)
    : m_container(container)
    , m_ui(std::move(ui))
    , m_access(std::make_unique<ThemeWriteAccess>(container, m_ui.stepUp))
{}

ThemeLibraryController::~ThemeLibraryController() = default;

void ThemeLibraryController::update(const std::function<void(ThemeLibraryState &)> &change)
{
    change(m_state);
    if (m_ui.changed)
        m_ui.changed();
}

void ThemeLibraryController::setTab(int tab)
{
    update([tab](ThemeLibraryState &state) { state.tab = tab == 1 ? 1 : 0; });
}

QCoro::Task<> ThemeLibraryController::load()
{
    const TaskScope::Token life = m_tasks.token();
    update([](ThemeLibraryState &state) {
        state.loading = true;
        state.error.reset();
    });
    const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
    std::optional<QString> failure;
    QList<Json> installed;
    QList<Json> presets;
    try {
        // Both reads go out together.
        auto themes = api->listThemes();
        auto catalogue = api->getThemePresets();
        const Json themesAnswer = co_await std::move(themes);
        const Json presetsAnswer = co_await std::move(catalogue);
        installed = storefrontMaps(themeLibraryMember(themesAnswer, "data"));
        const Json data = themeLibraryMember(presetsAnswer, "data");
        presets =
            storefrontMaps(themeLibraryMember(data.is_object() ? data : Json::object(), "presets"));
    } catch (...) {
        failure = failureSentence(std::current_exception());
    }
    if (!life)
        co_return;
    update([&](ThemeLibraryState &state) {
        if (failure) {
            state.error = failure;
        } else {
            state.installed = installed;
            state.presets = presets;
        }
        state.loading = false;
    });
}

QCoro::Task<bool> ThemeLibraryController::mutate(Write write, QString busyItem, QString message)
{
    const TaskScope::Token life = m_tasks.token();
    std::optional<QString> token;
    if (!m_access->hasPermission()) {
        auto asking = m_access->token();
        token = co_await std::move(asking);
        if (!token || !life)
            co_return false;
    }
    update([&busyItem](ThemeLibraryState &state) {
        state.busy = true;
        state.busyItem = busyItem;
        state.error.reset();
    });
    const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
    std::optional<QString> failure;
    try {
        auto writing = m_access->withRefusalRetry<Json>(
            token, [api, write](std::optional<QString> given) { return write(api, given); });
        co_await std::move(writing);
    } catch (...) {
        failure = failureSentence(std::current_exception());
    }
    if (!life)
        co_return false;
    if (failure) {
        update([&failure](ThemeLibraryState &state) {
            state.error = failure;
            state.busy = false;
            state.busyItem.reset();
        });
        co_return false;
    }
    if (m_ui.notice)
        m_ui.notice(message);
    auto loading = load();
    co_await std::move(loading);
    if (!life)
        co_return false;
    update([](ThemeLibraryState &state) {
        state.busy = false;
        state.busyItem.reset();
    });
    co_return true;
}

QCoro::Task<bool> ThemeLibraryController::install(QString presetKey)
{
    const TaskScope::Token life = m_tasks.token();
    const QString key = newIdempotencyKey();
    auto running = mutate(
        [presetKey, key](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->installThemePreset(presetKey, false, std::move(token), key);
        },
        u"preset:"_s + presetKey, u"Theme installed. Activate it when you are ready."_s);
    const bool installed = co_await std::move(running);
    if (installed && life)
        setTab(0);
    co_return installed;
}

QCoro::Task<bool> ThemeLibraryController::activate(Json theme)
{
    const QString id = themeLibraryText(theme, "id");
    auto running = mutate(
        [id](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->activateTheme(id, std::move(token));
        },
        id, themeLibraryName(theme) + u" is now active"_s);
    co_return co_await std::move(running);
}

QCoro::Task<bool> ThemeLibraryController::uninstall(Json theme)
{
    const QString id = themeLibraryText(theme, "id");
    auto running = mutate(
        [id](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->deleteTheme(id, std::move(token));
        },
        id, themeLibraryName(theme) + u" uninstalled"_s);
    co_return co_await std::move(running);
}

} // namespace kelvra
