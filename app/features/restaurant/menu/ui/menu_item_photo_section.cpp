#include "features/restaurant/menu/ui/menu_item_photo_section.h"

#include "features/restaurant/common/state/restaurant_image_headers_provider.h"
#include "features/restaurant/common/ui/menu_dialog_parts.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/product_image_viewer.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kMenuPhotoActionSize = 30;
constexpr int kMenuAiDialogWidth = 420;

// A round raised icon button on a tile.
QToolButton *menuPhotoTileAction(LineIcon icon, const QString &toolTip, const QColor &background,
                                 const QColor &foreground, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(lineIcon(icon, foreground));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setFixedSize(kMenuPhotoActionSize, kMenuPhotoActionSize);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        u"QToolButton { background-color: %1; border: none; border-radius: %2px; }"
        u"QToolButton:disabled { background-color: %3; }"_s.arg(
            background.name(QColor::HexArgb), QString::number(kMenuPhotoActionSize / 2),
            QColor(background.red(), background.green(), background.blue(), 110)
                .name(QColor::HexArgb)));
    return button;
}

QPushButton *menuPhotoSource(LineIcon icon, const QString &text, const QString &name,
                             QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPushButton *button =
        makeButton(ButtonKind::outlined, lineIcon(icon, colors.primary, colors.onSurfaceVariant),
                   text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

// ---- tile ----------------------------------------------------------------------------------

MenuItemPhotoTile::MenuItemPhotoTile(const QString &url, bool primary, QWidget *parent)
    : QWidget(parent)
    , m_url(url)
    , m_primary(primary)
{
    setObjectName(u"menuItemPhotoTile"_s);
    setFixedSize(kSide, kSide);
    const ColorScheme &colors = appliedTheme().colors();
    m_image = new CachedProductImage(this);
    m_image->setBoxSize(kSide, kSide);
    m_image->setCornerRadius(10);
    m_image->setCursor(Qt::PointingHandCursor);
    m_image->installEventFilter(this);
    m_image->setImageUrl(url);
    m_image->move(0, 0);
    if (primary) {
        m_badge = plainLabel(u"PRIMARY"_s, this);
        m_badge->setObjectName(u"menuItemPhotoPrimary"_s);
        m_badge->setStyleSheet(u"QLabel { background-color: %1; color: %2; border-radius: 4px; "
                               u"padding: 1px 6px; font-size: 10px; font-weight: 600; }"_s.arg(
                                   colors.primary.name(), colors.onPrimary.name()));
        m_badge->adjustSize();
        m_badge->move(8, kSide - m_badge->height() - 8);
    }
    m_remove =
        menuPhotoTileAction(LineIcon::close, u"Remove photo"_s, colors.error, colors.onError, this);
    m_remove->setObjectName(u"menuItemPhotoRemove"_s);
    m_remove->move(kSide - kMenuPhotoActionSize - 4, 4);
    connect(m_remove, &QToolButton::clicked, this, &MenuItemPhotoTile::removeRequested);
    if (!primary) {
        m_makePrimary =
            menuPhotoTileAction(LineIcon::star, u"Make primary"_s, colors.secondaryContainer,
                                colors.onSecondaryContainer, this);
        m_makePrimary->setObjectName(u"menuItemPhotoMakePrimary"_s);
        m_makePrimary->move(4, 4);
        connect(m_makePrimary, &QToolButton::clicked, this,
                &MenuItemPhotoTile::makePrimaryRequested);
    }
}

void MenuItemPhotoTile::setBusy(bool busy)
{
    m_remove->setEnabled(!busy);
    if (m_makePrimary)
        m_makePrimary->setVisible(!busy);
}

bool MenuItemPhotoTile::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_image && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        m_image->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        Q_EMIT previewRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MenuItemPhotoTile::paintEvent(QPaintEvent *)
{
    if (!m_primary)
        return;
    // The gradient under the badge, drawn over the photo by a child-free pass: the badge and
    // the buttons are children above it.
    QPainter painter(this);
    QLinearGradient shade(0, kSide * 0.55, 0, kSide);
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 150));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawRoundedRect(QRectF(0, kSide * 0.55, kSide, kSide * 0.45), 10, 10);
}

// ---- address dialog ------------------------------------------------------------------------

