#include "features/restaurant/kitchen/ui/kds_board_bars.h"

#include "features/restaurant/kitchen/ui/kds_board_style.h"
#include "features/restaurant/kitchen/ui/kds_ticket_card.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// An action the screen may leave unset.
void kdsRun(const std::function<void()> &action)
{
    if (action)
        action();
}

QString kdsSoundText(bool soundOn)
{
    return soundOn ? u"Mute new-ticket alert"_s : u"Unmute"_s;
}

QString kdsFullscreenText(bool kdsMode)
{
    return kdsMode ? u"Exit Fullscreen"_s : u"Fullscreen"_s;
}

// "3  In Progress"
QString kdsHeaderBadgeText(const QString &label, std::int64_t count)
{
    return QString::number(count) + u"  "_s + label;
}

void kdsBoardClear(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            delete w;
        else if (QLayout *inner = item->layout())
            kdsBoardClear(inner);
        delete item;
    }
}

// The text with every digit as the font's widest one: a label sized for it fits every text of
// that form.
QString kdsWidestDigitsShape(const QString &text, const QFontMetrics &metrics)
{
    QChar widest = u'0';
    int widestAdvance = -1;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        const int advance = metrics.horizontalAdvance(QChar(digit));
        if (advance > widestAdvance) {
            widest = QChar(digit);
            widestAdvance = advance;
        }
    }
    QString shape = text;
    for (QChar &c : shape) {
        if (c.isDigit())
            c = widest;
    }
    return shape;
}

} // namespace

// ---- header --------------------------------------------------------------------------------

KdsHeader::KdsHeader(KdsHeaderActions actions, QWidget *parent)
    : QFrame(parent)
    , m_actions(std::move(actions))
    , m_themeRedraw(this, [this] { rebuild(); })
{
    setObjectName(u"kdsHeader"_s);
    setProperty("card", true);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 8, 12, 8);
    m_row->setSpacing(8);
}

bool KdsHeaderInputs::operator==(const KdsHeaderInputs &other) const
{
    const auto sameCounts = [](const std::optional<KdsSummaryModel> &a,
                               const std::optional<KdsSummaryModel> &b) {
        if (!a || !b)
            return a.has_value() == b.has_value();
        return a->pendingTickets() == b->pendingTickets() &&
               a->inProgressTickets() == b->inProgressTickets() &&
               a->readyTickets() == b->readyTickets();
    };
    return stations == other.stations && selectedStationId == other.selectedStationId &&
           sameCounts(summary, other.summary) && kdsMode == other.kdsMode &&
           expoMode == other.expoMode && soundOn == other.soundOn &&
           printingNeedsAttention == other.printingNeedsAttention && wide == other.wide;
}

void KdsHeader::setInputs(const KdsHeaderInputs &inputs)
{
    if (m_built && inputs == m_inputs)
        return;
    KdsHeaderInputs sameCounts = inputs;
    sameCounts.summary = m_inputs.summary;
    if (m_built && inputs.summary && m_inputs.summary && sameCounts == m_inputs) {
        // A poll that only moved the counts: the badges take their new numbers, nothing else
        // of the header is made again.
        m_inputs = inputs;
        const std::int64_t counts[] = {inputs.summary->pendingTickets(),
                                       inputs.summary->inProgressTickets(),
                                       inputs.summary->readyTickets()};
        for (qsizetype at = 0; at < m_badges.size() && at < 3; ++at)
            m_badges.at(at)->setText(kdsHeaderBadgeText(m_badgeLabels.value(at), counts[at]));
        return;
    }
    m_inputs = inputs;
    m_built = true;
    rebuild();
}

void KdsHeader::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (m_built)
        m_themeRedraw.changed(event);
}

