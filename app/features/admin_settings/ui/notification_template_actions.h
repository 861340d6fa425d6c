#pragma once
// The notifications section's server actions that do not wait for Save: reset a template to the
// default ("Reset to default?"), preview it as the server renders it ("Template Preview", drawn
// with the safe document, so nothing is fetched), and send a test ("Send Test Notification").
// Each runs through the panel's notification mutation runner under "settings:write".

#include "foundation/utils/json.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QPushButton;
class QTextBrowser;

namespace kelvra {

class AdminSettingsPanelController;

// Shows the `data` of a preview answer.
class NotificationPreviewDialog : public QDialog {
    Q_OBJECT
public:
    NotificationPreviewDialog(const Json &preview, QWidget *parent = nullptr);
    // "html" or "text".
    const QString &format() const { return m_format; }
    QTextBrowser *body() const { return m_body; }

private:
    QString m_format;
    QTextBrowser *m_body = nullptr;
};

// Picks a store type and a channel; `result` is set when "Send" closed it.
class NotificationTestDialog : public QDialog {
    Q_OBJECT
public:
    NotificationTestDialog(const QList<Json> &types, bool smsEnabled, QWidget *parent = nullptr);
    const std::optional<Json> &result() const { return m_result; }
    QComboBox *typeBox() const { return m_types; }
    QComboBox *channelBox() const { return m_channels; }
    QPushButton *sendButton() const { return m_send; }

private:
    QComboBox *m_types = nullptr;
    QComboBox *m_channels = nullptr;
    QPushButton *m_send = nullptr;
    std::optional<Json> m_result;
};

// The preview dialog over the panel until it is closed.
QCoro::Task<> showNotificationPreview(QPointer<QWidget> panel, Json data);
QCoro::Task<> resetNotificationTemplate(QPointer<QWidget> panel,
                                        AdminSettingsPanelController *controller, Json templ);
QCoro::Task<> previewNotificationTemplate(QPointer<QWidget> panel,
                                          AdminSettingsPanelController *controller, Json templ);
QCoro::Task<> sendTestNotification(QPointer<QWidget> panel,
                                   AdminSettingsPanelController *controller);

} // namespace kelvra
