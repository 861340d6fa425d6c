#pragma once
// The rows of a theme editor block list (repeatable blocks, footer link columns): a drag
// handle, a title over a subtitle of at most two lines, and the owner's buttons. Rows are
// dragged to a new place; the list grows with its rows instead of scrolling, as the form
// around it scrolls.

#include "ui_common/line_icon.h"

#include <QtWidgets/QListWidget>

#include <functional>

class QHBoxLayout;
class QToolButton;

namespace kelvra {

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
};

} // namespace kelvra