void KdsHeader::rebuild()
{
    m_themeRedraw.drawn();
    kdsBoardClear(m_row);
    m_chips.clear();
    m_badges.clear();
    m_badgeLabels.clear();
    m_title = nullptr;
    m_sound = m_refresh = m_fullscreen = m_options = nullptr;
    m_field = nullptr;
    const ColorScheme &colors = appliedTheme().colors();
    const KdsHeaderInputs &in = m_inputs;
    const auto tool = [this, &colors](LineIcon icon, const QString &tip, const char *name,
                                      std::function<void()> KdsHeaderActions::*action = nullptr) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setIcon(lineIcon(icon, colors.onSurface));
        button->setIconSize(QSize(22, 22));
        button->setToolTip(tip);
        if (action)
            connect(button, &QToolButton::clicked, this,
                    [this, action] { kdsRun(m_actions.*action); });
        return button;
    };

    if (in.wide) {
        auto *icon = new QLabel(this);
        icon->setPixmap(lineIconPixmap(LineIcon::kitchen, colors.primary, 26));
        m_row->addWidget(icon);
        m_title = plainLabel(u"Kitchen Display"_s, this);
        m_title->setObjectName(u"kdsTitle"_s);
        m_title->setProperty("textStyle", u"titleLarge"_s);
        m_row->addWidget(m_title);
        m_row->addSpacing(8);

        auto *chipsArea = new QScrollArea(this);
        chipsArea->setFrameShape(QFrame::NoFrame);
        chipsArea->setWidgetResizable(true);
        chipsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        chipsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        chipsArea->setFixedHeight(44);
        auto *chipsBody = new QWidget;
        auto *chips = new QHBoxLayout(chipsBody);
        chips->setContentsMargins(0, 0, 0, 0);
        chips->setSpacing(6);
        const auto chip = [&](LineIcon icon, const QString &text, bool selected) {
            auto *button = new QToolButton(chipsBody);
            button->setObjectName(u"kdsChip"_s);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setText(text);
            button->setCheckable(true);
            button->setChecked(selected);
            button->setIcon(lineIcon(icon, selected ? colors.onPrimary : colors.onSurface));
            button->setStyleSheet(
                selected
                    ? u"QToolButton { background: %1; color: %2; border-radius: 14px;"
                      " padding: 4px 10px; border: 1px solid %1; }"_s.arg(
                          kdsBoardColorText(colors.primary), kdsBoardColorText(colors.onPrimary))
                    : u"QToolButton { border-radius: 14px; padding: 4px 10px;"
                      " border: 1px solid %1; }"_s.arg(kdsBoardColorText(colors.outline)));
            chips->addWidget(button);
            m_chips << button;
            return button;
        };
        QToolButton *expo = chip(LineIcon::eye, u"EXPO"_s, in.expoMode);
        connect(expo, &QToolButton::clicked, this, [this] { kdsRun(m_actions.toggleExpo); });
        for (const KitchenStationModel &station : in.stations) {
            const bool selected = !in.expoMode && in.selectedStationId == station.id();
            QToolButton *button =
                chip(station.type() == KitchenStationType::expo ? LineIcon::eye : LineIcon::kitchen,
                     station.name(), selected);
            const QString id = station.id();
            connect(button, &QToolButton::clicked, this, [this, id] {
                if (m_actions.stationChosen)
                    m_actions.stationChosen(id);
            });
        }
        chips->addStretch(1);
        chipsArea->setWidget(chipsBody);
        m_row->addWidget(chipsArea, 1);

        if (in.summary) {
            const auto badge = [&](const QString &label, int count, const QColor &color) {
                QLabel *b = plainLabel(kdsHeaderBadgeText(label, count), this);
                b->setObjectName(u"kdsStatBadge"_s);
                QColor fill = color;
                fill.setAlphaF(0.10);
                QColor edge = color;
                edge.setAlphaF(0.30);
                const QColor text = appliedTheme().isDark() ? color.lighter(160) : color;
                b->setStyleSheet(
                    u"QLabel { background: %1; border: 1px solid %2; color: %3;"
                    " border-radius: 12px; padding: 3px 10px; font-weight: 700; }"_s.arg(
                        fill.name(QColor::HexArgb), edge.name(QColor::HexArgb),
                        kdsBoardColorText(text)));
                m_row->addWidget(b);
                m_badges << b;
                m_badgeLabels << label;
            };
            badge(u"New"_s, in.summary->pendingTickets(), kKdsBlue700);
            badge(u"In Progress"_s, in.summary->inProgressTickets(), kKdsOrange700);
            badge(u"Ready"_s, in.summary->readyTickets(), kKdsGreen700);
        }
        m_sound = tool(in.soundOn ? LineIcon::bellActive : LineIcon::bell, kdsSoundText(in.soundOn),
                       "kdsSound", &KdsHeaderActions::toggleSound);
        m_row->addWidget(m_sound);
        m_refresh = tool(LineIcon::refresh, u"Refresh"_s, "kdsRefresh", &KdsHeaderActions::refresh);
        m_row->addWidget(m_refresh);
        m_fullscreen =
            tool(in.kdsMode ? LineIcon::close : LineIcon::monitor, kdsFullscreenText(in.kdsMode),
                 "kdsFullscreen", &KdsHeaderActions::toggleKdsMode);
        m_row->addWidget(m_fullscreen);
        return;
    }

    // Narrow: the station as a field, the rest in a menu.
    m_field = new QComboBox(this);
    m_field->setObjectName(u"kdsStationField"_s);
    m_field->setFocusPolicy(Qt::TabFocus);
    m_field->setAccessibleName(u"Kitchen station"_s);
    m_field->setToolTip(u"Kitchen station"_s);
    m_field->addItem(u"EXPO · All stations"_s, u"_expo"_s);
    for (const KitchenStationModel &station : in.stations)
        m_field->addItem(station.name(), station.id());
    const QString shown = in.expoMode ? u"_expo"_s : in.selectedStationId.value_or(QString());
    m_field->setCurrentIndex(std::max(0, m_field->findData(shown)));
    m_field->setMinimumContentsLength(8);
    m_field->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_field, &QComboBox::activated, this, [this](int index) {
        const QString value = m_field->itemData(index).toString();
        if (value == u"_expo"_s) {
            if (!m_inputs.expoMode && m_actions.toggleExpo)
                m_actions.toggleExpo();
        } else if (m_actions.stationChosen) {
            m_actions.stationChosen(value);
        }
    });
    m_row->addWidget(m_field, 1);
    m_refresh = tool(LineIcon::refresh, u"Refresh"_s, "kdsRefresh", &KdsHeaderActions::refresh);
    m_row->addWidget(m_refresh);
    m_options = tool(in.printingNeedsAttention ? LineIcon::warning : LineIcon::moreVertical,
                     u"Kitchen options"_s, "kdsOptions");
    m_options->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_options);
    QAction *printing =
        menu->addAction(in.printingNeedsAttention ? u"Kitchen printing - needs attention"_s
                                                  : u"Kitchen printing"_s);
    printing->setData(u"printing"_s);
    QAction *sound = menu->addAction(kdsSoundText(in.soundOn));
    sound->setData(u"sound"_s);
    QAction *full = menu->addAction(kdsFullscreenText(in.kdsMode));
    full->setData(u"fullscreen"_s);
    connect(menu, &QMenu::triggered, this, [this](QAction *action) {
        const QString value = action->data().toString();
        if (value == u"printing"_s)
            kdsRun(m_actions.showPrinting);
        else if (value == u"sound"_s)
            kdsRun(m_actions.toggleSound);
        else if (value == u"fullscreen"_s)
            kdsRun(m_actions.toggleKdsMode);
    });
    m_options->setMenu(menu);
    m_row->addWidget(m_options);
}

