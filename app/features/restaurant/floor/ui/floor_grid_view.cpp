#include "features/restaurant/floor/ui/floor_grid_view.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"
#include "ui_common/touch_gestures.h"

#include <QtCore/QHash>
#include <QtCore/QPair>
#include <QtGui/QFontInfo>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kFloorCardPadding = 12;
constexpr int kFloorSectionHeaderHeight = 36;
constexpr int kFloorSectionHeaderGap = 10;
constexpr int kFloorSectionGroupGap = 20;

QColor floorGridWithAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// A tooltip shows markup as markup; a section name is the server's text.
QString floorGridPlainToolTip(const QString &text)
{
    return u"<qt>"_s + text.toHtmlEscaped() + u"</qt>"_s;
}

} // namespace

FloorTableCard::FloorTableCard(Clock *clock, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"floorTableCard"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    auto *longPress = new LongPressFilter(this, clock);
    connect(longPress, &LongPressFilter::longPressed, this, [this] {
        m_pressed = false;
        Q_EMIT longPressed(m_table);
    });
}

void FloorTableCard::setContent(TableModel table, FloorTableCardContent content)
{
    m_table = std::move(table);
    m_content = std::move(content);
    setAccessibleName(m_content.name + u", "_s + m_content.pillText);
    setProperty("tableId", m_table.id());
    update();
}

void FloorTableCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // A right click stands for the long press.
        m_pressed = false;
        Q_EMIT longPressed(m_table);
        return;
    }
    m_pressed = event->button() == Qt::LeftButton;
}

void FloorTableCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap)
        Q_EMIT tapped(m_table);
}

void FloorTableCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        Q_EMIT tapped(m_table);
        return;
    }
    if (event->key() == Qt::Key_Menu) {
        Q_EMIT longPressed(m_table);
        return;
    }
    QWidget::keyPressEvent(event);
}

