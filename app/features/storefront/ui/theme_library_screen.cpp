#include "features/storefront/ui/theme_library_screen.h"

#include "data/images/product_image_loader.h"
#include "features/storefront/state/theme_library_controller.h"
#include "features/storefront/ui/storefront_approval.h"
#include "features/storefront/ui/storefront_tool_parts.h"
#include "features/storefront/ui/theme_editor_screen.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/colour_text.h"
#include "ui_common/buttons.h"
#include "ui_common/column_grid_layout.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// A preset's picture larger than this is not fetched.
constexpr qint64 kThemePreviewMaxBytes = 2LL * 1024 * 1024;

// The theme sets its fonts in pixels, where a point size reads -1.
QFont scaledFont(QFont font, qreal factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * factor)));
    else
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

// The gradient stand-in of a preset's picture: the seed colour to it blended 64 % to black,
// the category and the name in white.
class ThemeFallbackPreview : public QWidget {
public:
    ThemeFallbackPreview(QString name, QString category, QWidget *parent)
        : QWidget(parent)
        , m_name(std::move(name))
        , m_category(std::move(category))
    {
        setObjectName(u"themeFallbackPreview"_s);
        setFixedHeight(116);
        m_spinner = new ProgressRing(28, 2.5, Qt::white, this);
        m_spinner->setObjectName(u"themePreviewLoading"_s);
        m_spinner->hide();
    }

    // While the picture is on its way the stand-in shows a spinner over it.
    void setLoading(bool loading)
    {
        m_spinner->setVisible(loading);
        placeSpinner();
    }

    // The preset's own picture, drawn to cover in place of the stand-in.
    void setImage(const QImage &image)
    {
        m_image = image;
        setProperty("pictureShown", !image.isNull());
        update();
    }

protected:
    void resizeEvent(QResizeEvent *) override { placeSpinner(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!m_image.isNull()) {
            const QSize cover = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            const QRect target((width() - cover.width()) / 2, (height() - cover.height()) / 2,
                               cover.width(), cover.height());
            painter.setClipRect(rect());
            painter.drawImage(target, m_image);
            return;
        }
        const QColor seed = themeSeedColour(m_name);
        const QColor dark =
            QColor::fromRgbF(seed.redF() * 0.36f, seed.greenF() * 0.36f, seed.blueF() * 0.36f);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, seed);
        gradient.setColorAt(1, dark);
        painter.fillRect(rect(), gradient);
        painter.setPen(QColor(255, 255, 255, 178));
        QFont small = scaledFont(font(), 0.85);
        small.setWeight(QFont::DemiBold);
        painter.setFont(small);
        painter.drawText(rect().adjusted(12, 10, -12, 0), Qt::AlignRight | Qt::AlignTop,
                         m_category.isEmpty() ? u"Storefront"_s : m_category);
        paintLineIcon(painter, QRectF(12, 10, 22, 22), LineIcon::storefront, Qt::white);
        QFont large = scaledFont(font(), 1.4);
        large.setBold(true);
        painter.setFont(large);
        painter.setPen(Qt::white);
        painter.drawText(rect().adjusted(12, 0, -12, -20), Qt::AlignLeft | Qt::AlignBottom, m_name);
        painter.fillRect(QRectF(12, height() - 14, 52, 3), QColor(255, 255, 255, 199));
    }

private:
    void placeSpinner()
    {
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    }

    QString m_name;
    QString m_category;
    QImage m_image;
    ProgressRing *m_spinner = nullptr;
};

QLabel *themeColourDot(const QString &text, QWidget *parent)
{
    QPixmap dot(22, 22);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(appliedTheme().colors().outline, 1));
    painter.setBrush(colourFromAlphaHexText(text));
    painter.drawEllipse(QRectF(1, 1, 20, 20));
    painter.end();
    auto *label = new QLabel(parent);
    label->setObjectName(u"themeColourDot"_s);
    label->setProperty("colour", colourFromAlphaHexText(text).rgba());
    label->setPixmap(dot);
    return label;
}

} // namespace

