#include "features/admin_settings/ui/social_media_settings_screen.h"

#include "features/admin_settings/state/social_media_settings_controller.h"
#include "features/admin_settings/ui/admin_settings_approval.h"
#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "foundation/platform/first_frame.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Two chain links: the icon set has no link, and only this button shows one.
QIcon socialMediaLinkIcon(const QColor &color)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2, 8, 11, 8), 4, 4);
    painter.drawRoundedRect(QRectF(11, 8, 11, 8), 4, 4);
    painter.end();
    return QIcon(pixmap);
}

QLabel *socialMediaNote(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"bodyMedium"_s, parent);
    label->setWordWrap(true);
    return label;
}

QLabel *socialMediaHeading(const QString &text, QWidget *parent)
{
    return styledPlainLabel(text, u"titleSmall"_s, parent);
}

// A title over a muted subtitle, then the row's buttons.
QWidget *socialMediaRow(const QString &title, const QString &subtitle,
                        const QList<QPushButton *> &buttons, const QString &name, QWidget *parent)
{
    auto *row = new QFrame(parent);
    row->setObjectName(name);
    row->setProperty("card", true);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 10, 10);
    line->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *heading = styledPlainLabel(title, u"titleSmall"_s, row);
    heading->setObjectName(u"socialMediaRowTitle"_s);
    QLabel *sub = styledPlainLabel(subtitle, u"bodySmall"_s, row);
    sub->setObjectName(u"socialMediaRowSubtitle"_s);
    sub->setProperty("muted", true);
    sub->setWordWrap(true);
    texts->addWidget(heading);
    texts->addWidget(sub);
    line->addLayout(texts, 1);
    for (QPushButton *button : buttons) {
        button->setParent(row);
        line->addWidget(button, 0, Qt::AlignVCenter);
    }
    return row;
}

QCoro::Task<bool> socialMediaConfirmDisconnect(QPointer<QWidget> screen, QString title,
                                               QString text)
{
    if (!screen)
        co_return false;
    auto asking = confirm(screen, title, text, u"Disconnect"_s, u"Cancel"_s, true);
    const bool confirmed = co_await std::move(asking);
    co_return confirmed &&screen;
}

QCoro::Task<> socialMediaFirstLoad(QPointer<SocialMediaSettingsScreen> screen)
{
    co_await afterFirstFrame();
    if (!screen)
        co_return;
    auto refreshing = screen->controller().refresh();
    co_await std::move(refreshing);
}

} // namespace

SocialMediaSettingsScreen::SocialMediaSettingsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"socialMediaSettingsScreen"_s);
    const QPointer<SocialMediaSettingsScreen> self(this);
    SocialMediaSettingsUi ui;
    ui.isShown = [self] { return !self.isNull(); };
    ui.changed = [self] {
        if (self)
            self->render();
    };
    ui.notice = [self](QString text, std::chrono::milliseconds duration) {
        if (!self)
            return;
        SnackBarOptions options;
        options.duration = duration;
        SnackBar::show(self, text, options);
    };
    ui.stepUp = adminSettingsApprovalPrompter(this, container);
    ui.confirmDisconnect = [self](QString title, QString text) {
        return socialMediaConfirmDisconnect(QPointer<QWidget>(self.data()), std::move(title),
                                            std::move(text));
    };
    m_controller = std::make_unique<SocialMediaSettingsController>(container, std::move(ui));

    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QWidget(this);
    header->setObjectName(u"socialMediaHeader"_s);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 10, 12, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(styledPlainLabel(u"Social Media"_s, u"titleMedium"_s, header));
    QLabel *subtitle =
        styledPlainLabel(u"Connect Instagram for your storefront feed."_s, u"bodySmall"_s, header);
    subtitle->setProperty("muted", true);
    texts->addWidget(subtitle);
    headerRow->addLayout(texts, 1);
    m_refresh = new QToolButton(header);
    m_refresh->setObjectName(u"socialMediaRefresh"_s);
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurfaceVariant, colors.outline));
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setToolTip(u"Refresh"_s);
    m_refresh->setAccessibleName(u"Refresh"_s);
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { run(m_controller->refresh(), u"[SocialMedia] refresh"_s); });
    headerRow->addWidget(m_refresh);
    outer->addWidget(header);
    outer->addWidget(divider(this));

    m_body = new QStackedWidget(this);
    m_body->addWidget(makeLoadingPage(u"socialMediaLoading"_s, m_body));
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(u"socialMediaBody"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_body->addWidget(m_scroll);
    outer->addWidget(m_body, 1);

    render();
    run(socialMediaFirstLoad(self), u"[SocialMedia] first load"_s);
}

SocialMediaSettingsScreen::~SocialMediaSettingsScreen()
{
    m_controller->tasks().end();
}

void SocialMediaSettingsScreen::run(QCoro::Task<> step, const QString &origin)
{
    m_controller->tasks().start(std::move(step), origin);
}

void SocialMediaSettingsScreen::render()
{
    const SocialMediaSettingsState &state = m_controller->state();
    m_refresh->setEnabled(!state.loading && !state.busy);
    if (state.loading) {
        m_body->setCurrentIndex(0);
        return;
    }
    m_body->setCurrentIndex(1);
    SocialMediaSettingsShown shown = socialMediaSettingsShown(state);
    if (m_scroll->widget() && shown == m_shown)
        return;
    m_shown = std::move(shown);
    // Made again, at the same scroll position; a button may still be in its click, so the
    // old list goes later.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(content());
    // Once the new list has its size.
    QScrollBar *bar = m_scroll->verticalScrollBar();
    QTimer::singleShot(0, bar, [bar, scrolled] { bar->setValue(scrolled); });
}

