#include "features/storefront/ui/online_store_screen.h"

#include "features/storefront/state/online_store_controller.h"
#include "features/storefront/ui/storefront_pages_screen.h"
#include "features/storefront/ui/storefront_tool_parts.h"
#include "features/storefront/ui/theme_editor_screen.h"
#include "features/storefront/ui/theme_library_screen.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/storefront_settings_seam.h"
#include "ui_common/theme_applier.h"
#include "ui_common/width_switch.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <iterator>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QColor kOnlineStoreOrange(0xEF, 0x6C, 0x00);
const QColor kOnlineStoreGreen(0x38, 0x8E, 0x3C);

QLabel *onlineStoreMuted(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"bodyMedium"_s, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

// A management row from 620 wide: icon, title over description, status, "Manage" on one line.
// Narrower: icon, title and status, the description under them, a full-width "Manage" last.
// The row's face is made again for each side; the one "Manage" button moves across.
void arrangeOnlineStoreRow(WidthSwitch *box, const OnlineStoreRow &row, LineIcon icon,
                           QPushButton *manage, bool wide)
{
    const ColorScheme &colors = appliedTheme().colors();
    if (manage)
        manage->setParent(box);
    delete box->findChild<QFrame *>(u"onlineStoreRowFace"_s, Qt::FindDirectChildrenOnly);
    delete box->layout();
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *face = new QFrame(box);
    face->setObjectName(u"onlineStoreRowFace"_s);
    face->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(face);
    auto *grid = new QGridLayout(face);
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(1, 1);
    auto *mark = new QLabel(face);
    mark->setPixmap(lineIconPixmap(icon, colors.primary, 24, box->devicePixelRatioF()));
    QLabel *title = styledPlainLabel(row.title, u"titleSmall"_s, face);
    title->setWordWrap(true);
    QLabel *description = onlineStoreMuted(row.description, face);
    description->setObjectName(u"onlineStoreRowDescription"_s);
    QLabel *status = styledPlainLabel(row.status, u"labelLarge"_s, face);
    status->setObjectName(u"onlineStoreRowStatus"_s);
    if (wide) {
        grid->addWidget(mark, 0, 0, 2, 1, Qt::AlignTop);
        grid->addWidget(title, 0, 1);
        grid->addWidget(description, 1, 1);
        grid->addWidget(status, 0, 2, 2, 1, Qt::AlignVCenter);
        if (manage)
            grid->addWidget(manage, 0, 3, 2, 1, Qt::AlignVCenter);
    } else {
        grid->addWidget(mark, 0, 0, Qt::AlignTop);
        grid->addWidget(title, 0, 1);
        grid->addWidget(status, 0, 2, Qt::AlignTop);
        grid->addWidget(description, 1, 0, 1, 3);
        if (manage)
            grid->addWidget(manage, 2, 0, 1, 3);
    }
    if (manage)
        manage->show();
    face->show();
}

} // namespace

