#include "features/products/ui/images_manager_section.h"

#include "data/api/failure_sentence.h"
#include "features/products/state/ai_compose_form.h"
#include "features/products/state/ai_compose_pending_provider.h"
#include "features/products/state/ai_image_settings_provider.h"
#include "features/products/state/product_crud_provider.h"
#include "features/products/state/product_editor_lookup.h"
#include "features/products/state/product_images_form.h"
#include "features/products/ui/ai_compose_dialog.h"
#include "features/products/ui/product_image_source_sheet.h"
#include "features/register/state/product_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kImageGridThumbSize = 56;

QLabel *imagesSectionMuted(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setWordWrap(true);
    label->setProperty("muted", true);
    return label;
}

} // namespace

// ---- the pending tile

AiComposePendingTile::AiComposePendingTile(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"aiComposePendingTile"_s);
    const ColorScheme &colors = appliedTheme().colors();
    QColor tint = colors.primaryContainer;
    tint.setAlphaF(0.35);
    setStyleSheet(u"#aiComposePendingTile { background: rgba(%1, %2, %3, %4); border-radius: "
                  u"12px; }"_s.arg(tint.red())
                      .arg(tint.green())
                      .arg(tint.blue())
                      .arg(tint.alpha()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto *box = new QFrame(this);
    box->setFixedSize(kImageGridThumbSize, kImageGridThumbSize);
    box->setStyleSheet(u"background: %1; border-radius: 8px;"_s.arg(colors.surface.name()));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(new ProgressRing(20, 2.0, QColor(), box), 0, Qt::AlignCenter);
    row->addWidget(box);
    auto *texts = new QVBoxLayout;
    auto *head = new QHBoxLayout;
    auto *sparkle = new QLabel(this);
    sparkle->setPixmap(lineIcon(LineIcon::star, colors.primary).pixmap(18, 18));
    head->addWidget(sparkle);
    QLabel *title = plainLabel(u"Generating with AI…"_s, this);
    title->setStyleSheet(u"font-weight: 600;"_s);
    head->addWidget(title, 1);
    texts->addLayout(head);
    texts->addWidget(imagesSectionMuted(u"Usually 30–60s. The new image will appear here "
                                        u"automatically when ready — no need to refresh."_s,
                                        this));
    row->addLayout(texts, 1);
}

// ---- one card

QString ImageGridCard::dragMimeType()
{
    return u"application/x-kelvra-product-image-index"_s;
}

ImageGridCard::ImageGridCard(const ProductImage &image, int index, const QStringList &viewerUrls,
                             bool busy, QWidget *parent)
    : QFrame(parent)
    , m_image(image)
    , m_index(index)
    , m_canDrag(!busy)
{
    setObjectName(u"imageGridCard"_s);
    setProperty("card", true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(12);

    m_handle = new QToolButton(this);
    m_handle->setObjectName(u"imageDragHandle"_s);
    m_handle->setIcon(lineIcon(LineIcon::unfoldMore, colors.onSurface));
    m_handle->setCursor(Qt::OpenHandCursor);
    m_handle->setAutoRaise(true);
    m_handle->setVisible(!busy);
    m_handle->installEventFilter(this);
    row->addWidget(m_handle);

    const QString alt = image.alt().value_or(QString());
    const QString title = alt.isEmpty() ? u"Image "_s + QString::number(index + 1) : alt;
    auto *picture = new CachedProductImage;
    picture->setBoxSize(kImageGridThumbSize, kImageGridThumbSize);
    picture->setCornerRadius(8);
    picture->setImageUrl(image.src());
    m_zoom = new TapToZoomImage(picture, viewerUrls, title, 8, this);
    m_zoom->setFixedSize(kImageGridThumbSize, kImageGridThumbSize);
    row->addWidget(m_zoom);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = plainLabel(title, this);
    m_title->setObjectName(u"imageGridCardTitle"_s);
    texts->addWidget(m_title);
    m_position = imagesSectionMuted(u"Position "_s + QString::number(image.position()), this);
    texts->addWidget(m_position);
    row->addLayout(texts, 1);

    m_delete = new QToolButton(this);
    m_delete->setObjectName(u"imageGridCardDelete"_s);
    m_delete->setToolTip(u"Delete image"_s);
    m_delete->setIcon(lineIcon(LineIcon::bin, colors.error));
    m_delete->setAutoRaise(true);
    m_delete->setEnabled(!busy);
    connect(m_delete, &QToolButton::clicked, this, &ImageGridCard::deleteRequested);
    row->addWidget(m_delete);
}

bool ImageGridCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_handle || !m_canDrag)
        return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressAt = static_cast<QMouseEvent *>(event)->position().toPoint();
    } else if (event->type() == QEvent::MouseMove && m_pressAt) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if ((at - *m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_pressAt.reset();
            auto *drag = new QDrag(this);
            auto *mime = new QMimeData;
            mime->setData(dragMimeType(), QByteArray::number(m_index));
            drag->setMimeData(mime);
            drag->setPixmap(grab().scaledToWidth(std::min(width(), 320)));
            drag->exec(Qt::MoveAction);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_pressAt.reset();
    }
    return QFrame::eventFilter(watched, event);
}

