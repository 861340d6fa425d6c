#include "features/admin_settings/ui/notification_feed_panels.h"

#include "features/admin_settings/state/admin_settings_view_model.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScroller>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString notificationChipStyle(NotificationStatusTone tone)
{
    const ColorScheme &colors = appliedTheme().colors();
    QColor background;
    QColor text;
    switch (tone) {
    case NotificationStatusTone::success:
        background = QColor(0x4C, 0xAF, 0x50);
        background.setAlphaF(0.16);
        text = QColor(0x38, 0x8E, 0x3C);
        break;
    case NotificationStatusTone::failure:
        background = colors.error;
        background.setAlphaF(0.16);
        text = colors.error.darker(130);
        break;
    case NotificationStatusTone::waiting:
        background = QColor(0xFF, 0xC1, 0x07);
        background.setAlphaF(0.18);
        text = QColor(0xFF, 0x8F, 0x00);
        break;
    case NotificationStatusTone::neutral:
        background = colors.surfaceContainerHighest;
        text = colors.onSurfaceVariant;
        break;
    }
    return u"QLabel { background: %1; color: %2; border-radius: 10px; padding: 3px 8px;"
           " font-weight: 600; }"_s.arg(background.name(QColor::HexArgb), text.name());
}

QLabel *notificationChip(const QString &text, bool monospace, QWidget *parent)
{
    QLabel *chip = plainLabel(text, parent);
    chip->setProperty("textStyle", u"labelSmall"_s);
    chip->setStyleSheet(notificationChipStyle(NotificationStatusTone::neutral));
    if (monospace)
        chip->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return chip;
}

QWidget *notificationChipRow(const QStringList &texts, bool monospace, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const QString &text : texts)
        layout->addWidget(notificationChip(text, monospace, row));
    layout->addStretch(1);
    return row;
}

QLabel *notificationIcon(LineIcon icon, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, appliedTheme().colors().primary, 22));
    return label;
}

// One type: its title, monospace identifier and audience; channels and variables below, open
// on a click of the header.
QWidget *notificationTypeTile(const NotificationTypeRow &row, QWidget *parent)
{
    auto *tile = new QFrame(parent);
    tile->setObjectName(u"notificationTypeTile"_s);
    tile->setStyleSheet(
        u"QFrame#notificationTypeTile { border: 1px solid %1; border-radius: 10px; }"_s.arg(
            appliedTheme().colors().outlineVariant.name()));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 8, 12, 8);
    auto *header = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->addWidget(styledPlainLabel(row.title, u"titleSmall"_s, tile));
    if (!row.type.isEmpty()) {
        QLabel *type = plainLabel(row.type, tile);
        type->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        type->setProperty("muted", true);
        texts->addWidget(type);
    }
    header->addLayout(texts, 1);
    if (!row.audience.isEmpty())
        header->addWidget(notificationChip(row.audience, false, tile));
    auto *expand = new QToolButton(tile);
    expand->setAutoRaise(true);
    expand->setCheckable(true);
    expand->setArrowType(Qt::DownArrow);
    expand->setAccessibleName(row.title);
    header->addWidget(expand);
    column->addLayout(header);

    auto *details = new QWidget(tile);
    auto *detailColumn = new QVBoxLayout(details);
    detailColumn->setContentsMargins(0, 4, 0, 0);
    if (!row.channels.isEmpty()) {
        detailColumn->addWidget(styledPlainLabel(u"Channels"_s, u"labelMedium"_s, details));
        detailColumn->addWidget(notificationChipRow(row.channels, false, details));
    }
    if (!row.templateVariables.isEmpty()) {
        detailColumn->addWidget(
            styledPlainLabel(u"Template variables"_s, u"labelMedium"_s, details));
        detailColumn->addWidget(notificationChipRow(row.templateVariables, true, details));
    }
    if (row.channels.isEmpty() && row.templateVariables.isEmpty())
        detailColumn->addWidget(plainLabel(u"No metadata provided."_s, details));
    details->setVisible(false);
    column->addWidget(details);
    QObject::connect(expand, &QToolButton::toggled, details, [details, expand](bool on) {
        details->setVisible(on);
        expand->setArrowType(on ? Qt::UpArrow : Qt::DownArrow);
    });
    return tile;
}

} // namespace

NotificationStatusChip::NotificationStatusChip(const std::optional<QString> &status,
                                               QWidget *parent)
    : QLabel(parent)
{
    setObjectName(u"notificationStatusChip"_s);
    setTextFormat(Qt::PlainText);
    setText(notificationStatusLabel(status));
    setProperty("textStyle", u"labelSmall"_s);
    setStyleSheet(notificationChipStyle(notificationStatusTone(status)));
}

NotificationTypesPanel::NotificationTypesPanel(const Json &sectionData, QWidget *parent)
    : FieldCard(nullptr, parent)
{
    setObjectName(u"notificationTypesPanel"_s);
    auto *column = static_cast<QVBoxLayout *>(layout());
    const NotificationTypesView view = notificationTypesView(sectionData);
    if (view.total == 0) {
        column->addWidget(plainLabel(u"No notification types returned."_s, this));
        return;
    }
    auto *header = new QHBoxLayout;
    header->addWidget(notificationIcon(LineIcon::assignment, this));
    header->addWidget(styledPlainLabel(u"Notification Types"_s, u"titleMedium"_s, this), 1);
    QLabel *count = plainLabel(QString::number(view.total) + u" total"_s, this);
    count->setObjectName(u"notificationTypesTotal"_s);
    count->setProperty("muted", true);
    header->addWidget(count);
    column->addLayout(header);
    for (const NotificationTypeGroup &group : view.groups) {
        QLabel *heading = styledPlainLabel(group.label, u"labelLarge"_s, this);
        heading->setObjectName(u"notificationTypeGroup"_s);
        column->addWidget(heading);
        for (const NotificationTypeRow &row : group.rows)
            column->addWidget(notificationTypeTile(row, this));
    }
}