OnlineStoreScreen::OnlineStoreScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"onlineStoreScreen"_s);
    const QPointer<OnlineStoreScreen> self(this);
    m_controller = std::make_unique<OnlineStoreController>(container, [self] {
        if (self)
            self->render();
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_body = new QStackedWidget(this);
    auto *loading = new QWidget(m_body);
    auto *loadingColumn = new QVBoxLayout(loading);
    auto *spinner = new QProgressBar(loading);
    spinner->setObjectName(u"onlineStoreLoading"_s);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(160, 4);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    loadingColumn->addStretch(1);
    m_body->addWidget(loading);
    column->addWidget(m_body);
    QTimer::singleShot(0, this, [this] {
        m_controller->tasks().start(m_controller->load(), u"[OnlineStore] load"_s);
    });
}

OnlineStoreScreen::~OnlineStoreScreen() = default;

QDialog *OnlineStoreScreen::openTool() const
{
    return m_tool;
}

void OnlineStoreScreen::render()
{
    const OnlineStoreState &state = m_controller->state();
    storefrontDropContent(m_body, m_content);
    if (state.loading) {
        m_body->setCurrentIndex(0);
        return;
    }
    m_content = state.error ? errorView() : loadedView();
    m_body->addWidget(m_content);
    m_body->setCurrentWidget(m_content);
}

QWidget *OnlineStoreScreen::errorView()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *view = new QWidget(m_body);
    view->setObjectName(u"onlineStoreLoadError"_s);
    auto *outer = new QVBoxLayout(view);
    auto *box = new QWidget(view);
    box->setMaximumWidth(520);
    auto *column = new QVBoxLayout(box);
    auto *icon = new QLabel(box);
    icon->setPixmap(lineIconPixmap(LineIcon::cloudOff, colors.error, 44, devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(styledPlainLabel(u"Could not load the online store"_s, u"titleMedium"_s, box),
                      0, Qt::AlignHCenter);
    QLabel *message = onlineStoreMuted(*m_controller->state().error, box);
    message->setObjectName(u"onlineStoreErrorText"_s);
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    QPushButton *retry = makeButton(ButtonKind::filled,
                                    lineIcon(LineIcon::refresh, colors.onPrimary), u"Retry"_s, box);
    retry->setObjectName(u"onlineStoreRetry"_s);
    connect(retry, &QPushButton::clicked, this, [this] {
        m_controller->tasks().start(m_controller->load(), u"[OnlineStore] retry"_s);
    });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    outer->addWidget(box, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    return view;
}

QWidget *OnlineStoreScreen::loadedView()
{
    const ColorScheme &colors = appliedTheme().colors();
    const OnlineStoreOverview overview = m_controller->overview();
    auto *scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);

    // The header: icon, title and address, the status pill, Refresh.
    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(page);
    icon->setPixmap(lineIconPixmap(LineIcon::storefront, colors.primary, 32, devicePixelRatioF()));
    header->addWidget(icon);
    auto *titles = new QVBoxLayout;
    titles->addWidget(styledPlainLabel(u"Online Store"_s, u"headlineSmall"_s, page));
    QLabel *subtitle = onlineStoreMuted(overview.subtitle, page);
    subtitle->setObjectName(u"onlineStoreSubtitle"_s);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    const QColor pillColour =
        overview.setUp && overview.live ? kOnlineStoreGreen : kOnlineStoreOrange;
    QLabel *pill = styledPlainLabel(overview.pill, u"labelLarge"_s, page);
    pill->setObjectName(u"onlineStorePill"_s);
    pill->setStyleSheet(
        u"font-weight: bold; color: %1; background: rgba(%2, %3, %4, 31); border-radius: 12px; "
        u"padding: 4px 12px;"_s.arg(pillColour.name())
            .arg(pillColour.red())
            .arg(pillColour.green())
            .arg(pillColour.blue()));
    header->addWidget(pill);
    auto *refresh = new QToolButton(page);
    refresh->setObjectName(u"onlineStoreRefresh"_s);
    refresh->setAutoRaise(true);
    refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurfaceVariant));
    refresh->setToolTip(u"Refresh"_s);
    connect(refresh, &QToolButton::clicked, this, [this] {
        m_controller->tasks().start(m_controller->load(), u"[OnlineStore] refresh"_s);
    });
    header->addWidget(refresh);
    column->addLayout(header);

    const bool wizard = static_cast<bool>(storefrontSettingsPanelMaker());
    if (!overview.setUp) {
        auto *banner = new QFrame(page);
        banner->setObjectName(u"onlineStoreSetupBanner"_s);
        const QColor tint = colors.tertiary;
        banner->setStyleSheet(
            u"#onlineStoreSetupBanner { background: rgba(%1, %2, %3, 38); border-radius: 12px; }"_s
                .arg(tint.red())
                .arg(tint.green())
                .arg(tint.blue()));
        auto *flag = new QLabel(banner);
        flag->setPixmap(
            lineIconPixmap(LineIcon::warning, colors.tertiary, 24, devicePixelRatioF()));
        auto *bannerTitle =
            styledPlainLabel(u"Finish setting up your online store"_s, u"titleMedium"_s, banner);
        bannerTitle->setWordWrap(true);
        QLabel *bannerText = styledPlainLabel(
            u"Complete the remaining setup steps before launch. You can still manage themes and "
            u"domains now."_s,
            u"bodyMedium"_s, banner);
        bannerText->setWordWrap(true);
        QPushButton *resume = nullptr;
        if (wizard) {
            resume = makeButton(ButtonKind::filled, u"Continue setup"_s, banner);
            resume->setObjectName(u"onlineStoreContinueSetup"_s);
            const int step = overview.currentStep;
            connect(resume, &QPushButton::clicked, this,
                    [this, step] { openManager(step, u"Online Store Setup"_s); });
        }
        auto *bannerGrid = new QGridLayout(banner);
        bannerGrid->setColumnStretch(1, 1);
        bannerGrid->addWidget(flag, 0, 0, 2, 1, Qt::AlignTop);
        bannerGrid->addWidget(bannerTitle, 0, 1);
        bannerGrid->addWidget(bannerText, 1, 1);
        // From 620 wide the button ends the text row; narrower it spans the width under it.
        auto *switcher = new WidthSwitch(
            620,
            [bannerGrid, resume = QPointer<QPushButton>(resume)](WidthSwitch *, bool wide) {
                if (!resume)
                    return;
                bannerGrid->removeWidget(resume);
                if (wide)
                    bannerGrid->addWidget(resume, 0, 2, 2, 1, Qt::AlignVCenter);
                else
                    bannerGrid->addWidget(resume, 2, 0, 1, 3);
            },
            page);
        switcher->setObjectName(u"onlineStoreSetupBannerBox"_s);
        auto *switcherColumn = new QVBoxLayout(switcher);
        switcherColumn->setContentsMargins(0, 0, 0, 0);
        switcherColumn->addWidget(banner);
        banner->setParent(switcher);
        column->addWidget(switcher);
    }

    auto *actions = new QHBoxLayout;
    QPushButton *preview =
        makeButton(ButtonKind::outlined, lineIcon(LineIcon::globe, colors.primary),
                   u"Preview storefront"_s, page);
    preview->setObjectName(u"onlineStorePreview"_s);
    preview->setEnabled(overview.storefrontUrl.has_value());
    if (overview.storefrontUrl) {
        const QString address = *overview.storefrontUrl;
        connect(preview, &QPushButton::clicked, this, [this, address] {
            const QUrl url(address, QUrl::StrictMode);
            // Only the storefront's own web address opens; anything else does nothing.
            if (isServerWebAddress(url, m_container.read(envConfigProvider).environment))
                m_container.read(externalUrlOpenerProvider)(url);
        });
    }
    actions->addWidget(preview);
    // The active theme opens in the editor; without one customizing starts in the library.
    QPushButton *customize =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::palette, colors.onPrimary),
                   u"Customize storefront"_s, page);
    customize->setObjectName(u"onlineStoreCustomize"_s);
    connect(customize, &QPushButton::clicked, this, [this, themeId = overview.themeId] {
        if (themeId)
            openThemeEditor(*themeId);
        else
            openThemeLibrary();
    });
    actions->addWidget(customize);
    actions->addStretch(1);
    column->addLayout(actions);

    column->addWidget(styledPlainLabel(u"Storefront management"_s, u"titleLarge"_s, page));
    static const LineIcon rowIcons[] = {LineIcon::eye, LineIcon::globe, LineIcon::palette,
                                        LineIcon::note, LineIcon::storefront};
    for (int i = 0; i < overview.rows.size(); ++i) {
        const OnlineStoreRow &row = overview.rows[i];
        // Visibility, Domains and Store identity open the wizard at their step, Theme and
        // branding the library, Pages the storefront pages.
        int step = -1;
        QString title;
        if (i == 0) {
            step = 3;
            title = u"Store visibility"_s;
        } else if (i == 1) {
            step = 1;
            title = u"Store domains"_s;
        } else if (i == 4) {
            step = 0;
            title = u"Store identity"_s;
        }
        QPushButton *manage = nullptr;
        if (i == 2 || i == 3 || (step >= 0 && wizard)) {
            manage = makeButton(ButtonKind::text, u"Manage"_s, nullptr);
            manage->setObjectName(u"onlineStoreManage"_s);
            if (i == 2)
                connect(manage, &QPushButton::clicked, this, [this] { openThemeLibrary(); });
            else if (i == 3)
                connect(manage, &QPushButton::clicked, this, [this] { openPages(); });
            else
                connect(manage, &QPushButton::clicked, this,
                        [this, step, title] { openManager(step, title); });
        }
        auto *card = new WidthSwitch(
            620,
            [row, manage = QPointer<QPushButton>(manage),
             icon = rowIcons[i % std::size(rowIcons)]](WidthSwitch *box, bool wide) {
                arrangeOnlineStoreRow(box, row, icon, manage, wide);
            },
            page);
        card->setObjectName(u"onlineStoreRow"_s);
        card->setProperty("rowTitle", row.title);
        column->addWidget(card);
    }
    column->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