// ---- the grid

ReorderableImageGrid::ReorderableImageGrid(ProviderContainer &container, QString productId,
                                           ImagesSectionMessage message, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_productId(std::move(productId))
    , m_message(std::move(message))
{
    setObjectName(u"reorderableImageGrid"_s);
    setAcceptDrops(true);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
}

ReorderableImageGrid::~ReorderableImageGrid()
{
    m_tasks.end();
}

void ReorderableImageGrid::setImages(const QList<ProductImage> &images, bool busy)
{
    // The cards stay (their photos loaded) while nothing they show has changed.
    if (images == m_images && busy == m_busy && m_cards.size() == images.size())
        return;
    m_images = images;
    m_busy = busy;
    for (ImageGridCard *card : std::as_const(m_cards)) {
        m_column->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    for (int index = 0; index < images.size(); ++index) {
        QStringList urls{images[index].src()};
        for (int other = 0; other < images.size(); ++other) {
            if (other != index)
                urls << images[other].src();
        }
        auto *card = new ImageGridCard(images[index], index, urls, busy, this);
        const ProductImage image = images[index];
        connect(card, &ImageGridCard::deleteRequested, this, [this, image] {
            m_tasks.start(confirmDelete(image), u"[ReorderableImageGrid] delete"_s);
        });
        m_column->addWidget(card);
        m_cards << card;
    }
}

void ReorderableImageGrid::drop(int oldIndex, int newIndex)
{
    if (m_busy || m_container.read(productCrudControllerProvider).isLoading())
        return;
    QStringList ids;
    for (const ProductImage &image : std::as_const(m_images))
        ids << image.id();
    const QStringList order = imageOrderAfterMove(ids, oldIndex, newIndex);
    if (order == ids)
        return;
    m_tasks.start(reorder(order), u"[ReorderableImageGrid] reorder"_s);
}

QCoro::Task<> ReorderableImageGrid::reorder(QStringList order)
{
    QPointer<ReorderableImageGrid> self = this;
    auto controller = m_container.notifier(productCrudControllerProvider);
    const ImagesSectionMessage message = m_message;
    try {
        auto writing = controller->reorderImages(m_productId, std::move(order));
        co_await std::move(writing);
    } catch (...) {
        if (self)
            message(u"Reorder failed: "_s + failureSentence(std::current_exception()));
    }
}

QCoro::Task<> ReorderableImageGrid::confirmDelete(ProductImage image)
{
    QPointer<ReorderableImageGrid> self = this;
    auto asking = confirm(this, u"Delete image?"_s, u"This cannot be undone."_s, u"Delete"_s,
                          u"Cancel"_s, true);
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    auto controller = m_container.notifier(productCrudControllerProvider);
    const ImagesSectionMessage message = m_message;
    try {
        auto deleting = controller->deleteImage(m_productId, image.id());
        co_await std::move(deleting);
    } catch (...) {
        if (self)
            message(u"Failed: "_s + failureSentence(std::current_exception()));
        co_return;
    }
    if (self)
        message(u"Image deleted"_s);
}

int ReorderableImageGrid::dropIndexAt(int y) const
{
    for (int index = 0; index < m_cards.size(); ++index) {
        if (y < m_cards[index]->geometry().center().y())
            return index;
    }
    return int(m_cards.size());
}

void ReorderableImageGrid::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(ImageGridCard::dragMimeType()))
        event->acceptProposedAction();
}

void ReorderableImageGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(ImageGridCard::dragMimeType()))
        event->acceptProposedAction();
}

void ReorderableImageGrid::dropEvent(QDropEvent *event)
{
    bool ok = false;
    const int from = event->mimeData()->data(ImageGridCard::dragMimeType()).toInt(&ok);
    if (!ok)
        return;
    event->acceptProposedAction();
    drop(from, dropIndexAt(event->position().toPoint().y()));
}

// ---- the section

ImagesManagerSection::ImagesManagerSection(ProviderContainer &container, QString productId,
                                           ImagesSectionMessage message, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_productId(std::move(productId))
    , m_message(std::move(message))
{
    setObjectName(u"imagesManagerSection"_s);
    setProperty("card", true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto *head = new QHBoxLayout;
    QLabel *heading = plainLabel(u"Images"_s, this);
    heading->setProperty("textStyle", u"titleMedium"_s);
    head->addWidget(heading, 1);
    m_compose = makeButton(ButtonKind::text, lineIcon(LineIcon::star, colors.primary),
                           u"Compose with AI"_s, this);
    m_compose->setObjectName(u"imagesCompose"_s);
    connect(m_compose, &QPushButton::clicked, this,
            [this] { m_tasks.start(openCompose(), u"[ImagesManagerSection] compose"_s); });
    head->addWidget(m_compose);
    m_upload = makeButton(ButtonKind::text, lineIcon(LineIcon::cloudUpload, colors.primary),
                          u"Upload"_s, this);
    m_upload->setObjectName(u"imagesUpload"_s);
    connect(m_upload, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickAndUpload(), u"[ImagesManagerSection] upload"_s); });
    head->addWidget(m_upload);
    column->addLayout(head);

    m_pending = new AiComposePendingTile(this);
    column->addWidget(m_pending);
    m_gap = new QWidget(this);
    m_gap->setFixedHeight(4);
    column->addWidget(m_gap);

    m_grid = new ReorderableImageGrid(m_container, m_productId, m_message, this);
    column->addWidget(m_grid);

    m_empty = new QFrame(this);
    m_empty->setObjectName(u"imagesEmpty"_s);
    m_empty->setProperty("card", true);
    auto *empty = new QVBoxLayout(m_empty);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(lineIcon(LineIcon::photoLibrary, colors.onSurfaceVariant).pixmap(28, 28));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    empty->addWidget(plainLabel(u"No images yet"_s, m_empty), 0, Qt::AlignHCenter);
    empty->addWidget(imagesSectionMuted(u"PNG / JPG / WebP / GIF, up to 5 MB each."_s, m_empty), 0,
                     Qt::AlignHCenter);
    column->addWidget(m_empty);
    // Cards keep their own height when the section is given more.
    column->addStretch(1);

    const auto changed = [this](const auto *, const auto &) { rebuild(); };
    m_watches.push_back(m_container.listen(adminProductProvider, changed));
    m_watches.push_back(m_container.listen(productProvider, changed));
    m_watches.push_back(m_container.listen(productCrudControllerProvider, changed));
    m_watches.push_back(m_container.listen(aiImageSettingsProvider, changed));
    m_watches.push_back(m_container.listen(aiComposePendingProvider, changed));
    rebuild();
}