void FloorTableCard::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = appliedTheme();
    const ColorScheme &colors = theme.colors();
    const FloorTableCardContent &c = m_content;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Room for the selected card's shadow below it.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -5);
    const qreal radius = floorCardRadius(c.shape);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    if (c.selected) {
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(0, 3), radius, radius);
        painter.fillPath(shadow, floorGridWithAlpha(Qt::black, theme.isDark() ? 0.45 : 0.18));
    }
    painter.fillPath(shape, colors.surface);
    painter.fillPath(shape, floorGridWithAlpha(c.color, c.foodReady ? 0.16 : 0.10));
    if (hasFocus())
        painter.fillPath(shape, floorGridWithAlpha(colors.onSurface, 0.06));
    const QPen border =
        c.selected ? QPen(colors.primary, 2.5) : QPen(floorGridWithAlpha(c.color, 0.45), 1.2);
    painter.strokePath(shape, border);

    const QRect inner = box.toRect().adjusted(kFloorCardPadding, kFloorCardPadding - 2,
                                              -kFloorCardPadding, -kFloorCardPadding + 2);

    // Line 1: section dot, name, check mark.
    QFont nameFont = theme.font(TextStyleRole::titleSmall);
    nameFont.setWeight(QFont::Bold);
    const QFontMetrics nameMetrics(nameFont);
    const int lineOne = nameMetrics.height();
    const int dot = 10;
    painter.setPen(Qt::NoPen);
    painter.setBrush(c.dotColor.isValid() ? c.dotColor : colors.primary);
    painter.drawEllipse(QRectF(inner.left(), inner.top() + (lineOne - dot) / 2.0, dot, dot));
    const int checkSide = c.checkMark ? 18 : 0;
    const int nameLeft = inner.left() + dot + 8;
    const int nameWidth = std::max(0, inner.right() - nameLeft - (checkSide ? checkSide + 4 : 0));
    painter.setFont(nameFont);
    painter.setPen(colors.onSurface);
    painter.drawText(QRect(nameLeft, inner.top(), nameWidth, lineOne),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     nameMetrics.elidedText(c.name, Qt::ElideRight, nameWidth));
    if (checkSide) {
        paintLineIcon(painter,
                      QRectF(inner.right() - checkSide + 1,
                             inner.top() + (lineOne - checkSide) / 2.0, checkSide, checkSide),
                      LineIcon::checkCircle, colors.primary);
    }

    // Line 2: the status pill.
    QFont pillFont = theme.font(TextStyleRole::labelSmall);
    pillFont.setWeight(QFont::ExtraBold);
    if (c.foodReady)
        pillFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    const QFontMetrics pillMetrics(pillFont);
    const int pillHeight = pillMetrics.height() + 6;
    const int pillWidth = std::min(inner.width(), pillMetrics.horizontalAdvance(c.pillText) + 18);
    const QRectF pill(inner.left(), inner.top() + lineOne + 6, pillWidth, pillHeight);
    QPainterPath pillShape;
    pillShape.addRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), pillHeight / 2.0,
                             pillHeight / 2.0);
    if (c.foodReady) {
        painter.fillPath(pillShape, c.color);
        painter.strokePath(pillShape, QPen(c.color, 1));
    } else {
        painter.fillPath(pillShape, floorGridWithAlpha(c.color, 0.18));
        painter.strokePath(pillShape, QPen(floorGridWithAlpha(c.color, 0.5), 1));
    }
    painter.setFont(pillFont);
    painter.setPen(c.foodReady ? QColor(Qt::white) : c.color);
    painter.drawText(pill, Qt::AlignCenter | Qt::TextSingleLine,
                     pillMetrics.elidedText(c.pillText, Qt::ElideRight, pillWidth - 12));

    // From the bottom: the server and total line, then seats and seated time above it.
    const QFont smallFont = theme.font(TextStyleRole::bodySmall);
    const QFontMetrics smallMetrics(smallFont);
    const int smallLine = std::max(smallMetrics.height(), 16);
    int bottom = inner.bottom() + 1;
    if (c.serverName || c.totalText) {
        const QRect line(inner.left(), bottom - smallLine, inner.width(), smallLine);
        int totalWidth = 0;
        if (c.totalText) {
            QFont totalFont = theme.font(TextStyleRole::labelLarge);
            totalFont.setWeight(QFont::Bold);
            const QFontMetrics totalMetrics(totalFont);
            totalWidth = totalMetrics.horizontalAdvance(*c.totalText);
            painter.setFont(totalFont);
            painter.setPen(colors.primary);
            painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             *c.totalText);
        }
        if (c.serverName) {
            const int icon = 14;
            paintLineIcon(painter,
                          QRectF(line.left(), line.center().y() - icon / 2.0 + 0.5, icon, icon),
                          LineIcon::badge, colors.onSurfaceVariant);
            const int left = line.left() + icon + 4;
            const int width = std::max(0, line.right() - left - (totalWidth ? totalWidth + 8 : 0));
            painter.setFont(smallFont);
            painter.setPen(colors.onSurfaceVariant);
            painter.drawText(QRect(left, line.top(), width, line.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             smallMetrics.elidedText(*c.serverName, Qt::ElideRight, width));
        }
        bottom = line.top() - 4;
    }
    {
        const QRect line(inner.left(), bottom - smallLine, inner.width(), smallLine);
        const int icon = 16;
        int x = line.left();
        paintLineIcon(painter, QRectF(x, line.center().y() - icon / 2.0 + 0.5, icon, icon),
                      LineIcon::people, colors.onSurfaceVariant);
        x += icon + 4;
        painter.setFont(smallFont);
        painter.setPen(colors.onSurface);
        const int seatsWidth = smallMetrics.horizontalAdvance(c.seatsText);
        painter.drawText(QRect(x, line.top(), seatsWidth + 1, line.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, c.seatsText);
        x += seatsWidth + 12;
        if (c.seatedText) {
            QColor dwell = floorDwellColor(c.dwell);
            if (!dwell.isValid())
                dwell =
                    c.dwell == FloorDwellTone::none ? colors.onSurfaceVariant : colors.onSurface;
            // Wraps under the seats when the card is too narrow for both.
            QFont timeFont = smallFont;
            timeFont.setWeight(QFont::DemiBold);
            const QFontMetrics timeMetrics(timeFont);
            QRect place(x, line.top(), line.right() - x, line.height());
            if (x + icon + 4 + timeMetrics.horizontalAdvance(*c.seatedText) > line.right() + 1)
                place = QRect(line.left(), line.top() - smallLine - 2, line.width(), line.height());
            paintLineIcon(painter,
                          QRectF(place.left(), place.center().y() - icon / 2.0 + 0.5, icon, icon),
                          LineIcon::schedule, dwell);
            painter.setFont(timeFont);
            painter.setPen(dwell);
            painter.drawText(place.adjusted(icon + 4, 0, 0, 0),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, *c.seatedText);
        }
    }
}

