#pragma once
// The storefront's content pages without their widgets: the list as last read, the loading and
// busy flags, the error that replaces the list, and the writes under "settings:write" through
// ElevatedWriteAccess. A write that succeeds shows its message and reads the list again.
//
// A save answers to the editor that asked for it, which stays open until it succeeded: a
// refusal ("Slug taken") leaves the list as it was and the typed page in the editor.

#include "features/auth/state/step_up_write_access_provider.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AdminSettingsApi;
class ProviderContainer;

struct StorefrontPagesState {
    QList<Json> pages;
    bool loading = true;
    bool busy = false;
    std::optional<QString> error;
};

struct StorefrontPagesUi {
    std::function<void(QString)> notice;
    StepUpPrompter stepUp;
    std::function<void()> changed;
};

// How a save ended.
struct StorefrontPageSaveOutcome {
    bool saved = false;
    // Why it failed; none when it succeeded or nothing was sent (no approval).
    std::optional<QString> error;
    // The failure may not have been a refusal (a time-out, a 5xx): the same key goes again.
    bool keepsKey = false;
};

// A listed page as its card shows it (texts empty when absent).
struct StorefrontPageCard {
    QString id;
    QString title;
    QString slug;
    QString seoDescription;
    // "published"; every other status, scheduled included, is a draft.
    bool published = false;
};
StorefrontPageCard storefrontPageCard(const Json &page);

// What a failed page request says: the answer's "message" when its body is an object, else the
// request's own message; the failure's sentence otherwise.
QString storefrontPagesMessage(std::exception_ptr failure);

class StorefrontPagesController {
public:
    StorefrontPagesController(ProviderContainer &container, StorefrontPagesUi ui);
    ~StorefrontPagesController();

    const StorefrontPagesState &state() const { return m_state; }

    QCoro::Task<> load();
    // POST for a new page (empty `pageId`, under `idempotencyKey`), else PUT to the page.
    QCoro::Task<StorefrontPageSaveOutcome> save(QString pageId, Json body, QString idempotencyKey);
    // False when nothing was deleted; a failure replaces the list with its message.
    QCoro::Task<bool> remove(Json page);

    TaskScope &tasks() { return m_tasks; }

private:
    using Write = std::function<QCoro::Task<Json>(std::shared_ptr<AdminSettingsApi> api,
                                                  std::optional<QString> token)>;
    struct Written {
        // False when no approval came and nothing was sent.
        bool sent = false;
        // Null on success.
        std::exception_ptr failure;
    };
    // Busy while it runs.
    QCoro::Task<Written> write(Write request, QString message);
    void update(const std::function<void(StorefrontPagesState &)> &change);

    ProviderContainer &m_container;
    StorefrontPagesUi m_ui;
    StorefrontPagesState m_state;
    std::unique_ptr<ElevatedWriteAccess> m_access;
    TaskScope m_tasks;
};

} // namespace kelvra