ImagesManagerSection::~ImagesManagerSection()
{
    for (Subscription &watch : m_watches)
        watch.close();
    m_tasks.end();
    if (m_sheet)
        m_sheet->deleteLater();
}

AiComposeSheet *ImagesManagerSection::openSheet() const
{
    return m_sheet ? qobject_cast<AiComposeSheet *>(m_sheet->content()) : nullptr;
}

std::optional<ProductModel> ImagesManagerSection::product() const
{
    return findManagedProduct(m_container, m_productId);
}

void ImagesManagerSection::rebuild()
{
    const std::optional<ProductModel> found = product();
    const QList<ProductImage> images = found ? found->images() : QList<ProductImage>();
    const bool busy = m_container.read(productCrudControllerProvider).isLoading();
    const bool pending = m_container.notifier(aiComposePendingProvider)->contains(m_productId);
    const bool offered = aiComposeOffered(m_container.read(aiImageSettingsProvider));

    m_compose->setVisible(offered && found.has_value());
    m_compose->setEnabled(!busy && !pending);
    m_upload->setEnabled(!busy);
    m_pending->setVisible(pending);
    m_gap->setVisible(pending && !images.isEmpty());
    m_grid->setVisible(!images.isEmpty());
    m_grid->setImages(images, busy);
    m_empty->setVisible(images.isEmpty() && !pending);
}

QCoro::Task<> ImagesManagerSection::pickAndUpload()
{
    QPointer<ImagesManagerSection> self = this;
    auto picking = pickProductImages(this, true, kProductImageSizeLimit);
    const ProductImagePick picked = co_await std::move(picking);
    if (!self)
        co_return;
    const int count = int(picked.files.size() + picked.refused.size());
    if (count == 0)
        co_return;
    QList<ProductUploadFile> files;
    for (const PickedProductImage &file : picked.files)
        files << ProductUploadFile{file.bytes, file.name};
    const SavedImagesUpload upload = savedImagesUpload(count, files, picked.refused);
    if (upload.refusal) {
        m_message(*upload.refusal);
        co_return;
    }
    if (upload.files.isEmpty())
        co_return;
    auto controller = m_container.notifier(productCrudControllerProvider);
    const ImagesSectionMessage message = m_message;
    const int sent = int(upload.files.size());
    try {
        auto uploading = controller->uploadImages(m_productId, upload.files);
        co_await std::move(uploading);
    } catch (...) {
        if (self)
            message(u"Upload failed: "_s + failureSentence(std::current_exception()));
        co_return;
    }
    if (self)
        message(QString::number(sent) + u" image(s) uploaded"_s);
}

QCoro::Task<> ImagesManagerSection::openCompose()
{
    const std::optional<ProductModel> found = product();
    if (!found || m_sheet)
        co_return;
    QPointer<ImagesManagerSection> self = this;
    const int baseline = int(found->images().size());
    auto showing = showAiComposeDialog(this, m_container, *found, [self](BottomSheet *sheet) {
        if (self)
            self->m_sheet = sheet;
    });
    const AiComposeOutcome outcome = co_await std::move(showing);
    if (!self)
        co_return;
    switch (outcome) {
    case AiComposeOutcome::attached:
        m_message(u"AI image composed and added."_s);
        break;
    case AiComposeOutcome::queued:
        m_container.notifier(aiComposePendingProvider)->beginPolling(m_productId, baseline);
        m_message(u"Generating in the background — the new image will appear in this list when "
                  u"ready (usually 30–60s)."_s);
        break;
    case AiComposeOutcome::cancelled:
        break;
    }
}

} // namespace kelvra

#include "moc_images_manager_section.cpp"
