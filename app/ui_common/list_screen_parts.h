#pragma once
// The kit the back office's list screens are built of: the search field, the row of filter
// chips, the body that shows a ring while the list loads, then its rows, its empty page or its
// failure with Retry (a pull on the rows or the empty page reloads), the short list's column of
// rows, a row's actions menu and the floating "New …" button. A screen gives the texts, names
// and what each part does; what it shows and when follows from its holder's state.

#include "ui_common/line_icon.h"
#include "ui_common/page_state_view.h"

#include <QtCore/QList>
#include <QtCore/QMargins>
#include <QtCore/QString>
#include <QtWidgets/QFrame>
#include <QtWidgets/QScrollArea>

#include <functional>
#include <optional>

class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ElidedLabel;

struct ListMessagePage {
    QWidget *page = nullptr;
    QLabel *icon = nullptr;
    QLabel *title = nullptr;
    QLabel *line = nullptr;
};

// The title in the "titleMedium" style, the line muted; both plain text, centred and wrapped.
ListMessagePage makeListMessagePage(QWidget *parent);

// Adds a loading page (a ring in the middle) and then a message page to the list's body.
ListMessagePage addLoadingAndMessagePages(QStackedWidget *body);

// Moves the button to 16 px inside its parent's bottom right corner, above its siblings.
void placeFloatingButton(QWidget *button);

// A filled button with `icon` and `text` kept 16 px inside its screen's bottom right corner,
// over the list, as the screen is resized.
QPushButton *makeFloatingButton(QWidget *screen, LineIcon icon, const QString &text,
                                const QString &name);

// ---- the search field ----------------------------------------------------------------------

struct ListSearchLook {
    QString name;
    QString placeholder;
    // What the field holds when it opens; it is not reported as a change.
    QString text;
    QString clearName;
    QString clearTip;
    // The clear is a button beside the field rather than an action inside it.
    bool clearBeside = false;
    QMargins margins{12, 8, 12, 8};
};

struct ListSearch {
    QHBoxLayout *row = nullptr;
    QLineEdit *field = nullptr;
    // The leading glass.
    QAction *glass = nullptr;
    // One of the two, as the look says.
    QAction *clearAction = nullptr;
    QToolButton *clearButton = nullptr;
};

// The field with a leading glass and a clear shown while it holds text; the clear empties the
// field, and each change is given to `changed` as typed.
ListSearch makeListSearch(QWidget *screen, const ListSearchLook &look,
                          std::function<void(const QString &)> changed);

// ---- the filter chips ----------------------------------------------------------------------

// The chips in one row that scrolls sideways instead of squeezing a chip below its label.
class ListChipRow : public QScrollArea {
    Q_OBJECT
public:
    // `margins` around the chips; the row is `room` px taller than they are.
    ListChipRow(QMargins margins, int room, QWidget *parent = nullptr);

    // A checkable chip; a tap calls `chosen`, on the chip already chosen too. The screen checks
    // the chips from its holder's state.
    QPushButton *addChip(const QString &label, const QString &name, std::function<void()> chosen);
    void addTrailing(QWidget *widget);
    // After the last chip.
    void close();
    QWidget *strip() const { return widget(); }

private:
    QHBoxLayout *m_row = nullptr;
    int m_room = 0;
};

// ---- the body ------------------------------------------------------------------------------

struct ListEmptyLook {
    // The line's object name and text.
    QString name;
    QString text;
    std::optional<LineIcon> icon;
    bool muted = false;
    // In the middle with a title over the line, rather than `top` px from the top.
    bool centred = false;
    int top = 48;
    QString title;
    QString titleName;
    // A filled button under the line, as "New expense"; none without a text.
    QString actionText;
    QString actionName;
    LineIcon actionIcon = LineIcon::plus;
};

struct ListErrorLook {
    QString textName;
    QString retryName;
    std::function<void()> retry;
    // A title over the sentence, which is then muted.
    QString title;
    QString titleName;
    // A plain filled Retry rather than an outlined one with its arrow.
    bool filledRetry = false;
};

struct ListBodyLook {
    int ring = 36;
    double ringWidth = 3.0;
    ListEmptyLook empty;
    // Without it a failure over no rows shows the empty page.
    std::optional<ListErrorLook> error;
    // A pull on the rows or on a top-placed empty page; none, no pull.
    std::function<void()> refresh;
};

class ListBody : public PageStateView {
    Q_OBJECT
public:
    // `rows` is the list page; without it the screen shows its rows elsewhere and the body is
    // the placeholder under them.
    ListBody(const ListBodyLook &look, QAbstractScrollArea *rows, QWidget *parent = nullptr);

    QLabel *emptyLabel() const { return m_empty; }
    // The centred empty page's icon and title.
    QLabel *emptyIcon() const { return m_emptyIcon; }
    QLabel *emptyTitle() const { return m_emptyTitle; }
    QPushButton *emptyAction() const { return m_emptyAction; }
    QLabel *errorIcon() const { return m_errorIcon; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *retryButton() const { return m_retry; }

    // The face for the holder's state (listPageState); a failure's sentence goes on its page.
    void show(bool hasRows, bool loading, const std::optional<QString> &error = std::nullopt);

private:
    QLabel *m_empty = nullptr;
    QLabel *m_emptyIcon = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QPushButton *m_emptyAction = nullptr;
    QLabel *m_errorIcon = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_retry = nullptr;
};

// ---- the rows ------------------------------------------------------------------------------

// A short list's rows in a scrolled column kept clear of a floating button at the bottom.
class ListRowColumn : public QScrollArea {
    Q_OBJECT
public:
    explicit ListRowColumn(QWidget *parent = nullptr);

    using MakeRow = std::function<QWidget *(QWidget *parent, int row)>;
    // Replaces the rows with `count` new ones.
    void setRows(int count, const MakeRow &make);
    const QList<QWidget *> &rows() const { return m_rows; }
    // The row's child of that name and type; null past the rows.
    template<class Child> Child *rowChild(int row, const QString &name) const
    {
        QWidget *widget = m_rows.value(row);
        return widget ? widget->findChild<Child *>(name) : nullptr;
    }

private:
    QVBoxLayout *m_column = nullptr;
    QList<QWidget *> m_rows;
};

// A row that is one tap target: a left press anywhere on it is taken so that the release
// comes back to it, and a release inside runs its tap; with `keys`, so do Return, Enter and
// Space while it has focus.
class ListTapRow : public QFrame {
    Q_OBJECT
public:
    explicit ListTapRow(bool keys, QWidget *parent = nullptr);

protected:
    // The tap the row has now; none, a release does nothing and keys go on.
    virtual std::function<void()> tapAction() const = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_keys;
};

struct ListTileHeading {
    QVBoxLayout *column = nullptr;
    ElidedLabel *number = nullptr;
    QLabel *total = nullptr;
    ElidedLabel *subtitle = nullptr;
};

// A tile's middle column, started: the bold number cut to one line with the bold total at its
// right, and the muted subtitle under them. The tile adds the rest and places the column.
ListTileHeading makeListTileHeading(QWidget *tile, const QString &numberName,
                                    const QString &totalName, const QString &subtitleName);

struct ListRowAction {
    QString label;
    LineIcon icon;
    std::function<void()> run;
};

// The three-dot "Actions" button whose menu runs an entry's action without waiting for it.
QToolButton *makeListRowMenu(const QList<ListRowAction> &actions, const QString &name,
                             QWidget *parent = nullptr);

} // namespace kelvra
