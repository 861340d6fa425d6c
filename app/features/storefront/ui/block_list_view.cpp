#include "features/storefront/ui/block_list_view.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/fitted_text.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

BlockListView::BlockListView(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(u"blockList"_s);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    setFrameShape(QFrame::NoFrame);
    setSpacing(2);
    setStyleSheet(u"QListWidget { background: transparent; }"_s);
    connect(model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int start, int, const QModelIndex &, int row) {
                if (onMoved)
                    onMoved(start, row);
            });
}

QWidget *BlockListView::addRow(const QString &identity, const QString &title,
                               const QString &subtitle)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *item = new QListWidgetItem(this);
    item->setData(Qt::UserRole, identity);
    auto *row = new QFrame;
    row->setObjectName(identity);
    row->setFrameShape(QFrame::StyledPanel);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 4, 6);
    auto *handle = new QLabel(row);
    handle->setObjectName(u"blockDragHandle"_s);
    handle->setToolTip(u"Drag to reorder"_s);
    handle->setPixmap(
        lineIconPixmap(LineIcon::unfoldMore, colors.onSurfaceVariant, 20, devicePixelRatioF()));
    line->addWidget(handle);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *heading = styledPlainLabel(title, u"bodyMedium"_s, row);
    heading->setObjectName(u"blockTitle"_s);
    texts->addWidget(heading);
    auto *detail = new ElidedLabel(subtitle, 2, row);
    detail->setObjectName(u"blockSubtitle"_s);
    detail->setProperty("textStyle", u"bodySmall"_s);
    detail->setProperty("muted", true);
    detail->setVisible(!subtitle.isEmpty());
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    setItemWidget(item, row);
    return row;
}

QToolButton *BlockListView::addRowButton(QWidget *row, LineIcon icon, const QColor &color,
                                         const QString &tip, std::function<void()> clicked)
{
    auto *button = new QToolButton(row);
    button->setAutoRaise(true);
    button->setIcon(lineIcon(icon, color));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    connect(button, &QToolButton::clicked, this, std::move(clicked));
    static_cast<QHBoxLayout *>(row->layout())->addWidget(button);
    return button;
}

void BlockListView::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    // Subtitles wrap to the new width.
    if (event->size().width() != event->oldSize().width())
        fitRows();
}

void BlockListView::fitRows()
{
    const int width = qMax(viewport()->width(), 240);
    int height = 2 * frameWidth();
    for (int at = 0; at < count(); ++at) {
        QWidget *row = itemWidget(item(at));
        if (!row)
            continue;
        row->adjustSize();
        const int rowHeight =
            row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
        item(at)->setSizeHint(QSize(row->sizeHint().width(), rowHeight));
        height += rowHeight + 2 * spacing();
    }
    setFixedHeight(height);
}

} // namespace kelvra
