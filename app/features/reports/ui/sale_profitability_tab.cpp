#include "features/reports/ui/sale_profitability_tab.h"

#include "features/reports/ui/reports_toolbar.h"
#include "ui_common/buttons.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

SaleProfitabilityTab::SaleProfitabilityTab(ProviderContainer &container, QWidget *parent)
    : ReportTabPage(container, parent)
    , m_scope(std::make_unique<SaleProfitabilityScope>(container))
{
    build();
}

SaleProfitabilityTab::SaleProfitabilityTab(ProviderContainer &container,
                                           SaleProfitabilityQuery start, QWidget *parent)
    : ReportTabPage(container, parent)
    , m_scope(std::make_unique<SaleProfitabilityScope>(container, std::move(start)))
{
    build();
}

void SaleProfitabilityTab::build()
{
    setObjectName(u"saleProfitabilityTab"_s);
    m_toolbar = new ReportsToolbar(m_container, u"sale-profitability"_s, {}, true, false);
    m_toolbar->setParamsSource([this] { return m_scope->toolbarParams(); });
    if (m_scope->pageLocal()) {
        m_toolbar->bindSource([this] { return m_scope->query().source; },
                              [this](const QString &source) { m_scope->chooseSource(source); });
    }
    addPart(m_toolbar);
    addPart(reportSmallPrint(u"Per-sale item profitability. Sales use sale dates; refunds use "
                             u"refund dates. Revenue excludes tax, shipping and tips. Unit costs "
                             u"refer to the original selling quantity."_s,
                             "saleProfitabilityIntro"));

    auto *filters = new QWidget;
    auto *flow = new WrappingItemLayout(filters, 12);
    auto *searchBox = new QWidget(filters);
    auto *searchColumn = new QVBoxLayout(searchBox);
    searchColumn->setContentsMargins(0, 0, 0, 0);
    searchColumn->setSpacing(2);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(u"saleProfitabilitySearch"_s);
    m_search->setPlaceholderText(u"Search item, SKU or order"_s);
    m_search->setFixedWidth(320);
    searchColumn->addWidget(m_search);
    searchColumn->addWidget(reportSmallPrint(u"Press Enter to search"_s, "saleProfitabilityHint"));
    flow->addWidget(searchBox);
    m_event = new QComboBox(filters);
    m_event->setObjectName(u"saleProfitabilityEvent"_s);
    m_event->addItem(u"Sales and refunds"_s, u"all"_s);
    m_event->addItem(u"Sales only"_s, u"sale"_s);
    m_event->addItem(u"Refunds only"_s, u"refund"_s);
    flow->addWidget(m_event);
    addPart(filters);
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { m_scope->submitSearch(m_search->text()); });
    connect(m_event, &QComboBox::activated, this,
            [this](int index) { m_scope->chooseEvent(m_event->itemData(index).toString()); });
    m_search->setText(m_scope->query().search);

    m_wrap = new ReportsAsyncWrap([this] { m_scope->retry(); });
    addPart(m_wrap);
    m_scope->onChange([this] {
        showChoices();
        showLines();
    });
    m_watching.push_back(m_container.listenSelect(
        authProvider,
        [](const AuthState &auth) {
            return auth.selectedStore() ? auth.selectedStore()->currency() : std::nullopt;
        },
        [this](const std::optional<QString> *, const std::optional<QString> &) { showLines(); }));
    showChoices();
    showLines();
}

void SaleProfitabilityTab::showChoices()
{
    const int index = m_event->findData(m_scope->query().eventType);
    m_event->setCurrentIndex(index >= 0 ? index : 0);
    m_toolbar->refreshShown();
}

