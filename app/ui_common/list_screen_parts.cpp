#include "ui_common/list_screen_parts.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/fitted_text.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *listMessageLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Keeps a floating button in its corner while its screen changes size.
class FloatingPlacer final : public QObject {
public:
    explicit FloatingPlacer(QWidget *button)
        : QObject(button)
        , m_button(button)
    {
        button->parentWidget()->installEventFilter(this);
        placeFloatingButton(button);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_button->parentWidget())
            placeFloatingButton(m_button);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_button;
};

void watchPull(QAbstractScrollArea *area, QObject *owner, const std::function<void()> &refresh)
{
    auto *pull = new PullToRefreshWatcher(area);
    QObject::connect(pull, &PullToRefreshWatcher::refreshRequested, owner, refresh);
}

QWidget *topEmptyPage(const ListEmptyLook &look, QLabel **line)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, look.top, 0, 0);
    column->setSpacing(8);
    if (look.icon) {
        auto *icon = new QLabel(page);
        icon->setPixmap(lineIconPixmap(*look.icon, appliedTheme().colors().onSurfaceVariant, 48,
                                       page->devicePixelRatioF()));
        column->addWidget(icon, 0, Qt::AlignHCenter);
    }
    *line = listMessageLabel(page);
    column->addWidget(*line, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

} // namespace

ListMessagePage makeListMessagePage(QWidget *parent)
{
    ListMessagePage parts;
    parts.page = new QWidget(parent);
    auto *column = new QVBoxLayout(parts.page);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(8);
    column->addStretch(1);
    parts.icon = new QLabel(parts.page);
    parts.icon->setAlignment(Qt::AlignCenter);
    column->addWidget(parts.icon);
    parts.title = listMessageLabel(parts.page);
    parts.title->setProperty("textStyle", u"titleMedium"_s);
    column->addWidget(parts.title);
    parts.line = listMessageLabel(parts.page);
    parts.line->setProperty("muted", true);
    column->addWidget(parts.line);
    column->addStretch(1);
    return parts;
}

ListMessagePage addLoadingAndMessagePages(QStackedWidget *body)
{
    body->addWidget(centredPage(new ProgressRing(36, 3.0, QColor())));
    const ListMessagePage message = makeListMessagePage(body);
    body->addWidget(message.page);
    return message;
}

void placeFloatingButton(QWidget *button)
{
    QWidget *parent = button->parentWidget();
    if (!parent)
        return;
    button->adjustSize();
    button->move(parent->width() - button->width() - 16, parent->height() - button->height() - 16);
    button->raise();
}

QPushButton *makeFloatingButton(QWidget *screen, LineIcon icon, const QString &text,
                                const QString &name)
{
    QPushButton *button = makeButton(
        ButtonKind::filled, lineIcon(icon, appliedTheme().colors().onPrimary), text, screen);
    button->setObjectName(name);
    new FloatingPlacer(button);
    return button;
}

ListSearch makeListSearch(QWidget *screen, const ListSearchLook &look,
                          std::function<void(const QString &)> changed)
{
    const QColor muted = appliedTheme().colors().onSurfaceVariant;
    ListSearch search;
    search.field = new QLineEdit(screen);
    search.field->setObjectName(look.name);
    search.field->setPlaceholderText(look.placeholder);
    search.glass =
        search.field->addAction(lineIcon(LineIcon::search, muted), QLineEdit::LeadingPosition);
    search.field->setText(look.text);
    search.row = new QHBoxLayout;
    search.row->setContentsMargins(look.margins);
    search.row->addWidget(search.field, 1);
    QObject *clear = nullptr;
    std::function<void(bool)> showClear;
    if (look.clearBeside) {
        auto *button = new QToolButton(screen);
        button->setIcon(lineIcon(LineIcon::close, muted));
        search.row->addWidget(button);
        QObject::connect(button, &QToolButton::clicked, search.field, &QLineEdit::clear);
        showClear = [button](bool shown) { button->setVisible(shown); };
        search.clearButton = button;
        clear = button;
    } else {
        QAction *action =
            search.field->addAction(lineIcon(LineIcon::close, muted), QLineEdit::TrailingPosition);
        QObject::connect(action, &QAction::triggered, search.field, &QLineEdit::clear);
        showClear = [action](bool shown) { action->setVisible(shown); };
        search.clearAction = action;
        clear = action;
    }
    if (!look.clearName.isEmpty())
        clear->setObjectName(look.clearName);
    if (!look.clearTip.isEmpty())
        clear->setProperty("toolTip", look.clearTip);
    showClear(!look.text.isEmpty());
    QObject::connect(search.field, &QLineEdit::textChanged, search.field,
                     [showClear, changed = std::move(changed)](const QString &text) {
                         showClear(!text.isEmpty());
                         changed(text);
                     });
    return search;
}