MenuPhotoUrlDialog::MenuPhotoUrlDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"menuPhotoUrlDialog"_s);
    setWindowTitle(u"Add photo URL"_s);
    setModal(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(8);
    column->addWidget(styledPlainLabel(u"Add photo URL"_s, u"titleLarge"_s, this));
    column->addWidget(styledPlainLabel(u"Image URL"_s, u"labelMedium"_s, this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(u"menuPhotoUrlField"_s);
    m_field->setPlaceholderText(u"https://…"_s);
    m_field->setAccessibleName(u"Image URL"_s);
    m_field->setMinimumWidth(360);
    column->addWidget(m_field);
    m_error = plainLabel(QString(), this);
    m_error->setObjectName(u"menuPhotoUrlError"_s);
    m_error->setProperty("error", true);
    m_error->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    m_error->hide();
    column->addWidget(m_error);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"menuPhotoUrlCancel"_s);
    m_add = makeButton(ButtonKind::filled, u"Add"_s, this);
    m_add->setObjectName(u"menuPhotoUrlAdd"_s);
    m_add->setDefault(true);
    actions->addWidget(m_cancel);
    actions->addWidget(m_add);
    column->addLayout(actions);
    connect(m_field, &QLineEdit::textEdited, this, [this] {
        m_touched = true;
        check();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_touched = true;
        check();
        if (!menuPhotoUrlError(m_field->text()))
            accept();
    });
    m_field->setFocus();
}

QString MenuPhotoUrlDialog::url() const
{
    return m_field->text().trimmed();
}

void MenuPhotoUrlDialog::check()
{
    const std::optional<QString> error =
        m_touched ? menuPhotoUrlError(m_field->text()) : std::nullopt;
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_field->setProperty("error", error.has_value());
    m_field->style()->unpolish(m_field);
    m_field->style()->polish(m_field);
}

// ---- AI dialog -----------------------------------------------------------------------------

MenuAiImageDialog::MenuAiImageDialog(QWidget *parent, const QString &initialPrompt)
    : QDialog(parent)
{
    setObjectName(u"menuAiImageDialog"_s);
    setWindowTitle(u"Generate image with AI"_s);
    setModal(true);
    setFixedWidth(kMenuAiDialogWidth);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(8);
    column->addWidget(styledPlainLabel(u"Generate image with AI"_s, u"titleLarge"_s, this));
    column->addWidget(styledPlainLabel(u"Prompt"_s, u"labelMedium"_s, this));
    m_prompt = new QPlainTextEdit(initialPrompt, this);
    m_prompt->setObjectName(u"menuAiPrompt"_s);
    m_prompt->setPlaceholderText(u"e.g. Grilled ribeye steak on a slate plate…"_s);
    m_prompt->setAccessibleName(u"Prompt"_s);
    const int line = m_prompt->fontMetrics().lineSpacing();
    m_prompt->setMinimumHeight(2 * line + 16);
    m_prompt->setMaximumHeight(4 * line + 16);
    column->addWidget(m_prompt);
    column->addWidget(styledPlainLabel(u"Style"_s, u"labelMedium"_s, this));
    auto *chipBox = new QWidget(this);
    auto *chips = new MenuDialogFlowLayout(chipBox, 6);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const QString &style : kMenuAiImageStyles) {
        QPushButton *chip = menuDialogChip(style, chipBox);
        chip->setObjectName(u"menuAiStyle_"_s + style);
        chip->setChecked(style == kMenuAiImageStyles.front());
        group->addButton(chip);
        chips->addWidget(chip);
        m_styles.append(chip);
    }
    column->addWidget(chipBox);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"menuAiCancel"_s);
    m_generate = makeButton(ButtonKind::filled, lineIcon(LineIcon::star, colors.onPrimary),
                            u"Generate"_s, this);
    m_generate->setObjectName(u"menuAiGenerate"_s);
    actions->addWidget(m_cancel);
    actions->addWidget(m_generate);
    column->addLayout(actions);
    const auto showReady = [this] {
        m_generate->setEnabled(!m_prompt->toPlainText().trimmed().isEmpty());
    };
    connect(m_prompt, &QPlainTextEdit::textChanged, this, showReady);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_generate, &QPushButton::clicked, this, [this] {
        if (!m_prompt->toPlainText().trimmed().isEmpty())
            accept();
    });
    showReady();
    m_prompt->setFocus();
}

