#include "features/restaurant/common/ui/service_board_parts.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kChipPadX = 8;
constexpr int kChipPadY = 3;

} // namespace

QSize statusChipSize(const QFontMetrics &metrics, const QString &text)
{
    return {metrics.horizontalAdvance(text) + 2 * kChipPadX, metrics.height() + 2 * kChipPadY};
}

QRect paintStatusChip(QPainter &painter, const QPoint &at, const QString &text, const QColor &color)
{
    const QRect chip(at, statusChipSize(painter.fontMetrics(), text));
    QColor tint = color;
    tint.setAlphaF(0.15);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(chip, 8, 8);
    painter.setPen(color);
    painter.drawText(chip, Qt::AlignCenter, text);
    painter.restore();
    return chip;
}

FiguresBar::FiguresBar(const QString &page, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(page + u"Figures"_s);
    const ColorScheme &colors = appliedTheme().colors();
    setStyleSheet(u"#%1 { background: %2; border-radius: 12px; } #%1 QLabel { color: %3; }"_s.arg(
        objectName(), colors.primaryContainer.name(), colors.onPrimaryContainer.name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    for (int column = 0; column < 3; ++column) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(2);
        m_values.at(column) = styledPlainLabel(QString(), u"titleLarge"_s, this);
        m_values.at(column)->setObjectName(page + u"FigureValue"_s + QString::number(column));
        QFont bold = m_values.at(column)->font();
        bold.setBold(true);
        m_values.at(column)->setFont(bold);
        m_labels.at(column) = styledPlainLabel(QString(), u"bodySmall"_s, this);
        m_labels.at(column)->setObjectName(page + u"FigureLabel"_s + QString::number(column));
        for (QLabel *label : {m_values.at(column), m_labels.at(column)}) {
            label->setAlignment(Qt::AlignCenter);
            cell->addWidget(label);
        }
        row->addLayout(cell, 1);
    }
}

void FiguresBar::setFigures(const std::array<Figure, 3> &figures)
{
    for (int column = 0; column < 3; ++column) {
        m_values.at(column)->setText(figures.at(column).value);
        m_labels.at(column)->setText(figures.at(column).label);
    }
}

ServiceBoardHeader addServiceBoardHeader(QWidget *screen, QVBoxLayout *column, const QString &page,
                                         const QString &title, const QStringList &tabs)
{
    ServiceBoardHeader header;
    auto *bar = new AppBar(screen);
    bar->setObjectName(page + u"AppBar"_s);
    bar->addTitle(title);
    bar->addStretch(1);
    header.refresh = addRefreshButton(bar, page + u"Refresh"_s);
    header.refreshRing = addRefreshRing(header.refresh, page + u"RefreshRing"_s);
    column->addWidget(bar);
    header.tabs = new QTabBar(screen);
    header.tabs->setObjectName(page + u"Tabs"_s);
    for (const QString &label : tabs)
        header.tabs->addTab(label);
    column->addWidget(header.tabs);
    header.error = new RestaurantErrorBand(page, screen);
    column->addWidget(header.error);
    header.figures = new FiguresBar(page, screen);
    auto *figuresRow = new QHBoxLayout;
    figuresRow->setContentsMargins(12, 12, 12, 4);
    figuresRow->addWidget(header.figures);
    column->addLayout(figuresRow);
    return header;
}

void showServiceBoardState(const ServiceBoardHeader &header, bool loading,
                           const std::optional<QString> &error)
{
    showRefreshing(header.refresh, header.refreshRing, loading);
    header.error->showError(error);
}

void ServiceBoardPages::setRows(int tab, QList<ServiceBoardRow> rows) const
{
    const ServiceBoardPage &page = pages.at(tab);
    page.model->setRows(std::move(rows));
    page.body->setCurrentIndex(page.model->rowCount() == 0 ? 1 : 0);
}

ServiceBoardPages makeServiceBoardPages(QTabBar *tabs, const QList<ServiceBoardTabPage> &tabPages,
                                        QObject *receiver,
                                        std::function<void(const QString &, int)> stepChosen,
                                        QWidget *parent)
{
    ServiceBoardPages made;
    made.stack = new QStackedWidget(parent);
    for (const ServiceBoardTabPage &tabPage : tabPages) {
        const ServiceBoardPage page =
            makeServiceBoardPage(tabPage.name, tabPage.emptyText, made.stack);
        QObject::connect(page.delegate, &ServiceBoardDelegate::stepChosen, receiver, stepChosen);
        made.stack->addWidget(page.body);
        made.pages.append(page);
    }
    QObject::connect(tabs, &QTabBar::currentChanged, made.stack, &QStackedWidget::setCurrentIndex);
    return made;
}

} // namespace kelvra

#include "moc_service_board_parts.cpp"