// ---- all-day strip -------------------------------------------------------------------------

KdsAllDayStrip::KdsAllDayStrip(QWidget *parent)
    : QFrame(parent)
    , m_themeRedraw(this, [this] { draw(); })
{
    setObjectName(u"kdsAllDayStrip"_s);
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(int(56 * kdsTextScale(font())));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    m_icon = new QLabel(this);
    row->addWidget(m_icon);
    m_caption = plainLabel(u"ALL DAY"_s, this);
    m_caption->setObjectName(u"kdsAllDayCaption"_s);
    row->addWidget(m_caption);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    m_counts = new QHBoxLayout(body);
    m_counts->setContentsMargins(0, 0, 0, 0);
    m_counts->setSpacing(8);
    m_counts->addStretch(1);
    scroll->setWidget(body);
    row->addWidget(scroll, 1);
    draw();
}

void KdsAllDayStrip::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    m_themeRedraw.changed(event);
}

void KdsAllDayStrip::draw()
{
    m_themeRedraw.drawn();
    const QColor primary = appliedTheme().colors().primary;
    m_icon->setPixmap(lineIconPixmap(LineIcon::insights, primary, 20));
    m_caption->setStyleSheet(u"QLabel { font-weight: 700; letter-spacing: 2px; color: %1; }"_s.arg(
        kdsBoardColorText(primary)));
    const QList<std::pair<QString, std::int64_t>> shown = std::exchange(m_shown, {});
    AllDayCount counts;
    for (const auto &[name, quantity] : shown)
        counts.items.append(AllDayCountItem{name, quantity});
    setCounts(counts);
}

void KdsAllDayStrip::setCounts(const AllDayCount &counts)
{
    QList<std::pair<QString, std::int64_t>> shown;
    for (const AllDayCountItem &item : counts.items)
        shown.append({item.name, item.totalQuantity});
    if (shown == m_shown)
        return;
    m_shown = shown;
    kdsBoardClear(m_counts);
    m_boxes.clear();
    const ColorScheme &colors = appliedTheme().colors();
    for (const auto &[name, quantity] : shown) {
        QLabel *box = new QLabel(m_counts->parentWidget());
        box->setObjectName(u"kdsAllDayCount"_s);
        box->setTextFormat(Qt::RichText);
        box->setText(u"<b style=\"color:%1\">%2</b> %3"_s.arg(
            kdsBoardColorText(colors.primary), QString::number(quantity), name.toHtmlEscaped()));
        box->setStyleSheet(u"QLabel { border: 1px solid %1; border-radius: 6px;"
                           " padding: 2px 8px; }"_s.arg(kdsBoardColorText(colors.outlineVariant)));
        m_counts->addWidget(box);
        m_boxes << box;
    }
    m_counts->addStretch(1);
}