FloorSectionHeaderRow::FloorSectionHeaderRow(
    const std::optional<FloorSectionModel> &section, int tableCount,
    const std::optional<QString> &serverName, bool wide,
    std::function<void(const FloorSectionModel &)> onAssign, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"floorSectionHeader"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    auto *bar = new QFrame(this);
    bar->setObjectName(u"floorSectionBar"_s);
    bar->setFixedSize(8, 22);
    QColor barColor = colors.outline;
    if (section)
        barColor = parseFloorColor(section->color()).value_or(colors.primary);
    bar->setStyleSheet(
        u"QFrame#floorSectionBar { background-color: %1; border-radius: 2px; }"_s.arg(
            barColor.name(QColor::HexArgb)));
    row->addWidget(bar);

    const QString name = section ? section->name() : u"Unassigned"_s;
    auto *nameLabel = new ElidedLabel(name, 2, this);
    nameLabel->setObjectName(u"floorSectionName"_s);
    nameLabel->setTextFormat(Qt::PlainText);
    nameLabel->setProperty("textStyle", u"titleSmall"_s);
    nameLabel->setStyleSheet(u"font-weight: 700;"_s);
    nameLabel->setToolTip(floorGridPlainToolTip(name));
    nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A short name is never broken; a long one takes up to two lines.
    QFont nameFont = appliedTheme().font(TextStyleRole::titleSmall);
    nameFont.setBold(true);
    nameLabel->setMinimumWidth(std::min(QFontMetrics(nameFont).horizontalAdvance(name) + 4, 260));
    m_name = nameLabel;
    row->addWidget(nameLabel, 0);

    m_count = new QLabel(QString::number(tableCount), this);
    m_count->setObjectName(u"floorSectionCount"_s);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_count->setStyleSheet(
        u"QLabel#floorSectionCount { background-color: %1; color: %2; "
        "border-radius: 10px; padding: 1px 8px; font-weight: 600; }"_s.arg(
            colors.surfaceContainerHighest.name(), colors.onSurfaceVariant.name()));
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    row->addStretch(1);

    if (!section)
        return;
    const FloorSectionModel shown = *section;
    const bool hasServer = serverName.has_value();
    if (wide) {
        if (hasServer) {
            auto *icon = new QLabel(this);
            icon->setPixmap(
                lineIconPixmap(LineIcon::badge, colors.onSurfaceVariant, 16, devicePixelRatioF()));
            row->addWidget(icon);
            m_server = plainLabel(*serverName, this);
            m_server->setObjectName(u"floorSectionServer"_s);
            m_server->setProperty("muted", true);
            row->addWidget(m_server);
        }
        QPushButton *assign =
            makeButton(ButtonKind::text, lineIcon(LineIcon::personAdd, colors.primary),
                       hasServer ? u"Reassign"_s : u"Assign server"_s, this);
        assign->setObjectName(u"floorSectionAssign"_s);
        m_assign = assign;
    } else {
        auto *assign = new QToolButton(this);
        assign->setObjectName(u"floorSectionAssign"_s);
        assign->setAutoRaise(true);
        assign->setIcon(lineIcon(LineIcon::personAdd, colors.primary));
        assign->setToolTip(hasServer ? u"Reassign server"_s : u"Assign server"_s);
        m_assign = assign;
    }
    row->addWidget(m_assign);
    connect(m_assign, &QAbstractButton::clicked, this, [onAssign, shown] {
        if (onAssign)
            onAssign(shown);
    });
}