QPushButton *MenuAiImageDialog::styleChip(const QString &style) const
{
    for (QPushButton *chip : m_styles) {
        if (chip->objectName() == u"menuAiStyle_"_s + style)
            return chip;
    }
    return nullptr;
}

MenuAiImageParams MenuAiImageDialog::params() const
{
    QString style = kMenuAiImageStyles.front();
    for (QPushButton *chip : m_styles) {
        if (chip->isChecked())
            style = chip->objectName().mid(QStringLiteral("menuAiStyle_").size());
    }
    return {m_prompt->toPlainText().trimmed(), style};
}

// ---- section -------------------------------------------------------------------------------

MenuItemPhotoSection::MenuItemPhotoSection(ProviderContainer &container, Config config,
                                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_itemId(std::move(config.itemId))
    , m_initialPrompt(std::move(config.initialPrompt))
{
    setObjectName(u"menuItemPhotoSection"_s);
    const ColorScheme &colors = appliedTheme().colors();
    QPointer<MenuItemPhotoSection> self(this);

    MenuItemPhotosUi ui;
    ui.pickImage = [self]() -> QCoro::Task<std::optional<MenuPhotoFile>> {
        if (!self)
            co_return std::nullopt;
        auto picking = filePicker().pickFile(self, u"Choose a photo"_s,
                                             {u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s});
        const std::optional<PickedFile> picked = co_await std::move(picking);
        if (!picked)
            co_return std::nullopt;
        co_return MenuPhotoFile{picked->path, picked->name};
    };
    ui.askUrl = [self]() -> QCoro::Task<std::optional<QString>> {
        if (!self)
            co_return std::nullopt;
        QPointer<MenuPhotoUrlDialog> dialog = new MenuPhotoUrlDialog(self);
        const int result = co_await showModal(dialog.data());
        if (!dialog)
            co_return std::nullopt;
        const QString url = dialog->url();
        dialog->deleteLater();
        if (result != QDialog::Accepted)
            co_return std::nullopt;
        co_return url;
    };
    ui.askAi = [self](QString initial) -> QCoro::Task<std::optional<MenuAiImageParams>> {
        if (!self)
            co_return std::nullopt;
        QPointer<MenuAiImageDialog> dialog = new MenuAiImageDialog(self, initial);
        const int result = co_await showModal(dialog.data());
        if (!dialog)
            co_return std::nullopt;
        const MenuAiImageParams params = dialog->params();
        dialog->deleteLater();
        if (result != QDialog::Accepted)
            co_return std::nullopt;
        co_return params;
    };
    ui.notice = [self](QString text, std::chrono::milliseconds duration) {
        if (self) {
            SnackBarOptions options;
            options.duration = duration;
            SnackBar::show(self->window(), text, options);
        }
    };
    m_controller = std::make_unique<MenuItemPhotosController>(container, std::move(config.photos),
                                                              std::move(ui));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_note = plainLabel(QString(), this);
    m_note->setObjectName(u"menuItemPhotoNote"_s);
    m_note->setWordWrap(true);
    m_note->setProperty("textStyle", u"bodySmall"_s);
    column->addWidget(m_note);

    auto *sourceBox = new QWidget(this);
    auto *sources = new MenuDialogFlowLayout(sourceBox, 8);
    m_upload = menuPhotoSource(LineIcon::cloudUpload, u"Upload"_s, u"menuPhotoUpload"_s, sourceBox);
    m_generate =
        menuPhotoSource(LineIcon::star, u"AI generate"_s, u"menuPhotoGenerate"_s, sourceBox);
    sources->addWidget(m_upload);
    sources->addWidget(m_generate);
    if (m_itemId) {
        m_fromItem =
            menuPhotoSource(LineIcon::note, u"AI from item"_s, u"menuPhotoFromItem"_s, sourceBox);
        sources->addWidget(m_fromItem);
    }
    m_addUrl = menuPhotoSource(LineIcon::globe, u"Add URL"_s, u"menuPhotoAddUrl"_s, sourceBox);
    sources->addWidget(m_addUrl);
    auto *statusBox = new QWidget(sourceBox);
    auto *statusRow = new QHBoxLayout(statusBox);
    statusRow->setContentsMargins(4, 0, 0, 0);
    statusRow->setSpacing(6);
    m_ring = new ProgressRing(16, 2.0, colors.primary, statusBox);
    m_status = plainLabel(QString(), statusBox);
    m_status->setObjectName(u"menuItemPhotoStatus"_s);
    m_status->setStyleSheet(u"color: %1;"_s.arg(colors.primary.name()));
    statusRow->addWidget(m_ring);
    statusRow->addWidget(m_status);
    sources->addWidget(statusBox);
    column->addWidget(sourceBox);

    m_tileBox = new QWidget(this);
    m_tileBox->setObjectName(u"menuItemPhotoTiles"_s);
    m_tileFlow = new MenuDialogFlowLayout(m_tileBox, 8);
    column->addWidget(m_tileBox);

    MenuItemPhotosController *controller = m_controller.get();
    connect(m_upload, &QPushButton::clicked, this, [controller] {
        controller->tasks().start(controller->upload(), u"[MenuItemPhotos] upload"_s);
    });
    connect(m_generate, &QPushButton::clicked, this, [this, controller] {
        const QString prompt = m_initialPrompt ? m_initialPrompt() : QString();
        controller->tasks().start(controller->generate(prompt), u"[MenuItemPhotos] generate"_s);
    });
    if (m_fromItem) {
        connect(m_fromItem, &QPushButton::clicked, this, [this, controller] {
            controller->tasks().start(controller->generateFromItem(*m_itemId),
                                      u"[MenuItemPhotos] from item"_s);
        });
    }
    connect(m_addUrl, &QPushButton::clicked, this, [controller] {
        controller->tasks().start(controller->addUrl(), u"[MenuItemPhotos] address"_s);
    });

    m_controller->onChanged = [this] { showState(); };
    m_headersWatch = m_container.listen(restaurantImageHeadersProvider,
                                        [this](const auto *, const auto &) { showHeaders(); });
    showState();
}

MenuItemPhotoSection::~MenuItemPhotoSection()
{
    m_headersWatch.close();
    m_controller->onChanged = {};
}

void MenuItemPhotoSection::showState()
{
    const MenuItemPhotosController &state = *m_controller;
    const bool busy = state.isBusy();
    m_note->setText(state.photos().isEmpty()
                        ? u"No photos yet. Upload, generate with AI, or paste a URL."_s
                        : u"First photo is used as the primary image on menus and receipts."_s);
    for (QPushButton *button : {m_upload, m_generate, m_fromItem, m_addUrl}) {
        if (button)
            button->setEnabled(!busy);
    }
    m_status->setText(state.status());
    m_status->parentWidget()->setVisible(!state.status().isEmpty());

    if (state.photos() != m_shownPhotos) {
        m_shownPhotos = state.photos();
        for (MenuItemPhotoTile *tile : m_tiles)
            delete tile;
        m_tiles.clear();
        for (qsizetype i = 0; i < m_shownPhotos.size(); ++i) {
            auto *tile = new MenuItemPhotoTile(m_shownPhotos[i], i == 0, m_tileBox);
            MenuItemPhotosController *controller = m_controller.get();
            connect(tile, &MenuItemPhotoTile::removeRequested, this,
                    [controller, i] { controller->remove(i); });
            connect(tile, &MenuItemPhotoTile::makePrimaryRequested, this,
                    [controller, i] { controller->makePrimary(i); });
            const QString url = m_shownPhotos[i];
            connect(tile, &MenuItemPhotoTile::previewRequested, this, [this, url] {
                m_tasks.start(openPreview(url), u"[MenuItemPhotos] preview"_s);
            });
            m_tileFlow->addWidget(tile);
            tile->show();
            m_tiles.append(tile);
        }
        showHeaders();
    }
    m_tileBox->setVisible(!m_tiles.isEmpty());
    for (MenuItemPhotoTile *tile : m_tiles)
        tile->setBusy(busy);
}

void MenuItemPhotoSection::showHeaders()
{
    for (MenuItemPhotoTile *tile : m_tiles)
        tile->image()->setRequestHeaders(restaurantImageHeadersNow(m_container, tile->url()));
}

QCoro::Task<> MenuItemPhotoSection::openPreview(QString url)
{
    ProductImageViewerOptions options;
    ProviderContainer *container = &m_container;
    options.headersFor = [container](const QString &address) {
        return restaurantImageHeadersNow(*container, address);
    };
    auto showing = showProductImageViewer(this, {url}, QString(), std::move(options));
    co_await std::move(showing);
}

} // namespace kelvra

#include "moc_menu_item_photo_section.cpp"
