#pragma once
// The theme library without its widgets: the installed themes and the preset catalogue (read
// together), the write under way and its item, the error that replaces both tabs, and the
// writes (install, activate, uninstall) under "themes:write" through ThemeWriteAccess. A write
// that succeeds shows its message and reads both lists again.

#include "features/auth/state/step_up_write_access_provider.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AdminSettingsApi;
class ProviderContainer;

struct ThemeLibraryState {
    QList<Json> installed;
    QList<Json> presets;
    bool loading = true;
    bool busy = false;
    // The theme id, or "preset:" + key, being written.
    std::optional<QString> busyItem;
    std::optional<QString> error;
    // 0 installed, 1 catalogue.
    int tab = 0;
};

struct ThemeLibraryUi {
    std::function<bool()> isShown;
    std::function<void(QString)> notice;
    StepUpPrompter stepUp;
    std::function<void()> changed;
};

class ThemeLibraryController {
public:
    using Write = std::function<QCoro::Task<Json>(std::shared_ptr<AdminSettingsApi> api,
                                                  std::optional<QString> token)>;

    ThemeLibraryController(ProviderContainer &container, ThemeLibraryUi ui);
    ~ThemeLibraryController();

    const ThemeLibraryState &state() const { return m_state; }
    void setTab(int tab);

    QCoro::Task<> load();
    // {"preset": key, "activate": false}, one Idempotency-Key per call kept through the
    // retry; on success the installed tab shows.
    QCoro::Task<bool> install(QString presetKey);
    QCoro::Task<bool> activate(Json theme);
    QCoro::Task<bool> uninstall(Json theme);

    TaskScope &tasks() { return m_tasks; }

private:
    QCoro::Task<bool> mutate(Write write, QString busyItem, QString message);
    void update(const std::function<void(ThemeLibraryState &)> &change);

    ProviderContainer &m_container;
    ThemeLibraryUi m_ui;
    ThemeLibraryState m_state;
    std::unique_ptr<ThemeWriteAccess> m_access;
    TaskScope m_tasks;
};

// The theme's "name", or "this theme".
QString themeLibraryName(const Json &theme);
// The text form of a member; empty when absent or null.
QString themeLibraryText(const Json &map, const char *key);
// The storefront's preview page of `themeId`: the storefront's scheme, host and port, the path
// "/theme-preview" and only "theme"; none when the storefront address does not parse.
std::optional<QUrl> themePreviewAddress(const QString &storefrontUrl, const QString &themeId);
// A preset's preview image: an address with a scheme as it is, a path on the retail backend
// (`backendBase`) otherwise; none for an empty or unreadable text.
std::optional<QUrl> themePreviewImageUrl(const QString &text, const QString &backendBase);
// The fallback preview's colour: the name's UTF-16 units summed, modulo 7, into seven colours.
QColor themeSeedColour(const QString &name);

} // namespace kelvra
