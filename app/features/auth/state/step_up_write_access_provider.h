#pragma once
// Protected writes. The backend takes some writes only from a staff member who holds the
// permission (or its ":elevated" form), or with a short-lived step-up token that a manager's
// PIN or the person's own password obtains. StepUpWriteAccess decides whether a token is
// needed, asks for one through a prompter (the step-up dialog, behind a seam so the rules run
// without widgets), reuses it while it has more than 30 s left on the Clock, and after a 401 or
// 403 drops it, asks once more and repeats the write once.
//
// Approvals are kept per store, staff member and permission in one store-scoped entry shared by
// every screen: a staff or store change starts an empty one. While a prompt for a permission is
// open, a second write needing the same token waits for its answer instead of opening another.

#include "data/models/step_up_result.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/single_flight.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;

// What the step-up dialog shows: the one permission asked for, its sentence and its title.
struct StepUpPrompt {
    QStringList abilities;
    QString message;
    QString title;
};

// Opens the step-up dialog: the approval, or none when cancelled or the screen has gone.
using StepUpPrompter = std::function<QCoro::Task<std::optional<StepUpResult>>(StepUpPrompt prompt)>;

// The approvals of the signed-in staff member at the selected store, by permission.
class StepUpTokens {
public:
    // The kept token while it expires more than `margin` after `now`.
    std::optional<QString> usable(const QString &permission, const QDateTime &now,
                                  std::chrono::seconds margin) const;
    void keep(const QString &permission, const StepUpResult &approval);
    void drop(const QString &permission);
    void clear();
    // The one prompt of a permission: later askers join the open one.
    SingleFlight<std::optional<StepUpResult>> &prompting(const QString &permission);

private:
    QHash<QString, StepUpResult> m_approvals;
    std::map<QString, std::unique_ptr<SingleFlight<std::optional<StepUpResult>>>> m_prompts;
};

// Store-scoped, and made afresh whenever the store or the staff member changes.
extern const Provider<std::shared_ptr<StepUpTokens>> stepUpTokensProvider;

class StepUpWriteAccess {
public:
    struct Options {
        Options() {}
        // After a 401 or 403, ask once more and repeat the write once (a section's Save: no).
        bool retryRefused = true;
        // Keep and reuse the approval (a screen that asks on every write: no).
        bool cacheToken = true;
    };

    template<typename T> using Request = std::function<QCoro::Task<T>(std::optional<QString>)>;

    static constexpr std::chrono::seconds kReuseMargin{30};

    StepUpWriteAccess(ProviderContainer &container, QString permission, QString title,
                      QString message, StepUpPrompter prompter, Options options = Options());
    virtual ~StepUpWriteAccess() = default;
    StepUpWriteAccess(const StepUpWriteAccess &) = delete;
    StepUpWriteAccess &operator=(const StepUpWriteAccess &) = delete;

    const QString &permission() const { return m_permission; }
    // The signed-in staff member's permissions hold the permission itself or its ":elevated"
    // form, compared exactly; being an administrator counts for nothing.
    bool hasPermission() const;
    // A usable kept token, else the prompt's (joining an open one); none when it was cancelled.
    QCoro::Task<std::optional<QString>> token();
    void forgetToken();

    // Runs `request` with no token when the permission is held, else with a step-up token;
    // none when no token came and nothing was sent. See withRefusalRetry for failures.
    template<typename T> QCoro::Task<std::optional<T>> run(Request<T> request);
    // Runs `request` with `token`. A 401 or 403 answer drops the kept token and, unless the
    // options say no, asks for a new one and runs it once more (no token: the first failure);
    // any other failure, a 500 or one without an answer, passes on with the token kept.
    template<typename T>
    QCoro::Task<T> withRefusalRetry(std::optional<QString> token, Request<T> request);

    // The answer said the write needs another approval.
    static bool refusedAuthorisation(const std::exception_ptr &failure);

private:
    ProviderContainer &m_container;
    QString m_permission;
    QString m_title;
    QString m_message;
    StepUpPrompter m_prompter;
    Options m_options;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Storefront pages: "settings:write".
class ElevatedWriteAccess : public StepUpWriteAccess {
public:
    ElevatedWriteAccess(ProviderContainer &container, StepUpPrompter prompter);

protected:
    ElevatedWriteAccess(ProviderContainer &container, QString permission, QString title,
                        QString message, StepUpPrompter prompter);
};

// The storefront theme editor: "themes:write".
class ThemeWriteAccess : public ElevatedWriteAccess {
public:
    ThemeWriteAccess(ProviderContainer &container, StepUpPrompter prompter);
};

template<typename T> QCoro::Task<std::optional<T>> StepUpWriteAccess::run(Request<T> request)
{
    const std::weak_ptr<bool> alive = m_alive;
    std::optional<QString> given;
    if (!hasPermission()) {
        auto asking = token();
        given = co_await std::move(asking);
        if (!given || alive.expired())
            co_return std::nullopt;
    }
    auto writing = withRefusalRetry<T>(std::move(given), std::move(request));
    co_return std::optional<T>(co_await std::move(writing));
}

template<typename T>
QCoro::Task<T> StepUpWriteAccess::withRefusalRetry(std::optional<QString> token, Request<T> request)
{
    // The owner may go while a request runs; the alive token tells.
    const std::weak_ptr<bool> alive = m_alive;
    std::exception_ptr first;
    try {
        auto attempt = request(token);
        co_return co_await std::move(attempt);
    } catch (...) {
        first = std::current_exception();
    }
    if (!refusedAuthorisation(first) || alive.expired())
        std::rethrow_exception(first);
    forgetToken();
    if (!m_options.retryRefused)
        std::rethrow_exception(first);
    auto asking = this->token();
    const std::optional<QString> fresh = co_await std::move(asking);
    if (!fresh || alive.expired())
        std::rethrow_exception(first);
    auto again = request(fresh);
    co_return co_await std::move(again);
}

} // namespace kelvra
