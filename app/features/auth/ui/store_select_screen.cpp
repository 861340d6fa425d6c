#include "features/auth/ui/store_select_screen.h"

#include "data/api/standalone_http_client.h"
#include "features/auth/state/auth_provider.h"
#include "features/auth/state/store_logo_loader.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/error_snack_bar.h"
#include "features/auth/ui/limited_width_column.h"
#include "features/auth/ui/store_card.h"
#include "features/auth/ui/store_type_presentation.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/log.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kStoreSelectContentWidth = 500;

QString accountName(const AuthState &state)
{
    if (state.platformUser() && !state.platformUser()->name().isEmpty())
        return state.platformUser()->name();
    if (state.user() && !state.user()->name().isEmpty())
        return state.user()->name();
    return u"Unknown"_s;
}

} // namespace

StoreSelectScreen::StoreSelectScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
{
    setObjectName(u"storeSelectScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *appBar = new AppBar(this, {.margins = {8, 8, 16, 8}});
    m_logout = appBar->addButton(
        {.objectName = u"logoutButton"_s, .icon = LineIcon::logout, .toolTip = u"Logout"_s});
    appBar->addTitle(u"Select Store"_s);
    m_account = plainLabel(QString(), appBar);
    m_account->setObjectName(u"accountName"_s);
    m_account->setProperty("muted", true);
    appBar->addWidget(m_account);
    layout->addWidget(appBar);
    connect(m_logout, &QToolButton::clicked, this,
            [this] { m_tasks.start(handleLogout(), u"[Auth] sign out"_s); });

    auto *columnWidget = new LimitedWidthColumn(kStoreSelectContentWidth, this, true);
    layout->addWidget(columnWidget, 1);
    QWidget *body = columnWidget->content();
    QVBoxLayout *column = columnWidget->column();
    column->setSpacing(12);

    auto *heading = new QLabel(u"Choose a store"_s, body);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    column->addWidget(heading);
    auto *line = new QLabel(u"Select the store you want to work in today"_s, body);
    line->setProperty("muted", true);
    column->addWidget(line);

    m_scroll = new QScrollArea(body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);

    m_createNew = makeButton(ButtonKind::outlined, u"Create New Store"_s, body);
    m_createNew->setObjectName(u"createNewStoreButton"_s);
    m_createNew->setIcon(lineIcon(LineIcon::plus, colors.primary));
    column->addWidget(m_createNew);
    connect(m_createNew, &QPushButton::clicked, this, [this] { go(u"/create-store"_s); });
    // Offered once store creation is built.
    m_canCreateStore = container.read(builtScreensProvider).offers(router, u"/create-store"_s);

    m_continue = new BusyButton(u"Continue"_s, body);
    m_continue->setObjectName(u"continueButton"_s);
    setButtonKind(m_continue, ButtonKind::filled);
    m_continue->setFixedHeight(52);
    column->addWidget(m_continue);
    connect(m_continue, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleContinue(), u"[Auth] select store"_s); });

    m_session = m_container.listen(
        authProvider, [this](const AuthState *, const AuthState &next) { onSession(next); });
    rebuild(m_container.read(authProvider));
}

StoreSelectScreen::~StoreSelectScreen()
{
    m_session.close();
}

QList<StoreCard *> StoreSelectScreen::cards() const
{
    if (!m_scroll->widget())
        return {};
    return m_scroll->widget()->findChildren<StoreCard *>();
}

void StoreSelectScreen::select(const QString &key)
{
    m_selection = key;
    for (StoreCard *card : cards())
        card->setSelected(card->key() == key);
    applyBusy(m_container.read(authProvider));
}

void StoreSelectScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_refreshed)
        return;
    m_refreshed = true;
    // Once shown, and only while still shown; the lists update as the session changes.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        m_tasks.start(m_container.notifier(authProvider)->refreshPlatformStores(),
                      u"[Auth] refresh platform stores"_s);
    });
}

void StoreSelectScreen::onSession(const AuthState &next)
{
    rebuild(next);
    if (next.status() == AuthStatus::error && next.errorMessage()) {
        showErrorSnackBar(this, *next.errorMessage());
        // Cleared after the notification round, not from inside it.
        QMetaObject::invokeMethod(
            this, [this] { m_container.notifier(authProvider)->clearError(); },
            Qt::QueuedConnection);
    }
}

