#include "features/products/ui/local_images_section.h"

#include "features/products/ui/product_image_source_sheet.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kLocalImagesColumns = 6;

// Decoded straight at the tile's size, cropped to cover it: a 12-megapixel photo never lands
// in memory whole.
QImage localThumbnailOf(const QByteArray &bytes, int side)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && full.width() > 0 && full.height() > 0) {
        const QSize covering = full.scaled(side, side, Qt::KeepAspectRatioByExpanding);
        reader.setScaledSize(covering);
    }
    QImage image = reader.read();
    if (image.isNull())
        return image;
    const QSize covering = image.size().scaled(side, side, Qt::KeepAspectRatioByExpanding);
    if (covering != image.size())
        image = image.scaled(covering, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

} // namespace

ImageThumb::ImageThumb(const ProductUploadFile &file, std::function<void()> remove, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"imageThumb"_s);
    setFixedSize(kImageThumbSize, kImageThumbSize);
    setToolTip(file.filename);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(u"imageThumbRemove"_s);
    m_remove->setToolTip(u"Remove"_s);
    m_remove->setIcon(lineIcon(LineIcon::close, Qt::white));
    m_remove->setIconSize(QSize(14, 14));
    m_remove->setFixedSize(24, 24);
    m_remove->setStyleSheet(
        u"QToolButton { background: rgba(0, 0, 0, 170); border: none; border-radius: 12px; }"_s);
    m_remove->move(kImageThumbSize - 28, 4);
    connect(m_remove, &QToolButton::clicked, this, [remove = std::move(remove)] {
        if (remove)
            remove();
    });
    if (file.bytes.isEmpty())
        m_broken = true;
    else
        m_tasks.start(decode(file.bytes), u"[ImageThumb] decode"_s);
}

QCoro::Task<> ImageThumb::decode(QByteArray bytes)
{
    const TaskScope::Token open = m_tasks.token();
    constexpr int side = kImageThumbSize * 2; // sharp on a high-density screen too
    auto decoding =
        runInThreadPool([bytes = std::move(bytes)] { return localThumbnailOf(bytes, side); });
    QImage picture = co_await std::move(decoding);
    if (!open)
        co_return;
    m_picture = std::move(picture);
    m_broken = m_picture.isNull();
    update();
}

void ImageThumb::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(clip);
    painter.fillRect(rect(), palette().alternateBase());
    if (!m_picture.isNull()) {
        painter.drawImage(QRectF(rect()), m_picture);
        return;
    }
    const QRectF glyph(width() / 2.0 - 16, height() / 2.0 - 16, 32, 32);
    paintLineIcon(painter, glyph, m_broken ? LineIcon::close : LineIcon::photoLibrary,
                  palette().color(QPalette::PlaceholderText));
}

LocalImagesSection::LocalImagesSection(QList<ProductUploadFile> &images,
                                       std::function<void()> changed,
                                       std::function<void(const QString &)> message,
                                       QWidget *parent)
    : QFrame(parent)
    , m_images(images)
    , m_changed(std::move(changed))
    , m_message(std::move(message))
{
    setObjectName(u"localImagesSection"_s);
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto *head = new QHBoxLayout;
    head->addWidget(plainLabel(u"Images"_s, this));
    head->addStretch();
    m_add =
        makeButton(ButtonKind::text, lineIcon(LineIcon::addCircle, palette().color(QPalette::Link)),
                   u"Add images"_s, this);
    m_add->setObjectName(u"localImagesAdd"_s);
    connect(m_add, &QPushButton::clicked, this,
            [this] { m_tasks.start(pick(), u"[LocalImagesSection] pick"_s); });
    head->addWidget(m_add);
    column->addLayout(head);

    QLabel *help = plainLabel(
        u"PNG / JPG / WebP / GIF, up to 10 files, 5 MB each. Uploaded together with the product."_s,
        this);
    help->setWordWrap(true);
    column->addWidget(help);

    auto *empty = new QFrame(this);
    empty->setObjectName(u"localImagesEmpty"_s);
    empty->setProperty("card", true);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addWidget(plainLabel(u"No images yet"_s, empty), 0, Qt::AlignHCenter);
    emptyColumn->addWidget(plainLabel(u"Optional. You can also add them after saving."_s, empty), 0,
                           Qt::AlignHCenter);
    m_empty = empty;
    column->addWidget(m_empty);

    m_grid = new QWidget(this);
    m_grid->setObjectName(u"localImagesGrid"_s);
    new QGridLayout(m_grid);
    column->addWidget(m_grid);
    rebuild();
}

LocalImagesSection::~LocalImagesSection()
{
    m_tasks.end();
}

void LocalImagesSection::rebuild()
{
    auto *grid = static_cast<QGridLayout *>(m_grid->layout());
    for (ImageThumb *thumb : std::as_const(m_thumbs)) {
        grid->removeWidget(thumb);
        thumb->deleteLater();
    }
    m_thumbs.clear();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (qsizetype index = 0; index < m_images.size(); ++index) {
        auto *thumb = new ImageThumb(
            m_images[index],
            [this, index] {
                if (index >= m_images.size())
                    return;
                m_images.removeAt(index);
                rebuild();
                if (m_changed)
                    m_changed();
            },
            m_grid);
        grid->addWidget(thumb, static_cast<int>(index / kLocalImagesColumns),
                        static_cast<int>(index % kLocalImagesColumns), Qt::AlignLeft);
        m_thumbs << thumb;
    }
    m_empty->setVisible(m_images.isEmpty());
    m_grid->setVisible(!m_images.isEmpty());
    m_add->setEnabled(m_images.size() < kLocalImagesLimit);
}

QCoro::Task<> LocalImagesSection::pick()
{
    const TaskScope::Token open = m_tasks.token();
    auto picking = pickProductImages(this, true, kProductImageSizeLimit);
    const ProductImagePick picked = co_await std::move(picking);
    if (!open || (picked.files.isEmpty() && picked.refused.isEmpty()))
        co_return;
    for (const PickedProductImage &file : picked.files) {
        if (m_images.size() >= kLocalImagesLimit) {
            m_message(u"Up to 10 images per product."_s);
            break;
        }
        if (file.bytes.isEmpty())
            continue;
        m_images.append(ProductUploadFile{file.bytes, file.name});
    }
    // Refused by their size before being read.
    for (const QString &name : picked.refused)
        m_message(name + u" is larger than 5 MB."_s);
    rebuild();
    if (m_changed)
        m_changed();
}

} // namespace kelvra