void SaleProfitabilityTab::showLines()
{
    m_wrap->show<SaleProfitabilityReport>(
        m_scope->report(), [this](const SaleProfitabilityReport &report) -> QWidget * {
            const ReportMoneyFormat money = ReportMoneyFormat::of(m_container.read(authProvider));
            QList<QWidget *> parts;
            parts << reportTileRow(
                "saleProfitabilityTiles",
                {{u"Net merchandise revenue"_s, accountingMoney(money, report.revenue),
                  LineIcon::trendingUp},
                 {u"COGS"_s, accountingMoney(money, report.cogs), LineIcon::productBox},
                 {u"Gross profit"_s, accountingMoney(money, report.grossProfit), LineIcon::wallet},
                 {u"Matching line events"_s, QString::number(report.events),
                  LineIcon::assignment}});
            for (const QString &notice : report.flaggedRowNotices())
                parts << reportWarningText(notice, "saleProfitabilityNotice");

            QWidget *lines = nullptr;
            if (report.lines.isEmpty()) {
                lines = reportSmallPrint(u"No matching sale or refund lines."_s,
                                         "saleProfitabilityEmpty");
            } else {
                QList<QStringList> rows;
                for (const SaleProfitabilityLine &line : report.lines)
                    rows.append(saleProfitabilityRow(line, money));
                auto *table = new SimpleTable({u"Details"_s, u"Event date"_s, u"Order / event"_s,
                                               u"Item / SKU"_s, u"Quantity"_s, u"Sale unit price"_s,
                                               u"Sale unit cost"_s, u"Net revenue"_s, u"COGS"_s,
                                               u"Profit"_s, u"Cost source"_s},
                                              rows, {4, 5, 6, 7, 8, 9});
                if (SimpleTableView *view = table->view()) {
                    for (int row = 0; row < rows.size(); ++row) {
                        auto *details = new QToolButton(view);
                        details->setObjectName(u"saleProfitabilityDetails"_s);
                        details->setAutoRaise(true);
                        details->setIcon(
                            lineIcon(LineIcon::info, palette().color(QPalette::ButtonText)));
                        details->setToolTip(u"View cost and discount details"_s);
                        connect(details, &QToolButton::clicked, this,
                                [this, row] { showDetails(row); });
                        view->setIndexWidget(table->model()->index(row, 0), details);
                    }
                }
                lines = table;
            }
            parts << new ReportSection(u"Sale and refund lines"_s, lines);

            auto *paging = new QWidget;
            auto *pagingRow = new QHBoxLayout(paging);
            pagingRow->setContentsMargins(0, 0, 0, 0);
            auto *pageText = new QLabel(report.pagingText(), paging);
            pageText->setObjectName(u"saleProfitabilityPage"_s);
            pagingRow->addWidget(pageText);
            pagingRow->addStretch(1);
            QPushButton *previous = makeButton(ButtonKind::outlined, u"Previous page"_s, paging);
            previous->setObjectName(u"saleProfitabilityPrevious"_s);
            previous->setEnabled(report.hasPrevious());
            QPushButton *next = makeButton(ButtonKind::outlined, u"Next page"_s, paging);
            next->setObjectName(u"saleProfitabilityNext"_s);
            next->setEnabled(report.hasNext());
            const std::int64_t current = report.currentPage;
            connect(previous, &QPushButton::clicked, this,
                    [this, current] { m_scope->goToPage(current - 1); });
            connect(next, &QPushButton::clicked, this,
                    [this, current] { m_scope->goToPage(current + 1); });
            pagingRow->addWidget(previous);
            pagingRow->addWidget(next);
            parts << paging;
            parts << reportSmallPrint(
                u"CSV includes all matching events, not only the displayed page. Line costs and "
                u"profit retain six decimals; monetary totals are rounded after summing."_s,
                "saleProfitabilityFootnote");
            return reportColumnOf(parts);
        });
}

void SaleProfitabilityTab::showDetails(int index)
{
    const AsyncValue<SaleProfitabilityReport> value = m_scope->report();
    const SaleProfitabilityReport *report = value.valueOrNull();
    if (!report || index < 0 || index >= report->lines.size())
        return;
    const SaleProfitabilityLine &line = report->lines[index];
    const ReportMoneyFormat money = ReportMoneyFormat::of(m_container.read(authProvider));
    reportDetailsDialog(this, "saleProfitabilityDialog", saleProfitabilityDetailsTitle(line),
                        saleProfitabilityDetails(line, money), 560, QSize(800, 560))
        ->open();
}

} // namespace kelvra

#include "moc_sale_profitability_tab.cpp"
