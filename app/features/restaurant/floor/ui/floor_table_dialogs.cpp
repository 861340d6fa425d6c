#include "features/restaurant/floor/ui/floor_table_dialogs.h"

#include "features/restaurant/floor/state/floor_table_actions_model.h"
#include "features/restaurant/floor/ui/floor_table_details_panel.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QShowEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

struct FloorDialogFrame {
    QLabel *title = nullptr;
    QVBoxLayout *body = nullptr;
    QWidget *content = nullptr;
    QScrollArea *scroll = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *confirm = nullptr;
};

// 380 wide, or the window less 48 where that is narrower; the content scrolls.
FloorDialogFrame floorDialogFrame(QDialog *dialog, const QString &title,
                                  const QString &confirmLabel)
{
    FloorDialogFrame frame;
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    int width = kFloorDialogWidth;
    if (QWidget *parent = dialog->parentWidget())
        width = std::max(200, std::min(width, parent->window()->width() - 48));
    dialog->setFixedWidth(width);

    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    frame.title = plainLabel(title, dialog);
    frame.title->setObjectName(u"floorDialogTitle"_s);
    frame.title->setProperty("textStyle", u"headlineSmall"_s);
    frame.title->setWordWrap(true);
    outer->addWidget(frame.title);

    frame.scroll = new QScrollArea(dialog);
    frame.scroll->setFrameShape(QFrame::NoFrame);
    frame.scroll->setWidgetResizable(true);
    frame.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame.content = new QWidget(frame.scroll);
    frame.body = new QVBoxLayout(frame.content);
    frame.body->setContentsMargins(0, 0, 0, 0);
    frame.body->setSpacing(8);
    frame.scroll->setWidget(frame.content);
    outer->addWidget(frame.scroll, 1);

    if (!confirmLabel.isEmpty()) {
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addStretch(1);
        frame.cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
        frame.cancel->setObjectName(u"floorDialogCancel"_s);
        frame.cancel->setAutoDefault(false);
        frame.confirm = makeButton(ButtonKind::filled, confirmLabel, dialog);
        frame.confirm->setObjectName(u"floorDialogConfirm"_s);
        frame.confirm->setAutoDefault(false);
        frame.confirm->setDefault(true);
        buttons->addWidget(frame.cancel);
        buttons->addWidget(frame.confirm);
        outer->addLayout(buttons);
        QObject::connect(frame.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
        QObject::connect(frame.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    }
    return frame;
}

// The scroll takes the content's height while the window has room for it.
void fitFloorDialog(QDialog *dialog, const FloorDialogFrame &frame)
{
    frame.body->addStretch(1);
    const int contentWidth = dialog->width() - 48;
    int needed = frame.content->layout()->totalHeightForWidth(contentWidth);
    if (needed <= 0)
        needed = frame.content->sizeHint().height();
    int room = needed;
    if (QWidget *parent = dialog->parentWidget())
        room = std::min(needed, std::max(120, parent->window()->height() - 220));
    frame.scroll->setMinimumHeight(room);
}

// A caption with its icon above a field.
void addFloorFieldCaption(QVBoxLayout *body, QWidget *host, LineIcon icon, const QString &text,
                          QWidget *buddy)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    QLabel *picture = plainLabel(QString(), host);
    picture->setPixmap(
        lineIconPixmap(icon, colors.onSurfaceVariant, 18, host->devicePixelRatioF()));
    row->addWidget(picture);
    QLabel *caption = plainLabel(text, host);
    caption->setProperty("textStyle", u"labelMedium"_s);
    caption->setBuddy(buddy);
    row->addWidget(caption, 1);
    body->addLayout(row);
    buddy->setAccessibleName(text);
}

QComboBox *floorStaffBox(QWidget *host, const QList<RestaurantStaffModel> &members)
{
    auto *box = new QComboBox(host);
    for (const RestaurantStaffModel &member : members)
        box->addItem(floorStaffEntryText(member), member.id());
    return box;
}

template<typename Dialog, typename Result, typename Read>
QCoro::Task<std::optional<Result>> showFloorDialog(QPointer<Dialog> dialog, Read read)
{
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    std::optional<Result> result;
    if (dialog) {
        if (code == QDialog::Accepted)
            result = read(*dialog);
        dialog->deleteLater();
    }
    co_return result;
}

} // namespace