ThemeLibraryScreen::ThemeLibraryScreen(ProviderContainer &container,
                                       std::optional<QString> storefrontUrl,
                                       bool storefrontPublished, std::function<void()> onClose,
                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_storefrontUrl(std::move(storefrontUrl))
    , m_published(storefrontPublished)
    , m_onClose(std::move(onClose))
{
    setObjectName(u"themeLibraryScreen"_s);
    const QPointer<ThemeLibraryScreen> self(this);
    ThemeLibraryUi ui;
    ui.isShown = [self] { return !self.isNull(); };
    ui.changed = [self] {
        if (self)
            self->render();
    };
    ui.notice = [self](QString text) {
        if (self)
            SnackBar::show(self, text);
    };
    ui.stepUp = storefrontApprovalPrompter([self] { return static_cast<QWidget *>(self.data()); },
                                           container);
    m_controller = std::make_unique<ThemeLibraryController>(container, ui);

    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QHBoxLayout *header =
        storefrontToolHeader(this, LineIcon::palette, u"Themes"_s,
                             u"Install, customize, preview, and publish themes independently."_s);
    QToolButton *refresh = storefrontToolButton(
        this, u"themeLibraryRefresh"_s,
        lineIcon(LineIcon::refresh, colors.onSurfaceVariant, colors.outline), u"Refresh themes"_s);
    connect(refresh, &QToolButton::clicked, this,
            [this] { m_controller->tasks().start(m_controller->load(), u"[Themes] refresh"_s); });
    header->addWidget(refresh);
    if (m_onClose) {
        QToolButton *close =
            storefrontToolButton(this, u"themeLibraryClose"_s,
                                 lineIcon(LineIcon::close, colors.onSurfaceVariant), u"Close"_s);
        connect(close, &QToolButton::clicked, this, [this] { m_onClose(); });
        header->addWidget(close);
    }
    column->addLayout(header);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"themeLibraryTabs"_s);
    m_tabs->addTab(u"Installed (0)"_s);
    m_tabs->addTab(u"Theme catalog"_s);
    m_tabs->setExpanding(false);
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0)
            m_controller->setTab(index);
    });
    column->addWidget(m_tabs);
    m_busyBar = storefrontBusyBar(this);
    column->addWidget(m_busyBar);
    m_body = new QStackedWidget(this);
    column->addWidget(m_body, 1);
    render();
    QTimer::singleShot(
        0, this, [this] { m_controller->tasks().start(m_controller->load(), u"[Themes] load"_s); });
}

ThemeLibraryScreen::~ThemeLibraryScreen() = default;

void ThemeLibraryScreen::render()
{
    const ThemeLibraryState &state = m_controller->state();
    m_tabs->setTabText(0, u"Installed ("_s + QString::number(state.installed.size()) + u')');
    m_tabs->setCurrentIndex(state.tab);
    m_busyBar->setVisible(state.busy);
    if (auto *refresh = findChild<QToolButton *>(u"themeLibraryRefresh"_s))
        refresh->setEnabled(!state.loading && !state.busy);
    storefrontDropContent(m_body, m_content);
    if (state.loading) {
        m_content = storefrontLoadingView(u"themeLibraryLoading"_s);
    } else if (state.error) {
        m_content = storefrontErrorView(u"themeLibraryError"_s, *state.error, [this] {
            m_controller->tasks().start(m_controller->load(), u"[Themes] retry"_s);
        });
    } else {
        m_content = state.tab == 0 ? installedView() : catalogView();
    }
    m_body->addWidget(m_content);
    m_body->setCurrentWidget(m_content);
}

