#pragma once
// The frame of a tab over one server-paged list (the Orders and Products tabs): the toolbar
// (the period, the source where the list has one, the CSV and PDF of the applied choices), the
// tab's "Filters" card, then the answer: the totals of the whole filtered set as tiles, the
// page's table and the pager. A tab names its report, its filters and how its answer reads.
// A new period, source or named choice shows progress at once (a refresh keeps the rows); a
// failure shows its sentence and a retry; a page without rows shows the table's empty text.

#include "features/reports/state/report_list_rows.h"
#include "features/reports/state/report_orders_list_provider.h"
#include "features/reports/ui/report_tab_parts.h"
#include "foundation/state/future_provider.h"

#include <QtCore/QVariant>
#include <QtWidgets/QComboBox>

#include <functional>

class QButtonGroup;
class QLineEdit;

namespace kelvra {

class ReportsToolbar;
class SimpleTable;

struct ReportListSetup {
    // The export's report ("orders-list").
    QString report;
    bool showSource = false;
    // The applied choices an export sends besides the period and source; no page.
    std::function<ReportQuery()> exportParams;
    // Begins the names of the frame's parts: "<prefix>Tiles", "<prefix>Paging",
    // "<prefix>Previous", "<prefix>Apply", "<prefix>Group_<value>", "<prefix>Sort" ...
    QString prefix;
    // The page the pager turns; any choice goes back to page 1.
    const NotifierProvider<ReportNumberChoice> *page = nullptr;
};

// What a tab reads out of one answer.
struct ReportListView {
    QList<ReportTileFacts> totals;
    QString title;
    QStringList heads;
    QList<QStringList> rows;
    // The columns from this one on are figures.
    int firstFigure = 0;
    ReportPaging paging;
};

// A typed filter: its hint, its name and what was applied before.
struct ReportTypedFilter {
    QString label;
    const char *name;
    QString applied;
};

using ReportChoiceItems = QList<std::pair<QString, QVariant>>;

// The second line of the filters: the grouping segments, then the sort, direction and page
// size drop-downs, then whatever the tab adds.
struct ReportListArrangement {
    QList<std::pair<QString, QString>> groups;
    const NotifierProvider<ReportTextChoice> *group = nullptr;
    ReportChoiceItems sorts;
    const NotifierProvider<ReportTextChoice> *sort = nullptr;
    const NotifierProvider<ReportTextChoice> *direction = nullptr;
    const NotifierProvider<ReportNumberChoice> *perPage = nullptr;
    QList<QWidget *> extra;
};

class ReportListTab : public ReportTabPage {
    Q_OBJECT
public:
    ReportsToolbar *toolbar() const { return m_toolbar; }
    ReportsAsyncWrap *result() const { return m_result; }
    // The page's table as shown; none while loading or failed.
    SimpleTable *table() const;
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *clearButton() const { return m_clear; }
    QComboBox *sortBox() const { return m_sort; }

protected:
    ReportListTab(ProviderContainer &container, const QString &name, ReportListSetup setup,
                  QWidget *parent = nullptr);

    // The filters' lines, top to bottom, go into `m_filters`, the body of the "Filters" card.
    // The typed filters on one line, the first a search, with "Apply" (or Enter in any of
    // them) and "Clear", which empties them too; `more` stand between them and the buttons.
    QList<QLineEdit *> typedFilters(const QList<ReportTypedFilter> &filters, int searchWidth,
                                    const QList<QWidget *> &more,
                                    std::function<void(const QStringList &)> apply,
                                    std::function<void()> clear);
    void arrangement(const ReportListArrangement &parts);
    void addFilterLine(QWidget *line);
    // A drop-down over `choice`: picking sets it and goes back to page 1.
    template<typename T>
    QComboBox *choiceBox(const QString &name, const ReportChoiceItems &items,
                         const NotifierProvider<ReportChoiceNotifier<T>> &choice);
    // The "Filters" card of the lines added so far, under the toolbar.
    void addFilters();
    // The answer of `list` as `view` reads it; added under the filters.
    template<typename Answer>
    void showList(const FutureProvider<Answer> &list,
                  std::function<ReportListView(const Answer &)> view);
    // A change of any of these shows progress at once and the choices again.
    template<typename... Choices> void reloadOn(const Choices &...choices);
    void toFirstPage();
    // Shows every choice as it stands; the tab's own ones in showOwnChoices().
    void showChoices();
    virtual void showOwnChoices() {}
    // A line that wraps its items.
    QWidget *filterRow(const QList<QWidget *> &items);

    QWidget *m_filters = nullptr;

private:
    void reloading();
    QWidget *viewOf(const ReportListView &view) const;

    ReportListSetup m_setup;
    ReportsToolbar *m_toolbar = nullptr;
    ReportsAsyncWrap *m_result = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_clear = nullptr;
    QComboBox *m_sort = nullptr;
    std::vector<std::function<void()>> m_showChoice;
};

QVariant reportChoiceData(const QString &value);
QVariant reportChoiceData(int value);
QVariant reportChoiceData(const std::optional<QString> &value);
void reportChoiceRead(const QVariant &data, QString &value);
void reportChoiceRead(const QVariant &data, int &value);
void reportChoiceRead(const QVariant &data, std::optional<QString> &value);
QComboBox *reportChoiceBoxOf(const QString &name, const ReportChoiceItems &items);
// Shows `data` in `box`; "none" shows the first item.
void reportChoiceShow(QComboBox *box, const QVariant &data);

template<typename T>
QComboBox *ReportListTab::choiceBox(const QString &name, const ReportChoiceItems &items,
                                    const NotifierProvider<ReportChoiceNotifier<T>> &choice)
{
    QComboBox *box = reportChoiceBoxOf(name, items);
    box->setParent(m_filters);
    connect(box, &QComboBox::activated, this, [this, box, &choice](int index) {
        T value{};
        reportChoiceRead(box->itemData(index), value);
        m_container.notifier(choice)->set(value);
        toFirstPage();
    });
    m_showChoice.push_back([this, box, &choice] {
        reportChoiceShow(box, reportChoiceData(m_container.read(choice)));
    });
    reloadOn(choice);
    return box;
}

template<typename Answer>
void ReportListTab::showList(const FutureProvider<Answer> &list,
                             std::function<ReportListView(const Answer &)> view)
{
    m_result = new ReportsAsyncWrap([this, &list] { m_container.invalidate(list); });
    addPart(m_result);
    watchReport(m_result, list,
                [this, view](const Answer &answer) { return viewOf(view(answer)); });
}

template<typename... Choices> void ReportListTab::reloadOn(const Choices &...choices)
{
    whenChanged([this] { reloading(); }, choices...);
}

} // namespace kelvra
