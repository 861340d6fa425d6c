#pragma once
// The frame around the register and every back-office page: a side rail on windows 700 or more
// wide, a bottom bar with a "More" sheet below that, and the support tab at the right edge.
// Its destinations follow the session's permissions and leave out screens not built yet; the
// current one follows the router's location. The account menu and the lock action come in
// through BackofficeShellActions. A theme change restyles the rail and the bar.

#include "features/backoffice/ui/backoffice_destination.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace kelvra {

class AdaptiveBottomNavBar;
class BackofficeMoreSheet;
class BackofficeRail;
class BottomSheet;
class ProviderContainer;
class Router;
class StorefrontWelcomeDialog;
class SupportChatLauncher;
struct BackofficeShellView;

struct BackofficeShellActions {
    BackofficeShellActions() = default;
    // Opens the account menu at `anchor`; empty: the button does nothing.
    std::function<void(QWidget *anchor)> showAccountMenu;
    // Locks the till; empty: the session holder's lock().
    std::function<QCoro::Task<>()> lock;
    // The storefront settings panel of the welcome, which calls `onCompleted` once the setup
    // is saved as completed; empty (the panel is not built): no welcome.
    std::function<QWidget *(std::function<void()> onCompleted)> makeStorefrontPanel;
};

class BackofficeShellScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRailBreakpoint = 700;

    // Takes `content` (the shell's page stack) into its layout.
    BackofficeShellScreen(ProviderContainer &container, Router &router, QWidget *content,
                          BackofficeShellActions actions = {}, QWidget *parent = nullptr);
    ~BackofficeShellScreen() override;

    QWidget *content() const { return m_content; }
    bool isRailShown() const { return m_wide; }
    BackofficeRail *rail() const { return m_rail; }
    AdaptiveBottomNavBar *bottomBar() const { return m_bottomBar; } // null on wide windows
    BottomSheet *moreSheet() const;                                 // null unless open
    StorefrontWelcomeDialog *storefrontWelcome() const;             // null unless open

    const QList<BackofficeDestination> &visibleDestinations() const { return m_visible; }
    int currentIndex() const { return m_current; }
    QString storeName() const;
    QString staffName() const;

    // Nothing when outside the visible list or already at the destination's path.
    void goToDestination(int index);
    // Resolves when the sheet has closed and its choice was acted on.
    QCoro::Task<> openMoreSheet();
    // Locks the till and shows the PIN screen; a failure shows its readable text.
    QCoro::Task<> lockScreen();
    // Once per store for this shell: an administrator of a retail store whose storefront
    // setup is not completed is invited to finish it. Failures are silent.
    QCoro::Task<> considerStorefrontWelcome();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    BackofficeShellView view() const;

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    BackofficeShellActions m_actions;
    Subscription m_session;
    QWidget *m_content;
    BackofficeRail *m_rail = nullptr;
    QWidget *m_railDivider = nullptr;
    QVBoxLayout *m_column = nullptr;
    AdaptiveBottomNavBar *m_bottomBar = nullptr;
    SupportChatLauncher *m_launcher = nullptr;
    QPointer<BottomSheet> m_sheet;
    QPointer<StorefrontWelcomeDialog> m_welcome;
    std::optional<QString> m_consideredStoreId;
    bool m_welcomeScheduled = false;
    QList<BackofficeDestination> m_visible;
    int m_current = 0;
    bool m_wide = true;
    bool m_railExpanded = false;
    TaskScope m_tasks;
    // The rail and the bar are drawn with the theme's colours.
    ThemeRedraw m_themeRedraw{this, [this] { rebuild(); }};
};

} // namespace kelvra
