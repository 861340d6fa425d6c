#pragma once
// A scrolling column of row widgets over a list model, built for the rows in view only: a row
// scrolled away hides its widget and the next row to come into view shows its data in it, so
// a list of thousands holds a screenful of widgets. Rows are measured once per width. A page
// appended to the model is a row insertion; a reset starts over at the top. After the last row
// a small ring shows while more pages may come (or a button to load the next one), and `nearEnd`
// says the end is close.
//
// Optionally, above the rows: a leading widget that scrolls away with them, a pinned widget
// below it that stays at the top once the leading one is gone, and a placeholder shown in
// place of the rows while the model has none.

#include "foundation/utils/paged_rows.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtWidgets/QScrollArea>

#include <vector>

class QAbstractItemModel;
class QPushButton;

namespace kelvra {

class ProgressRing;

// The rows of a pooled list, as the holder gives them. Rows that extend the ones held (the same
// ids in front) are inserted at the end, so the rows shown keep their widgets; the same ids
// change the rows in place; anything else resets the model. `Record` has `id()` and `==`.
// `Rows` is a QList or a PagedRows: a PagedRows that only appended pages to the ones held is
// taken as it is, without a look at the rows held.
template<class Record, class Rows = QList<Record>>
class PagedRowsModel : public QAbstractListModel {
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit PagedRowsModel(QObject *parent = nullptr)
        : QAbstractListModel(parent)
    {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

protected:
    const Rows &rows() const { return m_rows; }

    void setRows(const Rows &rows)
    {
        const qsizetype held = m_rows.size();
        if constexpr (requires { rows.extends(m_rows); }) {
            if (rows.extends(m_rows)) {
                if (rows.size() > held) {
                    beginInsertRows(QModelIndex(), int(held), int(rows.size() - 1));
                    m_rows = rows;
                    endInsertRows();
                }
                return;
            }
        }
        // The holder's own list (shared, not copied) when nothing changed.
        if (rows == m_rows)
            return;
        bool samePrefix = rows.size() >= held;
        for (qsizetype i = 0; samePrefix && i < held; ++i)
            samePrefix = rows.at(i).id() == m_rows.at(i).id();
        if (samePrefix && rows.size() > held) {
            beginInsertRows(QModelIndex(), int(held), int(rows.size() - 1));
            m_rows = rows;
            endInsertRows();
            return;
        }
        if (samePrefix) {
            QList<int> changed;
            for (qsizetype i = 0; i < held; ++i) {
                if (!(rows.at(i) == m_rows.at(i)))
                    changed.append(int(i));
            }
            m_rows = rows;
            for (int row : changed)
                Q_EMIT dataChanged(index(row), index(row));
            return;
        }
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

    // The record of a valid row, else null.
    const Record *recordAt(const QModelIndex &index) const
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return nullptr;
        return &m_rows.at(index.row());
    }

private:
    Rows m_rows;
};

struct PooledListOptions {
    QString objectName;
    int margin = 12;
    int gap = 8;
    int ringSize = 28;
    qreal ringWidth = 2.5;
    int footerHeight = 56;
    // Rows built beyond the viewport, above and below.
    int overscan = 96;
    // `nearEnd` within this distance of the end.
    int nearEnd = 200;
    // A row's height before any is measured.
    int estimate = 64;
    // The ring shows only after rows.
    bool footerNeedsRows = false;
    // When given, a button with this text stands in the ring's place while no page is loading.
    QString loadMoreText;
};

class PooledListView : public QScrollArea {
    Q_OBJECT
public:
    PooledListView(QAbstractItemModel *model, const PooledListOptions &options,
                   QWidget *parent = nullptr);
    ~PooledListView() override;

    void setHasMore(bool hasMore);
    bool hasMore() const { return m_hasMore; }
    // A page is loading: the ring shows instead of the load-more button.
    void setLoadingMore(bool loadingMore);
    QPushButton *loadMoreButton() const { return m_loadMore; }
    // Room kept below the last row (for a button floating over the list's end).
    void setBottomInset(int inset);
    // The view takes these widgets; null removes none.
    void setLeading(QWidget *widget);
    void setPinned(QWidget *widget);
    void setPlaceholder(QWidget *widget);
    QWidget *leading() const { return m_leading; }
    QWidget *pinned() const { return m_pinned; }
    QWidget *placeholder() const { return m_placeholder; }

    // Builds the rows in view anew (a new theme, a new look of every row).
    void rebuildTiles();
    // Shows the rows in view again in their widgets (a change every row shows).
    void rebindTiles();
    // Places everything again (the leading or pinned widget changed its height).
    void relayout();

    // The widget of a row in view; null for one scrolled away.
    QWidget *tileWidgetAt(int row) const;
    int tileCount() const;
    // Widgets made since the view was made (reused ones are not counted again).
    int tilesMade() const { return m_made; }
    ProgressRing *footer() const { return m_footer; }

Q_SIGNALS:
    // The list was scrolled to near its end.
    void nearEnd();
    void loadMoreRequested();

protected:
    // A new row widget for `row`, a child of `column()`.
    virtual QWidget *createTile(int row) = 0;
    // Shows `row` in a widget made by `createTile`.
    virtual void bindTile(QWidget *tile, int row) = 0;
    QWidget *column() const { return m_column; }
    QAbstractItemModel *model() const { return m_model; }

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        QWidget *tile = nullptr;
        int height = 0; // 0: not measured yet
    };
    void dropAllTiles();
    // Hides the row's widget and keeps it for the next row to come into view.
    void releaseTile(Row &row);
    QWidget *takeTile(int row);
    void checkNearEnd();
    void adopt(QWidget *&slot, QWidget *widget, QWidget *parent);

    QAbstractItemModel *m_model;
    PooledListOptions m_options;
    QWidget *m_column = nullptr;
    ProgressRing *m_footer = nullptr;
    QPushButton *m_loadMore = nullptr;
    QWidget *m_leading = nullptr;
    QWidget *m_pinned = nullptr;
    QWidget *m_placeholder = nullptr;
    std::vector<Row> m_rows;
    std::vector<QWidget *> m_spare;
    int m_estimate = 64;
    int m_made = 0;
    int m_bottomInset = 0;
    bool m_hasMore = false;
    bool m_loadingMore = false;
    bool m_relayingOut = false;
    bool m_relayoutQueued = false;
};

} // namespace kelvra