NotificationLogsPanel::NotificationLogsPanel(const Json &sectionData, std::function<void()> refresh,
                                             std::function<void(int)> changePage, QWidget *parent)
    : FieldCard(nullptr, parent)
{
    setObjectName(u"notificationLogsPanel"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = static_cast<QVBoxLayout *>(layout());
    const NotificationLogsView view = notificationLogsView(sectionData);

    auto *header = new QHBoxLayout;
    header->addWidget(notificationIcon(LineIcon::history, this));
    header->addWidget(styledPlainLabel(u"Notification Logs"_s, u"titleMedium"_s, this), 1);
    if (view.total) {
        QLabel *count = plainLabel(QString::number(*view.total) + u" total"_s, this);
        count->setProperty("muted", true);
        header->addWidget(count);
    }
    auto *reload = new QToolButton(this);
    reload->setObjectName(u"notificationLogsRefresh"_s);
    reload->setAutoRaise(true);
    reload->setIcon(lineIcon(LineIcon::refresh, colors.onSurfaceVariant, colors.outline));
    reload->setToolTip(u"Refresh"_s);
    reload->setAccessibleName(u"Refresh"_s);
    reload->setEnabled(static_cast<bool>(refresh));
    if (refresh)
        connect(reload, &QToolButton::clicked, this, [refresh] { refresh(); });
    header->addWidget(reload);
    column->addLayout(header);

    if (view.rows.isEmpty()) {
        column->addWidget(plainLabel(u"No notification logs yet."_s, this));
        return;
    }
    const QStringList headings{u"When"_s,   u"Type"_s,      u"Channel"_s,
                               u"Status"_s, u"Recipient"_s, u"Subject / Error"_s};
    m_table = new QTableWidget(static_cast<int>(view.rows.size()), 6, this);
    m_table->setObjectName(u"notificationLogsTable"_s);
    m_table->setHorizontalHeaderLabels(headings);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A finger or a pen drags the wide table sideways as well as the scroll bar does.
    QScroller::grabGesture(m_table->viewport(), QScroller::TouchGesture);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setWordWrap(true);
    for (int r = 0; r < view.rows.size(); ++r) {
        const NotificationLogRow &row = view.rows.at(r);
        const QStringList cells{row.when,  row.type,      row.channel,
                                QString(), row.recipient, row.detail};
        for (int c = 0; c < cells.size(); ++c) {
            if (c == 3)
                continue;
            auto *item = new QTableWidgetItem(cells.at(c));
            if (c == 5)
                item->setToolTip(row.detail);
            m_table->setItem(r, c, item);
        }
        auto *chip = new NotificationStatusChip(std::nullopt, m_table);
        chip->setText(row.status);
        chip->setStyleSheet(notificationChipStyle(row.tone));
        auto *cell = new QWidget(m_table);
        auto *cellRow = new QHBoxLayout(cell);
        cellRow->setContentsMargins(4, 2, 4, 2);
        cellRow->addWidget(chip);
        cellRow->addStretch(1);
        m_table->setCellWidget(r, 3, cell);
    }
    m_table->resizeColumnsToContents();
    m_table->setColumnWidth(5, std::min(320, std::max(160, m_table->columnWidth(5))));
    m_table->resizeRowsToContents();
    int height = m_table->horizontalHeader()->height() + 24;
    for (int r = 0; r < m_table->rowCount(); ++r)
        height += m_table->rowHeight(r);
    m_table->setMinimumHeight(std::min(height, 900));
    column->addWidget(m_table);

    if (!view.pager)
        return;
    const NotificationLogsView::Pager pager = *view.pager;
    auto *pagerRow = new QHBoxLayout;
    QLabel *range = plainLabel(pager.range, this);
    range->setObjectName(u"notificationLogsRange"_s);
    pagerRow->addWidget(range, 1);
    auto *previous = new QToolButton(this);
    previous->setObjectName(u"notificationLogsPrevious"_s);
    previous->setAutoRaise(true);
    previous->setIcon(lineIcon(LineIcon::chevronLeft, colors.onSurface, colors.outline));
    previous->setToolTip(u"Previous page"_s);
    previous->setAccessibleName(u"Previous page"_s);
    previous->setEnabled(changePage && pager.hasPrevious());
    pagerRow->addWidget(previous);
    QLabel *page = plainLabel(pager.page, this);
    page->setObjectName(u"notificationLogsPage"_s);
    pagerRow->addWidget(page);
    auto *next = new QToolButton(this);
    next->setObjectName(u"notificationLogsNext"_s);
    next->setAutoRaise(true);
    next->setIcon(lineIcon(LineIcon::chevronRight, colors.onSurface, colors.outline));
    next->setToolTip(u"Next page"_s);
    next->setAccessibleName(u"Next page"_s);
    next->setEnabled(changePage && pager.hasNext());
    pagerRow->addWidget(next);
    if (changePage) {
        const int current = pager.currentPage;
        connect(previous, &QToolButton::clicked, this,
                [changePage, current] { changePage(current - 1); });
        connect(next, &QToolButton::clicked, this,
                [changePage, current] { changePage(current + 1); });
    }
    column->addLayout(pagerRow);
}

} // namespace kelvra

#include "moc_notification_feed_panels.cpp"
