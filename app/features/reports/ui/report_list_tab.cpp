#include "features/reports/ui/report_list_tab.h"

#include "features/reports/state/reports_provider.h"
#include "features/reports/ui/reports_toolbar.h"
#include "ui_common/buttons.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

QVariant reportChoiceData(const QString &value)
{
    return value;
}

QVariant reportChoiceData(int value)
{
    return value;
}

QVariant reportChoiceData(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

void reportChoiceRead(const QVariant &data, QString &value)
{
    value = data.toString();
}

void reportChoiceRead(const QVariant &data, int &value)
{
    value = data.toInt();
}

void reportChoiceRead(const QVariant &data, std::optional<QString> &value)
{
    value = data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
}

QComboBox *reportChoiceBoxOf(const QString &name, const ReportChoiceItems &items)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    for (const auto &[label, value] : items)
        box->addItem(label, value);
    return box;
}

void reportChoiceShow(QComboBox *box, const QVariant &data)
{
    const int index = data.isValid() ? box->findData(data) : 0;
    if (index >= 0)
        box->setCurrentIndex(index);
}

ReportListTab::ReportListTab(ProviderContainer &container, const QString &name,
                             ReportListSetup setup, QWidget *parent)
    : ReportTabPage(container, parent)
    , m_setup(std::move(setup))
{
    setObjectName(name);
    m_toolbar = new ReportsToolbar(container, m_setup.report, {}, m_setup.showSource, true);
    m_toolbar->setParamsSource(m_setup.exportParams);
    addPart(m_toolbar);

    m_filters = new QWidget;
    auto *lines = new QVBoxLayout(m_filters);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(12);

    // A new period, source, choice or page shows progress at once; a refresh keeps the rows.
    reloadOn(reportDateRangeProvider);
    if (m_setup.showSource)
        reloadOn(reportSourceProvider);
    reloadOn(*m_setup.page);
}

SimpleTable *ReportListTab::table() const
{
    QWidget *content = m_result ? m_result->content() : nullptr;
    return content ? content->findChild<SimpleTable *>() : nullptr;
}

void ReportListTab::reloading()
{
    if (m_result)
        m_result->showLoading();
    showChoices();
}

void ReportListTab::showChoices()
{
    for (const std::function<void()> &show : m_showChoice)
        show();
    showOwnChoices();
}

void ReportListTab::toFirstPage()
{
    m_container.notifier(*m_setup.page)->set(1);
}

QWidget *ReportListTab::filterRow(const QList<QWidget *> &items)
{
    auto *row = new QWidget(m_filters);
    auto *flow = new WrappingItemLayout(row, 8);
    for (QWidget *item : items)
        flow->addWidget(item);
    return row;
}

void ReportListTab::addFilterLine(QWidget *line)
{
    m_filters->layout()->addWidget(line);
}

void ReportListTab::addFilters()
{
    addPart(new ReportSection(u"Filters"_s, m_filters));
}

QList<QLineEdit *> ReportListTab::typedFilters(const QList<ReportTypedFilter> &filters,
                                               int searchWidth, const QList<QWidget *> &more,
                                               std::function<void(const QStringList &)> apply,
                                               std::function<void()> clear)
{
    QList<QLineEdit *> fields;
    for (const ReportTypedFilter &filter : filters) {
        auto *field = new QLineEdit(m_filters);
        field->setObjectName(QString::fromLatin1(filter.name));
        field->setPlaceholderText(filter.label);
        field->setMinimumWidth(fields.isEmpty() ? searchWidth : 140);
        // Each starts from what was applied before.
        field->setText(filter.applied);
        fields << field;
    }
    if (!fields.isEmpty()) {
        fields.first()->addAction(lineIcon(LineIcon::search, palette().color(QPalette::Text)),
                                  QLineEdit::LeadingPosition);
    }
    const QColor ink = palette().color(QPalette::ButtonText);
    m_apply = makeButton(ButtonKind::filled, lineIcon(LineIcon::tune, ink), u"Apply"_s, m_filters);
    m_apply->setObjectName(m_setup.prefix + u"Apply"_s);
    m_clear = makeButton(ButtonKind::text, lineIcon(LineIcon::close, ink), u"Clear"_s, m_filters);
    m_clear->setObjectName(m_setup.prefix + u"Clear"_s);
    const auto applyTyped = [fields, apply] {
        QStringList texts;
        for (const QLineEdit *field : fields)
            texts << field->text();
        apply(texts);
    };
    connect(m_apply, &QPushButton::clicked, this, applyTyped);
    for (QLineEdit *field : fields)
        connect(field, &QLineEdit::returnPressed, this, applyTyped);
    connect(m_clear, &QPushButton::clicked, this, [fields, clear] {
        for (QLineEdit *field : fields)
            field->clear();
        clear();
    });
    QList<QWidget *> items(fields.begin(), fields.end());
    items << more << m_apply << m_clear;
    addFilterLine(filterRow(items));
    return fields;
}

