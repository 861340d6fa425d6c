#include "features/admin_settings/ui/notification_settings_panel.h"

#include "features/admin_settings/state/notification_settings_rules.h"
#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "features/admin_settings/ui/html_template_editor.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kMail = u"mail"_s;
const QString kSms = u"sms"_s;

QLabel *panelLabel(const QString &text, QWidget *parent, bool heading = false)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (heading) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QString typeKey(const Json &type)
{
    return notificationTypeView(type).key;
}

QString typeTitle(const Json &type)
{
    return notificationTypeView(type).title;
}

Json trimmedOrNull(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? Json(nullptr) : Json(trimmed.toStdString());
}

QWidget *column(QWidget *parent, const QList<QWidget *> &children)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *child : children) {
        child->setParent(box);
        layout->addWidget(child);
    }
    return box;
}

} // namespace

NotificationRecipients::NotificationRecipients(QStringList recipients,
                                               std::function<void(QStringList)> onChanged,
                                               QWidget *parent)
    : QWidget(parent)
    , m_recipients(std::move(recipients))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(u"notificationRecipients"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panelLabel(u"Additional recipients (CC)"_s, this));
    auto *chips = new QHBoxLayout;
    for (const QString &recipient : m_recipients) {
        auto *chip = new QToolButton(this);
        chip->setObjectName(u"recipientChip"_s);
        chip->setText(QFontMetrics(chip->font()).elidedText(recipient, Qt::ElideRight, 220) +
                      u"  ✕"_s);
        chip->setToolTip(recipient);
        connect(chip, &QToolButton::clicked, this, [this, recipient] {
            QStringList left = m_recipients;
            left.removeOne(recipient);
            if (m_onChanged)
                m_onChanged(left);
        });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    layout->addLayout(chips);
    auto *row = new QHBoxLayout;
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(u"Email address"_s);
    m_field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    auto *addButton = new QToolButton(this);
    addButton->setText(u"+"_s);
    addButton->setToolTip(u"Add recipient"_s);
    row->addWidget(m_field, 1);
    row->addWidget(addButton);
    layout->addLayout(row);
    m_error = panelLabel(QString(), this);
    m_error->setObjectName(u"recipientError"_s);
    m_error->setVisible(false);
    layout->addWidget(m_error);
    connect(addButton, &QToolButton::clicked, this, &NotificationRecipients::add);
    connect(m_field, &QLineEdit::returnPressed, this, &NotificationRecipients::add);
    connect(m_field, &QLineEdit::editingFinished, this, [this] {
        if (!m_field->text().trimmed().isEmpty() && !m_field->hasFocus())
            add();
    });
    connect(m_field, &QLineEdit::textEdited, this, [this] { m_error->setVisible(false); });
}

void NotificationRecipients::add()
{
    const RecipientsAdded added = addNotificationRecipients(m_recipients, m_field->text());
    if (added.error) {
        m_error->setText(*added.error);
        m_error->setVisible(true);
        return;
    }
    if (!added.changed)
        return;
    m_field->clear();
    m_error->setVisible(false);
    m_recipients = added.recipients;
    if (m_onChanged)
        m_onChanged(added.recipients);
}

NotificationTypeCard::NotificationTypeCard(QWidget *title, const QList<QWidget *> &switches,
                                           QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"notificationCard"_s);
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_titleLine = new QHBoxLayout;
    m_switchRow = new QHBoxLayout;
    title->setParent(this);
    m_titleLine->addWidget(title, 1);
    for (QWidget *toggle : switches) {
        toggle->setParent(this);
        m_switchRow->addWidget(toggle);
    }
    m_chevron = panelLabel(u"›"_s, this);
    m_chevron->setObjectName(u"notificationCardChevron"_s);
    m_switchRow->addWidget(m_chevron);
    m_layout->addLayout(m_titleLine, 1);
    m_layout->addLayout(m_switchRow);
}

void NotificationTypeCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    arrange(width() < 600);
}