QWidget *ThemeLibraryScreen::installedView()
{
    const ThemeLibraryState &state = m_controller->state();
    const ColorScheme &colors = appliedTheme().colors();
    const auto [scroll, page] = storefrontScrollPage(u"themeLibraryInstalled"_s);
    if (state.installed.isEmpty()) {
        QPushButton *browse =
            storefrontEmptyState(page, LineIcon::palette, u"No themes installed"_s,
                                 u"Browse theme catalog"_s, devicePixelRatioF());
        browse->setObjectName(u"themeLibraryBrowse"_s);
        connect(browse, &QPushButton::clicked, this, [this] { m_controller->setTab(1); });
        scroll->setWidget(page);
        return scroll;
    }
    auto *flow = new ColumnGridLayout({{1200, 3}, {720, 2}}, 12, 250, page);
    flow->setObjectName(u"themeInstalledGrid"_s);
    flow->setContentsMargins(16, 12, 16, 16);
    const bool previewable = m_published && m_storefrontUrl && !m_storefrontUrl->isEmpty();
    for (const Json &theme : state.installed) {
        const QString id = themeLibraryText(theme, "id");
        const bool active = theme.contains("is_active") && theme.at("is_active") == Json(true);
        const bool busy = state.busyItem == id;
        auto *card = new QFrame(page);
        card->setObjectName(u"themeInstalledCard"_s);
        card->setProperty("themeId", id);
        card->setMinimumWidth(200);
        card->setStyleSheet(u"#themeInstalledCard { border: %1px solid %2; border-radius: 12px; }"_s
                                .arg(active ? 2 : 1)
                                .arg((active ? colors.primary : colors.outline).name()));
        auto *column = new QVBoxLayout(card);
        auto *top = new QHBoxLayout;
        const QString name = themeLibraryText(theme, "name");
        top->addWidget(styledPlainLabel(name.isEmpty() ? u"Theme"_s : name, u"titleMedium"_s, card),
                       1);
        if (active) {
            QLabel *badge = styledPlainLabel(u"Active"_s, u"labelMedium"_s, card);
            badge->setObjectName(u"themeActiveBadge"_s);
            top->addWidget(badge);
        }
        column->addLayout(top);
        auto *dots = new QHBoxLayout;
        for (const char *key :
             {"primary_color", "secondary_color", "accent_color", "background_color", "text_color"})
            dots->addWidget(themeColourDot(themeLibraryText(theme, key), card));
        dots->addStretch(1);
        column->addLayout(dots);
        const auto fontOf = [&theme](const char *key) {
            const QString font = themeLibraryText(theme, key);
            return font.isEmpty() ? u"Inter"_s : font;
        };
        QLabel *fonts = styledPlainLabel(fontOf("heading_font") + u" headings - "_s +
                                             fontOf("body_font") + u" body"_s,
                                         u"bodySmall"_s, card);
        fonts->setObjectName(u"themeFonts"_s);
        column->addWidget(fonts);
        if (busy) {
            auto *bar = new QProgressBar(card);
            bar->setRange(0, 0);
            bar->setTextVisible(false);
            bar->setFixedHeight(3);
            column->addWidget(bar);
        }
        column->addStretch(1);
        auto *buttons = new QHBoxLayout;
        QPushButton *customizeButton = makeButton(ButtonKind::outlined, u"Customize"_s, card);
        customizeButton->setObjectName(u"themeCustomize"_s);
        customizeButton->setEnabled(!busy);
        connect(customizeButton, &QPushButton::clicked, this, [this, id] { customize(id); });
        buttons->addWidget(customizeButton);
        QPushButton *previewButton = makeButton(ButtonKind::outlined, u"Preview"_s, card);
        previewButton->setObjectName(u"themePreview"_s);
        previewButton->setToolTip(previewable
                                      ? u"Preview this theme"_s
                                      : u"Publish the storefront to enable browser preview"_s);
        previewButton->setEnabled(previewable && !busy);
        connect(previewButton, &QPushButton::clicked, this, [this, id] { preview(id); });
        buttons->addWidget(previewButton);
        if (!active) {
            QPushButton *activateButton = makeButton(ButtonKind::filled, u"Activate"_s, card);
            activateButton->setObjectName(u"themeActivate"_s);
            activateButton->setEnabled(!busy);
            connect(activateButton, &QPushButton::clicked, this, [this, theme] {
                const QString themeName = themeLibraryName(theme);
                const QPointer<ThemeLibraryScreen> self(this);
                m_controller->tasks().start(
                    [](QPointer<ThemeLibraryScreen> screen, Json chosen,
                       QString shown) -> QCoro::Task<> {
                        auto asking =
                            confirm(screen, u"Publish "_s + shown + u'?',
                                    u"This makes "_s + shown +
                                        u" the active storefront theme. Your current theme remains "
                                        u"installed and can be restored later."_s,
                                    u"Activate"_s, u"Cancel"_s);
                        const bool yes = co_await std::move(asking);
                        if (!screen || !yes)
                            co_return;
                        auto running = screen->m_controller->activate(std::move(chosen));
                        co_await std::move(running);
                    }(self, theme, themeName),
                    u"[Themes] activate"_s);
            });
            buttons->addWidget(activateButton);
            QToolButton *remove =
                storefrontToolButton(card, u"themeUninstall"_s,
                                     lineIcon(LineIcon::bin, colors.error), u"Uninstall theme"_s);
            remove->setEnabled(!busy);
            connect(remove, &QToolButton::clicked, this, [this, theme] {
                const QString themeName = themeLibraryName(theme);
                const QPointer<ThemeLibraryScreen> self(this);
                m_controller->tasks().start(
                    [](QPointer<ThemeLibraryScreen> screen, Json chosen,
                       QString shown) -> QCoro::Task<> {
                        auto asking =
                            confirm(screen, u"Uninstall "_s + shown + u'?',
                                    u"This permanently removes the theme and all customizations "
                                    u"made to it. This cannot be undone."_s,
                                    u"Uninstall"_s, u"Cancel"_s, true);
                        const bool yes = co_await std::move(asking);
                        if (!screen || !yes)
                            co_return;
                        auto running = screen->m_controller->uninstall(std::move(chosen));
                        co_await std::move(running);
                    }(self, theme, themeName),
                    u"[Themes] uninstall"_s);
            });
            buttons->addWidget(remove);
        }
        buttons->addStretch(1);
        column->addLayout(buttons);
        flow->addWidget(card);
    }
    scroll->setWidget(page);
    return scroll;
}

