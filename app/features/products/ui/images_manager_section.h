#pragma once
// A saved product's pictures in its editor, as the backend holds them: upload up to 10 at a
// time, reorder by dragging a card's handle, delete after a question, and, where the store
// may compose photos, open the composition sheet. While a composition is made in the
// background a tile stands above the pictures until the new one arrives.

#include "data/models/product_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class AiComposeSheet;
class BottomSheet;
class ProviderContainer;
class TapToZoomImage;

using ImagesSectionMessage = std::function<void(const QString &)>;

// Shown while the backend composes a photo in the background.
class AiComposePendingTile : public QFrame {
    Q_OBJECT
public:
    explicit AiComposePendingTile(QWidget *parent = nullptr);
};

// One picture: drag handle, 56 px thumbnail opening the viewer, title, place, delete.
class ImageGridCard : public QFrame {
    Q_OBJECT
public:
    ImageGridCard(const ProductImage &image, int index, const QStringList &viewerUrls, bool busy,
                  QWidget *parent = nullptr);

    // What a drag from the handle carries: the card's index.
    static QString dragMimeType();

    const ProductImage &image() const { return m_image; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *positionLabel() const { return m_position; }
    QToolButton *dragHandle() const { return m_handle; }
    QToolButton *deleteButton() const { return m_delete; }
    TapToZoomImage *zoom() const { return m_zoom; }

Q_SIGNALS:
    void deleteRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProductImage m_image;
    int m_index = 0;
    bool m_canDrag = false;
    std::optional<QPoint> m_pressAt;
    QToolButton *m_handle = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_position = nullptr;
    QToolButton *m_delete = nullptr;
    TapToZoomImage *m_zoom = nullptr;
};

// The cards in the product's order; a drop sends the new order, and the cards keep theirs
// until the product has been read back.
class ReorderableImageGrid : public QWidget {
    Q_OBJECT
public:
    ReorderableImageGrid(ProviderContainer &container, QString productId,
                         ImagesSectionMessage message, QWidget *parent = nullptr);
    ~ReorderableImageGrid() override;

    void setImages(const QList<ProductImage> &images, bool busy);
    const QList<ImageGridCard *> &cards() const { return m_cards; }
    TaskScope &tasks() { return m_tasks; }

    // `newIndex` as a drop reports it: a place counted before the moved card is taken out.
    void drop(int oldIndex, int newIndex);
    QCoro::Task<> confirmDelete(ProductImage image);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QCoro::Task<> reorder(QStringList order);
    int dropIndexAt(int y) const;

    ProviderContainer &m_container;
    QString m_productId;
    ImagesSectionMessage m_message;
    QList<ProductImage> m_images;
    bool m_busy = false;
    QVBoxLayout *m_column = nullptr;
    QList<ImageGridCard *> m_cards;
    TaskScope m_tasks;
};

class ImagesManagerSection : public QFrame {
    Q_OBJECT
public:
    ImagesManagerSection(ProviderContainer &container, QString productId,
                         ImagesSectionMessage message, QWidget *parent = nullptr);
    ~ImagesManagerSection() override;

    QPushButton *composeButton() const { return m_compose; }
    QPushButton *uploadButton() const { return m_upload; }
    QWidget *emptyCard() const { return m_empty; }
    AiComposePendingTile *pendingTile() const { return m_pending; }
    ReorderableImageGrid *grid() const { return m_grid; }
    // The composition sheet while it is open.
    AiComposeSheet *openSheet() const;
    TaskScope &tasks() { return m_tasks; }

    QCoro::Task<> pickAndUpload();
    QCoro::Task<> openCompose();

private:
    void rebuild();
    std::optional<ProductModel> product() const;

    ProviderContainer &m_container;
    QString m_productId;
    ImagesSectionMessage m_message;
    QPushButton *m_compose = nullptr;
    QPushButton *m_upload = nullptr;
    AiComposePendingTile *m_pending = nullptr;
    QWidget *m_gap = nullptr;
    ReorderableImageGrid *m_grid = nullptr;
    QWidget *m_empty = nullptr;
    QPointer<BottomSheet> m_sheet;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

} // namespace kelvra
