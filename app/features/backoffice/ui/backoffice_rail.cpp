#include "features/backoffice/ui/backoffice_rail.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_mark.h"
#include "ui_common/shell/rail_list.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kWidthAnimationMs = 180;

constexpr int kCollapsedListMargin = 2;
constexpr int kCollapsedItemHeight = 48;
constexpr int kSmallestRailLabel = 9; // pixels

// The text room of an item `width` wide: the style keeps a frame inside a tool button.
int railLabelRoom(const QWidget *item, int width)
{
    return width - 2 * item->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, item);
}

// Collapsed, the labels sit under their icons in small type: the theme's small label size,
// smaller (never under 9 px) until every word fits, and a label of two words that still does
// not fit on one line is broken at the space nearest its middle.
struct CollapsedLabels {
    QFont font;
    QStringList texts;
};

CollapsedLabels collapsedLabels(const QList<BackofficeDestination> &destinations, int room)
{
    CollapsedLabels out;
    out.font = appliedTheme().font(TextStyleRole::labelSmall);
    out.font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const auto widestWord = [&destinations](const QFontMetrics &metrics) {
        int widest = 0;
        for (const BackofficeDestination &d : destinations) {
            for (const QString &word : d.label.split(u' ', Qt::SkipEmptyParts))
                widest = std::max(widest, metrics.horizontalAdvance(word));
        }
        return widest;
    };
    // Measured bold: the current destination's label is drawn bold in the same room.
    const auto widestBoldWord = [&widestWord](QFont font) {
        font.setBold(true);
        return widestWord(QFontMetrics(font));
    };
    while (out.font.pixelSize() > kSmallestRailLabel && widestBoldWord(out.font) > room)
        out.font.setPixelSize(out.font.pixelSize() - 1);
    const QFontMetrics metrics(out.font);
    for (const BackofficeDestination &d : destinations) {
        QString text = d.label;
        if (metrics.horizontalAdvance(text) > room && text.contains(u' ')) {
            int best = -1;
            for (int at = text.indexOf(u' '); at >= 0; at = text.indexOf(u' ', at + 1)) {
                if (best < 0 || std::abs(at - text.size() / 2) < std::abs(best - text.size() / 2))
                    best = at;
            }
            text[best] = u'\n';
        }
        out.texts.append(text);
    }
    return out;
}

// A destination of the rail; the current one has its filled icon in the primary colour, a
// bold label and a short bar at its left edge. Its colours come from the theme it was made
// in; the shell makes the rail again when the theme changes.
class RailItem : public QToolButton {
public:
    RailItem(const BackofficeDestination &destination, const QString &text, const QFont &font,
             bool current, bool expanded, QWidget *parent)
        : QToolButton(parent)
        , m_current(current)
    {
        const ColorScheme &colors = appliedTheme().colors();
        // The primary colour as text is the text buttons' one: it stays readable on the rail
        // in both themes, where the plain primary is too light on white.
        const QColor accent = appliedTheme().textButton().foreground;
        setText(text);
        setToolTip(expanded ? QString() : destination.label);
        setAccessibleName(destination.label);
        setIcon(lineIcon(destination.icon, current ? accent : colors.onSurfaceVariant, QColor(),
                         current ? LineIconForm::filled : LineIconForm::outlined));
        setIconSize(QSize(22, 22));
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        setToolButtonStyle(expanded ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
        // The rail's width decides, never the label's: the labels were made to fit it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        QFont f = font;
        f.setBold(current);
        setFont(f);
        QPalette palette = this->palette();
        const QColor label = current ? accent : colors.onSurface;
        for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
            palette.setColor(role, label);
        setPalette(palette);
        setMinimumHeight(expanded ? 40 : kCollapsedItemHeight);
        setProperty("railItem", true);
        setProperty("current", current);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QToolButton::paintEvent(event);
        if (!m_current)
            return;
        QPainter painter(this);
        painter.fillRect(QRect(0, height() / 4, 3, height() / 2), appliedTheme().colors().primary);
    }

private:
    bool m_current;
};

} // namespace

BackofficeRail::BackofficeRail(bool expanded, std::function<void(bool)> onExpandedChanged,
                               QWidget *parent)
    : QFrame(parent)
    , m_expanded(expanded)
    , m_onExpandedChanged(std::move(onExpandedChanged))
    , m_widthAnimation(new QVariantAnimation(this))
{
    setObjectName(u"backofficeRail"_s);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("appBar", true);
    setFixedWidth(expanded ? kExpandedWidth : kCollapsedWidth);
    m_widthAnimation->setDuration(kWidthAnimationMs);
    m_widthAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_widthAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setFixedWidth(value.toInt()); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void BackofficeRail::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_widthAnimation->stop();
    m_widthAnimation->setStartValue(width());
    m_widthAnimation->setEndValue(expanded ? kExpandedWidth : kCollapsedWidth);
    if (isVisible())
        m_widthAnimation->start();
    else
        setFixedWidth(expanded ? kExpandedWidth : kCollapsedWidth);
    rebuild();
    if (m_onExpandedChanged)
        m_onExpandedChanged(expanded);
}

void BackofficeRail::present(const BackofficeShellView &view)
{
    m_view = view;
    rebuild();
}

