#include "features/products/ui/ai_compose_dialog.h"

#include "data/api/failure_sentence.h"
#include "features/products/state/ai_image_settings_provider.h"
#include "features/products/state/product_crud_provider.h"
#include "features/products/ui/product_image_source_sheet.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtGui/QImageReader>
#include <QtGui/QTextCursor>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kComposeTileSize = 72;
constexpr int kComposeFileThumbSize = 56;
constexpr int kComposeSheetWidth = 720;

QLabel *composeMuted(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setWordWrap(true);
    label->setProperty("muted", true);
    return label;
}

QLabel *composeHeading(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"titleSmall"_s);
    label->setStyleSheet(u"font-weight: 600;"_s);
    return label;
}

QString composeTileStyle(bool selected, const QColor &accent)
{
    const ColorScheme &colors = appliedTheme().colors();
    return selected
               ? u"QPushButton { border: 3px solid %1; border-radius: 8px; padding: 0; }"_s.arg(
                     accent.name())
               : u"QPushButton { border: 1px solid %1; border-radius: 8px; padding: 0; }"_s.arg(
                     colors.outlineVariant.name());
}

QPixmap composeFileThumb(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty())
        reader.setScaledSize(full.scaled(kComposeFileThumbSize, kComposeFileThumbSize,
                                         Qt::KeepAspectRatioByExpanding));
    const QImage image = reader.read();
    if (image.isNull())
        return lineIcon(LineIcon::photoLibrary, appliedTheme().colors().onSurfaceVariant)
            .pixmap(28, 28);
    return QPixmap::fromImage(image.copy((image.width() - kComposeFileThumbSize) / 2,
                                         (image.height() - kComposeFileThumbSize) / 2,
                                         kComposeFileThumbSize, kComposeFileThumbSize));
}

} // namespace

// ---- one picture's picker

