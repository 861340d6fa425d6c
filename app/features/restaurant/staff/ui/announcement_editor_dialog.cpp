#include "features/restaurant/staff/ui/announcement_editor_dialog.h"

#include "features/restaurant/staff/state/announcement_editor_form.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QPointer>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextDocument>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QLabel *announcementFieldLabel(const QString &text, QWidget *parent)
{
    return styledPlainLabel(text, u"labelLarge"_s, parent);
}

QLabel *announcementProblemLabel(const QString &name, QWidget *parent)
{
    QLabel *label = styledPlainLabel(QString(), u"bodySmall"_s, parent);
    label->setObjectName(name);
    label->setProperty("error", true);
    label->hide();
    return label;
}

} // namespace

AnnouncementEditorDialog::AnnouncementEditorDialog(QWidget *parent, ProviderContainer &container)
    : QDialog(parent)
    , m_form(std::make_shared<AnnouncementEditorForm>(container))
{
    setObjectName(u"announcementEditorDialog"_s);
    setWindowTitle(u"New Announcement"_s);
    setMinimumWidth(440);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(6);
    QLabel *heading = styledPlainLabel(u"New Announcement"_s, u"headlineSmall"_s, this);
    heading->setObjectName(u"announcementEditorTitle"_s);
    column->addWidget(heading);
    column->addSpacing(6);

    m_error = styledPlainLabel(QString(), u"bodyMedium"_s, this);
    m_error->setObjectName(u"announcementEditorError"_s);
    m_error->setProperty("error", true);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    column->addWidget(announcementFieldLabel(u"Title"_s, this));
    m_title = new QLineEdit(this);
    m_title->setObjectName(u"announcementTitle"_s);
    m_title->setMaxLength(AnnouncementEditorForm::kTitleLimit);
    column->addWidget(m_title);
    m_titleProblem = announcementProblemLabel(u"announcementTitleProblem"_s, this);
    column->addWidget(m_titleProblem);

    column->addWidget(announcementFieldLabel(u"Type"_s, this));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(u"announcementType"_s);
    for (const AnnouncementKind &kind : AnnouncementEditorForm::kinds())
        m_kind->addItem(kind.label, kind.value);
    m_kind->setCurrentIndex(0);
    column->addWidget(m_kind);

    column->addWidget(announcementFieldLabel(u"Message"_s, this));
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(u"announcementMessage"_s);
    m_message->setTabChangesFocus(true);
    column->addWidget(m_message);
    m_messageProblem = announcementProblemLabel(u"announcementMessageProblem"_s, this);
    column->addWidget(m_messageProblem);

    m_pinned = new QCheckBox(u"Pin to top"_s, this);
    m_pinned->setObjectName(u"announcementPinned"_s);
    column->addWidget(m_pinned);
    m_acknowledgment = new QCheckBox(u"Require acknowledgment"_s, this);
    m_acknowledgment->setObjectName(u"announcementRequiresAcknowledgment"_s);
    column->addWidget(m_acknowledgment);

    column->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"announcementCancel"_s);
    m_cancel->setAutoDefault(false);
    m_post = makeButton(ButtonKind::filled, u"Post"_s, this);
    m_post->setObjectName(u"announcementPost"_s);
    m_post->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_post);
    column->addLayout(buttons);

    connect(m_title, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form->setTitle(text); });
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        m_form->setMessage(m_message->toPlainText());
        fitMessageHeight();
    });
    connect(m_kind, &QComboBox::currentIndexChanged, this,
            [this](int) { m_form->setKind(m_kind->currentData().toString()); });
    connect(m_pinned, &QCheckBox::toggled, this, [this](bool on) { m_form->setPinned(on); });
    connect(m_acknowledgment, &QCheckBox::toggled, this,
            [this](bool on) { m_form->setRequiresAcknowledgment(on); });
    connect(m_cancel, &QPushButton::clicked, this, &AnnouncementEditorDialog::reject);
    connect(m_post, &QPushButton::clicked, this, &AnnouncementEditorDialog::post);
    fitMessageHeight();
}

AnnouncementEditorDialog::~AnnouncementEditorDialog()
{
    m_tasks.end();
}

void AnnouncementEditorDialog::reject()
{
    if (m_form->isPosting())
        return;
    QDialog::reject();
}

void AnnouncementEditorDialog::fitMessageHeight()
{
    // Three lines high, growing with the text to six.
    const int line = m_message->fontMetrics().lineSpacing();
    const int lines =
        std::clamp(int(m_message->document()->documentLayout()->documentSize().height()), 3, 6);
    // The frame, the document's margins and the theme's padding around the text.
    const QMargins margins = m_message->contentsMargins();
    const int frame = m_message->frameWidth() * 2 + margins.top() + margins.bottom() +
                      int(m_message->document()->documentMargin() * 2) + 16;
    m_message->setFixedHeight(lines * line + frame);
}

void AnnouncementEditorDialog::showProblems()
{
    const AnnouncementEditorForm::Problems problems = m_form->validate();
    m_titleProblem->setText(problems.title.value_or(QString()));
    m_titleProblem->setVisible(problems.title.has_value());
    m_messageProblem->setText(problems.message.value_or(QString()));
    m_messageProblem->setVisible(problems.message.has_value());
}

void AnnouncementEditorDialog::setPosting(bool posting)
{
    // After an uncertain outcome the post may only be resent as it was.
    const bool fieldsOpen = !posting && !m_form->isLocked();
    for (QWidget *field :
         std::initializer_list<QWidget *>{m_title, m_kind, m_message, m_pinned, m_acknowledgment})
        field->setEnabled(fieldsOpen);
    m_cancel->setEnabled(!posting);
    m_post->setEnabled(!posting);
    m_post->setText(posting ? u"Posting..."_s : u"Post"_s);
    const std::optional<QString> &error = m_form->error();
    m_error->setText(posting ? QString() : error.value_or(QString()));
    m_error->setVisible(!posting && error.has_value());
}

void AnnouncementEditorDialog::post()
{
    if (m_form->isPosting())
        return;
    showProblems();
    if (m_form->validate().any())
        return;
    m_tasks.start(runPost(m_form), u"[Staff ops] post announcement"_s);
}

QCoro::Task<> AnnouncementEditorDialog::runPost(std::shared_ptr<AnnouncementEditorForm> form)
{
    const TaskScope::Token open = m_tasks.token();
    auto submitting = form->submit();
    if (open && form->isPosting())
        setPosting(true);
    const AnnouncementEditorForm::Result result = co_await std::move(submitting);
    if (!open)
        co_return;
    setPosting(false);
    if (result == AnnouncementEditorForm::Result::notPosted)
        co_return;
    m_postedElsewhere = result == AnnouncementEditorForm::Result::postedInOpeningRestaurant;
    accept();
}

QCoro::Task<bool> showAnnouncementEditorDialog(QWidget *parent, ProviderContainer &container)
{
    QPointer<QWidget> anchor = parent;
    QPointer<AnnouncementEditorDialog> dialog = new AnnouncementEditorDialog(parent, container);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    const bool elsewhere = dialog && dialog->postedElsewhere();
    const QString note = dialog ? dialog->form().postedElsewhereMessage() : QString();
    if (dialog)
        dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return false;
    if (elsewhere && anchor) {
        SnackBarOptions options;
        options.duration = snack_duration::standard;
        options.clock = container.read(clockProvider);
        SnackBar::show(anchor, note, std::move(options));
    }
    co_return true;
}

} // namespace kelvra

#include "moc_announcement_editor_dialog.cpp"
