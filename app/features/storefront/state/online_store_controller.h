#pragma once
// The online store overview without its widgets: the storefront setup document as last read
// (the overview keeps no other copy), the loading flag and the error, and what the overview
// says of it. Loads are not serialised: each sets the flag, the first to end clears it and the
// last to end decides the document or the error. Nothing lands after the controller went.

#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

struct OnlineStoreState {
    Json document = Json::object();
    bool loading = true;
    std::optional<QString> error;
};

// One management row of the overview.
struct OnlineStoreRow {
    QString title;
    QString description;
    QString status;
};

// What the overview shows of a document.
struct OnlineStoreOverview {
    bool setUp = false;
    bool live = false;
    // "Setup required", "Live" or "Coming soon".
    QString pill;
    // The store's "storefront_url", or "Manage your customer storefront".
    QString subtitle;
    // None when the store has no storefront address.
    std::optional<QString> storefrontUrl;
    // The theme "Customize storefront" opens in the editor; none opens the library.
    std::optional<QString> themeId;
    int currentStep = 0;
    QString storeKey;
    // Visibility, Domains, Theme and branding, Pages, Store identity.
    QList<OnlineStoreRow> rows;
};

OnlineStoreOverview onlineStoreOverview(const Json &document);

class OnlineStoreController {
public:
    OnlineStoreController(ProviderContainer &container, std::function<void()> changed);

    const OnlineStoreState &state() const { return m_state; }
    OnlineStoreOverview overview() const { return onlineStoreOverview(m_state.document); }

    QCoro::Task<> load();
    // The wizard opens at `step` for this store next time.
    void holdWizardStep(int step);

    TaskScope &tasks() { return m_tasks; }

private:
    ProviderContainer &m_container;
    std::function<void()> m_changed;
    OnlineStoreState m_state;
    TaskScope m_tasks;
};

} // namespace kelvra
