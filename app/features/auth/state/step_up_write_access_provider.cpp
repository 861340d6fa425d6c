#include "features/auth/state/step_up_write_access_provider.h"

#include "data/api/request_failure.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "session/session_context.h"

using namespace Qt::StringLiterals;

namespace kelvra {

std::optional<QString> StepUpTokens::usable(const QString &permission, const QDateTime &now,
                                            std::chrono::seconds margin) const
{
    const auto found = m_approvals.constFind(permission);
    if (found == m_approvals.constEnd() || found->token().isEmpty())
        return std::nullopt;
    if (found->expiresAt() <= now.addSecs(margin.count()))
        return std::nullopt;
    return found->token();
}

void StepUpTokens::keep(const QString &permission, const StepUpResult &approval)
{
    m_approvals.insert(permission, approval);
}

void StepUpTokens::drop(const QString &permission)
{
    m_approvals.remove(permission);
}

void StepUpTokens::clear()
{
    m_approvals.clear();
}

SingleFlight<std::optional<StepUpResult>> &StepUpTokens::prompting(const QString &permission)
{
    auto &slot = m_prompts[permission];
    if (!slot)
        slot = std::make_unique<SingleFlight<std::optional<StepUpResult>>>();
    return *slot;
}

namespace {

// Whose approvals the entry holds: a new store, staff member or user starts an empty one.
QString stepUpTokensOwner(const SessionContext &session)
{
    return (session.selectedStore() ? session.selectedStore()->id() : QString()) + u'\n' +
           (session.staff() ? session.staff()->id() : QString()) + u'\n' +
           (session.user() ? session.user()->id() : QString());
}

} // namespace

const Provider<std::shared_ptr<StepUpTokens>> stepUpTokensProvider(
    [](Ref &ref) {
        ref.watchSelect(sessionContextProvider, stepUpTokensOwner);
        return std::make_shared<StepUpTokens>();
    },
    ProviderOptions{u"stepUpTokensProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

QCoro::Task<> forgetStepUpTokens(ProviderContainer *container)
{
    if (container->exists(stepUpTokensProvider))
        container->read(stepUpTokensProvider)->clear();
    co_return;
}

const StoreScopedForget kStepUpTokensForget(ForgetStage::repositories, 5,
                                            [](ProviderContainer *container, LifeToken) {
                                                return forgetStepUpTokens(container);
                                            });

} // namespace

StepUpWriteAccess::StepUpWriteAccess(ProviderContainer &container, QString permission,
                                     QString title, QString message, StepUpPrompter prompter,
                                     Options options)
    : m_container(container)
    , m_permission(std::move(permission))
    , m_title(std::move(title))
    , m_message(std::move(message))
    , m_prompter(std::move(prompter))
    , m_options(options)
{}

bool StepUpWriteAccess::hasPermission() const
{
    const SessionContext session = m_container.read(sessionContextProvider);
    return session.hasPermission(m_permission) ||
           session.hasPermission(m_permission + u":elevated"_s);
}

void StepUpWriteAccess::forgetToken()
{
    m_container.read(stepUpTokensProvider)->drop(m_permission);
}

QCoro::Task<std::optional<QString>> StepUpWriteAccess::token()
{
    const std::shared_ptr<StepUpTokens> tokens = m_container.read(stepUpTokensProvider);
    if (m_options.cacheToken) {
        const QDateTime now = m_container.read(clockProvider)->now();
        if (std::optional<QString> kept = tokens->usable(m_permission, now, kReuseMargin))
            co_return kept;
        tokens->drop(m_permission);
    }
    if (!m_prompter)
        co_return std::nullopt;
    StepUpPrompt prompt{{m_permission}, m_message, m_title};
    StepUpPrompter prompter = m_prompter;
    const bool cache = m_options.cacheToken;
    const QString permission = m_permission;
    // The prompt belongs to the entry, not to this object: a second write joins it even when
    // the first writer has gone meanwhile.
    auto asking = tokens->prompting(permission)
                      .run([tokens, prompter, prompt, cache,
                            permission]() -> QCoro::Task<std::optional<StepUpResult>> {
                          auto shown = prompter(prompt);
                          std::optional<StepUpResult> approval = co_await std::move(shown);
                          if (approval && cache)
                              tokens->keep(permission, *approval);
                          co_return approval;
                      });
    const std::optional<StepUpResult> approval = co_await std::move(asking);
    if (!approval)
        co_return std::nullopt;
    co_return std::optional<QString>(approval->token());
}

bool StepUpWriteAccess::refusedAuthorisation(const std::exception_ptr &failure)
{
    const std::optional<int> status = failureStatus(failure);
    return status == 401 || status == 403;
}

ElevatedWriteAccess::ElevatedWriteAccess(ProviderContainer &container, StepUpPrompter prompter)
    : ElevatedWriteAccess(container, u"settings:write"_s, u"Page management confirmation"_s,
                          u"Confirm with a manager PIN or your account password to manage "
                          u"storefront pages."_s,
                          std::move(prompter))
{}

ElevatedWriteAccess::ElevatedWriteAccess(ProviderContainer &container, QString permission,
                                         QString title, QString message, StepUpPrompter prompter)
    : StepUpWriteAccess(container, std::move(permission), std::move(title), std::move(message),
                        std::move(prompter))
{}

ThemeWriteAccess::ThemeWriteAccess(ProviderContainer &container, StepUpPrompter prompter)
    : ElevatedWriteAccess(container, u"themes:write"_s, u"Theme management confirmation"_s,
                          u"Confirm with a manager PIN or your account password to manage "
                          u"storefront themes."_s,
                          std::move(prompter))
{}

} // namespace kelvra
