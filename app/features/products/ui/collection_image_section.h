#pragma once
// A collection's image in its editor. A new collection holds a picked file until it has been
// created (or an address typed instead); a saved one shows its image and uploads a replacement
// or removes it on the server at once. Only http and https addresses are shown.

#include "features/products/ui/collection_section_card.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class CachedProductImage;
class ProgressRing;
class ProviderContainer;

struct CollectionPickedImage {
    QString name;
    QByteArray bytes;
};

// One image file of the accepted kinds. None when cancelled or empty; a file over 5 MB is
// refused with "<name> is larger than 5 MB." on `anchor` while it is still shown.
QCoro::Task<std::optional<CollectionPickedImage>> pickCollectionImage(QWidget *anchor);

// The "Basics" card's image of a collection not yet created: the picked file with its size,
// or the choice and an address field (the editor's image URL field, placed here).
class CollectionPendingImageField : public QWidget {
    Q_OBJECT
public:
    CollectionPendingImageField(QLineEdit *imageUrl, QWidget *parent = nullptr);

    void setPending(const std::optional<CollectionPickedImage> &pending);

    std::function<void()> onChoose;
    std::function<void()> onRemove;

    QLabel *preview() const { return m_preview; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *sizeLine() const { return m_size; }
    QPushButton *replaceButton() const { return m_replace; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *chooseButton() const { return m_choose; }
    QLineEdit *urlField() const { return m_url; }

private:
    QWidget *m_withFile = nullptr;
    QWidget *m_withoutFile = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_size = nullptr;
    QPushButton *m_replace = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_choose = nullptr;
    QLineEdit *m_url = nullptr;
};

// The "Image" card of a saved collection.
class CollectionImageSection : public CollectionSectionCard {
    Q_OBJECT
public:
    CollectionImageSection(ProviderContainer &container, QString collectionId,
                           std::optional<QString> imageUrl, QWidget *parent = nullptr);
    ~CollectionImageSection() override;

    void setImageUrl(std::optional<QString> imageUrl);
    // Receives the collection's image address after an upload or a removal (none when it has
    // none).
    std::function<void(std::optional<QString>)> onChanged;

    QCoro::Task<> pickAndUpload();
    QCoro::Task<> remove();

    CachedProductImage *image() const { return m_image; }
    QLabel *line() const { return m_line; }
    QPushButton *uploadButton() const { return m_upload; }
    QPushButton *removeButton() const { return m_remove; }
    bool isBusy() const { return m_busy; }
    TaskScope &tasks() { return m_tasks; }

private:
    void showState();

    ProviderContainer &m_container;
    QString m_collectionId;
    std::optional<QString> m_imageUrl;
    bool m_busy = false;
    CachedProductImage *m_image = nullptr;
    QLabel *m_line = nullptr;
    QPushButton *m_upload = nullptr;
    ProgressRing *m_ring = nullptr;
    QPushButton *m_remove = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
