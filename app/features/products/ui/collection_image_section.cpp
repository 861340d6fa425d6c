#include "features/products/ui/collection_image_section.h"

#include "data/api/failure_sentence.h"
#include "data/models/collection_admin_model.h"
#include "features/products/state/collection_image_file.h"
#include "features/products/state/collections_admin_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QStringList kCollectionImageExtensions{u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s, u"gif"_s};

std::optional<QString> collectionShownImage(const std::optional<QString> &url)
{
    if (!url || !CollectionAdminModel::isWebImageAddress(url->trimmed()))
        return std::nullopt;
    return url->trimmed();
}

} // namespace

QCoro::Task<std::optional<CollectionPickedImage>> pickCollectionImage(QWidget *anchor)
{
    QPointer<QWidget> shown = anchor;
    auto picking = filePicker().pickFile(anchor, u"Image"_s, kCollectionImageExtensions);
    const std::optional<PickedFile> picked = co_await std::move(picking);
    if (!picked)
        co_return std::nullopt;
    const auto refuse = [&](std::int64_t size) {
        const std::optional<QString> refusal = collectionImageSizeRefusal(picked->name, size);
        if (refusal && shown)
            SnackBar::show(shown, *refusal);
        return refusal.has_value();
    };
    if (refuse(picked->size))
        co_return std::nullopt;
    QFile source(picked->path);
    if (!source.open(QIODevice::ReadOnly))
        co_return std::nullopt;
    // No more than the limit allows, should the file have grown meanwhile.
    QByteArray bytes = source.read(kCollectionImageMaxBytes + 1);
    if (bytes.isEmpty() || refuse(bytes.size()))
        co_return std::nullopt;
    co_return CollectionPickedImage{picked->name, std::move(bytes)};
}

// ---- pending image

CollectionPendingImageField::CollectionPendingImageField(QLineEdit *imageUrl, QWidget *parent)
    : QWidget(parent)
    , m_url(imageUrl)
{
    setObjectName(u"collectionPendingImage"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_withFile = new QWidget(this);
    auto *fileRow = new QHBoxLayout(m_withFile);
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->setSpacing(12);
    fileRow->setAlignment(Qt::AlignTop);
    m_preview = new QLabel(m_withFile);
    m_preview->setObjectName(u"collectionPendingPreview"_s);
    m_preview->setFixedSize(72, 72);
    m_preview->setAlignment(Qt::AlignCenter);
    fileRow->addWidget(m_preview);
    auto *fileTexts = new QVBoxLayout;
    fileTexts->setSpacing(4);
    m_name = plainLabel(QString(), m_withFile);
    m_name->setObjectName(u"collectionPendingName"_s);
    m_name->setMinimumWidth(0);
    fileTexts->addWidget(m_name);
    m_size = plainLabel(QString(), m_withFile);
    m_size->setObjectName(u"collectionPendingSize"_s);
    m_size->setProperty("muted", true);
    fileTexts->addWidget(m_size);
    auto *fileButtons = new QHBoxLayout;
    m_replace = makeButton(ButtonKind::outlined, u"Replace"_s, m_withFile);
    m_replace->setObjectName(u"collectionPendingReplace"_s);
    connect(m_replace, &QPushButton::clicked, this, [this] {
        if (onChoose)
            onChoose();
    });
    fileButtons->addWidget(m_replace);
    m_remove = makeButton(ButtonKind::text, u"Remove"_s, m_withFile);
    m_remove->setObjectName(u"collectionPendingRemove"_s);
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (onRemove)
            onRemove();
    });
    fileButtons->addWidget(m_remove);
    fileButtons->addStretch(1);
    fileTexts->addLayout(fileButtons);
    fileRow->addLayout(fileTexts, 1);
    column->addWidget(m_withFile);

    m_withoutFile = new QWidget(this);
    auto *emptyColumn = new QVBoxLayout(m_withoutFile);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    auto *emptyRow = new QHBoxLayout;
    emptyRow->setSpacing(12);
    auto *placeholder = new QLabel(m_withoutFile);
    placeholder->setPixmap(lineIcon(LineIcon::collections, colors.onSurfaceVariant).pixmap(40, 40));
    emptyRow->addWidget(placeholder);
    auto *emptyTexts = new QVBoxLayout;
    emptyTexts->addWidget(plainLabel(u"Add an image (optional)"_s, m_withoutFile));
    QLabel *kinds = plainLabel(u"PNG, JPG, WEBP or GIF up to 5 MB"_s, m_withoutFile);
    kinds->setProperty("muted", true);
    emptyTexts->addWidget(kinds);
    emptyRow->addLayout(emptyTexts, 1);
    m_choose = makeButton(ButtonKind::outlined, lineIcon(LineIcon::uploadFile, colors.primary),
                          u"Choose file"_s, m_withoutFile);
    m_choose->setObjectName(u"collectionPendingChoose"_s);
    connect(m_choose, &QPushButton::clicked, this, [this] {
        if (onChoose)
            onChoose();
    });
    emptyRow->addWidget(m_choose);
    emptyColumn->addLayout(emptyRow);
    emptyColumn->addWidget(plainLabel(u"Or paste an image URL"_s, m_withoutFile));
    m_url->setParent(m_withoutFile);
    m_url->setPlaceholderText(u"https://"_s);
    emptyColumn->addWidget(m_url);
    column->addWidget(m_withoutFile);
    setPending(std::nullopt);
}

