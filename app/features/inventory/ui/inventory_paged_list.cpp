#include "features/inventory/ui/inventory_paged_list.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

enum StackPage { loadingPage, failurePage, dataPage };

QToolButton *pagerButton(LineIcon icon, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    const ColorScheme &colors = appliedTheme().colors();
    button->setIcon(lineIcon(icon, colors.onSurface, colors.outline));
    return button;
}

} // namespace

InventoryPagedListFrame::InventoryPagedListFrame(QString emptyText, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"inventoryPagedList"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack);

    auto *loading = new QWidget(m_stack);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new ProgressRing(32, 3.0, QColor(), loading), 0, Qt::AlignCenter);
    m_stack->addWidget(loading);

    auto *failure = new QWidget(m_stack);
    auto *failureColumn = new QVBoxLayout(failure);
    failureColumn->addStretch();
    m_error = plainLabel(QString(), failure);
    m_error->setObjectName(u"pagedListError"_s);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    failureColumn->addWidget(m_error);
    m_retry = makeButton(ButtonKind::text, u"Retry"_s, failure);
    connect(m_retry, &QPushButton::clicked, this, [this] { reloadCurrentPage(); });
    failureColumn->addWidget(m_retry, 0, Qt::AlignCenter);
    failureColumn->addStretch();
    m_stack->addWidget(failure);

    auto *data = new QWidget(m_stack);
    auto *dataColumn = new QVBoxLayout(data);
    dataColumn->setContentsMargins(0, 0, 0, 0);
    dataColumn->setSpacing(0);
    m_scroll = new QScrollArea(data);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_rowsHost = new QWidget;
    // Rows are only ever added under those shown: growing, the host repaints only what it gains.
    m_rowsHost->setAttribute(Qt::WA_StaticContents);
    m_rowsColumn = new QVBoxLayout(m_rowsHost);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(0);
    m_empty = plainLabel(emptyText, m_rowsHost);
    m_empty->setObjectName(u"pagedListEmpty"_s);
    m_empty->setAlignment(Qt::AlignHCenter);
    m_empty->setContentsMargins(0, 64, 0, 0);
    m_rowsColumn->addWidget(m_empty);
    m_rowsColumn->addStretch();
    m_scroll->setWidget(m_rowsHost);
    dataColumn->addWidget(m_scroll, 1);
    auto *pull = new PullToRefreshWatcher(m_scroll);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, [this] { reloadCurrentPage(); });

    auto *pager = new QHBoxLayout;
    pager->addStretch();
    m_previous = pagerButton(LineIcon::chevronLeft, u"Previous page"_s, data);
    m_previous->setObjectName(u"previousPage"_s);
    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_page > 1)
            setPage(m_page - 1);
    });
    pager->addWidget(m_previous);
    m_pager = plainLabel(QString(), data);
    m_pager->setObjectName(u"pagerText"_s);
    pager->addWidget(m_pager);
    m_next = pagerButton(LineIcon::chevronRight, u"Next page"_s, data);
    m_next->setObjectName(u"nextPage"_s);
    connect(m_next, &QToolButton::clicked, this, [this] { setPage(m_page + 1); });
    pager->addWidget(m_next);
    pager->addStretch();
    dataColumn->addLayout(pager);
    m_stack->addWidget(data);

    m_moreRows = new QTimer(this);
    m_moreRows->setSingleShot(true);
    m_moreRows->setInterval(0);
    connect(m_moreRows, &QTimer::timeout, this, [this] { makeMoreRows(); });
}

QAbstractButton *InventoryPagedListFrame::previousButton() const
{
    return m_previous;
}

QAbstractButton *InventoryPagedListFrame::nextButton() const
{
    return m_next;
}

bool InventoryPagedListFrame::isLoadingShown() const
{
    return m_stack->currentIndex() == loadingPage;
}

void InventoryPagedListFrame::setPage(int page)
{
    m_page = qMax(1, page);
    watchCurrentPage();
}

void InventoryPagedListFrame::scheduleMoreRows()
{
    m_moreRows->start();
}

void InventoryPagedListFrame::cancelMoreRows()
{
    m_moreRows->stop();
}