ComposePhotoPicker::ComposePhotoPicker(AiComposePhoto &photo, const QList<ProductImage> &images,
                                       ComposePhotoTexts texts, QWidget *parent)
    : QWidget(parent)
    , m_photo(photo)
    , m_images(images)
    , m_texts(std::move(texts))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    const QList<QPair<ReferenceSource, QString>> labels{{ReferenceSource::existing, u"Existing"_s},
                                                        {ReferenceSource::upload, u"Add photo"_s},
                                                        {ReferenceSource::url, u"URL"_s}};
    for (const auto &entry : labels) {
        const ReferenceSource source = entry.first;
        const QString &label = entry.second;
        QPushButton *segment = makeButton(ButtonKind::outlined, label, this);
        segment->setCheckable(true);
        segment->setEnabled(source != ReferenceSource::existing || !m_images.isEmpty());
        connect(segment, &QPushButton::clicked, this, [this, source] { setSource(source); });
        segments->addWidget(segment, 1);
        m_sources << segment;
    }
    column->addLayout(segments);

    m_hint = composeMuted(QString(), this);
    column->addWidget(m_hint);

    m_pages = new QStackedWidget(this);
    // Existing: a strip of the product's images.
    auto *existing = new QWidget;
    auto *existingColumn = new QVBoxLayout(existing);
    existingColumn->setContentsMargins(0, 0, 0, 0);
    if (m_images.isEmpty()) {
        existingColumn->addWidget(composeMuted(m_texts.noImages, existing));
    } else {
        auto *strip = new QScrollArea(existing);
        strip->setFrameShape(QFrame::NoFrame);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setFixedHeight(kComposeTileSize + 20);
        auto *tiles = new QWidget;
        auto *row = new QHBoxLayout(tiles);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        for (const ProductImage &image : std::as_const(m_images)) {
            auto *tile = new QPushButton(tiles);
            tile->setObjectName(u"composeImageTile"_s);
            tile->setFixedSize(kComposeTileSize, kComposeTileSize);
            auto *picture = new CachedProductImage(tile);
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            picture->setBoxSize(kComposeTileSize - 8, kComposeTileSize - 8);
            picture->setCornerRadius(6);
            picture->move(4, 4);
            picture->setImageUrl(image.src());
            const QString id = image.id();
            connect(tile, &QPushButton::clicked, this, [this, id] {
                m_photo.imageId = id;
                syncTiles();
                Q_EMIT changed();
            });
            row->addWidget(tile);
            m_tiles << tile;
        }
        row->addStretch(1);
        strip->setWidget(tiles);
        existingColumn->addWidget(strip);
    }
    m_pages->addWidget(existing);

    // Upload: a button, or the file held with a Replace button.
    m_filePage = new QWidget;
    auto *fileColumn = new QVBoxLayout(m_filePage);
    fileColumn->setContentsMargins(0, 0, 0, 0);
    m_choose = makeButton(ButtonKind::outlined,
                          lineIcon(LineIcon::uploadFile, appliedTheme().colors().primary),
                          m_texts.chooseButton, m_filePage);
    connect(m_choose, &QPushButton::clicked, this, &ComposePhotoPicker::pickRequested);
    fileColumn->addWidget(m_choose);
    m_fileRow = new QFrame(m_filePage);
    m_fileRow->setProperty("card", true);
    auto *fileRow = new QHBoxLayout(m_fileRow);
    m_fileThumb = new QLabel(m_fileRow);
    m_fileThumb->setFixedSize(kComposeFileThumbSize, kComposeFileThumbSize);
    fileRow->addWidget(m_fileThumb);
    auto *fileTexts = new QVBoxLayout;
    m_fileLabel = plainLabel(QString(), m_fileRow);
    fileTexts->addWidget(m_fileLabel);
    m_fileSize = composeMuted(QString(), m_fileRow);
    fileTexts->addWidget(m_fileSize);
    fileRow->addLayout(fileTexts, 1);
    QPushButton *replace = makeButton(ButtonKind::text, u"Replace"_s, m_fileRow);
    connect(replace, &QPushButton::clicked, this, &ComposePhotoPicker::pickRequested);
    fileRow->addWidget(replace);
    fileColumn->addWidget(m_fileRow);
    m_pages->addWidget(m_filePage);

    // URL: the address typed.
    auto *urlPage = new QWidget;
    auto *urlColumn = new QVBoxLayout(urlPage);
    urlColumn->setContentsMargins(0, 0, 0, 0);
    urlColumn->addWidget(plainLabel(m_texts.urlLabel, urlPage));
    m_address = new QLineEdit(m_photo.address, urlPage);
    m_address->setPlaceholderText(u"https://"_s);
    m_address->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    connect(m_address, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_photo.address = text;
        Q_EMIT changed();
    });
    urlColumn->addWidget(m_address);
    m_pages->addWidget(urlPage);
    column->addWidget(m_pages);
    sync();
}

QPushButton *ComposePhotoPicker::sourceButton(ReferenceSource source) const
{
    return m_sources.value(int(source));
}

void ComposePhotoPicker::setSource(ReferenceSource source)
{
    if (source == ReferenceSource::existing && m_images.isEmpty())
        return;
    m_photo.source = source;
    sync();
    Q_EMIT changed();
}

void ComposePhotoPicker::sync()
{
    for (int index = 0; index < m_sources.size(); ++index)
        m_sources[index]->setChecked(index == int(m_photo.source));
    switch (m_photo.source) {
    case ReferenceSource::existing:
        m_hint->setText(m_texts.existingHint);
        break;
    case ReferenceSource::upload:
        m_hint->setText(m_texts.uploadHint);
        break;
    case ReferenceSource::url:
        m_hint->setText(m_texts.urlHint);
        break;
    }
    m_pages->setCurrentIndex(int(m_photo.source));
    syncTiles();
    syncFile();
}

void ComposePhotoPicker::syncTiles()
{
    const ColorScheme &colors = appliedTheme().colors();
    const QColor accent = m_texts.tertiaryBorder ? colors.tertiary : colors.primary;
    for (int index = 0; index < m_tiles.size(); ++index) {
        const bool selected = m_photo.imageId == m_images[index].id();
        m_tiles[index]->setProperty("selected", selected);
        m_tiles[index]->setStyleSheet(composeTileStyle(selected, accent));
    }
}