void CollectionPendingImageField::setPending(const std::optional<CollectionPickedImage> &pending)
{
    m_withFile->setVisible(pending.has_value());
    m_withoutFile->setVisible(!pending.has_value());
    if (!pending)
        return;
    QImage picture;
    picture.loadFromData(pending->bytes);
    if (picture.isNull())
        m_preview->setPixmap(
            lineIcon(LineIcon::photoLibrary, appliedTheme().colors().outline).pixmap(32, 32));
    else
        m_preview->setPixmap(QPixmap::fromImage(
            picture.scaled(72, 72, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
    m_name->setText(pending->name);
    m_size->setText(collectionPendingImageLine(pending->bytes.size()));
}

// ---- saved collection's image

CollectionImageSection::CollectionImageSection(ProviderContainer &container, QString collectionId,
                                               std::optional<QString> imageUrl, QWidget *parent)
    : CollectionSectionCard(u"Image"_s, LineIcon::photoLibrary, false, parent)
    , m_container(container)
    , m_collectionId(std::move(collectionId))
{
    setObjectName(u"collectionImageSection"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    m_image = new CachedProductImage(this);
    m_image->setObjectName(u"collectionImageBox"_s);
    m_image->setBoxSize(96, 96);
    m_image->setCornerRadius(8);
    m_image->setPlaceholderIcon(LineIcon::collections);
    row->addWidget(m_image);
    auto *texts = new QVBoxLayout;
    m_line = plainLabel(QString(), this);
    m_line->setObjectName(u"collectionImageLine"_s);
    m_line->setWordWrap(true);
    texts->addWidget(m_line);
    auto *buttons = new QHBoxLayout;
    m_upload = makeButton(ButtonKind::outlined, lineIcon(LineIcon::uploadFile, colors.primary),
                          QString(), this);
    m_upload->setObjectName(u"collectionImageUpload"_s);
    connect(m_upload, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickAndUpload(), u"collection image upload"_s); });
    buttons->addWidget(m_upload);
    m_ring = new ProgressRing(16, 2.0, QColor(), this);
    m_ring->hide();
    buttons->addWidget(m_ring);
    m_remove = makeButton(ButtonKind::outlined, u"Remove"_s, this);
    m_remove->setObjectName(u"collectionImageRemove"_s);
    m_remove->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    connect(m_remove, &QPushButton::clicked, this,
            [this] { m_tasks.start(remove(), u"collection image remove"_s); });
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    texts->addLayout(buttons);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    content()->addLayout(row);
    setImageUrl(std::move(imageUrl));
}

CollectionImageSection::~CollectionImageSection()
{
    m_tasks.end();
}

void CollectionImageSection::setImageUrl(std::optional<QString> imageUrl)
{
    m_imageUrl = collectionShownImage(imageUrl);
    showState();
}

void CollectionImageSection::showState()
{
    const bool present = m_imageUrl.has_value();
    m_image->setImageUrl(m_imageUrl);
    m_line->setText(present ? u"Replace or remove the current image."_s
                            : u"Add an image to represent this collection. PNG, JPG, WEBP or "
                              u"GIF up to 5 MB."_s);
    m_upload->setText(present ? u"Replace"_s : u"Upload image"_s);
    m_upload->setEnabled(!m_busy);
    m_remove->setVisible(present);
    m_remove->setEnabled(!m_busy);
    m_ring->setVisible(m_busy);
}

QCoro::Task<> CollectionImageSection::pickAndUpload()
{
    if (m_busy)
        co_return;
    QPointer<CollectionImageSection> self = this;
    auto picking = pickCollectionImage(this);
    const std::optional<CollectionPickedImage> picked = co_await std::move(picking);
    if (!self || !picked || m_busy)
        co_return;
    m_busy = true;
    showState();
    ProviderContainer *container = &m_container;
    const QString id = m_collectionId;
    auto controller = container->notifier(collectionCrudControllerProvider);
    try {
        const CollectionAdminModel updated = co_await controller->uploadImage(
            id, picked->bytes, collectionImageContentType(picked->name), picked->name);
        if (self) {
            setImageUrl(updated.webImageUrl());
            if (onChanged)
                onChanged(updated.webImageUrl());
            container->invalidate(collectionDetailProvider(id));
            SnackBar::show(self, u"Image uploaded"_s);
        }
    } catch (...) {
        if (self)
            SnackBar::show(self, u"Upload failed: "_s + failureSentence(std::current_exception()));
    }
    if (!self)
        co_return;
    m_busy = false;
    showState();
}

QCoro::Task<> CollectionImageSection::remove()
{
    if (m_busy)
        co_return;
    QPointer<CollectionImageSection> self = this;
    auto asking =
        confirm(this, u"Remove image?"_s, u"The current image will be deleted from the server."_s,
                u"Remove"_s, u"Cancel"_s, true);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed || m_busy)
        co_return;
    m_busy = true;
    showState();
    ProviderContainer *container = &m_container;
    const QString id = m_collectionId;
    auto controller = container->notifier(collectionCrudControllerProvider);
    try {
        const CollectionAdminModel updated = co_await controller->deleteImage(id);
        if (self) {
            setImageUrl(updated.webImageUrl());
            if (onChanged)
                onChanged(updated.webImageUrl());
            container->invalidate(collectionDetailProvider(id));
            SnackBar::show(self, u"Image removed"_s);
        }
    } catch (...) {
        if (self)
            SnackBar::show(self, u"Remove failed: "_s + failureSentence(std::current_exception()));
    }
    if (!self)
        co_return;
    m_busy = false;
    showState();
}

} // namespace kelvra

#include "moc_collection_image_section.cpp"
