#pragma once
// The notifications section of the administration panel: three groups ("Customer
// Notifications", "Store Alerts", "Delivery Settings"), the channel and SMS gateway cards, the
// type lists by audience with a switch per channel, and a type's detail with its CC recipients
// and its template editor. It keeps no values of its own: every edit hands a changed copy of
// the values to `onChanged`, and it is drawn again only when the values it is given differ
// from those it handed back last (so typing keeps the cursor).

#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QLabel;

namespace kelvra {

class HtmlTemplateEditor;

struct NotificationPanelActions {
    std::function<void(Json)> onChanged;
    std::function<void(int)> onGroupChanged;
    // Absent while a save or an action runs: their buttons are disabled.
    std::function<void()> onSendTest;
    std::function<void(Json)> onPreview;
    std::function<void(Json)> onDelete;
};

// "Additional recipients (CC)": chips and a field that adds typed addresses.
class NotificationRecipients : public QWidget {
    Q_OBJECT
public:
    NotificationRecipients(QStringList recipients, std::function<void(QStringList)> onChanged,
                           QWidget *parent = nullptr);
    QLineEdit *field() const { return m_field; }
    QLabel *error() const { return m_error; }
    void add();

private:
    QStringList m_recipients;
    std::function<void(QStringList)> m_onChanged;
    QLineEdit *m_field = nullptr;
    QLabel *m_error = nullptr;
};

// One type of the list: its title line and its switch row. Narrower than 600 px the switch row
// stands below the title line, which ends in the chevron; wider, both stand on one line with
// the chevron at its end.
class NotificationTypeCard : public QFrame {
    Q_OBJECT
public:
    NotificationTypeCard(QWidget *title, const QList<QWidget *> &switches,
                         QWidget *parent = nullptr);
    bool narrow() const { return m_narrow; }
    QLabel *chevron() const { return m_chevron; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool narrow);

    QBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_titleLine = nullptr;
    QHBoxLayout *m_switchRow = nullptr;
    QLabel *m_chevron = nullptr;
    bool m_narrow = false;
};

class NotificationSettingsPanel : public QWidget {
    Q_OBJECT
public:
    NotificationSettingsPanel(NotificationPanelActions actions, QWidget *parent = nullptr);

    void setActions(NotificationPanelActions actions);
    void setValues(const Json &values, const Json &types, int group);

    int group() const { return m_group; }
    const std::optional<QString> &selectedType() const { return m_type; }
    void selectType(const QString &type, const QString &channel = QStringLiteral("mail"));
    HtmlTemplateEditor *htmlEditor() const { return m_html; }
    // The "Email format" drop-down of the shown template, and how often a refused conversion
    // has put it back.
    QComboBox *formatChoice() const { return m_formatChoice; }
    int formatGeneration() const { return m_formatGeneration; }

private:
    void build();
    QWidget *channelsView();
    QWidget *typeList(bool customers);
    QWidget *typeDetail(const Json &type);
    QWidget *templateEditor(const Json &type, const QString &channel);
    void emitValues(Json values, bool rebuild);
    void setTemplateValue(const Json &type, const QString &channel, const char *key, Json value,
                          bool rebuild);
    QCoro::Task<> changeFormat(Json type, QString channel, QString format);

    NotificationPanelActions m_actions;
    Json m_values = Json::object();
    Json m_types = Json::object();
    int m_group = 0;
    std::optional<QString> m_type;
    QString m_channel = QStringLiteral("mail");
    int m_formatGeneration = 0;
    bool m_built = false;
    QWidget *m_body = nullptr;
    HtmlTemplateEditor *m_html = nullptr;
    QPointer<QComboBox> m_formatChoice;
    TaskScope m_tasks;
};

} // namespace kelvra