void ComposePhotoPicker::syncFile()
{
    const bool held = m_photo.file.has_value();
    m_choose->setVisible(!held);
    m_fileRow->setVisible(held);
    if (!held)
        return;
    m_fileThumb->setPixmap(composeFileThumb(m_photo.file->bytes));
    m_fileLabel->setText(m_photo.file->name);
    m_fileSize->setText(QString::number(std::llround(double(m_photo.file->bytes.size()) / 1024.0)) +
                        u" KB"_s);
}

// ---- the sheet

AiComposeSheet::AiComposeSheet(ProviderContainer &container, const ProductModel &product,
                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_form(product)
{
    setObjectName(u"aiComposeSheet"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Header
    auto *header = new QHBoxLayout;
    auto *badge = new QLabel(this);
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(lineIcon(LineIcon::star, Qt::white).pixmap(22, 22));
    badge->setStyleSheet(
        u"border-radius: 10px; background: qlineargradient(x1:0, y1:0, x2:1, "
        u"y2:1, stop:0 %1, stop:1 %2);"_s.arg(colors.primary.name(), colors.tertiary.name()));
    header->addWidget(badge);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    QLabel *title = plainLabel(u"Create product photo"_s, this);
    title->setProperty("textStyle", u"titleMedium"_s);
    titles->addWidget(title);
    auto *productTitle = new ElidedLabel(product.title(), 1, this);
    productTitle->setObjectName(u"aiComposeProductTitle"_s);
    productTitle->setProperty("muted", true);
    titles->addWidget(productTitle);
    header->addLayout(titles, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(u"aiComposeClose"_s);
    m_close->setToolTip(u"Close"_s);
    m_close->setAutoRaise(true);
    m_close->setIcon(lineIcon(LineIcon::close, colors.onSurface));
    connect(m_close, &QToolButton::clicked, this, &AiComposeSheet::closeRequested);
    header->addWidget(m_close);
    column->addLayout(header);

    // Body: a status pane or the compose body, scrolling.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    m_bodyColumn = new QVBoxLayout(body);
    m_bodyColumn->setContentsMargins(0, 0, 8, 0);
    m_bodyColumn->setSpacing(12);

    m_statusPane = new QWidget(body);
    auto *pane = new QVBoxLayout(m_statusPane);
    pane->addStretch(1);
    m_paneTitle = plainLabel(QString(), m_statusPane);
    m_paneTitle->setObjectName(u"aiComposePaneTitle"_s);
    m_paneTitle->setProperty("textStyle", u"titleMedium"_s);
    m_paneTitle->setAlignment(Qt::AlignCenter);
    m_paneTitle->setWordWrap(true);
    pane->addWidget(m_paneTitle);
    m_paneText = composeMuted(QString(), m_statusPane);
    m_paneText->setObjectName(u"aiComposePaneText"_s);
    m_paneText->setAlignment(Qt::AlignCenter);
    pane->addWidget(m_paneText);
    m_retry = makeButton(ButtonKind::outlined, lineIcon(LineIcon::refresh, colors.onSurface),
                         u"Retry"_s, m_statusPane);
    m_retry->setObjectName(u"aiComposeRetry"_s);
    connect(m_retry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(aiImageSettingsProvider); });
    pane->addWidget(m_retry, 0, Qt::AlignHCenter);
    pane->addStretch(1);
    m_bodyColumn->addWidget(m_statusPane, 1);

    m_composeBody = buildComposeBody();
    m_bodyColumn->addWidget(m_composeBody);
    m_scroll->setWidget(body);
    column->addWidget(m_scroll, 1);

    // Footer
    m_footer = new QWidget(this);
    auto *footer = new QVBoxLayout(m_footer);
    footer->setContentsMargins(0, 0, 0, 0);
    m_footerHint = composeMuted(QString(), m_footer);
    m_footerHint->setObjectName(u"aiComposeFooterHint"_s);
    m_footerHint->setWordWrap(false);
    footer->addWidget(m_footerHint);
    auto *generateRow = new QHBoxLayout;
    m_ring = new ProgressRing(18, 2.0, QColor(), m_footer);
    m_ring->hide();
    generateRow->addWidget(m_ring);
    m_generate = makeButton(ButtonKind::filled, lineIcon(LineIcon::star, colors.onPrimary),
                            u"Generate professional photo"_s, m_footer);
    m_generate->setObjectName(u"aiComposeGenerate"_s);
    connect(m_generate, &QPushButton::clicked, this,
            [this] { m_tasks.start(compose(), u"[AiComposeSheet] compose"_s); });
    generateRow->addWidget(m_generate, 1);
    footer->addLayout(generateRow);
    column->addWidget(m_footer);

    m_watches.push_back(m_container.listen(
        aiImageSettingsProvider, [this](const AsyncValue<AiImageSettings> *,
                                        const AsyncValue<AiImageSettings> &) { syncPane(); }));
    m_watches.push_back(m_container.listen(
        aiImageOptionsProvider, [this](const AsyncValue<AiImageOptions> *,
                                       const AsyncValue<AiImageOptions> &) { syncOptions(); }));
    syncPane();
    syncOptions();
    syncBanner();
}

AiComposeSheet::~AiComposeSheet()
{
    for (Subscription &watch : m_watches)
        watch.close();
    m_tasks.end();
}

QWidget *AiComposeSheet::buildComposeBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    column->addWidget(composeHeading(u"1. Choose an inspiration photo"_s, body));
    column->addWidget(
        composeMuted(u"Choose a scene that shows how you want your product "
                     u"presented. We’ll use its setting, lighting, and composition."_s,
                     body));
    m_reference = new ComposePhotoPicker(
        m_form.reference, m_form.images(),
        ComposePhotoTexts{
            u"Reuses a photo already on this product. Best for restyling the same shot into a new "
            u"background — not for placing it into a brand-new scene."_s,
            u"Upload an inspiration photo (JPG / PNG / WEBP, up to 10 MB) — e.g. a lifestyle shot "
            u"where your product should appear."_s,
            u"Paste a public image URL. Make sure it stays reachable while the image is being "
            u"generated."_s,
            u"This product has no images yet. Upload one first or use the Upload / URL tabs."_s,
            u"Choose inspiration photo"_s, u"Reference image URL"_s, false},
        body);
    m_reference->setObjectName(u"aiComposeReference"_s);
    connect(m_reference, &ComposePhotoPicker::changed, this, [this] { syncFooter(); });
    connect(m_reference, &ComposePhotoPicker::pickRequested, this,
            [this] { m_tasks.start(pickReference(), u"[AiComposeSheet] pick reference"_s); });
    column->addWidget(m_reference);

    column->addSpacing(8);
    column->addWidget(composeHeading(u"2. Add your product photo"_s, body));
    column->addWidget(
        composeMuted(u"Take a clear photo of the real product or choose one from "
                     u"your device. A plain background and good lighting work best."_s,
                     body));
    m_product = new ComposePhotoPicker(
        m_form.product, m_form.images(),
        ComposePhotoTexts{u"Reuse one of this product’s existing photos as the product image."_s,
                          u"Take a photo now or choose one from your device."_s,
                          u"Paste a public URL to your product’s photo."_s,
                          u"This product has no images yet. Use the Upload / URL tabs."_s,
                          u"Take or choose product photo"_s, u"Public image URL"_s, true},
        body);
    m_product->setObjectName(u"aiComposeProduct"_s);
    connect(m_product, &ComposePhotoPicker::changed, this, [this] { syncFooter(); });
    connect(m_product, &ComposePhotoPicker::pickRequested, this,
            [this] { m_tasks.start(pickProductPhoto(), u"[AiComposeSheet] pick product"_s); });
    column->addWidget(m_product);

    // Optional adjustments, collapsed.
    column->addSpacing(8);
    m_adjustToggle = new QToolButton(body);
    m_adjustToggle->setObjectName(u"aiComposeAdjustments"_s);
    m_adjustToggle->setCheckable(true);
    m_adjustToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_adjustToggle->setAutoRaise(true);
    m_adjustToggle->setText(u"Optional adjustments\nBackground, shape, and extra instructions"_s);
    m_adjustToggle->setIcon(lineIcon(LineIcon::tune, appliedTheme().colors().onSurface));
    column->addWidget(m_adjustToggle);
    m_adjustBody = new QWidget(body);
    auto *adjust = new QVBoxLayout(m_adjustBody);
    adjust->setContentsMargins(8, 0, 0, 0);
    m_optionsLoading = new QProgressBar(m_adjustBody);
    m_optionsLoading->setRange(0, 0);
    m_optionsLoading->setFixedHeight(4);
    m_optionsLoading->setTextVisible(false);
    adjust->addWidget(m_optionsLoading);
    m_optionsFailed = composeMuted(u"Could not load optional adjustments."_s, m_adjustBody);
    adjust->addWidget(m_optionsFailed);
    const auto dropDown = [this, adjust](const QString &label, const QString &name) {
        auto *box = new QComboBox(m_adjustBody);
        box->setObjectName(name);
        auto *holder = new QWidget(m_adjustBody);
        auto *holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(0, 0, 0, 0);
        holderColumn->addWidget(plainLabel(label, holder));
        holderColumn->addWidget(box);
        box->setProperty("holder", QVariant::fromValue<QObject *>(holder));
        adjust->addWidget(holder);
        return box;
    };
    m_background = dropDown(u"Background"_s, u"aiComposeBackground"_s);
    connect(m_background, &QComboBox::activated, this,
            [this](int index) { m_form.background = m_background->itemData(index).toString(); });
    m_aspectRatio = dropDown(u"Aspect ratio"_s, u"aiComposeAspectRatio"_s);
    connect(m_aspectRatio, &QComboBox::activated, this,
            [this](int index) { m_form.aspectRatio = m_aspectRatio->itemData(index).toString(); });
    adjust->addWidget(plainLabel(u"Extra instructions"_s, m_adjustBody));
    m_instructions = new QPlainTextEdit(m_adjustBody);
    m_instructions->setObjectName(u"aiComposeInstructions"_s);
    m_instructions->setPlaceholderText(u"Example: Place it beside a cup of coffee"_s);
    m_instructions->setFixedHeight(m_instructions->fontMetrics().lineSpacing() * 3 + 16);
    adjust->addWidget(m_instructions);
    m_counter = composeMuted(u"0/1000"_s, m_adjustBody);
    m_counter->setAlignment(Qt::AlignRight);
    adjust->addWidget(m_counter);
    connect(m_instructions, &QPlainTextEdit::textChanged, this, [this] {
        QString text = m_instructions->toPlainText();
        if (text.size() > kAiComposeInstructionsLimit) {
            text.truncate(kAiComposeInstructionsLimit);
            const QSignalBlocker quiet(m_instructions);
            m_instructions->setPlainText(text);
            m_instructions->moveCursor(QTextCursor::End);
        }
        m_form.instructions = text;
        m_counter->setText(QString::number(text.size()) + u"/1000"_s);
    });
    m_adjustBody->setVisible(false);
    connect(m_adjustToggle, &QToolButton::toggled, m_adjustBody, &QWidget::setVisible);
    column->addWidget(m_adjustBody);

    // The error banner.
    m_banner = new QFrame(body);
    m_banner->setObjectName(u"aiComposeErrorBanner"_s);
    const QColor error = appliedTheme().colors().error;
    m_banner->setStyleSheet(
        u"#aiComposeErrorBanner { border: 1px solid %1; border-radius: 10px; }"_s.arg(
            error.name()));
    auto *banner = new QVBoxLayout(m_banner);
    m_bannerTitle = plainLabel(QString(), m_banner);
    m_bannerTitle->setStyleSheet(u"font-weight: 600; color: %1;"_s.arg(error.name()));
    banner->addWidget(m_bannerTitle);
    m_bannerMessage = plainLabel(QString(), m_banner);
    m_bannerMessage->setWordWrap(true);
    banner->addWidget(m_bannerMessage);
    m_bannerLines = plainLabel(QString(), m_banner);
    m_bannerLines->setWordWrap(true);
    banner->addWidget(m_bannerLines);
    column->addWidget(m_banner);
    column->addStretch(1);
    return body;
}

void AiComposeSheet::syncPane()
{
    const AsyncValue<AiImageSettings> settings = m_container.read(aiImageSettingsProvider);
    m_pane = aiComposePaneOf(settings);
    const bool composing = m_pane == AiComposePane::compose;
    m_composeBody->setVisible(composing);
    m_footer->setVisible(composing);
    m_statusPane->setVisible(!composing);
    m_retry->setVisible(m_pane == AiComposePane::failed);
    m_paneText->setVisible(m_pane != AiComposePane::loading);
    switch (m_pane) {
    case AiComposePane::loading:
        m_paneTitle->setText(QString());
        break;
    case AiComposePane::failed:
        m_paneTitle->setText(u"Could not load AI image settings."_s);
        m_paneText->setText(failureSentence(settings.error()));
        break;
    case AiComposePane::unavailable:
        m_paneTitle->setText(u"AI image generation unavailable"_s);
        m_paneText->setText(u"The platform has not enabled AI image generation."_s);
        break;
    case AiComposePane::turnedOff:
        m_paneTitle->setText(u"AI images are turned off"_s);
        m_paneText->setText(
            m_container.read(sessionContextProvider).hasPermission(u"settings:write"_s)
                ? u"Enable AI image generation in Settings → AI Images."_s
                : u"Ask your administrator to enable AI image generation."_s);
        break;
    case AiComposePane::paused:
        m_paneTitle->setText(u"AI image generation paused"_s);
        m_paneText->setText(
            u"The monthly fair-use allowance has been reached. Generation resumes next month, "
            u"with no additional charges. Contact support if you need help."_s);
        break;
    case AiComposePane::compose:
        break;
    }
    if (m_pane == AiComposePane::loading && !m_statusPane->findChild<ProgressRing *>())
        static_cast<QVBoxLayout *>(m_statusPane->layout())
            ->insertWidget(1, new ProgressRing(28, 3.0, QColor(), m_statusPane), 0,
                           Qt::AlignHCenter);
    if (ProgressRing *ring = m_statusPane->findChild<ProgressRing *>())
        ring->setVisible(m_pane == AiComposePane::loading);
    syncOptions();
    syncFooter();
}

void AiComposeSheet::syncOptions()
{
    const AsyncValue<AiImageOptions> options = m_container.read(aiImageOptionsProvider);
    const AiImageOptions *value = options.valueOrNull();
    const bool loading = !value && !options.hasError();
    const bool failed = !value && options.hasError();
    m_optionsLoading->setVisible(loading);
    m_optionsFailed->setVisible(failed);
    const AiImageSettings *settings = m_container.read(aiImageSettingsProvider).valueOrNull();
    const auto fill = [](QComboBox *box, const QList<AiImageOption> &list,
                         const std::optional<QString> &choice, const QString &fallback) {
        auto *holder = qobject_cast<QWidget *>(box->property("holder").value<QObject *>());
        const std::optional<QString> shown = aiComposeShownOption(list, choice, fallback);
        holder->setVisible(shown.has_value());
        const QSignalBlocker quiet(box);
        box->clear();
        for (const AiImageOption &option : list)
            box->addItem(option.name, option.id);
        if (shown)
            box->setCurrentIndex(box->findData(*shown));
    };
    const QList<AiImageOption> none;
    fill(m_background, value ? value->backgrounds : none, m_form.background,
         settings ? settings->background : u"white"_s);
    fill(m_aspectRatio, value ? value->aspectRatios : none, m_form.aspectRatio,
         settings ? settings->aspectRatio : u"1:1"_s);
}

void AiComposeSheet::syncBanner()
{
    m_banner->setVisible(m_error.has_value());
    if (!m_error)
        return;
    m_bannerTitle->setText(m_error->title());
    m_bannerMessage->setText(m_error->message);
    const QStringList lines = m_error->fieldLines();
    m_bannerLines->setText(lines.join(u'\n'));
    m_bannerLines->setVisible(!lines.isEmpty());
}

void AiComposeSheet::syncFooter()
{
    const QString hint = m_form.missingHint();
    m_footerHint->setText(hint);
    m_footerHint->setVisible(!hint.isEmpty());
    const bool allowed = m_pane == AiComposePane::compose;
    m_generate->setEnabled(m_form.isReady() && allowed && !m_composing);
    m_generate->setText(m_composing ? u"Creating your photo…"_s : u"Generate professional photo"_s);
    m_generate->setIcon(m_composing ? QIcon()
                                    : lineIcon(LineIcon::star, appliedTheme().colors().onPrimary));
    m_ring->setVisible(m_composing);
}

QCoro::Task<> AiComposeSheet::pickReference()
{
    return pick(true);
}

QCoro::Task<> AiComposeSheet::pickProductPhoto()
{
    return pick(false);
}

QCoro::Task<> AiComposeSheet::pick(bool reference)
{
    QPointer<AiComposeSheet> self = this;
    auto picking = pickProductImages(this, false, kComposeImageSizeLimit);
    const ProductImagePick picked = co_await std::move(picking);
    if (!self)
        co_return;
    if (!picked.refused.isEmpty()) {
        // Refused by its size before being read; the file held before stays.
        SnackBar::show(this, reference ? u"Reference file must be under 10 MB."_s
                                       : u"Product photo must be under 10 MB."_s);
        co_return;
    }
    if (picked.files.isEmpty() || picked.files.first().bytes.isEmpty())
        co_return;
    AiComposePhoto &photo = reference ? m_form.reference : m_form.product;
    photo.file = AiComposeFile{picked.files.first().name, picked.files.first().bytes};
    (reference ? m_reference : m_product)->sync();
    syncFooter();
}

QCoro::Task<> AiComposeSheet::compose()
{
    if (!m_form.isReady() || m_composing || m_pane != AiComposePane::compose)
        co_return;
    m_composing = true;
    m_error.reset();
    syncBanner();
    syncFooter();
    QPointer<AiComposeSheet> self = this;
    // The write finishes in the controller even when the sheet has closed meanwhile.
    ProviderContainer *container = &m_container;
    auto controller = container->notifier(productCrudControllerProvider);
    const QString productId = m_form.productId();
    Json body;
    std::exception_ptr failure;
    try {
        AiComposeFromReference request = m_form.request();
        auto composing = controller->composeImageFromReference(productId, std::move(request));
        body = co_await std::move(composing);
        container->invalidate(aiImageSettingsProvider);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AiComposeError error = AiComposeError::from(failure);
        if (error.rereadsSettings())
            container->invalidate(aiImageSettingsProvider);
        if (!self)
            co_return;
        m_composing = false;
        m_error = std::move(error);
        syncBanner();
        syncFooter();
        co_return;
    }
    if (!self)
        co_return;
    m_composing = false;
    syncFooter();
    Q_EMIT finished(aiComposeOutcomeOf(body));
}

QCoro::Task<AiComposeOutcome> showAiComposeDialog(QWidget *parent, ProviderContainer &container,
                                                  ProductModel product,
                                                  std::function<void(BottomSheet *)> opened)
{
    auto *sheet = new BottomSheet(parent ? parent->window() : nullptr);
    sheet->setObjectName(u"aiComposeBottomSheet"_s);
    sheet->setMaxSheetWidth(kComposeSheetWidth + 48);
    sheet->setHeightShares(SheetHeightShares{0.9, 0.5, 0.95});
    auto *content = new AiComposeSheet(container, product);
    sheet->setContent(content);
    auto outcome = std::make_shared<AiComposeOutcome>(AiComposeOutcome::cancelled);
    QObject::connect(content, &AiComposeSheet::finished, sheet,
                     [sheet, outcome](AiComposeOutcome closedWith) {
                         *outcome = closedWith;
                         sheet->accept();
                     });
    QObject::connect(content, &AiComposeSheet::closeRequested, sheet, &QDialog::reject);
    if (opened)
        opened(sheet);
    QPointer<BottomSheet> guard = sheet;
    auto showing = sheet->execAsync();
    co_await std::move(showing);
    if (guard)
        guard->deleteLater();
    co_return AiComposeOutcome(*outcome);
}

} // namespace kelvra

#include "moc_ai_compose_dialog.cpp"