void NotificationTypeCard::arrange(bool narrow)
{
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    (narrow ? m_switchRow : m_titleLine)->removeWidget(m_chevron);
    if (narrow) {
        m_titleLine->addWidget(m_chevron);
        m_switchRow->addStretch(1);
    } else {
        // The stretch that kept the switches to the left goes with the wide line.
        delete m_switchRow->takeAt(m_switchRow->count() - 1);
        m_switchRow->addWidget(m_chevron);
    }
    m_layout->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

NotificationSettingsPanel::NotificationSettingsPanel(NotificationPanelActions actions,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(u"notificationSettingsPanel"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void NotificationSettingsPanel::setActions(NotificationPanelActions actions)
{
    const bool idleBefore = bool(m_actions.onSendTest);
    m_actions = std::move(actions);
    if (m_built && idleBefore != bool(m_actions.onSendTest))
        build();
}

void NotificationSettingsPanel::setValues(const Json &values, const Json &types, int group)
{
    const bool groupChanged = group != m_group;
    if (groupChanged) {
        m_group = group;
        m_type.reset();
    }
    if (m_built && !groupChanged && values == m_values && types == m_types)
        return;
    m_values = values;
    m_types = types;
    build();
}

void NotificationSettingsPanel::selectType(const QString &type, const QString &channel)
{
    m_type = type;
    m_channel = channel;
    build();
}

void NotificationSettingsPanel::emitValues(Json values, bool rebuild)
{
    m_values = std::move(values);
    if (m_actions.onChanged)
        m_actions.onChanged(m_values);
    if (rebuild)
        build();
}

void NotificationSettingsPanel::build()
{
    m_built = true;
    m_html = nullptr;
    m_formatChoice = nullptr;
    if (m_body) {
        // The button whose signal got here may be inside: the old view goes afterwards.
        layout()->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);

    static const QStringList kGroups{u"Customer Notifications"_s, u"Store Alerts"_s,
                                     u"Delivery Settings"_s};
    auto *header = new QHBoxLayout;
    auto *bell = new QToolButton(m_body);
    bell->setAutoRaise(true);
    bell->setIcon(lineIcon(LineIcon::bell, palette().color(QPalette::WindowText)));
    header->addWidget(bell);
    header->addWidget(panelLabel(kGroups.at(m_group), m_body, true), 1);
    QPushButton *sendTest = makeButton(ButtonKind::outlined, u"Send Test"_s, m_body);
    sendTest->setEnabled(bool(m_actions.onSendTest));
    connect(sendTest, &QPushButton::clicked, this, [this] {
        if (m_actions.onSendTest)
            m_actions.onSendTest();
    });
    header->addWidget(sendTest);
    body->addLayout(header);

    auto *chips = new QHBoxLayout;
    for (int index = 0; index < kGroups.size(); ++index) {
        QPushButton *chip = makeButton(ButtonKind::outlined, kGroups.at(index), m_body);
        chip->setObjectName(u"notificationGroupChip"_s);
        chip->setCheckable(true);
        chip->setChecked(index == m_group);
        connect(chip, &QPushButton::clicked, this, [this, index] {
            m_group = index;
            m_type.reset();
            if (m_actions.onGroupChanged)
                m_actions.onGroupChanged(index);
            build();
        });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    body->addLayout(chips);

    body->addWidget(m_group == 2 ? channelsView() : typeList(m_group == 0));
    body->addStretch(1);
}

QWidget *NotificationSettingsPanel::channelsView()
{
    auto *view = new QWidget(m_body);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    const Json values = m_values;
    const NotificationDeliveryView delivery = notificationDeliveryView(values);
    const bool master = notificationSmsMasterEnabled(values);

    const auto setPath = [this](QStringList path, Json value, bool rebuild) {
        emitValues(setNestedMap(m_values, path, std::move(value)), rebuild);
    };
    PaymentTextFieldOptions emailOptions;
    emailOptions.helperText =
        u"Default email for store notifications. Can be overridden per notification type."_s;
    layout->addWidget(new FieldCard(
        column(view,
               {panelLabel(u"Email"_s, view, true),
                panelLabel(u"Email is always available as a notification channel."_s, view),
                new PaymentSwitchRow(u"Enable Email Notifications"_s, QString(),
                                     notificationMailEnabled(values),
                                     [setPath](bool on) {
                                         setPath({u"channels"_s, kMail, u"enabled"_s}, on, true);
                                     }),
                new PaymentTextField(
                    u"Default Email Address"_s, delivery.defaultEmail,
                    [setPath](QString text) {
                        setPath({u"channels"_s, kMail, u"default_email"_s}, trimmedOrNull(text),
                                false);
                    },
                    emailOptions)}),
        view));

    QList<QWidget *> smsControls{
        panelLabel(u"SMS"_s, view, true),
        panelLabel(u"Configure which SMS gateway delivers messages for this store and the "
                   "default recipient phone number."_s,
                   view),
        new PaymentSwitchRow(
            u"Enable SMS Notifications"_s,
            u"Master toggle. Mirrors the per-store provider switch below."_s, master,
            [this](bool on) { emitValues(setNotificationSmsMasterEnabled(m_values, on), true); })};
    PaymentTextFieldOptions phoneOptions;
    phoneOptions.helperText = u"Phone number to receive SMS notifications."_s;
    phoneOptions.hintText = u"+9607771234"_s;
    auto *phone = new PaymentTextField(
        u"Default Phone Number"_s, delivery.phoneNumber,
        [setPath](QString text) {
            setPath({u"channels"_s, kSms, u"phone_number"_s}, trimmedOrNull(text), false);
        },
        phoneOptions);
    phone->setEnabled(master);
    smsControls << phone;
    auto *provider = new QComboBox(view);
    provider->setObjectName(u"smsProvider"_s);
    provider->setToolTip(u"Select which SMS gateway delivers messages for this store."_s);
    const QString chosen = notificationSmsProvider(values);
    for (const NotificationSmsProvider &option : notificationSmsProviders(values)) {
        provider->addItem(option.label, option.key);
        if (option.key == chosen)
            provider->setCurrentIndex(provider->count() - 1);
    }
    provider->setEnabled(master);
    connect(provider, &QComboBox::activated, this, [provider, setPath](int index) {
        setPath({u"sms_config"_s, u"provider"_s},
                provider->itemData(index).toString().toStdString(), true);
    });
    smsControls << column(view, {panelLabel(u"SMS Provider"_s, view), provider});
    auto *failHard =
        new PaymentSwitchRow(u"Fail hard on errors"_s, u"Recommended off in production."_s,
                             delivery.failHard, [setPath](bool on) {
                                 setPath({u"sms_config"_s, u"fail_hard"_s}, on, true);
                             });
    failHard->setEnabled(master);
    smsControls << failHard;
    if (master && chosen == u"msgowl"_s) {
        PaymentTextFieldOptions keyOptions;
        keyOptions.helperText = u"Leave blank to keep the stored credential."_s;
        keyOptions.masked = true;
        PaymentTextFieldOptions senderOptions;
        senderOptions.helperText = u"Approved sender ID (SMS header) for your account."_s;
        smsControls
            << panelLabel(u"Message Owl"_s, view, true)
            << new PaymentTextField(
                   u"Access Key"_s, delivery.msgowlAccessKey,
                   [setPath](QString text) {
                       setPath({u"sms_config"_s, u"providers"_s, u"msgowl"_s, u"access_key"_s},
                               trimmedOrNull(text), false);
                   },
                   keyOptions)
            << new PaymentTextField(
                   u"Sender ID"_s, delivery.msgowlSenderId,
                   [setPath](QString text) {
                       setPath({u"sms_config"_s, u"providers"_s, u"msgowl"_s, u"sender_id"_s},
                               trimmedOrNull(text), false);
                   },
                   senderOptions);
    }
    layout->addWidget(new FieldCard(column(view, smsControls), view));
    return view;
}

QWidget *NotificationSettingsPanel::typeList(bool customers)
{
    const QList<Json> types = notificationTypesFor(m_types, customers);
    if (types.isEmpty())
        return new FieldCard(panelLabel(u"No notification types available."_s, m_body), m_body);
    if (m_type) {
        for (const Json &type : types) {
            if (typeKey(type) == *m_type)
                return typeDetail(type);
        }
    }
    auto *view = new QWidget(m_body);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    QStringList categories;
    for (const Json &type : types) {
        const QString category = notificationTypeView(type).category;
        if (!categories.contains(category))
            categories << category;
    }
    const bool master = notificationSmsMasterEnabled(m_values);
    for (const QString &category : categories) {
        layout->addWidget(panelLabel(titleizeKey(category), view, true));
        for (const Json &type : types) {
            const NotificationTypeView shown = notificationTypeView(type);
            if (shown.category != category)
                continue;
            const QString key = shown.key;
            auto *open = new QToolButton(view);
            open->setObjectName(u"notificationCardOpen"_s);
            open->setAutoRaise(true);
            open->setText(shown.title + u"\n"_s +
                          (shown.forCustomers ? u"Customer"_s : u"Store"_s));
            open->setToolButtonStyle(Qt::ToolButtonTextOnly);
            connect(open, &QToolButton::clicked, this, [this, key] { selectType(key, kMail); });
            QList<QWidget *> switches;
            for (const QString &channel : {kMail, kSms}) {
                auto *toggle = new QCheckBox(channel == kMail ? u"Email"_s : u"SMS"_s, view);
                toggle->setObjectName(channel == kMail ? u"mailSwitch"_s : u"smsSwitch"_s);
                toggle->setChecked(notificationChannelEnabled(m_values, key, channel));
                if (channel == kSms) {
                    toggle->setEnabled(master);
                    toggle->setToolTip(master ? u"SMS"_s : u"Enable SMS in Delivery Settings"_s);
                }
                connect(toggle, &QCheckBox::toggled, this, [this, key, channel](bool on) {
                    emitValues(setNotificationChannelEnabled(m_values, key, channel, on), true);
                });
                switches << toggle;
            }
            auto *card = new NotificationTypeCard(open, switches, view);
            layout->addWidget(card);
        }
    }
    return view;
}

QWidget *NotificationSettingsPanel::typeDetail(const Json &type)
{
    auto *view = new QWidget(m_body);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString key = typeKey(type);
    auto *top = new QHBoxLayout;
    auto *back = new QToolButton(view);
    back->setText(u"←"_s);
    back->setToolTip(u"Back to notifications"_s);
    connect(back, &QToolButton::clicked, this, [this] {
        m_type.reset();
        build();
    });
    top->addWidget(back);
    top->addWidget(panelLabel(typeTitle(type), view, true), 1);
    layout->addLayout(top);

    auto *segments = new QHBoxLayout;
    for (const QString &channel : {kMail, kSms}) {
        QPushButton *segment =
            makeButton(ButtonKind::outlined, channel == kMail ? u"Email"_s : u"SMS"_s, view);
        segment->setObjectName(u"channelSegment"_s);
        segment->setCheckable(true);
        segment->setChecked(channel == m_channel);
        connect(segment, &QPushButton::clicked, this,
                [this, key, channel] { selectType(key, channel); });
        segments->addWidget(segment);
    }
    segments->addStretch(1);
    layout->addLayout(segments);

    const bool mail = m_channel == kMail;
    const bool master = notificationSmsMasterEnabled(m_values);
    const QString channel = m_channel;
    auto *enabled = new PaymentSwitchRow(
        mail ? u"Email enabled"_s : u"SMS enabled"_s,
        !mail && !master ? u"Enable SMS in Delivery Settings"_s : QString(),
        notificationChannelEnabled(m_values, key, channel), [this, key, channel](bool on) {
            emitValues(setNotificationChannelEnabled(m_values, key, channel, on), true);
        });
    enabled->setEnabled(mail || master);
    layout->addWidget(enabled);
    if (mail) {
        layout->addWidget(new NotificationRecipients(
            notificationRecipients(m_values, key),
            [this, key](QStringList list) {
                Json recipients = Json::array();
                for (const QString &address : list)
                    recipients.push_back(address.toStdString());
                emitValues(setNestedMap(m_values, {u"notifications"_s, key, kMail, u"recipients"_s},
                                        std::move(recipients)),
                           true);
            },
            view));
    }
    layout->addWidget(templateEditor(type, channel));
    return view;
}

void NotificationSettingsPanel::setTemplateValue(const Json &type, const QString &channel,
                                                 const char *key, Json value, bool rebuild)
{
    const Json shown = notificationTemplateFor(m_values, type, channel);
    Json edited = shown;
    edited[key] = std::move(value);
    emitValues(upsertNotificationTemplate(m_values, shown, edited), rebuild);
}

QWidget *NotificationSettingsPanel::templateEditor(const Json &type, const QString &channel)
{
    const Json templ = notificationTemplateFor(m_values, type, channel);
    const NotificationTemplateView shown = notificationTemplateView(templ, type);
    const bool mail = channel == kMail;
    const QString format = notificationTemplateFormat(templ, channel);
    auto *card = new QWidget(m_body);
    card->setObjectName(u"notificationTemplateEditor"_s);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QHBoxLayout;
    title->addWidget(panelLabel((mail ? u"Email"_s : u"SMS"_s) + u" Template"_s, card, true), 1);
    auto *preview = new QToolButton(card);
    preview->setIcon(lineIcon(LineIcon::eye, palette().color(QPalette::WindowText)));
    preview->setToolTip(u"Preview template"_s);
    preview->setEnabled(bool(m_actions.onPreview));
    connect(preview, &QToolButton::clicked, this, [this, type, channel] {
        if (m_actions.onPreview)
            m_actions.onPreview(notificationTemplateFor(m_values, type, channel));
    });
    title->addWidget(preview);
    layout->addLayout(title);

    if (mail) {
        layout->addWidget(
            new PaymentTextField(u"Subject"_s, shown.subject, [this, type, channel](QString text) {
                setTemplateValue(type, channel, "subject", trimmedOrNull(text), false);
            }));
    }
    const QString &body = shown.body;
    if (mail && format == u"html"_s) {
        m_html = new HtmlTemplateEditor(
            body, shown.placeholders,
            [this, type, channel](const QString &html) {
                setTemplateValue(type, channel, "body", html.toStdString(), false);
            },
            card);
        layout->addWidget(m_html);
    } else {
        layout->addWidget(panelLabel(u"Message"_s, card));
        auto *message = new QPlainTextEdit(card);
        message->setObjectName(u"templateMessage"_s);
        message->setPlainText(body);
        const int lines = mail ? 10 : 6;
        message->setMaximumHeight(message->fontMetrics().lineSpacing() * lines + 16);
        layout->addWidget(message);
        QLabel *count = nullptr;
        if (!mail) {
            count = panelLabel(QString::number(body.toUcs4().size()) + u" characters"_s, card);
            count->setObjectName(u"smsCharacters"_s);
            layout->addWidget(count);
        }
        connect(message, &QPlainTextEdit::textChanged, this, [this, type, channel, message, count] {
            const QString text = message->toPlainText();
            if (count)
                count->setText(QString::number(text.toUcs4().size()) + u" characters"_s);
            setTemplateValue(type, channel, "body", text.toStdString(), false);
        });
    }

    auto *advancedToggle = new QToolButton(card);
    advancedToggle->setText(u"Advanced"_s);
    advancedToggle->setCheckable(true);
    advancedToggle->setAutoRaise(true);
    layout->addWidget(advancedToggle, 0, Qt::AlignLeft);
    auto *advanced = new QWidget(card);
    advanced->setVisible(false);
    connect(advancedToggle, &QToolButton::toggled, advanced, &QWidget::setVisible);
    auto *more = new QVBoxLayout(advanced);
    more->setContentsMargins(0, 0, 0, 0);
    more->addWidget(new PaymentSwitchRow(
        u"Use custom template"_s, u"When off, delivery uses the default message."_s, shown.custom,
        [this, type, channel](bool on) { setTemplateValue(type, channel, "enabled", on, true); }));
    const QString &name = shown.name;
    more->addWidget(new PaymentTextField(
        u"Name"_s, name.isEmpty() ? typeTitle(type) : name, [this, type, channel](QString text) {
            setTemplateValue(type, channel, "name", trimmedOrNull(text), false);
        }));
    const QString &locale = shown.locale;
    more->addWidget(new PaymentTextField(
        u"Locale"_s, locale.isEmpty() ? u"default"_s : locale, [this, type, channel](QString text) {
            const QString trimmed = text.trimmed();
            setTemplateValue(type, channel, "locale",
                             trimmed.isEmpty() ? std::string("default") : trimmed.toStdString(),
                             false);
        }));
    if (mail) {
        auto *formats = new QComboBox(advanced);
        formats->setObjectName(u"emailFormat"_s);
        formats->addItem(u"Text"_s, u"text"_s);
        formats->addItem(u"HTML"_s, u"html"_s);
        formats->setCurrentIndex(format == u"html"_s ? 1 : 0);
        // Keyed by the shown format and the generation: a refused conversion puts this
        // drop-down alone back, and the rest of the editor keeps its fields and cursor.
        formats->setProperty("formatKey", format + u"-"_s + QString::number(m_formatGeneration));
        m_formatChoice = formats;
        connect(formats, &QComboBox::activated, this, [this, formats, type, channel](int index) {
            m_tasks.start(changeFormat(type, channel, formats->itemData(index).toString()),
                          u"[Notifications] format"_s);
        });
        more->addWidget(column(advanced, {panelLabel(u"Email format"_s, advanced), formats}));
    }
    for (const QString &placeholder : shown.placeholders) {
        QLabel *placeholderLabel = panelLabel(u"{{ "_s + placeholder + u" }}"_s, advanced);
        placeholderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        more->addWidget(placeholderLabel);
    }
    if (!shown.id.isEmpty()) {
        QPushButton *reset = makeButton(ButtonKind::text, u"Reset to default"_s, advanced);
        reset->setEnabled(bool(m_actions.onDelete));
        connect(reset, &QPushButton::clicked, this, [this, type, channel] {
            if (m_actions.onDelete)
                m_actions.onDelete(notificationTemplateFor(m_values, type, channel));
        });
        more->addWidget(reset, 0, Qt::AlignLeft);
    }
    layout->addWidget(advanced);
    return card;
}

QCoro::Task<> NotificationSettingsPanel::changeFormat(Json type, QString channel, QString format)
{
    const QPointer<NotificationSettingsPanel> self(this);
    const Json templ = notificationTemplateFor(m_values, type, channel);
    if (format == notificationTemplateFormat(templ, channel))
        co_return;
    if (!notificationTemplateView(templ).body.trimmed().isEmpty()) {
        auto asking = confirm(this, u"Change email format?"_s,
                              u"The message will be converted. Formatting and order tables may "
                              "be lost when switching to plain text."_s,
                              u"Convert"_s, u"Cancel"_s);
        const bool yes = co_await std::move(asking);
        if (!self)
            co_return;
        if (!yes) {
            ++m_formatGeneration;
            const QString shown = notificationTemplateFormat(
                notificationTemplateFor(m_values, type, channel), channel);
            if (m_formatChoice) {
                const QSignalBlocker quiet(m_formatChoice.data());
                m_formatChoice->setCurrentIndex(m_formatChoice->findData(shown));
                m_formatChoice->setProperty("formatKey",
                                            shown + u"-"_s + QString::number(m_formatGeneration));
            }
            co_return;
        }
    }
    const Json shown = notificationTemplateFor(m_values, type, channel);
    emitValues(upsertNotificationTemplate(m_values, shown,
                                          notificationTemplateInFormat(shown, format, channel)),
               true);
}

} // namespace kelvra

#include "moc_notification_settings_panel.cpp"
