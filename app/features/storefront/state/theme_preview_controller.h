#pragma once
// The theme editor's live preview without its widgets: the signed link the server issues per
// theme and page (asked again with a step-up token after a 401 or 403), the address on show
// that the navigation rule compares with, the device width, and the three ways a link is
// used: loaded into the embedded view, or opened in the browser.
//
// The editor owns it and lends it what it needs (its selected page, its write access, its way
// of wording a failure into its banner); the pane attaches the view once one exists.

#include "features/auth/state/step_up_write_access_provider.h"
#include "features/storefront/state/theme_preview_rules.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

// GET the theme's preview-url path with the query "page", with a step-up token or none.
using ThemePreviewLinkRequest = std::function<QCoro::Task<Json>(
    QString themeId, QString page, std::optional<QString> elevatedToken)>;

struct ThemePreviewSetup {
    QString themeId;
    std::optional<QString> storefrontUrl;
    // The page being edited ("home" when not given).
    std::function<QString()> selectedPage;
    ThemePreviewLinkRequest requestLink;
    // The editor's, which outlives this; none: a refused request is passed on.
    StepUpWriteAccess *access = nullptr;
    // Shows a failure in the editor's banner, worded as the editor words failures.
    std::function<void(std::exception_ptr)> showFailure;
    ExternalUrlOpener openExternal;
    ThemePreviewOrigins origins;
};

// The setup's parts that come from the program: the retail backend's preview-link request,
// the browser, and the hosts a preview may come from. The editor adds its page, write access
// and banner.
ThemePreviewSetup themePreviewSetupFor(ProviderContainer &container, QString themeId,
                                       std::optional<QString> storefrontUrl);

class ThemePreviewController {
public:
    explicit ThemePreviewController(ThemePreviewSetup setup);
    ~ThemePreviewController();
    ThemePreviewController(const ThemePreviewController &) = delete;
    ThemePreviewController &operator=(const ThemePreviewController &) = delete;

    // The address on show: the start address after prepare(), then each signed link loaded.
    const std::optional<QUrl> &address() const { return m_address; }
    const QString &device() const { return m_device; }
    void setDevice(const QString &device) { m_device = device; }

    // Sets the start address from the storefront address; false when that does not parse.
    bool prepare();
    // How a link reaches the view; set once the view exists.
    void attachView(std::function<void(const QUrl &)> load);
    bool hasView() const { return bool(m_load); }
    // The navigation rule against the address on show.
    bool allowsNavigation(const QUrl &request) const;

    // The signed link of the selected page; none when the step-up was cancelled or the editor
    // closed. Fails with the request's failure, or a state failure for a refused link.
    QCoro::Task<std::optional<QUrl>> signedPreviewUri();
    // A fresh signed link into the view; a failure goes to the banner.
    QCoro::Task<> loadPreview();
    // A fresh signed link in the browser; a failure, or a browser that did not open, goes to
    // the banner.
    QCoro::Task<> preview();

    // loadPreview and preview without waiting, owned by this controller.
    void refresh();
    void openInBrowser();

    // The editor closed: later answers change nothing.
    void close() { m_tasks.end(); }
    TaskScope &tasks() { return m_tasks; }

private:
    void fail(std::exception_ptr failure);

    ThemePreviewSetup m_setup;
    std::optional<QUrl> m_address;
    QString m_device = themePreviewDevices().first();
    std::function<void(const QUrl &)> m_load;
    TaskScope m_tasks;
};

} // namespace kelvra