FloorStatusDialog::FloorStatusDialog(QWidget *parent, const TableModel &table,
                                     const QList<TableStatus> &choices)
    : QDialog(parent)
{
    setObjectName(u"floorStatusDialog"_s);
    const FloorDialogFrame frame = floorDialogFrame(this, floorStatusDialogTitle(table), QString());
    m_title = frame.title;
    for (const TableStatus status : choices) {
        const FloorStatusLook look = floorStatusLook(status);
        QPushButton *entry = makeButton(
            ButtonKind::text, lineIcon(floorStatusLineIcon(look.icon), QColor::fromRgba(look.argb)),
            look.label, frame.content);
        entry->setObjectName(u"floorStatusChoice"_s);
        entry->setAutoDefault(false);
        entry->setMinimumHeight(44);
        entry->setStyleSheet(u"text-align: left;"_s);
        frame.body->addWidget(entry);
        m_choices.append(entry);
        connect(entry, &QPushButton::clicked, this, [this, status] {
            m_chosen = status;
            accept();
        });
    }
    fitFloorDialog(this, frame);
    // Escape dismisses too; the button is the way out for a mouse.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"floorDialogCancel"_s);
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QCoro::Task<std::optional<TableStatus>>
showFloorStatusDialog(QWidget *parent, const TableModel &table, const QList<TableStatus> &choices)
{
    return showFloorDialog<FloorStatusDialog, TableStatus>(
        new FloorStatusDialog(parent, table, choices),
        [](const FloorStatusDialog &dialog) { return dialog.chosen(); });
}

FloorSeatDialog::FloorSeatDialog(QWidget *parent, const TableModel &table,
                                 const QList<RestaurantStaffModel> &servers,
                                 const QString &seatLabel)
    : QDialog(parent)
{
    setObjectName(u"floorSeatDialog"_s);
    const FloorDialogFrame frame =
        floorDialogFrame(this, u"Seat guests at "_s + table.name(), seatLabel);
    m_title = frame.title;
    m_cancel = frame.cancel;
    m_seat = frame.confirm;
    m_seat->setObjectName(u"floorSeatConfirm"_s);

    m_capacity = plainLabel(u"Capacity "_s + floorCapacityText(table), frame.content);
    m_capacity->setObjectName(u"floorSeatCapacity"_s);
    m_capacity->setProperty("textStyle", u"bodySmall"_s);
    m_capacity->setProperty("muted", true);
    frame.body->addWidget(m_capacity);
    frame.body->addSpacing(4);

    m_partySize = new QLineEdit(QString::number(floorSeatStartPartySize(table)), frame.content);
    m_partySize->setObjectName(u"floorSeatPartySize"_s);
    // A numeric keyboard where there is one; the text is read as a whole number on seating.
    m_partySize->setInputMethodHints(Qt::ImhDigitsOnly);
    addFloorFieldCaption(frame.body, frame.content, LineIcon::people, u"Party size"_s, m_partySize);
    frame.body->addWidget(m_partySize);

    m_server = new QComboBox(frame.content);
    m_server->setObjectName(u"floorSeatServer"_s);
    m_server->addItem(u"— No server —"_s, QVariant());
    for (const RestaurantStaffModel &member : servers)
        m_server->addItem(floorStaffEntryText(member), member.id());
    addFloorFieldCaption(frame.body, frame.content, LineIcon::badge, u"Server (optional)"_s,
                         m_server);
    frame.body->addWidget(m_server);
    fitFloorDialog(this, frame);
}

FloorSeatChoice FloorSeatDialog::choice() const
{
    const QVariant server = m_server->currentData();
    return {m_partySize->text(),
            server.isValid() ? std::optional<QString>(server.toString()) : std::nullopt};
}

void FloorSeatDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_partySize->setFocus(Qt::OtherFocusReason);
    m_partySize->selectAll();
}

