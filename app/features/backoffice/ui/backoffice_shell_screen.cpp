#include "features/backoffice/ui/backoffice_shell_screen.h"

#include "features/auth/state/auth_provider.h"
#include "features/backoffice/state/storefront_setup_check.h"
#include "features/backoffice/ui/backoffice_more_sheet.h"
#include "features/backoffice/ui/backoffice_rail.h"
#include "features/backoffice/ui/backoffice_shell_view.h"
#include "features/backoffice/ui/storefront_welcome_dialog.h"
#include "features/reports/state/report_tabs_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/shell/adaptive_bottom_nav_bar.h"
#include "ui_common/shell/chrome.h"
#include "ui_common/shell/support_chat_launcher.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kBottomBarCount = 4;
const QString kPinLogin = u"/pin-login"_s;

} // namespace

BackofficeShellScreen::BackofficeShellScreen(ProviderContainer &container, Router &router,
                                             QWidget *content, BackofficeShellActions actions,
                                             QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_actions(std::move(actions))
    , m_content(content)
{
    setObjectName(u"backofficeShell"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_rail = new BackofficeRail(
        m_railExpanded, [this](bool expanded) { m_railExpanded = expanded; }, this);
    row->addWidget(m_rail);
    m_railDivider = divider(this, Qt::Vertical);
    row->addWidget(m_railDivider);
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(content, 1);
    row->addLayout(m_column, 1);

    m_session = m_container.listen(authProvider,
                                   [this](const AuthState *, const AuthState &) { rebuild(); });
    connect(&router, &Router::changed, this, &BackofficeShellScreen::rebuild);
    m_wide = width() >= kRailBreakpoint;
    rebuild();

    // Floats over the pages at the right edge in both layouts.
    m_launcher = new SupportChatLauncher(m_container, this);
    m_launcher->attachTo(this);
}

BackofficeShellScreen::~BackofficeShellScreen()
{
    m_session.close();
}

BottomSheet *BackofficeShellScreen::moreSheet() const
{
    return m_sheet;
}

StorefrontWelcomeDialog *BackofficeShellScreen::storefrontWelcome() const
{
    return m_welcome;
}

QString BackofficeShellScreen::storeName() const
{
    const AuthState session = m_container.read(authProvider);
    const auto &store = session.selectedStore();
    return store ? store->name() : u"Backoffice"_s;
}

QString BackofficeShellScreen::staffName() const
{
    const AuthState session = m_container.read(authProvider);
    const auto &staff = session.staff();
    return staff ? staff->name() : u"Staff"_s;
}

BackofficeShellView BackofficeShellScreen::view() const
{
    BackofficeShellView view;
    view.storeName = storeName();
    view.staffName = staffName();
    view.destinations = m_visible;
    view.current = m_current;
    view.goTo = [self = QPointer<BackofficeShellScreen>(const_cast<BackofficeShellScreen *>(this))](
                    int index) {
        if (self)
            self->goToDestination(index);
    };
    view.showAccountMenu = m_actions.showAccountMenu;
    ProviderContainer *container = &m_container;
    QPointer<Router> router = m_router;
    view.makeBell = [container, router](QWidget *parent) -> QWidget * {
        if (!router)
            return nullptr;
        return chrome::notificationBell(*container, *router, parent);
    };
    return view;
}

void BackofficeShellScreen::rebuild()
{
    const AuthState session = m_container.read(authProvider);
    m_themeRedraw.drawn();
    // A destination whose screen is not built is not offered; nor the reports while none of the
    // user's report tabs is.
    const BuiltScreens built = m_container.read(builtScreensProvider);
    const QStringList reportTabs = m_container.read(reportTabScreensProvider);
    const bool reportsBuilt =
        std::any_of(reportTabs.begin(), reportTabs.end(),
                    [&built](const QString &tab) { return built.contains(tab); });
    m_visible.clear();
    for (const BackofficeDestination &d : visibleBackofficeDestinations(session)) {
        if (d.path == u"/backoffice/reports"_s && !reportsBuilt)
            continue;
        if (m_router && built.offers(*m_router, d.path))
            m_visible.append(d);
    }
    m_current =
        currentBackofficeDestination(m_visible, m_router ? m_router->location() : QString());

    if (!m_welcomeScheduled) {
        // After the frame this build makes, as the welcome is a question about the session.
        m_welcomeScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_welcomeScheduled = false;
            m_tasks.start(considerStorefrontWelcome(), u"[Backoffice] storefront welcome"_s);
        });
    }

    m_rail->setVisible(m_wide);
    m_railDivider->setVisible(m_wide);
    if (m_wide)
        m_rail->present(view());

    if (m_bottomBar) {
        // Its item may be the one whose tap started this rebuild.
        m_column->removeWidget(m_bottomBar);
        m_bottomBar->hide();
        m_bottomBar->deleteLater();
        m_bottomBar = nullptr;
    }
    if (m_wide)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    QList<AdaptiveBottomNavDestination> items;
    for (int i = 0; i < qMin<int>(kBottomBarCount, m_visible.size()); ++i) {
        const BackofficeDestination &d = m_visible[i];
        items.append({lineIcon(d.icon, colors.onSurfaceVariant),
                      lineIcon(d.icon, colors.primary, QColor(), LineIconForm::filled), d.label,
                      0});
    }
    const int selected = m_current >= 0 && m_current < kBottomBarCount ? m_current : -1;
    QPointer<BackofficeShellScreen> self(this);
    m_bottomBar = new AdaptiveBottomNavBar(
        items, selected,
        [self](int index) {
            if (self)
                self->goToDestination(index);
        },
        [self] {
            if (self)
                self->m_tasks.start(self->openMoreSheet(), u"[Backoffice] more sheet"_s);
        },
        m_current >= kBottomBarCount, this);
    m_column->addWidget(m_bottomBar);
    if (m_launcher)
        m_launcher->raise();
}

void BackofficeShellScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

void BackofficeShellScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= kRailBreakpoint;
    if (wide != m_wide) {
        m_wide = wide;
        rebuild();
    }
}

void BackofficeShellScreen::goToDestination(int index)
{
    if (index < 0 || index >= m_visible.size() || !m_router)
        return;
    const QString &path = m_visible[index].path;
    if (m_router->location() == path)
        return;
    m_router->go(path);
}

QCoro::Task<> BackofficeShellScreen::openMoreSheet()
{
    if (m_sheet)
        co_return;
    QPointer<BackofficeShellScreen> self(this);
    auto *sheet = new BottomSheet(this);
    sheet->setObjectName(u"moreBottomSheet"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    int chosen = -1;
    bool lock = false;
    QPointer<BottomSheet> guard(sheet);
    auto *content = new BackofficeMoreSheet(view(), kBottomBarCount, [guard, &lock] {
        lock = true;
        if (guard)
            guard->accept();
    });
    connect(content, &BackofficeMoreSheet::destinationChosen, sheet, [guard, &chosen](int i) {
        chosen = i;
        if (guard)
            guard->accept();
    });
    sheet->setContent(content);
    auto shown = sheet->execAsync();
    co_await std::move(shown);
    if (!self)
        co_return;
    if (lock) {
        auto locking = lockScreen();
        co_await std::move(locking);
    } else if (chosen >= 0) {
        goToDestination(chosen);
    }
}

QCoro::Task<> BackofficeShellScreen::lockScreen()
{
    QPointer<BackofficeShellScreen> self(this);
    try {
        if (m_actions.lock) {
            auto lock = m_actions.lock;
            co_await lock();
        } else {
            const auto session = m_container.notifier(authProvider);
            co_await session->lock();
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self)
            SnackBar::show(self, AuthNotifier::getErrorMessage(error));
        co_return;
    }
    if (!self || !m_router)
        co_return;
    if (m_router->state().path != kPinLogin)
        m_router->go(kPinLogin);
}

QCoro::Task<> BackofficeShellScreen::considerStorefrontWelcome()
{
    if (!isVisible() || m_welcome)
        co_return;
    // Without the storefront settings panel the welcome would lead nowhere: not offered.
    if (!m_actions.makeStorefrontPanel)
        co_return;
    const AuthState session = m_container.read(authProvider);
    const auto &store = session.selectedStore();
    if (!store || m_consideredStoreId == store->id())
        co_return;
    if (!storefrontWelcomeApplies(session))
        co_return;
    m_consideredStoreId = store->id();

    QPointer<BackofficeShellScreen> self(this);
    try {
        const auto check = m_container.read(storefrontSetupCheckProvider);
        const bool completed = co_await check->isCompleted();
        if (!self || !isVisible() || completed)
            co_return;

        auto closeWhenCompleted = std::make_shared<QPointer<StorefrontWelcomeDialog>>();
        auto onCompleted = [closeWhenCompleted] {
            if (*closeWhenCompleted)
                (*closeWhenCompleted)->accept();
        };
        QWidget *panel = m_actions.makeStorefrontPanel(onCompleted);
        if (!panel || !self)
            co_return;
        auto *dialog = new StorefrontWelcomeDialog(panel, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        *closeWhenCompleted = dialog;
        m_welcome = dialog;
        auto shown = showModal(dialog);
        co_await std::move(shown);
    } catch (...) {
        // Silent: the id is remembered, so this shell does not ask again.
    }
}

} // namespace kelvra

#include "moc_backoffice_shell_screen.cpp"
