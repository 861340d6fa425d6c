#include "features/restaurant/common/ui/menu_dialog_parts.h"

#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include "ui_common/divider.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPixmap>
#include <QtGui/QTextDocument>
#include <QtGui/QTransform>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kMenuDialogRingSize = 16;
// What the style puts between a push button's icon and its text.
constexpr int kMenuDialogIconGap = 4;

} // namespace

MenuDialogSaveButton::MenuDialogSaveButton(const QString &label, QWidget *parent)
    : QPushButton(label, parent)
    , m_ring(new ProgressRing(kMenuDialogRingSize, 2.0, QColor(), this))
{
    setButtonKind(this, ButtonKind::filled);
    const ColorScheme &colors = appliedTheme().colors();
    m_check = lineIcon(LineIcon::check, colors.onPrimary, colors.onSurface);
    setIcon(m_check);
    setIconSize(QSize(kMenuDialogRingSize, kMenuDialogRingSize));
    setAutoDefault(false);
    m_ring->hide();
}

void MenuDialogSaveButton::setSaving(bool saving)
{
    m_saving = saving;
    // An empty icon of the same size keeps the label where it was.
    if (saving) {
        QPixmap blank(iconSize());
        blank.fill(Qt::transparent);
        setIcon(QIcon(blank));
    } else {
        setIcon(m_check);
    }
    setEnabled(!saving);
    placeRing();
    m_ring->setVisible(saving);
}

void MenuDialogSaveButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    placeRing();
}

void MenuDialogSaveButton::placeRing()
{
    const int content =
        iconSize().width() + kMenuDialogIconGap + QFontMetrics(font()).horizontalAdvance(text());
    const int x = std::max(0, (width() - content) / 2);
    m_ring->move(x, (height() - m_ring->height()) / 2);
}

MenuDialogSaveButton *menuDialogSaveButton(const QString &label, std::function<void()> action,
                                           QWidget *parent)
{
    auto *button = new MenuDialogSaveButton(label, parent);
    QObject::connect(button, &QPushButton::clicked, button, [button, action = std::move(action)] {
        if (!button->isSaving() && action)
            action();
    });
    return button;
}

QPushButton *menuDialogCancelButton(std::function<void()> action, QWidget *parent)
{
    QPushButton *button = makeButton(ButtonKind::text, u"Cancel"_s, parent);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

MenuDialogFlowLayout::MenuDialogFlowLayout(QWidget *parent, int spacing)
    : QLayout(parent)
    , m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

MenuDialogFlowLayout::~MenuDialogFlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void MenuDialogFlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *MenuDialogFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

QSize MenuDialogFlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->sizeHint());
    return size;
}

void MenuDialogFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

int MenuDialogFlowLayout::place(const QRect &rect, bool apply) const
{
    int x = rect.x();
    int y = rect.y();
    int rowHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->widget() && item->widget()->isHidden())
            continue;
        const QSize hint = item->sizeHint();
        if (x > rect.x() && x + hint.width() > rect.right() + 1) {
            x = rect.x();
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + m_gap;
        rowHeight = std::max(rowHeight, hint.height());
    }
    return y + rowHeight - rect.y();
}

QPushButton *menuDialogChip(const QString &label, QWidget *parent)
{
    auto *chip = new QPushButton(withoutMnemonic(label), parent);
    chip->setProperty("filterChip", true);
    chip->setCheckable(true);
    chip->setAutoDefault(false);
    chip->setMinimumHeight(32);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

QPlainTextEdit *menuDialogTwoLines(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(objectName);
    edit->setPlainText(text);
    edit->setTabChangesFocus(true);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Two lines, the theme's input padding and border, the document's own margin.
    const InputStyle &input = appliedTheme().input();
    const int chrome =
        2 * (input.contentPadding + static_cast<int>(edit->document()->documentMargin()));
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 2 + chrome);
    return edit;
}

void showMenuDialogMessage(QWidget *anchor, ProviderContainer &container, const QString &text)
{
    if (!anchor)
        return;
    SnackBarOptions options;
    options.duration = snack_duration::standard;
    options.clock = container.read(clockProvider);
    SnackBar::show(anchor, text, std::move(options));
}