void StoreSelectScreen::rebuild(const AuthState &state)
{
    m_account->setText(accountName(state));

    const int scrollPosition = m_scroll->verticalScrollBar()->value();
    auto *content = new QWidget;
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);
    m_emptyState = nullptr;
    m_emptyCreate = nullptr;

    QList<StoreCard *> made;
    if (!state.unifiedStores().isEmpty()) {
        for (const UnifiedStore &store : state.unifiedStores())
            made.append(StoreCard::forUnifiedStore(store, content));
    } else if (!state.platformStores().isEmpty()) {
        for (const PlatformStore &store : state.platformStores())
            made.append(StoreCard::forPlatformStore(store, content));
    }
    for (StoreCard *card : made) {
        card->setSelected(m_selection && card->key() == *m_selection);
        connect(card, &StoreCard::tapped, this, &StoreSelectScreen::select);
        list->addWidget(card);
        loadLogo(card);
    }

    if (made.isEmpty()) {
        const ColorScheme &colors = appliedTheme().colors();
        m_emptyState = new QWidget(content);
        m_emptyState->setObjectName(u"emptyState"_s);
        auto *empty = new QVBoxLayout(m_emptyState);
        empty->setSpacing(8);
        empty->addStretch(1);
        auto *icon = new QLabel(m_emptyState);
        icon->setPixmap(
            lineIconPixmap(LineIcon::storefront, colors.onSurfaceVariant, 64, devicePixelRatioF()));
        empty->addWidget(icon, 0, Qt::AlignHCenter);
        auto *none = new QLabel(u"No stores available"_s, m_emptyState);
        none->setProperty("textStyle", u"titleMedium"_s);
        empty->addWidget(none, 0, Qt::AlignHCenter);
        auto *hint = new QLabel(u"Create a store to get started"_s, m_emptyState);
        hint->setProperty("muted", true);
        hint->setHidden(!m_canCreateStore);
        empty->addWidget(hint, 0, Qt::AlignHCenter);
        m_emptyCreate = makeButton(ButtonKind::outlined, u"Create Store"_s, m_emptyState);
        m_emptyCreate->setObjectName(u"emptyCreateStoreButton"_s);
        m_emptyCreate->setIcon(lineIcon(LineIcon::plus, colors.primary));
        m_emptyCreate->setHidden(!m_canCreateStore);
        empty->addWidget(m_emptyCreate, 0, Qt::AlignHCenter);
        empty->addStretch(2);
        connect(m_emptyCreate, &QPushButton::clicked, this, [this] { go(u"/create-store"_s); });
        list->addWidget(m_emptyState, 1);
    } else {
        list->addStretch(1);
    }
    m_scroll->setWidget(content); // deletes the previous content
    m_scroll->verticalScrollBar()->setValue(scrollPosition);
    m_createNew->setVisible(m_canCreateStore && !made.isEmpty());
    applyBusy(state);
}

void StoreSelectScreen::applyBusy(const AuthState &state)
{
    const bool busy = state.status() == AuthStatus::loading;
    m_continue->setBusy(busy);
    m_continue->setEnabled(!busy && m_selection.has_value());
}

void StoreSelectScreen::loadLogo(StoreCard *card)
{
    if (!card->logoUrl())
        return;
    const QString url = *card->logoUrl();
    if (m_logos.contains(url)) {
        card->setLogo(m_logos.value(url));
        return;
    }
    if (m_loading.contains(url))
        return;
    m_loading.insert(url);
    m_tasks.start(fetchLogo(url), u"[Auth] store logo"_s);
}

QCoro::Task<> StoreSelectScreen::fetchLogo(QString url)
{
    QPointer<StoreSelectScreen> self(this);
    // The loader stays while its request runs, even when the page goes first.
    const std::shared_ptr<StoreLogoLoader> loader = m_container.read(storeLogoLoaderProvider);
    auto load = loader->load(url);
    const QImage image = co_await std::move(load);
    if (!self)
        co_return;
    m_loading.remove(url);
    m_logos.insert(url, image);
    for (StoreCard *card : cards()) {
        if (card->logoUrl() == url)
            card->setLogo(image);
    }
}

QCoro::Task<> StoreSelectScreen::handleContinue()
{
    if (!m_selection)
        co_return;
    const QString selection = *m_selection;
    const AuthState state = m_container.read(authProvider);
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    QPointer<StoreSelectScreen> self(this);
    bool selected = false;
    if (!state.unifiedStores().isEmpty()) {
        const auto &stores = state.unifiedStores();
        const auto found = std::find_if(stores.begin(), stores.end(), [&](const UnifiedStore &s) {
            return storeSelectionKey(s) == selection;
        });
        if (found == stores.end())
            co_return;
        const UnifiedStore store = *found;
        selected = co_await auth->selectUnifiedStore(store);
    } else {
        // A unified key left from an earlier list still finds its store.
        const qsizetype colon = selection.lastIndexOf(u':');
        const QString id = colon >= 0 ? selection.mid(colon + 1) : selection;
        const auto &stores = state.platformStores();
        const auto found = std::find_if(stores.begin(), stores.end(),
                                        [&](const PlatformStore &s) { return s.id() == id; });
        if (found == stores.end())
            co_return;
        const PlatformStore store = *found;
        selected = co_await auth->selectPlatformStore(store);
    }
    if (!self || !selected || !isVisible())
        co_return;
    go(u"/pin-login"_s);
}

QCoro::Task<> StoreSelectScreen::handleLogout()
{
    QPointer<StoreSelectScreen> self(this);
    co_await m_container.notifier(authProvider)->logout();
    if (self && isVisible())
        go(u"/login"_s);
}

void StoreSelectScreen::go(const QString &location)
{
    if (m_router)
        m_router->go(location);
}

} // namespace kelvra

#include "moc_store_select_screen.cpp"
