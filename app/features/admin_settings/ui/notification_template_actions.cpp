#include "features/admin_settings/ui/notification_template_actions.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/state/notification_settings_rules.h"
#include "features/admin_settings/state/notification_template_writes.h"
#include "features/admin_settings/ui/admin_settings_record_steps.h"
#include "foundation/html/safe_html_document.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/show_modal.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *selectable(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

QCoro::Task<> showNotificationPreview(QPointer<QWidget> panel, Json data)
{
    if (!panel)
        co_return;
    auto *dialog = new NotificationPreviewDialog(data, panel);
    const QPointer<NotificationPreviewDialog> held(dialog);
    co_await showModal(dialog);
    if (held)
        held->deleteLater();
}

NotificationPreviewDialog::NotificationPreviewDialog(const Json &preview, QWidget *parent)
    : QDialog(parent)
    , m_format(notificationPreviewView(preview).format)
{
    setObjectName(u"notificationPreviewDialog"_s);
    setWindowTitle(u"Template Preview"_s);
    setMinimumWidth(560);
    auto *layout = new QVBoxLayout(this);
    const NotificationPreviewView shown = notificationPreviewView(preview);
    const QString &subject = shown.subject;
    if (!subject.trimmed().isEmpty()) {
        layout->addWidget(new QLabel(u"Subject"_s, this));
        layout->addWidget(selectable(subject, this));
    }
    layout->addWidget(new QLabel(u"Body"_s, this));
    const QString &body = shown.body;
    if (m_format == u"html"_s) {
        m_body = new QTextBrowser(this);
        m_body->setObjectName(u"previewBody"_s);
        m_body->setOpenLinks(false);
        // The safe document: a file:, UNC or remote image in the body is not read.
        auto *document = new SafeHtmlDocument(m_body);
        document->setDefaultStyleSheet(
            u"body { color: #333333; } table { border-collapse: collapse; } "
            "td, th { border: 1px solid #d0d4da; padding: 4px; } th { font-weight: bold; } "
            "p { margin-bottom: 8px; }"_s);
        document->setHtml(body);
        m_body->setDocument(document);
        m_body->setMinimumSize(500, 320);
        m_body->setStyleSheet(u"QTextBrowser { background: white; border: 1px solid #d0d4da; }"_s);
        layout->addWidget(m_body, 1);
        auto *toggle = new QToolButton(this);
        toggle->setText(u"HTML source"_s);
        toggle->setCheckable(true);
        toggle->setAutoRaise(true);
        QLabel *source = selectable(body, this);
        source->setVisible(false);
        connect(toggle, &QToolButton::toggled, source, &QWidget::setVisible);
        layout->addWidget(toggle, 0, Qt::AlignLeft);
        layout->addWidget(source);
    } else {
        layout->addWidget(selectable(body, this));
    }
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = makeButton(ButtonKind::text, u"Close"_s, buttons);
    buttons->addButton(close, QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

NotificationTestDialog::NotificationTestDialog(const QList<Json> &types, bool smsEnabled,
                                               QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"notificationTestDialog"_s);
    setWindowTitle(u"Send Test Notification"_s);
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Notification Type"_s, this));
    m_types = new QComboBox(this);
    for (const Json &type : types) {
        const NotificationTypeView shown = notificationTypeView(type);
        m_types->addItem(shown.label, shown.key);
    }
    layout->addWidget(m_types);
    layout->addWidget(new QLabel(u"Channel"_s, this));
    m_channels = new QComboBox(this);
    m_channels->addItem(u"Email"_s, u"mail"_s);
    if (smsEnabled)
        m_channels->addItem(u"SMS"_s, u"sms"_s);
    layout->addWidget(m_channels);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, buttons);
    m_send = makeButton(ButtonKind::filled, u"Send"_s, buttons);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    buttons->addButton(m_send, QDialogButtonBox::AcceptRole);
    const auto chosenType = [this] { return m_types->currentData().toString(); };
    m_send->setEnabled(!chosenType().isEmpty());
    connect(m_types, &QComboBox::currentIndexChanged, this,
            [this, chosenType] { m_send->setEnabled(!chosenType().isEmpty()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_send, &QPushButton::clicked, this, [this, chosenType] {
        m_result = Json{{"type", chosenType().toStdString()},
                        {"channel", m_channels->currentData().toString().toStdString()}};
        accept();
    });
    layout->addWidget(buttons);
}

QCoro::Task<> resetNotificationTemplate(QPointer<QWidget> panel,
                                        AdminSettingsPanelController *controller, Json templ)
{
    const NotificationTemplateView shown = notificationTemplateView(templ);
    if (shown.id.isEmpty() || !panel)
        co_return;
    const QString name = shown.name;
    auto asking = confirm(panel, u"Reset to default?"_s,
                          u"Replace "_s + (name.isEmpty() ? u"this template"_s : name) +
                              u" with the default message? This cannot be undone."_s,
                          u"Reset"_s, u"Cancel"_s, true);
    const bool yes = co_await std::move(asking);
    if (!yes || !panel)
        co_return;
    auto running = controller->runNotificationMutation(
        notificationResetWrite(
            controller, [panel] { return !panel.isNull(); }, templ),
        u"Default template restored"_s);
    co_await std::move(running);
}

QCoro::Task<> previewNotificationTemplate(QPointer<QWidget> panel,
                                          AdminSettingsPanelController *controller, Json templ)
{
    if (!panel)
        co_return;
    const std::optional<Json> request = notificationPreviewRequest(templ);
    if (!request) {
        controller->showError(u"Template body is required before previewing."_s);
        co_return;
    }
    auto running = controller->runNotificationMutation(
        notificationPreviewWrite(
            *request,
            [panel](Json data) { return showNotificationPreview(panel, std::move(data)); }),
        u"Template preview rendered"_s);
    co_await std::move(running);
}

QCoro::Task<> sendTestNotification(QPointer<QWidget> panel,
                                   AdminSettingsPanelController *controller)
{
    if (!panel)
        co_return;
    const AdminSettingsPanelState &state = controller->state();
    const Json types = state.secondaryData.value_or(Json::object());
    const bool sms = notificationSmsChannelEnabled(state.sectionData);
    auto asking = askAdminSettingsRecord(
        new NotificationTestDialog(notificationTestTypes(types), sms, panel));
    const std::optional<Json> chosen = co_await std::move(asking);
    if (!chosen || !panel)
        co_return;
    auto running = controller->runNotificationMutation(notificationTestWrite(*chosen),
                                                       u"Test notification sent"_s);
    co_await std::move(running);
}

} // namespace kelvra

#include "moc_notification_template_actions.cpp"
