#include "features/marketing/ui/loyalty_widgets.h"

#include "features/marketing/state/loyalty_forms.h"
#include "features/marketing/state/loyalty_management_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kSectionActionBesideTitle = 520;
constexpr int kFormDialogWidth = 520;

QLabel *loyaltyIconLabel(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

QString loyaltyPanelStyle(const QString &name, const QColor &background)
{
    return u"QFrame#%1 { background: %2; border-radius: 12px; }"_s.arg(name, background.name());
}

} // namespace

void loyaltySnack(QWidget *anchor, ProviderContainer &container, const QString &message)
{
    SnackBarOptions options;
    options.clock = container.read(clockProvider);
    SnackBar::show(anchor, message, options);
}

QFrame *loyaltyMetricCard(const QString &label, const QString &value, LineIcon icon,
                          QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new QFrame(parent);
    card->setObjectName(u"loyaltyMetricCard"_s);
    card->setStyleSheet(loyaltyPanelStyle(card->objectName(), colors.surfaceContainerHighest));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(loyaltyIconLabel(icon, colors.primary, 28, card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *caption = plainLabel(label, card);
    caption->setObjectName(u"loyaltyMetricLabel"_s);
    caption->setProperty("muted", true);
    texts->addWidget(caption);
    QLabel *figure = plainLabel(value, card);
    figure->setObjectName(u"loyaltyMetricValue"_s);
    figure->setProperty("textStyle", u"headlineSmall"_s);
    texts->addWidget(figure);
    row->addLayout(texts, 1);
    return card;
}

QLabel *loyaltySmallStat(const QString &label, const QString &value, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    QLabel *chip = plainLabel(label + u": "_s + value, parent);
    chip->setObjectName(u"loyaltySmallStat"_s);
    chip->setStyleSheet(u"QLabel { background: %1; border-radius: 8px; padding: 4px 10px; }"_s.arg(
        colors.secondaryContainer.name()));
    return chip;
}

QFrame *loyaltyHelpCard(LineIcon icon, const QString &title, const QString &body, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new QFrame(parent);
    card->setObjectName(u"loyaltyHelpCard"_s);
    card->setStyleSheet(loyaltyPanelStyle(card->objectName(), colors.primaryContainer));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(loyaltyIconLabel(icon, colors.onPrimaryContainer, 24, card), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *heading = plainLabel(title, card);
    heading->setObjectName(u"loyaltyHelpTitle"_s);
    heading->setProperty("textStyle", u"titleSmall"_s);
    texts->addWidget(heading);
    QLabel *text = plainLabel(body, card);
    text->setObjectName(u"loyaltyHelpBody"_s);
    text->setWordWrap(true);
    text->setProperty("textStyle", u"bodySmall"_s);
    texts->addWidget(text);
    row->addLayout(texts, 1);
    return card;
}

LoyaltySectionCard::LoyaltySectionCard(const QString &title, const QString &description,
                                       QWidget *action, QWidget *body, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"loyaltySectionCard"_s);
    const ColorScheme &colors = appliedTheme().colors();
    setStyleSheet(loyaltyPanelStyle(objectName(), colors.surfaceContainerHighest));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    m_head = new QBoxLayout(QBoxLayout::LeftToRight);
    QLabel *heading = plainLabel(title, this);
    heading->setObjectName(u"loyaltySectionTitle"_s);
    heading->setProperty("textStyle", u"titleMedium"_s);
    m_head->addWidget(heading, 1);
    if (action)
        m_head->addWidget(action, 0, Qt::AlignLeft);
    column->addLayout(m_head);
    QLabel *text = plainLabel(description, this);
    text->setWordWrap(true);
    text->setProperty("muted", true);
    text->setProperty("textStyle", u"bodySmall"_s);
    column->addWidget(text);
    if (body)
        column->addWidget(body);
}

void LoyaltySectionCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const auto direction = event->size().width() >= kSectionActionBesideTitle
                               ? QBoxLayout::LeftToRight
                               : QBoxLayout::TopToBottom;
    if (m_head->direction() != direction)
        m_head->setDirection(direction);
}

QScrollArea *loyaltyEmptyList(LineIcon icon, const QString &title, QWidget *action, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(u"loyaltyEmptyList"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 48, 24, 24);
    column->setSpacing(12);
    column->addWidget(loyaltyIconLabel(icon, colors.onSurfaceVariant, 56, content), 0,
                      Qt::AlignHCenter);
    QLabel *heading = plainLabel(title, content);
    heading->setObjectName(u"loyaltyEmptyTitle"_s);
    heading->setAlignment(Qt::AlignCenter);
    heading->setProperty("textStyle", u"titleMedium"_s);
    column->addWidget(heading);
    if (action) {
        action->setParent(content);
        column->addWidget(action, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

LoyaltyField::LoyaltyField(const QString &label, const QString &text, Kind kind, bool optional,
                           const QString &help, QWidget *parent)
    : QWidget(parent)
    , m_label(plainLabel(optional ? label + u" (optional)"_s : label, this))
    , m_edit(new QLineEdit(text, this))
    , m_problem(fieldErrorLabel(this))
{
    setObjectName(u"loyaltyField"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label->setProperty("textStyle", u"labelMedium"_s);
    column->addWidget(m_label);
    column->addWidget(m_edit);
    m_problem->setObjectName(u"loyaltyFieldProblem"_s);
    column->addWidget(m_problem);
    if (!help.isEmpty()) {
        QLabel *hint = plainLabel(help, this);
        hint->setObjectName(u"loyaltyFieldHelp"_s);
        hint->setWordWrap(true);
        hint->setProperty("muted", true);
        hint->setProperty("textStyle", u"bodySmall"_s);
        column->addWidget(hint);
    }
    if (kind == Kind::text)
        return;
    m_edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    const bool whole = kind == Kind::whole;
    // Whatever is typed or pasted keeps only the characters a number of this kind takes.
    connect(m_edit, &QLineEdit::textChanged, this, [this, whole](const QString &changed) {
        const QString kept = loyaltyNumberFilter(changed, whole);
        if (kept != changed) {
            const int cursor = m_edit->cursorPosition() - int(changed.size() - kept.size());
            m_edit->setText(kept);
            m_edit->setCursorPosition(std::max(0, cursor));
        }
    });
    const QString kept = loyaltyNumberFilter(text, whole);
    if (kept != text)
        m_edit->setText(kept);
}

QString LoyaltyField::text() const
{
    return m_edit->text();
}

void LoyaltyField::setText(const QString &text)
{
    m_edit->setText(text);
}

QString LoyaltyField::label() const
{
    return m_label->text();
}

namespace {

// A save of the form dialog: its buttons are off while it runs; a failure puts them back and
// says why, a success closes the dialog. Nothing lands once the dialog is gone.
QCoro::Task<> loyaltyFormSave(QPointer<QDialog> dialog, ProviderContainer *container,
                              QPointer<QPushButton> save, QPointer<QPushButton> cancel,
                              QPointer<ProgressRing> ring, QIcon checkIcon,
                              std::shared_ptr<bool> saving, std::function<QCoro::Task<>()> onSave,
                              QPointer<EditorFields> checks)
{
    save->setEnabled(false);
    cancel->setEnabled(false);
    save->setIcon(QIcon());
    ring->move(12, (save->height() - ring->height()) / 2);
    ring->show();
    std::exception_ptr failure;
    try {
        auto writing = onSave();
        co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!dialog)
        co_return;
    if (!failure) {
        dialog->accept();
        co_return;
    }
    *saving = false;
    save->setEnabled(true);
    cancel->setEnabled(true);
    ring->hide();
    save->setIcon(checkIcon);
    if (checks)
        checks->place(refusalFieldMessages(failure));
    loyaltySnack(dialog, *container, LoyaltyManagementNotifier::cleanError(failure));
}

} // namespace

QCoro::Task<bool> loyaltyFormDialog(QWidget *parent, ProviderContainer &container,
                                    const QString &title, QList<QWidget *> fields,
                                    std::function<QCoro::Task<>()> onSave, EditorFields *checks)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPointer<QDialog> dialog = new QDialog(parent);
    QPointer<EditorFields> checked(checks);
    if (checks)
        checks->setParent(dialog);
    dialog->setObjectName(u"loyaltyFormDialog"_s);
    dialog->setWindowTitle(title);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    QLabel *heading = plainLabel(title, dialog);
    heading->setObjectName(u"loyaltyFormTitle"_s);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    layout->addWidget(heading);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    body->setFixedWidth(kFormDialogWidth);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (QWidget *field : fields) {
        field->setParent(body);
        column->addWidget(field);
    }
    column->addStretch(1);
    scroll->setWidget(body);
    scroll->setMinimumWidth(kFormDialogWidth + 24);
    layout->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    cancel->setObjectName(u"loyaltyFormCancel"_s);
    const QIcon checkIcon = lineIcon(LineIcon::check, colors.onPrimary);
    QPushButton *save = makeButton(ButtonKind::filled, checkIcon, u"Save"_s, dialog);
    save->setObjectName(u"loyaltyFormSave"_s);
    auto *ring = new ProgressRing(16, 2.0, colors.onPrimary, save);
    ring->hide();
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);

    TaskScope tasks;
    auto saving = std::make_shared<bool>(false);
    ProviderContainer *held = &container;
    QObject::connect(save, &QPushButton::clicked, dialog, [=, &tasks]() {
        if (*saving)
            return;
        // A figure that does not read is never sent as another one.
        if (checked && !checked->check())
            return;
        *saving = true;
        tasks.start(
            loyaltyFormSave(dialog, held, save, cancel, ring, checkIcon, saving, onSave, checked),
            u"loyalty form save"_s);
    });
    auto showing = showEditorDialog(dialog);
    const int result = co_await std::move(showing);
    co_return result == QDialog::Accepted;
}

QCoro::Task<> loyaltyConfirmDelete(QWidget *parent, ProviderContainer &container,
                                   const QString &title, std::function<QCoro::Task<>()> action)
{
    QPointer<QWidget> asker(parent);
    auto asking = confirm(parent, title, QString(), u"Delete"_s, u"Cancel"_s, true);
    const bool sure = co_await std::move(asking);
    if (!sure || !asker)
        co_return;
    try {
        auto deleting = action();
        co_await std::move(deleting);
    } catch (...) {
        // The holder shows it on the error strip.
        co_return;
    }
    if (asker)
        loyaltySnack(asker, container, u"Deleted"_s);
}

} // namespace kelvra

#include "moc_loyalty_widgets.cpp"
