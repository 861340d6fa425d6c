#include "features/storefront/ui/block_list_view.h"

#include "features/storefront/state/schema_blocks.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/fitted_text.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QDrag>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

QLabel *blockListMuted(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"bodySmall"_s, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

QVBoxLayout *blockDialogColumn(QDialog *dialog, const QString &title)
{
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);
    column->addWidget(styledPlainLabel(title, u"titleLarge"_s, dialog));
    return column;
}

QPushButton *blockDialogActions(QDialog *dialog, QVBoxLayout *column, const QString &save)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    cancel->setObjectName(u"blockDialogCancel"_s);
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *saveButton = makeButton(ButtonKind::filled, save, dialog);
    saveButton->setObjectName(u"blockDialogSave"_s);
    saveButton->setAutoDefault(false);
    buttons->addWidget(saveButton);
    column->addLayout(buttons);
    return saveButton;
}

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

void BlockListView::startDrag(Qt::DropActions supportedActions)
{
    QListWidgetItem *dragged = currentItem();
    QWidget *row = dragged ? itemWidget(dragged) : nullptr;
    QMimeData *data = row ? model()->mimeData(selectedIndexes()) : nullptr;
    if (!data) {
        QListWidget::startDrag(supportedActions);
        return;
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(row->grab());
    drag->setHotSpot(row->mapFromGlobal(QCursor::pos()));
    // The drop moves the row within the list itself; nothing is removed afterwards.
    drag->exec(supportedActions, Qt::MoveAction);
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
    // Rows take the list's whole width, so their subtitles wrap there.
    const int width = qMax(viewport()->width() - 2 * spacing(), 200);
    int height = 2 * frameWidth();
    for (int at = 0; at < count(); ++at) {
        QWidget *row = itemWidget(item(at));
        if (!row)
            continue;
        const int rowHeight =
            row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
        item(at)->setSizeHint(QSize(width, rowHeight));
        height += rowHeight + 2 * spacing();
    }
    setFixedHeight(height);
}

BlockListEditor::BlockListEditor(const Json &items, std::function<void(const Json &list)> onChanged,
                                 const QString &empty, const QString &addText, QWidget *parent)
    : QWidget(parent)
    , m_blocks(blockListObjects(items))
    , m_onChanged(std::move(onChanged))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 4, 0, 4);
    m_column->setSpacing(8);
    m_empty = blockListMuted(empty, this);
    m_column->addWidget(m_empty);
    m_list = new BlockListView(this);
    m_list->onMoved = [this](int from, int to) { moveBlock(from, to); };
    m_column->addWidget(m_list);
    m_add = makeButton(ButtonKind::outlined,
                       lineIcon(LineIcon::plus, appliedTheme().colors().primary), addText, this);
    connect(m_add, &QPushButton::clicked, this, [this] { edit(std::nullopt); });
    m_column->addWidget(m_add, 0, Qt::AlignLeft);
    m_column->addStretch(1);
}

void BlockListEditor::redraw()
{
    m_list->clear();
    drawRows();
    m_empty->setVisible(m_blocks.empty());
    m_list->setVisible(!m_blocks.empty());
    m_list->fitRows();
}

void BlockListEditor::moveBlock(int from, int to)
{
    m_blocks = blockListMoved(m_blocks, from, to);
    report();
    // The drop is still running inside the list: its rows are made again afterwards.
    QTimer::singleShot(0, this, [this] { redraw(); });
}

void BlockListEditor::removeAt(int place)
{
    if (!holds(place))
        return;
    m_blocks.erase(m_blocks.begin() + place);
    redraw();
    report();
}

void BlockListEditor::take(std::optional<int> place, Json block)
{
    if (!place)
        m_blocks.push_back(std::move(block));
    else if (holds(*place))
        m_blocks[*place] = std::move(block);
    else
        return;
    redraw();
    report();
}

void BlockListEditor::report()
{
    if (m_onChanged)
        m_onChanged(m_blocks);
}

} // namespace kelvra
