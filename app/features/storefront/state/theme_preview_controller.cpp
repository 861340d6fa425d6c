#include "features/storefront/state/theme_preview_controller.h"

#include "data/api/endpoints/admin_settings_api.h"
#include "data/api/endpoints/admin_settings_api_provider.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/state/provider_container.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

ThemePreviewSetup themePreviewSetupFor(ProviderContainer &container, QString themeId,
                                       std::optional<QString> storefrontUrl)
{
    ThemePreviewSetup setup;
    setup.themeId = std::move(themeId);
    setup.storefrontUrl = storefrontUrl;
    // The client of the moment: a store switch gives a new one.
    ProviderContainer *held = &container;
    setup.requestLink = [held](QString theme, QString page,
                               std::optional<QString> token) -> QCoro::Task<Json> {
        const std::shared_ptr<AdminSettingsApi> api = held->read(adminSettingsApiProvider);
        auto asking = api->getThemePreviewUrl(std::move(theme), std::move(page), std::move(token));
        co_return co_await std::move(asking);
    };
    setup.openExternal = container.read(externalUrlOpenerProvider);
    setup.origins = ThemePreviewOrigins::of(container.read(envConfigProvider), storefrontUrl);
    return setup;
}

ThemePreviewController::ThemePreviewController(ThemePreviewSetup setup)
    : m_setup(std::move(setup))
{
    m_setup.origins.storefrontUrl = m_setup.storefrontUrl;
}

ThemePreviewController::~ThemePreviewController()
{
    m_tasks.end();
}

bool ThemePreviewController::prepare()
{
    const QString page = m_setup.selectedPage ? m_setup.selectedPage() : u"home"_s;
    std::optional<QUrl> start =
        themePreviewStartAddress(m_setup.storefrontUrl, m_setup.themeId, page);
    if (!start)
        return false;
    m_address = std::move(start);
    return true;
}

void ThemePreviewController::attachView(std::function<void(const QUrl &)> load)
{
    m_load = std::move(load);
}

bool ThemePreviewController::allowsNavigation(const QUrl &request) const
{
    return m_address &&
           allowsThemePreviewNavigation(request, *m_address, m_setup.origins.environment);
}

QCoro::Task<std::optional<QUrl>> ThemePreviewController::signedPreviewUri()
{
    const TaskScope::Token life = m_tasks.token();
    // Copies: this may be gone after an await.
    const ThemePreviewLinkRequest request = m_setup.requestLink;
    const QString themeId = m_setup.themeId;
    const QString page = m_setup.selectedPage ? m_setup.selectedPage() : u"home"_s;
    const ThemePreviewOrigins origins = m_setup.origins;
    StepUpWriteAccess *access = m_setup.access;

    Json answer;
    std::exception_ptr refused;
    try {
        auto asking = request(themeId, page, std::nullopt);
        answer = co_await std::move(asking);
    } catch (...) {
        refused = std::current_exception();
        if (!StepUpWriteAccess::refusedAuthorisation(refused) || !access)
            throw;
    }
    if (!life)
        co_return std::nullopt;
    if (refused) {
        auto approved = access->run<Json>([request, themeId, page](std::optional<QString> token) {
            return request(themeId, page, std::move(token));
        });
        std::optional<Json> again = co_await std::move(approved);
        if (!again || !life)
            co_return std::nullopt;
        answer = std::move(*again);
    }
    co_return std::optional<QUrl>(themePreviewLinkOf(answer, origins));
}

QCoro::Task<> ThemePreviewController::loadPreview()
{
    if (!hasView())
        co_return;
    const TaskScope::Token life = m_tasks.token();
    std::exception_ptr failure;
    try {
        auto signing = signedPreviewUri();
        const std::optional<QUrl> link = co_await std::move(signing);
        if (!link || !life || !hasView())
            co_return;
        // The address first, so the navigation rule already compares with the new page.
        m_address = *link;
        m_load(*link);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && life)
        fail(failure);
}

QCoro::Task<> ThemePreviewController::preview()
{
    const TaskScope::Token life = m_tasks.token();
    std::exception_ptr failure;
    try {
        auto signing = signedPreviewUri();
        const std::optional<QUrl> link = co_await std::move(signing);
        if (!link || !life)
            co_return;
        if (!m_setup.openExternal || !m_setup.openExternal(*link))
            throw std::logic_error("Bad state: Could not open the theme preview.");
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && life)
        fail(failure);
}

void ThemePreviewController::refresh()
{
    m_tasks.start(loadPreview(), u"theme preview load"_s);
}

void ThemePreviewController::openInBrowser()
{
    m_tasks.start(preview(), u"theme preview in the browser"_s);
}

void ThemePreviewController::fail(std::exception_ptr failure)
{
    if (m_setup.showFailure)
        m_setup.showFailure(std::move(failure));
}

} // namespace kelvra