void OnlineStoreScreen::openManager(int step, const QString &title)
{
    const StorefrontSettingsPanelMaker &maker = storefrontSettingsPanelMaker();
    if (!maker)
        return;
    m_controller->holdWizardStep(step);
    const QPointer<OnlineStoreScreen> self(this);
    auto closeTool = std::make_shared<QPointer<QDialog>>();
    QWidget *panel = maker(
        m_container,
        [closeTool] {
            if (*closeTool)
                (*closeTool)->accept();
        },
        nullptr);
    openTool(panel, title);
    *closeTool = m_tool;
}

void OnlineStoreScreen::openThemeLibrary()
{
    const OnlineStoreOverview overview = m_controller->overview();
    auto closeTool = std::make_shared<QPointer<QDialog>>();
    auto *library =
        new ThemeLibraryScreen(m_container, overview.storefrontUrl, overview.live, [closeTool] {
            if (*closeTool)
                (*closeTool)->reject();
        });
    openTool(library, QString(), false);
    *closeTool = m_tool;
}

void OnlineStoreScreen::openPages()
{
    auto closeTool = std::make_shared<QPointer<QDialog>>();
    auto *pages = new StorefrontPagesScreen(m_container, [closeTool] {
        if (*closeTool)
            (*closeTool)->reject();
    });
    openTool(pages, QString(), false);
    *closeTool = m_tool;
}