void BackofficeRail::rebuild()
{
    const ColorScheme &colors = appliedTheme().colors();
    if (m_body) {
        // A button of the old content may be the one whose click started this rebuild.
        layout()->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_items.clear();
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    auto *header = new QWidget(m_body);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(m_expanded ? 16 : 8, 12, m_expanded ? 8 : 8, 12);
    auto *logo = new QToolButton(header);
    logo->setObjectName(u"railLogo"_s);
    logo->setAccessibleName(u"Kelvra POS"_s);
    logo->setAutoRaise(true);
    logo->setIcon(QIcon(productMarkPixmap(36, devicePixelRatioF())));
    logo->setIconSize(QSize(36, 36));
    headerRow->addWidget(logo, 0, m_expanded ? Qt::AlignLeft : Qt::AlignHCenter);
    if (m_expanded) {
        auto *names = new QVBoxLayout;
        names->setSpacing(0);
        auto *product = new QLabel(u"Kelvra POS"_s, header);
        product->setProperty("textStyle", u"titleSmall"_s);
        names->addWidget(product);
        QLabel *store = plainLabel(m_view.storeName, header);
        store->setObjectName(u"railStoreName"_s);
        store->setProperty("muted", true);
        store->setProperty("textStyle", u"bodySmall"_s);
        names->addWidget(store);
        headerRow->addLayout(names, 1);
        auto *collapse = new QToolButton(header);
        collapse->setObjectName(u"railToggle"_s);
        collapse->setToolTip(u"Collapse menu"_s);
        collapse->setAutoRaise(true);
        collapse->setIcon(lineIcon(LineIcon::chevronLeft, colors.onSurfaceVariant));
        connect(collapse, &QToolButton::clicked, this, [this] { setExpanded(false); });
        headerRow->addWidget(collapse);
        m_toggle = collapse;
    } else {
        logo->setToolTip(u"Expand menu"_s);
        connect(logo, &QToolButton::clicked, this, [this] { setExpanded(true); });
        m_toggle = logo;
    }
    column->addWidget(header);

    // Destinations.
    const RailList rail = makeRailList(m_body, m_expanded, kCollapsedListMargin);
    QScrollArea *scroll = rail.scroll;
    QWidget *list = rail.list;
    QVBoxLayout *listColumn = rail.column;
    auto section = [&](const QString &text) {
        if (!m_expanded) {
            listColumn->addSpacing(8);
            return;
        }
        listColumn->addWidget(railSectionLabel(text, 8, list));
    };
    const bool hasRegister =
        !m_view.destinations.isEmpty() && m_view.destinations.first().path == u"/"_s;
    QStringList texts;
    QFont itemFont = appliedTheme().font(TextStyleRole::labelLarge);
    if (m_expanded) {
        for (const BackofficeDestination &d : m_view.destinations)
            texts.append(d.label);
    } else {
        const CollapsedLabels labels = collapsedLabels(
            m_view.destinations, railLabelRoom(this, kCollapsedWidth - 2 * kCollapsedListMargin));
        texts = labels.texts;
        itemFont = labels.font;
    }
    for (int i = 0; i < m_view.destinations.size(); ++i) {
        // "Sell" holds the register; "Manage" everything else.
        if (i == 0 && hasRegister)
            section(u"Sell"_s);
        if (i == (hasRegister ? 1 : 0))
            section(u"Manage"_s);
        auto *item = new RailItem(m_view.destinations[i], texts[i], itemFont, i == m_view.current,
                                  m_expanded, list);
        item->setObjectName(u"railItem_"_s + QString::number(i));
        connect(item, &QToolButton::clicked, this, [this, i] {
            if (m_view.goTo)
                m_view.goTo(i);
        });
        listColumn->addWidget(item);
        m_items.append(item);
    }
    listColumn->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    // Footer.
    column->addWidget(divider(m_body));
    auto *footer = new QWidget(m_body);
    auto *account = new QToolButton(footer);
    account->setObjectName(u"accountMenuButton"_s);
    account->setToolTip(u"Account & settings"_s);
    account->setAutoRaise(true);
    connect(account, &QToolButton::clicked, this, [this, account] {
        if (m_view.showAccountMenu)
            m_view.showAccountMenu(account);
    });
    m_account = account;
    QWidget *bell = m_view.makeBell ? m_view.makeBell(footer) : nullptr;
    if (m_expanded) {
        auto *row = new QHBoxLayout(footer);
        row->setContentsMargins(12, 8, 4, 8);
        auto *avatar = new QLabel(staffInitial(m_view.staffName), footer);
        avatar->setObjectName(u"railAvatar"_s);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setFixedSize(32, 32);
        avatar->setStyleSheet(
            QStringLiteral("background:%1;color:%2;border-radius:16px;"
                           "font-weight:600;")
                .arg(colors.primaryContainer.name(), colors.onPrimaryContainer.name()));
        row->addWidget(avatar);
        auto *names = new QVBoxLayout;
        names->setSpacing(0);
        QLabel *staff = plainLabel(m_view.staffName, footer);
        staff->setObjectName(u"railStaffName"_s);
        staff->setProperty("textStyle", u"labelLarge"_s);
        names->addWidget(staff);
        auto *signedIn = new QLabel(u"Signed in"_s, footer);
        signedIn->setProperty("muted", true);
        signedIn->setProperty("textStyle", u"bodySmall"_s);
        names->addWidget(signedIn);
        row->addLayout(names, 1);
        if (bell)
            row->addWidget(bell);
        account->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurfaceVariant));
        row->addWidget(account);
    } else {
        auto *stack = new QVBoxLayout(footer);
        stack->setContentsMargins(4, 8, 4, 8);
        if (bell)
            stack->addWidget(bell, 0, Qt::AlignHCenter);
        account->setText(staffInitial(m_view.staffName));
        account->setFixedSize(36, 36);
        account->setStyleSheet(
            QStringLiteral("QToolButton{background:%1;color:%2;"
                           "border-radius:18px;font-weight:600;}")
                .arg(colors.primaryContainer.name(), colors.onPrimaryContainer.name()));
        stack->addWidget(account, 0, Qt::AlignHCenter);
    }
    column->addWidget(footer);
}

} // namespace kelvra

#include "moc_backoffice_rail.cpp"