ListChipRow::ListChipRow(QMargins margins, int room, QWidget *parent)
    : QScrollArea(parent)
    , m_room(room)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    m_row = new QHBoxLayout(strip);
    m_row->setContentsMargins(margins);
    m_row->setSpacing(8);
    setWidget(strip);
}

QPushButton *ListChipRow::addChip(const QString &label, const QString &name,
                                  std::function<void()> chosen)
{
    auto *chip = new QPushButton(withoutMnemonic(label), strip());
    chip->setObjectName(name);
    chip->setProperty("filterChip", true);
    chip->setCheckable(true);
    chip->setMinimumHeight(32);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_row->addWidget(chip);
    connect(chip, &QPushButton::clicked, this, [chosen = std::move(chosen)] { chosen(); });
    return chip;
}

void ListChipRow::addTrailing(QWidget *widget)
{
    widget->setParent(strip());
    m_row->addWidget(widget);
}

void ListChipRow::close()
{
    m_row->addStretch(1);
    setFixedHeight(strip()->sizeHint().height() + m_room);
}

ListBody::ListBody(const ListBodyLook &look, QAbstractScrollArea *rows, QWidget *parent)
    : PageStateView(parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    setPage(PageState::loading, centredPage(new ProgressRing(look.ring, look.ringWidth, QColor())));

    const ListEmptyLook &empty = look.empty;
    QWidget *emptyPage = nullptr;
    if (empty.centred) {
        const ListMessagePage message = makeListMessagePage(this);
        if (empty.icon)
            message.icon->setPixmap(
                lineIconPixmap(*empty.icon, colors.onSurfaceVariant, 48, devicePixelRatioF()));
        message.title->setObjectName(empty.titleName);
        message.title->setText(empty.title);
        message.title->setVisible(!empty.title.isEmpty());
        m_emptyIcon = message.icon;
        m_emptyTitle = message.title;
        m_empty = message.line;
        if (!empty.actionText.isEmpty()) {
            m_emptyAction =
                makeButton(ButtonKind::filled, lineIcon(empty.actionIcon, colors.onPrimary),
                           empty.actionText, message.page);
            m_emptyAction->setObjectName(empty.actionName);
            auto *column = static_cast<QVBoxLayout *>(message.page->layout());
            column->insertWidget(column->count() - 1, m_emptyAction, 0, Qt::AlignCenter);
        }
        emptyPage = message.page;
    } else {
        emptyPage = topEmptyPage(empty, &m_empty);
        if (look.refresh)
            watchPull(static_cast<QAbstractScrollArea *>(emptyPage), this, look.refresh);
    }
    m_empty->setObjectName(empty.name);
    m_empty->setText(empty.text);
    m_empty->setProperty("muted", empty.muted);
    setPage(PageState::empty, emptyPage);

    if (look.error) {
        const ListErrorLook &error = *look.error;
        const ListMessagePage failed = makeListMessagePage(this);
        m_errorIcon = failed.icon;
        m_errorIcon->setPixmap(
            lineIconPixmap(LineIcon::error, colors.error, 48, devicePixelRatioF()));
        failed.title->setObjectName(error.titleName);
        failed.title->setText(error.title);
        failed.title->setVisible(!error.title.isEmpty());
        m_error = failed.line;
        m_error->setObjectName(error.textName);
        m_error->setProperty("muted", !error.title.isEmpty());
        // The sentence can be copied into a report.
        m_error->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_retry = error.filledRetry ? makeButton(ButtonKind::filled, u"Retry"_s, failed.page)
                                    : makeButton(ButtonKind::outlined,
                                                 lineIcon(LineIcon::refresh, colors.primary),
                                                 u"Retry"_s, failed.page);
        m_retry->setObjectName(error.retryName);
        auto *column = static_cast<QVBoxLayout *>(failed.page->layout());
        column->insertWidget(column->count() - 1, m_retry, 0, Qt::AlignCenter);
        connect(m_retry, &QPushButton::clicked, this, [retry = error.retry] { retry(); });
        setPage(PageState::error, failed.page);
    }

    if (rows) {
        setPage(PageState::list, rows);
        if (look.refresh)
            watchPull(rows, this, look.refresh);
    }
    setState(PageState::loading);
}