void OnlineStoreScreen::openThemeEditor(const QString &themeId)
{
    const OnlineStoreOverview overview = m_controller->overview();
    auto closeTool = std::make_shared<QPointer<QDialog>>();
    const QPointer<OnlineStoreScreen> self(this);
    auto *editor = new ThemeEditorScreen(
        m_container, themeId, overview.storefrontUrl,
        [closeTool] {
            if (*closeTool)
                (*closeTool)->reject();
        },
        [closeTool, self] {
            if (*closeTool)
                (*closeTool)->reject();
            if (self)
                self->openThemeLibrary();
        });
    openTool(editor, QString(), false);
    *closeTool = m_tool;
}

void OnlineStoreScreen::openTool(QWidget *page, const QString &title, bool withBar)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *dialog = new QDialog(window(), Qt::FramelessWindowHint | Qt::Dialog);
    dialog->setObjectName(u"onlineStoreTool"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(16, 10, 12, 10);
    // A tool with a header of its own (the theme library) has its own close button.
    if (!withBar) {
        page->setParent(dialog);
        column->addWidget(page, 1);
        delete bar;
        bar = nullptr;
    }
    if (bar) {
        auto *icon = new QLabel(dialog);
        icon->setPixmap(
            lineIconPixmap(LineIcon::storefront, colors.primary, 24, devicePixelRatioF()));
        bar->addWidget(icon);
        QLabel *heading = styledPlainLabel(title, u"titleLarge"_s, dialog);
        heading->setObjectName(u"onlineStoreToolTitle"_s);
        bar->addWidget(heading, 1);
        auto *close = new QToolButton(dialog);
        close->setObjectName(u"onlineStoreToolClose"_s);
        close->setAutoRaise(true);
        close->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
        close->setToolTip(u"Close"_s);
        connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
        bar->addWidget(close);
        column->addLayout(bar);
        page->setParent(dialog);
        column->addWidget(page, 1);
    }
    m_tool = dialog;
    connect(dialog, &QDialog::finished, this, [this] {
        m_tool = nullptr;
        m_controller->tasks().start(m_controller->load(), u"[OnlineStore] reload"_s);
    });
    dialog->setGeometry(window()->geometry());
    dialog->open();
}

} // namespace kelvra

#include "moc_online_store_screen.cpp"