void ReportListTab::arrangement(const ReportListArrangement &parts)
{
    auto *grouping = new QWidget(m_filters);
    auto *segments = new QHBoxLayout(grouping);
    segments->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(this);
    for (const auto &[label, value] : parts.groups) {
        QPushButton *segment = makeButton(ButtonKind::outlined, label, grouping);
        segment->setObjectName(m_setup.prefix + u"Group_"_s + value);
        segment->setCheckable(true);
        segment->setProperty("value", value);
        group->addButton(segment);
        segments->addWidget(segment);
    }
    const NotifierProvider<ReportTextChoice> &grouped = *parts.group;
    connect(group, &QButtonGroup::buttonClicked, this, [this, &grouped](QAbstractButton *segment) {
        m_container.notifier(grouped)->set(segment->property("value").toString());
        toFirstPage();
    });
    m_showChoice.push_back([this, group, &grouped] {
        const QString chosen = m_container.read(grouped);
        for (QAbstractButton *segment : group->buttons())
            segment->setChecked(segment->property("value").toString() == chosen);
    });
    reloadOn(grouped);

    const QString &prefix = m_setup.prefix;
    m_sort = choiceBox(prefix + u"Sort"_s, parts.sorts, *parts.sort);
    QComboBox *direction = choiceBox(
        prefix + u"Direction"_s, {{u"Desc"_s, u"desc"_s}, {u"Asc"_s, u"asc"_s}}, *parts.direction);
    QComboBox *perPage = choiceBox(prefix + u"PerPage"_s,
                                   {{u"25 / page"_s, 25},
                                    {u"50 / page"_s, 50},
                                    {u"100 / page"_s, 100},
                                    {u"200 / page"_s, 200}},
                                   *parts.perPage);
    QList<QWidget *> items{grouping, m_sort, direction, perPage};
    items << parts.extra;
    addFilterLine(filterRow(items));
}

QWidget *ReportListTab::viewOf(const ReportListView &view) const
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QWidget *totals = reportTileRow("", view.totals);
    totals->setObjectName(m_setup.prefix + u"Tiles"_s);
    column->addWidget(totals);

    QSet<int> numeric;
    for (int i = view.firstFigure; i < view.heads.size(); ++i)
        numeric.insert(i);
    column->addWidget(
        new ReportSection(view.title, new SimpleTable(view.heads, view.rows, numeric)));

    auto *text = new QLabel(view.paging.text);
    text->setObjectName(m_setup.prefix + u"Paging"_s);
    text->setTextFormat(Qt::PlainText);
    ProviderContainer *container = &m_container;
    const NotifierProvider<ReportNumberChoice> *page = m_setup.page;
    QWidget *pager = reportPager(
        m_setup.prefix, text, int(view.paging.current), view.paging.hasPrevious(),
        view.paging.hasNext(), [container, page](int to) { container->notifier(*page)->set(to); });
    column->addWidget(pager);
    return box;
}

} // namespace kelvra

#include "moc_report_list_tab.cpp"