QCoro::Task<std::optional<FloorSeatChoice>>
showFloorSeatDialog(QWidget *parent, const TableModel &table,
                    const QList<RestaurantStaffModel> &servers, const QString &seatLabel)
{
    return showFloorDialog<FloorSeatDialog, FloorSeatChoice>(
        new FloorSeatDialog(parent, table, servers, seatLabel),
        [](const FloorSeatDialog &dialog) { return dialog.choice(); });
}

FloorTransferDialog::FloorTransferDialog(QWidget *parent, const TableModel &table,
                                         const QList<TableModel> &candidates)
    : QDialog(parent)
{
    setObjectName(u"floorTransferDialog"_s);
    const FloorDialogFrame frame =
        floorDialogFrame(this, u"Transfer order from "_s + table.name(), u"Transfer"_s);
    m_title = frame.title;
    m_cancel = frame.cancel;
    m_transfer = frame.confirm;
    m_target = new QComboBox(frame.content);
    m_target->setObjectName(u"floorTransferTarget"_s);
    for (const TableModel &candidate : candidates)
        m_target->addItem(floorTransferEntryText(candidate), candidate.id());
    addFloorFieldCaption(frame.body, frame.content, LineIcon::swap, u"Move order to"_s, m_target);
    frame.body->addWidget(m_target);
    fitFloorDialog(this, frame);
}

QString FloorTransferDialog::targetTableId() const
{
    return m_target->currentData().toString();
}

QCoro::Task<std::optional<QString>> showFloorTransferDialog(QWidget *parent,
                                                            const TableModel &table,
                                                            const QList<TableModel> &candidates)
{
    return showFloorDialog<FloorTransferDialog, QString>(
        new FloorTransferDialog(parent, table, candidates),
        [](const FloorTransferDialog &dialog) { return dialog.targetTableId(); });
}

FloorAssignServerDialog::FloorAssignServerDialog(QWidget *parent, const FloorSectionModel &section,
                                                 const QList<RestaurantStaffModel> &candidates,
                                                 const std::optional<QString> &holder)
    : QDialog(parent)
{
    setObjectName(u"floorAssignServerDialog"_s);
    const FloorDialogFrame frame =
        floorDialogFrame(this, u"Assign server — "_s + section.name(), u"Assign"_s);
    m_title = frame.title;
    m_cancel = frame.cancel;
    m_assign = frame.confirm;
    m_holder = plainLabel(holder ? u"Currently assigned: "_s + *holder
                                 : u"Pick a staff member to own this section."_s,
                          frame.content);
    m_holder->setObjectName(u"floorAssignHolder"_s);
    m_holder->setProperty("textStyle", u"bodySmall"_s);
    m_holder->setProperty("muted", true);
    m_holder->setWordWrap(true);
    frame.body->addWidget(m_holder);
    frame.body->addSpacing(4);
    // The first candidate, not the current holder: the choice is the new owner.
    m_server = floorStaffBox(frame.content, candidates);
    m_server->setObjectName(u"floorAssignServer"_s);
    addFloorFieldCaption(frame.body, frame.content, LineIcon::badge, u"Server"_s, m_server);
    frame.body->addWidget(m_server);
    fitFloorDialog(this, frame);
}

QString FloorAssignServerDialog::serverId() const
{
    return m_server->currentData().toString();
}

QCoro::Task<std::optional<QString>>
showFloorAssignServerDialog(QWidget *parent, const FloorSectionModel &section,
                            const QList<RestaurantStaffModel> &candidates,
                            const std::optional<QString> &holder)
{
    return showFloorDialog<FloorAssignServerDialog, QString>(
        new FloorAssignServerDialog(parent, section, candidates, holder),
        [](const FloorAssignServerDialog &dialog) { return dialog.serverId(); });
}

} // namespace kelvra

#include "moc_floor_table_dialogs.cpp"
