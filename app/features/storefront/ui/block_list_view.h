#pragma once
// The theme editor's block lists (repeatable blocks, footer link columns). Their rows: a drag
// handle, a title over a subtitle of at most two lines, and the owner's buttons; rows are
// dragged to a new place, and the list grows with its rows instead of scrolling, as the form
// around it scrolls. Their editors: a working list copied once, each change (a dialog's block,
// a removal, a drag) reported at once with the whole list.

#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"
#include "ui_common/line_icon.h"

#include <QtWidgets/QListWidget>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

// The block dialogs' content width.
inline constexpr int kBlockDialogWidth = 520;
// A small muted line that wraps.
QLabel *blockListMuted(const QString &text, QWidget *parent);
// Titles `dialog` as `title` and gives its column, the title on top.
QVBoxLayout *blockDialogColumn(QDialog *dialog, const QString &title);
// "Cancel" (closes with no result) and the save button captioned `save`, which it returns for
// the dialog to connect, at the end of `column`.
QPushButton *blockDialogActions(QDialog *dialog, QVBoxLayout *column, const QString &save);

class BlockListView : public QListWidget {
    Q_OBJECT
public:
    explicit BlockListView(QWidget *parent = nullptr);

    // A row named `identity`; the owner adds its buttons to the returned row.
    QWidget *addRow(const QString &identity, const QString &title, const QString &subtitle);
    QToolButton *addRowButton(QWidget *row, LineIcon icon, const QColor &color, const QString &tip,
                              std::function<void()> clicked);
    // Sizes the list to its rows after they were added.
    void fitRows();

    // A row dragged from `from` to the drop place `to`, both counted before the move.
    std::function<void(int from, int to)> onMoved;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Drags the row's picture: the rows are widgets, which the list's own drag image leaves out.
    void startDrag(Qt::DropActions supportedActions) override;
};

class BlockListEditor : public QWidget {
    Q_OBJECT
public:
    const Json &blocks() const { return m_blocks; }
    // From `from` to the drop place `to`, both counted before the move.
    void moveBlock(int from, int to);

protected:
    // The notice `empty` over the rows and an "add" button captioned `addText`; the owner
    // makes the rows in drawRows and calls redraw once it is made.
    BlockListEditor(const Json &items, std::function<void(const Json &list)> onChanged,
                    const QString &empty, const QString &addText, QWidget *parent);
    virtual void drawRows() = 0;
    // Opens the dialog for a new block (no place) or the block at `place`.
    virtual void edit(std::optional<int> place) = 0;
    void redraw();
    void removeAt(int place);
    bool holds(int place) const { return place >= 0 && place < int(m_blocks.size()); }
    // A dialog's block: appended when new, else put at its place while that still exists.
    void take(std::optional<int> place, Json block);

    QVBoxLayout *column() const { return m_column; }
    BlockListView *list() const { return m_list; }
    QLabel *emptyNotice() const { return m_empty; }
    QPushButton *addButton() const { return m_add; }
    TaskScope &tasks() { return m_tasks; }

private:
    void report();

    Json m_blocks = Json::array();
    std::function<void(const Json &list)> m_onChanged;
    QVBoxLayout *m_column = nullptr;
    QLabel *m_empty = nullptr;
    BlockListView *m_list = nullptr;
    QPushButton *m_add = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