QWidget *SocialMediaSettingsScreen::content()
{
    const SocialMediaSettingsState &state = m_controller->state();
    const ColorScheme &colors = appliedTheme().colors();
    auto *list = new QWidget;
    list->setObjectName(u"socialMediaContent"_s);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    if (state.message)
        column->addWidget(new ErrorBanner(*state.message, list));
    if (state.busy)
        column->addWidget(makeBusyBar(u"socialMediaBusy"_s, list));
    const auto button = [this, &state](const QString &text, std::function<QCoro::Task<>()> step) {
        QPushButton *made = makeButton(ButtonKind::outlined, text);
        made->setEnabled(!state.busy);
        connect(made, &QPushButton::clicked, this,
                [this, step = std::move(step)] { run(step(), u"[SocialMedia] write"_s); });
        return made;
    };
    SocialMediaSettingsController *controller = m_controller.get();

    if (state.loaded) {
        column->addWidget(socialMediaNote(
            u"Use an Instagram Business or Creator account linked to a Facebook Page. Personal "
            u"profiles and arbitrary public usernames are not supported. Sign in with Meta in "
            u"your browser, return here, then choose the account."_s,
            list));
        if (state.configured) {
            QPushButton *connectButton = makeButton(
                ButtonKind::filled, socialMediaLinkIcon(colors.onPrimary),
                state.pendingState ? u"Restart connection"_s : u"Connect Instagram or Facebook"_s,
                list);
            connectButton->setObjectName(u"socialMediaConnect"_s);
            connectButton->setEnabled(!state.busy);
            connect(connectButton, &QPushButton::clicked, this,
                    [this] { run(m_controller->connect(), u"[SocialMedia] connect"_s); });
            column->addWidget(connectButton, 0, Qt::AlignLeft);
        } else {
            QLabel *setup = socialMediaNote(
                u"Meta app setup required. Ask your platform administrator to configure "
                u"META_APP_ID, META_APP_SECRET and META_REDIRECT_URI, with approved "
                u"pages_show_list and instagram_basic permissions."_s,
                nullptr);
            auto *card = new FieldCard(setup, list);
            card->setObjectName(u"socialMediaSetupRequired"_s);
            column->addWidget(card);
        }
    }

    if (state.pendingState && !state.connectionId)
        column->addWidget(
            socialMediaNote(u"Waiting for Meta sign-in. Return here after approving access. Use "
                            u"Refresh if account selection does not appear."_s,
                            list));

    if (state.connectionId) {
        column->addWidget(socialMediaHeading(u"Choose an account"_s, list));
        QList<SocialMediaPageView> pages;
        bool anyInstagram = false;
        for (const Json &page : state.pages) {
            pages.append(socialMediaPageView(page));
            anyInstagram = anyInstagram || pages.back().instagram.has_value();
        }
        if (state.pages.empty())
            column->addWidget(socialMediaNote(u"Meta returned no Pages. Check Page access and "
                                              u"approved permissions, then reconnect."_s,
                                              list));
        if (!anyInstagram)
            column->addWidget(socialMediaNote(
                u"No Instagram account was returned. Check its Business/Creator status, Facebook "
                u"Page link and instagram_basic permission."_s,
                list));
        for (const SocialMediaPageView &page : pages) {
            const QString &pageName = page.name;
            if (page.instagram) {
                const QString id = page.instagram->id;
                column->addWidget(
                    socialMediaRow(u"@"_s + page.instagram->username, u"Instagram - "_s + pageName,
                                   {button(u"Connect"_s,
                                           [controller, id] {
                                               return controller->saveAccount(id, u"instagram"_s);
                                           })},
                                   u"socialMediaChoice"_s, list));
            }
            const QString id = page.id;
            column->addWidget(socialMediaRow(
                pageName, u"Facebook Page"_s,
                {button(u"Connect"_s,
                        [controller, id] { return controller->saveAccount(id, u"facebook"_s); })},
                u"socialMediaChoice"_s, list));
        }
    }

    if (state.loaded) {
        column->addWidget(socialMediaHeading(u"Connected accounts"_s, list));
        if (state.accounts.empty())
            column->addWidget(socialMediaNote(u"No accounts connected yet."_s, list));
        for (const Json &account : state.accounts) {
            const SocialMediaAccountView shown = socialMediaAccountView(account);
            const bool active = shown.active;
            QString subtitle = shown.provider + u" - "_s + (active ? u"Active"_s : u"Paused"_s);
            if (shown.tokenExpiringSoon)
                subtitle += u" - Reconnect: token expires soon or has expired"_s;
            column->addWidget(socialMediaRow(
                shown.pageName, subtitle,
                {button(active ? u"Pause"_s : u"Activate"_s,
                        [controller, account] { return controller->toggleAccount(account); }),
                 button(u"Disconnect"_s,
                        [controller, account] { return controller->disconnect(account); })},
                u"socialMediaAccount"_s, list));
        }
    }
    column->addStretch(1);
    return list;
}

} // namespace kelvra

#include "moc_social_media_settings_screen.cpp"
