#pragma once
// The card lists of the restaurant's service boards as a model and a painting delegate, so a
// board of thousands of rows paints only the cards in view. A card is a leading icon (or a
// round avatar), a bold title with an optional status chip or trailing text at its right, muted
// lines of plain text, and a wrapping row of step buttons; a row without an id has its steps
// disabled. The delegate also paints a filter over the model.

#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"

#include <QtCore/QAbstractListModel>
#include <QtGui/QColor>
#include <QtWidgets/QStyledItemDelegate>

#include <optional>

class QLabel;
class QListView;
class QStackedWidget;

namespace kelvra {

struct ServiceBoardStep {
    QString label;
    ButtonKind kind = ButtonKind::outlined;
    LineIcon icon = LineIcon::check;
    // The board's own code of the step.
    int code = 0;
    // Painted in the theme's error colour ("Failed", "Cancel").
    bool danger = false;
    // A disabled step is greyed out and chooses nothing.
    bool enabled = true;
    // A chip that stands where the steps do and sends nothing ("Implemented").
    bool inert = false;
    bool operator==(const ServiceBoardStep &) const = default;
};

struct ServiceBoardRow {
    QString id;
    std::optional<LineIcon> icon;
    QColor iconColor;
    // A round avatar in place of the icon, filled with this colour.
    std::optional<QColor> avatarFill;
    QColor avatarIconColor;
    // The card's colour in place of the theme's surface.
    std::optional<QColor> cardFill;
    QString title;
    QString chip;
    QColor chipColor;
    // Plain text at the title's right, in the title's colour (an amount, say); a chip, when
    // there is one as well, stands to its left.
    QString trailing;
    QStringList lines;
    QList<ServiceBoardStep> steps;
    bool operator==(const ServiceBoardRow &) const = default;
};

class ServiceBoardModel final : public QAbstractListModel {
public:
    enum Role { titleRole = Qt::UserRole + 1, chipRole, linesRole, idRole, trailingRole };
    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<ServiceBoardRow> rows);
    const ServiceBoardRow &row(int row) const { return m_rows.at(row); }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<ServiceBoardRow> m_rows;
};

class ServiceBoardDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // Where each step button of the row stands within the card `item`.
    static QList<QRect> stepRects(const QRect &item, const ServiceBoardRow &row, const QFont &font);
    // Where the title and the trailing text stand within the card `item` (the trailing one
    // empty without a text).
    static QRect titleRect(const QRect &item, const ServiceBoardRow &row, const QFont &font);
    static QRect trailingRect(const QRect &item, const ServiceBoardRow &row, const QFont &font);
    // Where the row's step of that label stands in the list's viewport; empty when the row
    // offers none.
    static QRect stepRect(const QListView *list, int row, const QString &label);

Q_SIGNALS:
    // A step button pressed on a row with an id.
    void stepChosen(QString id, int code);
};

// One tab of a board: the card list over its model, and the empty text shown in its place.
struct ServiceBoardPage {
    QStackedWidget *body = nullptr;
    QListView *list = nullptr;
    ServiceBoardModel *model = nullptr;
    ServiceBoardDelegate *delegate = nullptr;
    QLabel *empty = nullptr;
};
// The list is named `name`, the empty text `name` + "None".
ServiceBoardPage makeServiceBoardPage(const QString &name, const QString &emptyText,
                                      QWidget *parent);

} // namespace kelvra
