#pragma once
// A server-paged history with Previous and Next: one page on screen at a time, its rows drawn by
// the caller, the pager under them. The caller's filter key sends it back to page 1. Only the
// entry of the current page is watched: a page or filter left behind is no longer heard, so
// its late answer draws nothing.

#include "data/api/failure_sentence.h"
#include "data/models/paginated_result.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/provider_container.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <chrono>
#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace kelvra {

class InventoryPagedListFrame : public QWidget {
    Q_OBJECT
public:
    int page() const { return m_page; }
    QAbstractButton *previousButton() const;
    QAbstractButton *nextButton() const;
    QPushButton *retryButton() const { return m_retry; }
    QLabel *pagerLabel() const { return m_pager; }
    QLabel *errorLabel() const { return m_error; }
    QLabel *emptyLabel() const { return m_empty; }
    // The drawn rows of the page shown, in order; a long page gains its last ones on later turns.
    const QList<QWidget *> &rows() const { return m_rows; }
    bool isLoadingShown() const;

    // The time a turn of the event loop may spend making rows: each turn makes rows until it is
    // spent, the first at least those in view, so a long page does not hold the thread at once.
    // Unset, a page's rows are all made in the turn it lands.
    void setTurnBudget(std::chrono::nanoseconds budget) { m_turnBudget = budget; }

protected:
    InventoryPagedListFrame(QString emptyText, QWidget *parent);

    void setPage(int page);
    virtual void watchCurrentPage() = 0;
    virtual void reloadCurrentPage() = 0;

    void showLoading();
    void showFailure(const QString &text);
    // `rows` are made under the frame's list or are rows of the page shown, kept; the rows
    // left out are deleted. Null entries are skipped.
    void showPage(const QList<QWidget *> &rows, const PaginatedMeta &meta);
    QWidget *rowParent() const { return m_rowsHost; }

    // Rows made under the list's row parent, added under those shown.
    void appendRows(const QList<QWidget *> &rows);
    // makeMoreRows runs on a later turn; cancelled by cancelMoreRows or the next page.
    void scheduleMoreRows();
    void cancelMoreRows();
    virtual void makeMoreRows() = 0;
    // The height the rows fill on screen (a screen's when the list is not shown yet).
    int viewHeight() const;
    // A made row's height in the list, styled as it will be shown.
    static int rowHeight(QWidget *row);
    bool isPaced() const { return m_turnBudget != kUnpaced; }
    bool isTurnSpent(const QElapsedTimer &turn) const
    {
        return std::chrono::nanoseconds(turn.nsecsElapsed()) >= m_turnBudget;
    }

private:
    int m_page = 1;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_retry = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_rowsHost = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    QLabel *m_empty = nullptr;
    QLabel *m_pager = nullptr;
    QAbstractButton *m_previous = nullptr;
    QAbstractButton *m_next = nullptr;
    QList<QWidget *> m_rows;
    QList<QWidget *> m_dividers;
    QTimer *m_moreRows = nullptr;
    static constexpr std::chrono::nanoseconds kUnpaced = std::chrono::nanoseconds::max();
    std::chrono::nanoseconds m_turnBudget = kUnpaced;
};