QWidget *ThemeLibraryScreen::catalogView()
{
    const ThemeLibraryState &state = m_controller->state();
    const ColorScheme &colors = appliedTheme().colors();
    const auto [scroll, page] = storefrontScrollPage(u"themeLibraryCatalog"_s);
    auto *flow = new ColumnGridLayout({{1200, 4}, {760, 3}, {500, 2}}, 12, 300, page);
    flow->setObjectName(u"themeCatalogGrid"_s);
    flow->setContentsMargins(16, 12, 16, 16);
    for (const Json &preset : state.presets) {
        const QString key = themeLibraryText(preset, "key");
        const QString name = themeLibraryText(preset, "name");
        const bool busy = state.busyItem == u"preset:"_s + key;
        auto *card = new QFrame(page);
        card->setObjectName(u"themePresetCard"_s);
        card->setMinimumWidth(200);
        card->setFrameShape(QFrame::StyledPanel);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 8);
        auto *picture = new ThemeFallbackPreview(name.isEmpty() ? u"Theme"_s : name,
                                                 themeLibraryText(preset, "category"), card);
        column->addWidget(picture);
        showPreviewImage(picture, themeLibraryText(preset, "preview_image"));
        auto *texts = new QVBoxLayout;
        texts->setContentsMargins(12, 4, 12, 0);
        texts->addWidget(
            styledPlainLabel(name.isEmpty() ? u"Theme"_s : name, u"titleMedium"_s, card));
        QLabel *description =
            styledPlainLabel(themeLibraryText(preset, "description"), u"bodySmall"_s, card);
        description->setWordWrap(true);
        description->setFixedHeight(42);
        texts->addWidget(description);
        if (busy) {
            auto *bar = new QProgressBar(card);
            bar->setRange(0, 0);
            bar->setTextVisible(false);
            bar->setFixedHeight(3);
            texts->addWidget(bar);
        }
        QPushButton *install = makeButton(
            ButtonKind::filled, lineIcon(LineIcon::download, colors.onPrimary), u"Install"_s, card);
        install->setObjectName(u"themeInstall"_s);
        install->setProperty("presetKey", key);
        install->setEnabled(!busy && !key.isEmpty());
        connect(install, &QPushButton::clicked, this, [this, key] {
            m_controller->tasks().start(m_controller->install(key), u"[Themes] install"_s);
        });
        texts->addWidget(install, 0, Qt::AlignLeft);
        column->addLayout(texts);
        column->addStretch(1);
        flow->addWidget(card);
    }
    scroll->setWidget(page);
    return scroll;
}