MenuDialogFrame buildMenuDialogFrame(QDialog *dialog, const QString &title, int maxWidth)
{
    MenuDialogFrame frame;
    dialog->setWindowTitle(title);
    dialog->setMaximumWidth(maxWidth);
    dialog->resize(maxWidth, dialog->height());
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 20, 0, 12);
    outer->setSpacing(12);
    frame.heading = plainLabel(title, dialog);
    frame.heading->setProperty("textStyle", u"titleLarge"_s);
    frame.heading->setWordWrap(true);
    frame.heading->setContentsMargins(24, 0, 24, 0);
    outer->addWidget(frame.heading);

    frame.scroll = new QScrollArea(dialog);
    frame.scroll->setWidgetResizable(true);
    frame.scroll->setFrameShape(QFrame::NoFrame);
    frame.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame.body = new QWidget(frame.scroll);
    frame.column = new QVBoxLayout(frame.body);
    frame.column->setContentsMargins(24, 0, 24, 8);
    frame.column->setSpacing(12);
    frame.scroll->setWidget(frame.body);
    outer->addWidget(frame.scroll, 1);

    outer->addWidget(divider(dialog));
    frame.actions = new QHBoxLayout;
    frame.actions->setContentsMargins(24, 0, 24, 0);
    frame.actions->setSpacing(8);
    frame.actions->addStretch(1);
    outer->addLayout(frame.actions);
    return frame;
}

void fitMenuDialog(QDialog *dialog, const MenuDialogFrame &frame)
{
    const QWidget *host = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const int limit = host ? host->height() - 32 : 720;
    const int chrome = dialog->sizeHint().height() - frame.scroll->sizeHint().height();
    const int wanted = chrome + frame.body->sizeHint().height() + 4;
    dialog->resize(dialog->maximumWidth(), std::max(200, std::min(wanted, limit)));
}

QIcon menuDialogExpandIcon(bool open)
{
    const QColor color = appliedTheme().colors().onSurfaceVariant;
    const QPixmap chevron = lineIconPixmap(LineIcon::chevronRight, color, 20);
    return QIcon(chevron.transformed(QTransform().rotate(open ? -90 : 90)));
}

QLabel *menuDialogMutedLine(const QString &text, QWidget *parent)
{
    QLabel *line = plainLabel(text, parent);
    line->setProperty("textStyle", u"bodySmall"_s);
    line->setProperty("muted", true);
    return line;
}

void addMenuDialogField(QVBoxLayout *column, const QString &caption, QWidget *field,
                        const QString &helper, QLabel **error)
{
    QWidget *parent = column->parentWidget();
    auto *block = new QVBoxLayout;
    block->setSpacing(4);
    QLabel *title = plainLabel(caption, parent);
    title->setProperty("textStyle", u"labelMedium"_s);
    title->setBuddy(field);
    block->addWidget(title);
    field->setAccessibleName(caption);
    block->addWidget(field);
    if (error) {
        *error = plainLabel(QString(), parent);
        (*error)->setProperty("error", true);
        (*error)->setProperty("textStyle", u"bodySmall"_s);
        (*error)->hide();
        block->addWidget(*error);
    }
    if (!helper.isEmpty())
        block->addWidget(menuDialogMutedLine(helper, parent));
    column->addLayout(block);
}

void showMenuDialogError(QLabel *error, QWidget *field, const std::optional<QString> &message)
{
    if (!error)
        return;
    error->setText(message.value_or(QString()));
    error->setVisible(message.has_value());
    setStyleProperty(field, "error", message.has_value());
}

QCheckBox *addMenuDialogSwitch(QVBoxLayout *column, const QString &title, const QString &subtitle,
                               const QString &objectName)
{
    // One widget per row, so a row can be hidden whole.
    auto *holder = new QWidget(column->parentWidget());
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(title, holder));
    if (!subtitle.isEmpty()) {
        QLabel *line = menuDialogMutedLine(subtitle, holder);
        line->setObjectName(objectName + u"Subtitle"_s);
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    auto *box = new QCheckBox(holder);
    box->setObjectName(objectName);
    box->setAccessibleName(title);
    row->addWidget(box, 0, Qt::AlignVCenter);
    column->addWidget(holder);
    return box;
}

} // namespace kelvra

#include "moc_menu_dialog_parts.cpp"