template<class T> class InventoryPagedList final : public InventoryPagedListFrame {
public:
    using PageEntry = FutureProvider<PaginatedResult<T>>;
    using PageProvider = std::function<const PageEntry &(int page)>;
    using ItemBuilder = std::function<QWidget *(QWidget *parent, const T &item)>;
    using PageWatch = std::function<void(const AsyncValue<PaginatedResult<T>> &)>;
    // Fills a row drawn before with another item; false when the row cannot show it.
    using ItemRefill = std::function<bool(QWidget *row, const T &item)>;

    InventoryPagedList(ProviderContainer &container, QString filterKey, PageProvider pageProvider,
                       ItemBuilder itemBuilder, QString emptyText, QWidget *parent = nullptr)
        : InventoryPagedListFrame(std::move(emptyText), parent)
        , m_container(container)
        , m_filterKey(std::move(filterKey))
        , m_pageProvider(std::move(pageProvider))
        , m_itemBuilder(std::move(itemBuilder))
    {
        watchCurrentPage();
    }

    // Told each new value of the page shown, before it is drawn.
    void setPageWatch(PageWatch watch) { m_pageWatch = std::move(watch); }

    // With a refill, a new page fills the rows on screen again and builds only those it lacks:
    // a row made anew is styled and laid out from nothing, which costs far more than new text.
    void setItemRefill(ItemRefill refill) { m_itemRefill = std::move(refill); }

    // A key unequal to the last goes back to page 1; an equal one keeps the page.
    void setFilter(QString filterKey, PageProvider pageProvider)
    {
        m_pageProvider = std::move(pageProvider);
        if (filterKey == m_filterKey) {
            watchCurrentPage();
            return;
        }
        m_filterKey = std::move(filterKey);
        if (page() == 1)
            watchCurrentPage();
        else
            setPage(1);
    }

protected:
    void watchCurrentPage() override
    {
        m_watch.close();
        const PageEntry &entry = m_pageProvider(page());
        m_entry = &entry;
        m_watch = m_container.listen(entry, [this](const auto *, const auto &next) {
            if (m_pageWatch)
                m_pageWatch(next);
            draw();
        });
        draw();
    }

    void reloadCurrentPage() override
    {
        if (m_entry)
            m_container.invalidate(*m_entry);
    }

private:
    void draw()
    {
        m_pending.clear();
        cancelMoreRows();
        if (!m_entry)
            return;
        const AsyncValue<PaginatedResult<T>> value = m_container.read(*m_entry);
        if (value.hasError()) {
            showFailure(QStringLiteral("Unable to load inventory history: ") +
                        failureSentence(value.error()));
            return;
        }
        const PaginatedResult<T> *result = value.valueOrNull();
        if (!result) {
            showLoading();
            return;
        }
        QElapsedTimer turn;
        turn.start();
        const QList<T> &items = result->data();
        const QList<QWidget *> drawn = this->rows();
        QList<QWidget *> rows;
        rows.reserve(items.size());
        // Rows filled again cost little and are all kept; new ones are made here only until the
        // view is full and the turn is spent, the rest on later turns.
        const int view = isPaced() ? viewHeight() : 0;
        int filled = isPaced() ? -1 : 0;
        qsizetype at = 0;
        for (; at < items.size(); ++at) {
            const T &item = items[at];
            if (m_itemRefill && at < drawn.size() && m_itemRefill(drawn[at], item)) {
                rows.append(drawn[at]);
                continue;
            }
            if (filled < 0) {
                filled = 0;
                for (QWidget *row : std::as_const(rows))
                    filled += rowHeight(row);
            }
            if (filled >= view && isTurnSpent(turn))
                break;
            QWidget *row = m_itemBuilder(rowParent(), item);
            rows.append(row);
            if (isPaced())
                filled += rowHeight(row);
        }
        m_pending = items.mid(at);
        showPage(rows, result->meta());
        if (!m_pending.isEmpty())
            scheduleMoreRows();
    }

    void makeMoreRows() override
    {
        QElapsedTimer turn;
        turn.start();
        QList<QWidget *> rows;
        qsizetype at = 0;
        while (at < m_pending.size() && (at == 0 || !isTurnSpent(turn))) {
            QWidget *row = m_itemBuilder(rowParent(), m_pending[at++]);
            // Styled here, so the turn's budget counts it.
            rowHeight(row);
            rows.append(row);
        }
        m_pending.remove(0, at);
        appendRows(rows);
        if (!m_pending.isEmpty())
            scheduleMoreRows();
    }

    ProviderContainer &m_container;
    QString m_filterKey;
    PageProvider m_pageProvider;
    ItemBuilder m_itemBuilder;
    PageWatch m_pageWatch;
    ItemRefill m_itemRefill;
    const PageEntry *m_entry = nullptr;
    Subscription m_watch;
    // The items of the page shown whose rows are still to be made, in order.
    QList<T> m_pending;
};

} // namespace kelvra
