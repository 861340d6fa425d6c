#pragma once
// The painted card of one count line: the product's thumbnail, title, subtitle, the count as a
// text button and a remove icon. One row repaints on its own when its count changes, so a count
// of tens of thousands of lines edits as fast as one of ten. Photos come from the shared image
// loader's memory copies, fetched once per address, so no row holds a widget.

#include "features/inventory/state/stock_count_session_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QCache>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

#include <functional>

namespace kelvra {

class ProductImageLoader;

inline constexpr int kCountRowHeight = 64;
inline constexpr int kCountRowRemoveWidth = 40;
inline constexpr int kCountRowCountWidth = 110;
inline constexpr int kCountRowThumbSize = 44;

// One line card painted. A press on the count or the icon is reported; a press on a thumbnail
// with photos opens the viewer; everything else is the view's.
class CountLineDelegate final : public QStyledItemDelegate {
public:
    CountLineDelegate(std::function<void(int)> edit, std::function<void(int)> remove,
                      std::function<bool()> busy, QObject *parent);
    ~CountLineDelegate() override;

    static QRect countRect(const QRect &row)
    {
        return QRect(row.right() - kCountRowRemoveWidth - kCountRowCountWidth, row.top(),
                     kCountRowCountWidth, row.height());
    }
    static QRect removeRect(const QRect &row)
    {
        return QRect(row.right() - kCountRowRemoveWidth, row.top(), kCountRowRemoveWidth,
                     row.height());
    }
    static QRect thumbRect(const QRect &row)
    {
        return QRect(row.left() + 10, row.center().y() - kCountRowThumbSize / 2, kCountRowThumbSize,
                     kCountRowThumbSize);
    }

    // The shared loader unless one is given (tests).
    void setImageLoader(ProductImageLoader *loader);
    // The photo painted for `url`, none while it loads or when it failed.
    std::optional<QPixmap> photoFor(const QString &url) const;
    bool photoFailed(const QString &url) const { return m_failed.contains(url); }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(200, kCountRowHeight);
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    void request(const QString &url) const;
    void repaint() const;

    std::function<void(int)> m_edit;
    std::function<void(int)> m_remove;
    std::function<bool()> m_busy;
    QPointer<ProductImageLoader> m_loader;
    mutable QCache<QString, QPixmap> m_pixmaps;
    mutable QSet<QString> m_requested;
    mutable QSet<QString> m_failed;
    mutable TaskScope m_tasks;
};

} // namespace kelvra