void ThemeLibraryScreen::showPreviewImage(QWidget *target, const QString &path)
{
    const EnvConfig config = m_container.read(envConfigProvider);
    const std::optional<QUrl> url = themePreviewImageUrl(path, config.apiBaseUrl);
    // A picture comes only from a server address; anything else keeps the stand-in.
    if (!url || !isServerWebAddress(*url, config.environment))
        return;
    if (!m_imageLoader) {
        ProductImageLoader::Options options;
        options.maxResponseBytes = kThemePreviewMaxBytes;
        options.allowPlainHttp = false;
        m_imageLoader = new ProductImageLoader(options, this);
    }
    static_cast<ThemeFallbackPreview *>(target)->setLoading(true);
    const QPointer<QWidget> shown(target);
    const QPointer<ProductImageLoader> loader(m_imageLoader);
    m_controller->tasks().start(
        [](QPointer<ProductImageLoader> from, QPointer<QWidget> into,
           QString address) -> QCoro::Task<> {
            if (!from)
                co_return;
            // Decoded at the card's size, never the picture's own.
            auto loading = from->load(address, QSize(520, 232));
            const QImage image = co_await std::move(loading);
            auto *preview = static_cast<ThemeFallbackPreview *>(into.data());
            if (!preview)
                co_return;
            // A picture that fails leaves the stand-in alone.
            preview->setLoading(false);
            if (!image.isNull())
                preview->setImage(image);
        }(loader, shown, url->toString()),
        u"[Themes] preview picture"_s);
}

void ThemeLibraryScreen::preview(const QString &themeId)
{
    const std::optional<QUrl> address =
        themePreviewAddress(m_storefrontUrl.value_or(QString()), themeId);
    // Only the storefront's own web address opens; the outcome is not reported.
    if (address && isServerWebAddress(*address, m_container.read(envConfigProvider).environment))
        m_container.read(externalUrlOpenerProvider)(*address);
}

void ThemeLibraryScreen::customize(const QString &themeId)
{
    auto *dialog = new QDialog(window(), Qt::FramelessWindowHint | Qt::Dialog);
    dialog->setObjectName(u"themeLibraryEditor"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    const QPointer<QDialog> held(dialog);
    const auto close = [held] {
        if (held)
            held->reject();
    };
    column->addWidget(
        new ThemeEditorScreen(m_container, themeId, m_storefrontUrl, close, close, dialog), 1);
    const QPointer<ThemeLibraryScreen> self(this);
    connect(dialog, &QDialog::finished, this, [self] {
        if (self)
            self->m_controller->tasks().start(self->m_controller->load(), u"[Themes] reload"_s);
    });
    dialog->setGeometry(window()->geometry());
    dialog->open();
}

} // namespace kelvra

#include "moc_theme_library_screen.cpp"
