#pragma once
// The pictures of a product not saved yet: they stay on the device, in the editor's list, and
// go up with the create request. At most 10, each at most 5 MB; thumbnails are decoded off the
// GUI thread at the size shown.

#include "features/products/state/product_editor_form.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtGui/QImage>
#include <QtWidgets/QFrame>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace kelvra {

inline constexpr int kLocalImagesLimit = 10;
inline constexpr int kImageThumbSize = 96;

class ImageThumb : public QWidget {
    Q_OBJECT
public:
    ImageThumb(const ProductUploadFile &file, std::function<void()> remove,
               QWidget *parent = nullptr);

    QToolButton *removeButton() const { return m_remove; }
    bool hasPicture() const { return !m_picture.isNull(); }
    bool isBroken() const { return m_broken; }
    TaskScope &tasks() { return m_tasks; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> decode(QByteArray bytes);

    QImage m_picture;
    bool m_broken = false;
    QToolButton *m_remove = nullptr;
    TaskScope m_tasks;
};

class LocalImagesSection : public QFrame {
    Q_OBJECT
public:
    LocalImagesSection(QList<ProductUploadFile> &images, std::function<void()> changed,
                       std::function<void(const QString &)> message, QWidget *parent = nullptr);
    ~LocalImagesSection() override;

    QPushButton *addButton() const { return m_add; }
    QList<ImageThumb *> thumbs() const { return m_thumbs; }
    TaskScope &tasks() { return m_tasks; }

    QCoro::Task<> pick();

private:
    void rebuild();

    QList<ProductUploadFile> &m_images;
    std::function<void()> m_changed;
    std::function<void(const QString &)> m_message;
    QPushButton *m_add = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_grid = nullptr;
    QList<ImageThumb *> m_thumbs;
    TaskScope m_tasks;
};

} // namespace kelvra