FloorGridView::FloorGridView(Clock *clock, Actions actions, QWidget *parent)
    : QScrollArea(parent)
    , m_clock(clock)
    , m_actions(std::move(actions))
{
    setObjectName(u"floorGrid"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_canvas = new QWidget;
    m_canvas->setObjectName(u"floorGridCanvas"_s);
    setWidget(m_canvas);
    viewport()->setAutoFillBackground(false);
    m_canvas->setAutoFillBackground(false);
}

FloorGridView::~FloorGridView() = default;

double FloorGridView::textScale() const
{
    return std::max(0.5, QFontInfo(font()).pixelSize() / 14.0);
}

int FloorGridView::cardHeight() const
{
    return int(std::lround(floorCardHeight(textScale())));
}

FloorTableCard *FloorGridView::card(const QString &tableId) const
{
    for (FloorTableCard *card : m_cards) {
        if (card->table().id() == tableId)
            return card;
    }
    return nullptr;
}

void FloorGridView::setData(Data data)
{
    m_data = std::move(data);
    rebuild();
}

void FloorGridView::rebuild()
{
    QHash<QString, FloorTableCard *> oldCards;
    for (FloorTableCard *card : std::as_const(m_cards))
        oldCards.insert(card->table().id(), card);
    QHash<QString, QPair<FloorSectionHeaderRow *, HeaderShown>> oldHeaders;
    for (qsizetype i = 0; i < m_headers.size(); ++i) {
        const HeaderShown &shown = m_headersShown.at(i);
        oldHeaders.insert(shown.section ? shown.section->id() : QString(),
                          {m_headers.at(i), shown});
    }
    QList<FloorSectionHeaderRow *> headers;
    QList<HeaderShown> headersShown;
    QList<QList<FloorTableCard *>> groups;
    QList<FloorTableCard *> cards;
    QList<QWidget *> made;

    const bool wideHeaders = m_data.screenWidth >= kFloorSectionWideMinWidth;
    for (const FloorGridGroup &group : floorGridGroups(m_data.plan, m_data.visibleTables)) {
        HeaderShown shown;
        shown.section = group.section;
        shown.tableCount = int(group.tables.size());
        if (group.section)
            shown.serverName = floorSectionServerName(*group.section, m_data.allTables);
        shown.wide = wideHeaders;
        const QString headerKey = group.section ? group.section->id() : QString();
        FloorSectionHeaderRow *header = nullptr;
        const auto kept = oldHeaders.constFind(headerKey);
        if (kept != oldHeaders.constEnd() && kept->second == shown) {
            header = kept->first;
            oldHeaders.remove(headerKey);
        } else {
            header = new FloorSectionHeaderRow(group.section, shown.tableCount, shown.serverName,
                                               wideHeaders, m_actions.onAssignServer, m_canvas);
            made.append(header);
        }
        headers.append(header);
        headersShown.append(std::move(shown));
        QList<FloorTableCard *> groupCards;
        for (const TableModel &table : group.tables) {
            FloorTableCardContent content = floorTableCardContent(
                table, group.section, m_data.selectedTableId, m_data.combineMode,
                m_data.combineSelection, m_data.currencyCode, m_data.now, m_data.allTables);
            FloorTableCard *card = oldCards.take(table.id());
            if (!card) {
                card = new FloorTableCard(m_clock, m_canvas);
                connect(card, &FloorTableCard::tapped, this, [this](const TableModel &tapped) {
                    if (m_actions.onTableTap)
                        m_actions.onTableTap(tapped);
                });
                connect(card, &FloorTableCard::longPressed, this,
                        [this](const TableModel &pressed) {
                            if (m_actions.onTableLongPress)
                                m_actions.onTableLongPress(pressed);
                        });
                made.append(card);
                card->setContent(table, std::move(content));
            } else if (card->table() != table || card->content() != content) {
                card->setContent(table, std::move(content));
            }
            groupCards.append(card);
            cards.append(card);
        }
        groups.append(groupCards);
    }
    // A card may be the one whose tap led here: what no longer shows goes after its event.
    for (const auto &gone : std::as_const(oldHeaders)) {
        gone.first->hide();
        gone.first->deleteLater();
    }
    for (FloorTableCard *gone : std::as_const(oldCards)) {
        gone->hide();
        gone->deleteLater();
    }
    m_headers = std::move(headers);
    m_headersShown = std::move(headersShown);
    m_groups = std::move(groups);
    m_cards = std::move(cards);
    place();
    for (QWidget *widget : std::as_const(made))
        widget->show();
}

void FloorGridView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    place();
}

void FloorGridView::place()
{
    const int width = viewport()->width();
    m_columns = floorGridColumns(width, textScale());
    const int cardHeight = this->cardHeight();
    const int inner = std::max(0, width - 2 * kFloorGridMargin);
    const int cardWidth =
        std::max(1, (inner - (m_columns - 1) * kFloorGridGap) / std::max(1, m_columns));
    int y = kFloorGridMargin;
    for (qsizetype g = 0; g < m_headers.size(); ++g) {
        FloorSectionHeaderRow *header = m_headers.at(g);
        const int headerHeight = std::max(kFloorSectionHeaderHeight, header->sizeHint().height());
        header->setGeometry(kFloorGridMargin, y, inner, headerHeight);
        y += headerHeight + kFloorSectionHeaderGap;
        const QList<FloorTableCard *> &cards = m_groups.at(g);
        for (qsizetype i = 0; i < cards.size(); ++i) {
            const int column = int(i % m_columns);
            const int row = int(i / m_columns);
            cards.at(i)->setGeometry(kFloorGridMargin + column * (cardWidth + kFloorGridGap),
                                     y + row * (cardHeight + kFloorGridGap), cardWidth, cardHeight);
        }
        const int rows = int((cards.size() + m_columns - 1) / m_columns);
        y += rows * cardHeight + std::max(0, rows - 1) * kFloorGridGap + kFloorSectionGroupGap;
    }
    // The last group's gap gives way to the bottom space.
    if (!m_headers.isEmpty())
        y -= kFloorSectionGroupGap;
    y += m_data.bottomSpace;
    m_canvas->resize(width, y);
}

} // namespace kelvra

#include "moc_floor_grid_view.cpp"