QStringList KdsAllDayStrip::shownCounts() const
{
    QStringList out;
    for (const auto &[name, quantity] : m_shown)
        out << QString::number(quantity) + u' ' + name;
    return out;
}

// ---- footer --------------------------------------------------------------------------------

namespace {

// The wait moves with every poll: painted over the card's own colour, it repaints only itself,
// not the rounded card behind it.
class KdsWaitLabel final : public QLabel {
public:
    explicit KdsWaitLabel(QWidget *parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setBackground(const QColor &color)
    {
        if (color == m_background)
            return;
        m_background = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter painter(this);
            painter.fillRect(rect(), m_background);
        }
        QLabel::paintEvent(event);
    }

private:
    QColor m_background;
};

} // namespace

KdsFooter::KdsFooter(QWidget *parent)
    : QFrame(parent)
    , m_themeRedraw(this, [this] { paintWait(true); })
{
    setObjectName(u"kdsFooter"_s);
    setProperty("card", true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(8);
    m_icon = new QLabel(this);
    row->addWidget(m_icon);
    auto *wait = new KdsWaitLabel(this);
    // Opaque from the start: before the first summary it must not show as a dark box.
    wait->setBackground(appliedTheme().card().color);
    m_wait = wait;
    m_wait->setObjectName(u"kdsFooterWait"_s);
    m_wait->setToolTip(u"Longest waiting ticket"_s);
    row->addWidget(m_wait);
    row->addSpacing(16);
    m_counts = plainLabel(QString(), this);
    m_counts->setObjectName(u"kdsFooterCounts"_s);
    m_counts->setWordWrap(true);
    row->addWidget(m_counts, 1);
}

void KdsFooter::setSummary(const KdsSummaryModel &summary, bool compact)
{
    m_longest = summary.longestWaitSeconds();
    const QString wait = kdsWaitText(m_longest);
    const QString text = compact ? wait : u"Longest wait: "_s + wait;
    // First: the colour's style sets the font the text is measured in.
    paintWait();
    m_wait->ensurePolished();
    // Held at the widest wait shown: a label of fixed size asks for no new layout when its
    // text moves with the clock at every poll.
    if (compact != m_compact) {
        // The other form has other room: held anew from its own text.
        m_compact = compact;
        m_waitShape.clear();
        m_wait->setMinimumSize(0, 0);
        m_wait->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // Measured once per shape of the text (its digits as the font's widest one), not at every
    // poll: laying the text out was most of a quiet poll's work here.
    const QString shape = kdsWidestDigitsShape(text, m_wait->fontMetrics());
    const bool fixed = m_wait->minimumSize() == m_wait->maximumSize();
    if (!fixed || shape != m_waitShape || m_wait->font() != m_waitShapeFont) {
        m_waitShape = shape;
        m_waitShapeFont = m_wait->font();
        m_wait->setText(shape);
        const QSize hint = m_wait->sizeHint();
        if (!fixed || hint.width() > m_wait->width() || hint.height() != m_wait->maximumHeight())
            m_wait->setFixedSize(std::max(hint.width(), fixed ? m_wait->maximumWidth() : 0),
                                 hint.height());
    }
    m_wait->setText(text);
    const QString counts =
        compact ? u"New %1 / Cooking %2 / Ready %3"_s : u"New %1  •  In Progress %2  •  Ready %3"_s;
    m_counts->setText(counts.arg(summary.pendingTickets())
                          .arg(summary.inProgressTickets())
                          .arg(summary.readyTickets()));
    setFixedHeight(compact ? 36 : 44);
}

void KdsFooter::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    m_themeRedraw.changed(event);
}

void KdsFooter::paintWait(bool themeChanged)
{
    m_themeRedraw.drawn();
    static_cast<KdsWaitLabel *>(m_wait)->setBackground(appliedTheme().card().color);
    const ColorScheme &colors = appliedTheme().colors();
    QColor color = colors.onSurface;
    if (m_longest >= KitchenTicketModel::kCriticalAgeSeconds)
        color = colors.error;
    else if (m_longest >= KitchenTicketModel::kWarningAgeSeconds)
        color = appliedTheme().isDark() ? QColor(0xFF, 0xB7, 0x4D) : kKdsOrange700;
    // A poll that leaves the colour restyles nothing.
    if (!themeChanged && color == m_waitColor)
        return;
    m_waitColor = color;
    m_icon->setPixmap(lineIconPixmap(LineIcon::schedule, m_waitColor, 18));
    m_wait->setStyleSheet(
        u"QLabel { color: %1; font-weight: 600; }"_s.arg(kdsBoardColorText(m_waitColor)));
}

} // namespace kelvra

#include "moc_kds_board_bars.cpp"