int InventoryPagedListFrame::viewHeight() const
{
    if (isVisible())
        return m_stack->height();
    const QScreen *shown = screen();
    return shown ? shown->availableGeometry().height() : 0;
}

int InventoryPagedListFrame::rowHeight(QWidget *row)
{
    if (!row)
        return 0;
    row->ensurePolished();
    return row->sizeHint().height();
}

void InventoryPagedListFrame::showLoading()
{
    m_stack->setCurrentIndex(loadingPage);
}

void InventoryPagedListFrame::showFailure(const QString &text)
{
    m_error->setText(text);
    m_stack->setCurrentIndex(failurePage);
}

void InventoryPagedListFrame::showPage(const QList<QWidget *> &rows, const PaginatedMeta &meta)
{
    // The rows are swapped out of sight and shown in one pass: in a shown list, each deleted or
    // added row would lay out and repaint the rows around it again.
    const bool shown = !m_rowsHost->isHidden();
    m_rowsHost->hide();
    QList<QWidget *> next;
    next.reserve(rows.size());
    for (QWidget *row : rows)
        if (row)
            next.append(row);
    const QSet<QWidget *> kept(next.cbegin(), next.cend());
    for (QWidget *old : std::as_const(m_rows))
        if (!kept.contains(old))
            delete old;
    // Rows and their dividers sit between the empty text and the closing stretch; the kept
    // ones go back in the new order, and a divider is made only where the page has more rows.
    while (m_rowsColumn->count() > 2)
        delete m_rowsColumn->takeAt(1);
    const qsizetype dividers = qMax<qsizetype>(0, next.size() - 1);
    while (m_dividers.size() > dividers)
        delete m_dividers.takeLast();
    while (m_dividers.size() < dividers)
        m_dividers.append(divider(m_rowsHost));
    m_rows = next;
    int at = 1;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        QWidget *row = m_rows[i];
        if (i > 0)
            m_rowsColumn->insertWidget(at++, m_dividers[i - 1]);
        m_rowsColumn->insertWidget(at++, row);
        // Made while the list was shown, a row waits for its own show, as the layout would give
        // it; one its builder hid stays hidden.
        if (!(row->isHidden() && row->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            row->show();
    }
    m_empty->setVisible(m_rows.isEmpty());
    if (shown)
        m_rowsHost->show();
    m_pager->setText(
        u"Page %1 of %2 · %3 records"_s.arg(m_page).arg(meta.lastPage()).arg(meta.total()));
    m_previous->setEnabled(m_page >= 2);
    m_next->setEnabled(meta.currentPage() < meta.lastPage());
    m_stack->setCurrentIndex(dataPage);
}

void InventoryPagedListFrame::appendRows(const QList<QWidget *> &rows)
{
    // The column is laid out once for them all: while it is on, each row shown would lay out
    // every row above it again. Hiding the rows' host instead would redraw the rows in view.
    m_rowsColumn->setEnabled(false);
    // Under the rows shown and above the closing stretch, each after a divider.
    int at = m_rowsColumn->count() - 1;
    QList<QWidget *> added;
    for (QWidget *row : rows) {
        if (!row)
            continue;
        if (!m_rows.isEmpty()) {
            QFrame *line = divider(m_rowsHost);
            m_dividers.append(line);
            m_rowsColumn->insertWidget(at++, line);
            added.append(line);
        }
        m_rowsColumn->insertWidget(at++, row);
        m_rows.append(row);
        if (!(row->isHidden() && row->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            added.append(row);
    }
    // Shown where nothing is drawn until the column places them, below what is in view.
    const QPoint below(0, m_rowsHost->height());
    for (QWidget *made : std::as_const(added)) {
        made->move(below);
        made->show();
    }
    m_empty->setVisible(m_rows.isEmpty());
    m_rowsColumn->setEnabled(true);
    // Laid out on the layout request, after the scroll area has grown the host to hold them:
    // laid out now, in the host's old height, the rows in view would be squeezed and redrawn.
    m_rowsColumn->update();
}

} // namespace kelvra

#include "moc_inventory_paged_list.cpp"