void ListBody::show(bool hasRows, bool loading, const std::optional<QString> &error)
{
    const PageState face = listPageState(hasRows, loading, error && m_error);
    if (face == PageState::error)
        m_error->setText(*error);
    setState(face);
}

ListRowColumn::ListRowColumn(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    auto *list = new QWidget;
    m_column = new QVBoxLayout(list);
    m_column->setContentsMargins(0, 0, 0, 96);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    setWidget(list);
}

void ListRowColumn::setRows(int count, const MakeRow &make)
{
    for (QWidget *row : m_rows)
        row->deleteLater();
    m_rows.clear();
    for (int i = 0; i < count; ++i) {
        QWidget *row = make(widget(), i);
        m_column->insertWidget(m_column->count() - 1, row);
        row->show();
        m_rows.append(row);
    }
}

ListTapRow::ListTapRow(bool keys, QWidget *parent)
    : QFrame(parent)
    , m_keys(keys)
{}

void ListTapRow::mousePressEvent(QMouseEvent *event)
{
    // Taken here so the release comes back to the row, wherever on it the press was.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void ListTapRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // A copy: the tap may bind this row anew.
        if (const auto tap = tapAction())
            tap();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void ListTapRow::keyPressEvent(QKeyEvent *event)
{
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space;
    if (m_keys && press) {
        if (const auto tap = tapAction()) {
            tap();
            event->accept();
            return;
        }
    }
    QFrame::keyPressEvent(event);
}

ListTileHeading makeListTileHeading(QWidget *tile, const QString &numberName,
                                    const QString &totalName, const QString &subtitleName)
{
    ListTileHeading heading;
    heading.column = new QVBoxLayout;
    heading.column->setSpacing(3);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    heading.number = new ElidedLabel(QString(), 1, tile);
    heading.number->setObjectName(numberName);
    QFont bold = heading.number->font();
    bold.setBold(true);
    heading.number->setFont(bold);
    first->addWidget(heading.number, 1);
    heading.total = new QLabel(tile);
    heading.total->setObjectName(totalName);
    heading.total->setTextFormat(Qt::PlainText);
    heading.total->setFont(bold);
    heading.total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    first->addWidget(heading.total);
    heading.column->addLayout(first);
    heading.subtitle = new ElidedLabel(QString(), 1, tile);
    heading.subtitle->setObjectName(subtitleName);
    heading.subtitle->setProperty("muted", true);
    heading.column->addWidget(heading.subtitle);
    return heading;
}

QToolButton *makeListRowMenu(const QList<ListRowAction> &actions, const QString &name,
                             QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(u"Actions"_s);
    button->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurfaceVariant));
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    for (const ListRowAction &action : actions) {
        QAction *entry = menu->addAction(lineIcon(action.icon, colors.onSurface), action.label);
        QObject::connect(entry, &QAction::triggered, button, [run = action.run] { run(); });
    }
    button->setMenu(menu);
    return button;
}

} // namespace kelvra

#include "moc_list_screen_parts.cpp"
