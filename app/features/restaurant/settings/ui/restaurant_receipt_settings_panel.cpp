#include "features/restaurant/settings/ui/restaurant_receipt_settings_panel.h"

#include "features/restaurant/common/ui/document_preview_dialog.h"
#include "foundation/errors/exceptions.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/file_picker.h"
#include "ui_common/fitted_text.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QTextCursor>
#include <QtGui/QValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Q_LOGGING_CATEGORY(lcRestaurantReceiptPanel, "kelvra.restaurant.receipt_panel")

// Typing stops at the limit; a longer text from the server stays until the user shortens it,
// and shortening it is always allowed.
class RestaurantReceiptLengthValidator final : public QValidator {
public:
    RestaurantReceiptLengthValidator(int max, QLineEdit *field)
        : QValidator(field)
        , m_max(max)
        , m_field(field)
    {}
    State validate(QString &input, int &) const override
    {
        if (input.size() > m_max && input.size() > m_field->text().size())
            return Invalid;
        return Acceptable;
    }

private:
    int m_max;
    QLineEdit *m_field;
};

QLabel *restaurantReceiptNote(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().onSurfaceVariant.name()));
    return label;
}

QLabel *restaurantReceiptHeading(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    scaleFont(font, 1.15);
    label->setFont(font);
    return label;
}

QByteArray restaurantReceiptLogoBytes(const QString &dataUri)
{
    const qsizetype comma = dataUri.indexOf(u',');
    return comma < 0 ? QByteArray() : QByteArray::fromBase64(dataUri.mid(comma + 1).toLatin1());
}

} // namespace

RestaurantReceiptSettingsPanel::RestaurantReceiptSettingsPanel(RestaurantReceiptConfig config,
                                                               bool busy, SaveAction saveAction,
                                                               PreviewAction previewAction,
                                                               QWidget *parent)
    : QWidget(parent)
    , m_saveAction(std::move(saveAction))
    , m_previewAction(std::move(previewAction))
    , m_viewer([](QWidget *owner, QByteArray pdf, QString file, QString title) {
        return showRestaurantDocumentPreview(owner, std::move(pdf), std::move(file),
                                             std::move(title));
    })
    , m_busy(busy)
{
    setObjectName(u"restaurantReceiptSettingsPanel"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *holder = new QWidget(scroll);
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget(holder);
    body->setMaximumWidth(760);
    centre->addWidget(body, 1);
    scroll->setWidget(holder);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(8);

    column->addWidget(restaurantReceiptHeading(u"Checks & receipts"_s, body));
    column->addWidget(restaurantReceiptNote(
        u"Current branding is used on all new prints and reprints. Financial totals and saved tax "
        u"labels are not changed. Preview uses sample data and does not save."_s,
        body));
    m_unsavedLabel = plainLabel(u"Unsaved changes"_s, body);
    m_unsavedLabel->setObjectName(u"restaurantReceiptUnsaved"_s);
    m_unsavedLabel->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().primary.name()));
    column->addWidget(m_unsavedLabel);

    column->addWidget(restaurantReceiptHeading(u"Branding"_s, body));
    m_logo = new QLabel(body);
    m_logo->setObjectName(u"restaurantReceiptLogo"_s);
    m_logo->setTextFormat(Qt::PlainText);
    m_logo->setFixedHeight(70);
    column->addWidget(m_logo);
    auto *logoRow = new QHBoxLayout;
    m_chooseLogo = makeButton(ButtonKind::outlined, u"Choose logo"_s, body);
    m_chooseLogo->setObjectName(u"restaurantReceiptChooseLogo"_s);
    m_removeLogo = makeButton(ButtonKind::text, u"Remove logo"_s, body);
    m_removeLogo->setObjectName(u"restaurantReceiptRemoveLogo"_s);
    logoRow->addWidget(m_chooseLogo);
    logoRow->addWidget(m_removeLogo);
    logoRow->addStretch(1);
    column->addLayout(logoRow);
    column->addWidget(restaurantReceiptNote(u"PNG/JPEG, at most 256 KB and 2048 x 2048 pixels. "
                                            u"Logos print through the PDF/device print path."_s,
                                            body));

    for (const RestaurantReceiptTextKey &text : restaurantReceiptTextKeys()) {
        column->addWidget(plainLabel(text.label, body));
        QWidget *field = nullptr;
        if (text.lines > 1) {
            auto *box = new QPlainTextEdit(body);
            box->setTabChangesFocus(true);
            box->setFixedHeight(box->fontMetrics().lineSpacing() * text.lines + 16);
            connect(box, &QPlainTextEdit::textChanged, this, [this, box, text] {
                if (m_showing)
                    return;
                const QString typed = box->toPlainText();
                const QString before = m_form.texts.value(text.key);
                if (typed.size() > text.maxLength && typed.size() > before.size()) {
                    // Typing stops at the limit, as in the one-line fields.
                    m_showing = true;
                    box->setPlainText(before);
                    QTextCursor cursor = box->textCursor();
                    cursor.movePosition(QTextCursor::End);
                    box->setTextCursor(cursor);
                    m_showing = false;
                    return;
                }
                m_form.texts.insert(text.key, typed);
                edited();
            });
            field = box;
        } else {
            auto *line = new QLineEdit(body);
            line->setValidator(new RestaurantReceiptLengthValidator(text.maxLength, line));
            connect(line, &QLineEdit::textChanged, this, [this, text](const QString &typed) {
                if (m_showing)
                    return;
                m_form.texts.insert(text.key, typed);
                edited();
            });
            field = line;
        }
        field->setObjectName(u"restaurantReceiptText_"_s + text.key);
        column->addWidget(field);
        auto *counter = plainLabel(QString(), body);
        counter->setObjectName(u"restaurantReceiptCounter_"_s + text.key);
        counter->setAlignment(Qt::AlignRight);
        m_counters.insert(text.key, counter);
        m_texts.insert(text.key, field);
        if (text.key == u"display_name"_s)
            column->addWidget(
                restaurantReceiptNote(u"Blank uses the restaurant profile name"_s, body));
        column->addWidget(counter);
    }

    auto *choiceRow = new QHBoxLayout;
    for (const RestaurantReceiptChoiceKey &choice : restaurantReceiptChoiceKeys()) {
        auto *cell = new QVBoxLayout;
        cell->addWidget(plainLabel(choice.label, body));
        auto *box = new QComboBox(body);
        box->setObjectName(u"restaurantReceiptChoice_"_s + choice.key);
        for (const auto &[value, shown] : choice.values)
            box->addItem(shown, value);
        connect(box, &QComboBox::activated, this, [this, box, key = choice.key](int index) {
            if (m_showing || index < 0)
                return;
            m_form.choices.insert(key, box->itemData(index).toString());
            edited();
        });
        cell->addWidget(box);
        m_choices.insert(choice.key, box);
        if (choice.key == u"paper_format"_s) {
            column->addLayout(cell);
            continue;
        }
        choiceRow->addLayout(cell, 1);
    }
    column->addLayout(choiceRow);

    column->addWidget(restaurantReceiptHeading(u"Visible information"_s, body));
    for (const RestaurantReceiptSwitchKey &toggle : restaurantReceiptSwitchKeys()) {
        auto *box = new QCheckBox(withoutMnemonic(toggle.label), body);
        box->setObjectName(u"restaurantReceiptSwitch_"_s + toggle.key);
        connect(box, &QCheckBox::toggled, this, [this, key = toggle.key](bool on) {
            if (m_showing)
                return;
            m_form.visibility.insert(key, on);
            edited();
        });
        m_switches.insert(toggle.key, box);
        column->addWidget(box);
    }
    column->addWidget(restaurantReceiptNote(
        u"Hiding modifiers only hides their description, not their price. Tax, discounts, charges "
        u"and totals always remain visible. Tip suggestions use Tax & Discounts presets and are "
        u"suppressed when auto-gratuity is present."_s,
        body));

    auto *actions = new QHBoxLayout;
    m_previewCheck = makeButton(ButtonKind::outlined, u"Preview check"_s, body);
    m_previewCheck->setObjectName(u"restaurantReceiptPreviewCheck"_s);
    m_previewReceipt = makeButton(ButtonKind::outlined, u"Preview receipt"_s, body);
    m_previewReceipt->setObjectName(u"restaurantReceiptPreviewReceipt"_s);
    m_save = makeButton(ButtonKind::filled, u"Save receipt settings"_s, body);
    m_save->setObjectName(u"restaurantReceiptSave"_s);
    actions->addWidget(m_previewCheck);
    actions->addWidget(m_previewReceipt);
    actions->addStretch(1);
    actions->addWidget(m_save);
    column->addLayout(actions);
    column->addStretch(1);

    connect(m_chooseLogo, &QPushButton::clicked, this, &RestaurantReceiptSettingsPanel::chooseLogo);
    connect(m_removeLogo, &QPushButton::clicked, this, [this] {
        if (isWorking())
            return;
        m_form.logoDataUri.reset();
        showLogo();
        edited();
    });
    connect(m_previewCheck, &QPushButton::clicked, this, [this] { preview(u"check"_s); });
    connect(m_previewReceipt, &QPushButton::clicked, this, [this] { preview(u"receipt"_s); });
    connect(m_save, &QPushButton::clicked, this, &RestaurantReceiptSettingsPanel::save);

    load(config);
}

RestaurantReceiptSettingsPanel::~RestaurantReceiptSettingsPanel()
{
    m_tasks.end();
}

void RestaurantReceiptSettingsPanel::setConfig(const RestaurantReceiptConfig &config)
{
    m_latestConfig = config;
    if (!m_unsaved)
        load(config);
}

void RestaurantReceiptSettingsPanel::setBusy(bool busy)
{
    m_busy = busy;
    showEnabled();
}

void RestaurantReceiptSettingsPanel::load(const RestaurantReceiptConfig &config)
{
    m_latestConfig = config;
    m_form = RestaurantReceiptSettingsForm::fromConfig(config);
    showForm();
}

void RestaurantReceiptSettingsPanel::showForm()
{
    m_showing = true;
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const QString text = m_form.texts.value(it.key());
        if (auto *line = qobject_cast<QLineEdit *>(it.value()))
            line->setText(text);
        else if (auto *box = qobject_cast<QPlainTextEdit *>(it.value()))
            box->setPlainText(text);
    }
    for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it)
        it.value()->setCurrentIndex(it.value()->findData(m_form.choices.value(it.key())));
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        it.value()->setChecked(m_form.visibility.value(it.key()));
    m_showing = false;
    showLogo();
    showEnabled();
}

void RestaurantReceiptSettingsPanel::showLogo()
{
    m_logo->setVisible(m_form.logoDataUri.has_value());
    m_removeLogo->setVisible(m_form.logoDataUri.has_value());
    if (!m_form.logoDataUri)
        return;
    const QImage image = QImage::fromData(restaurantReceiptLogoBytes(*m_form.logoDataUri));
    if (!restaurantReceiptLogoDecodes(*m_form.logoDataUri) || image.isNull()) {
        m_logo->setPixmap(QPixmap());
        m_logo->setText(u"Invalid logo. Replace or remove it."_s);
        return;
    }
    m_logo->setText(QString());
    m_logo->setPixmap(QPixmap::fromImage(image.scaledToHeight(70, Qt::SmoothTransformation)));
}

void RestaurantReceiptSettingsPanel::showEnabled()
{
    const bool enabled = !isWorking();
    for (const RestaurantReceiptTextKey &text : restaurantReceiptTextKeys()) {
        m_texts.value(text.key)->setEnabled(enabled);
        m_counters.value(text.key)->setText(QString::number(m_form.texts.value(text.key).size()) +
                                            u"/"_s + QString::number(text.maxLength));
    }
    for (QComboBox *box : std::as_const(m_choices))
        box->setEnabled(enabled);
    for (QCheckBox *box : std::as_const(m_switches))
        box->setEnabled(enabled);
    for (QPushButton *button :
         {m_chooseLogo, m_removeLogo, m_previewCheck, m_previewReceipt, m_save})
        button->setEnabled(enabled);
    m_save->setText(enabled ? u"Save receipt settings"_s : u"Working..."_s);
    m_unsavedLabel->setVisible(m_unsaved);
}

void RestaurantReceiptSettingsPanel::edited()
{
    m_unsaved = true;
    showEnabled();
}

void RestaurantReceiptSettingsPanel::setText(const QString &key, const QString &text)
{
    QWidget *field = m_texts.value(key);
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setText(text);
    else if (auto *box = qobject_cast<QPlainTextEdit *>(field))
        box->setPlainText(text);
}

void RestaurantReceiptSettingsPanel::message(const QString &text)
{
    SnackBar::show(this, text);
}

void RestaurantReceiptSettingsPanel::save()
{
    if (isWorking())
        return;
    m_tasks.start(runSave(), u"[RestaurantReceiptPanel] save"_s);
}

QCoro::Task<> RestaurantReceiptSettingsPanel::runSave()
{
    const RestaurantReceiptPayload payload = m_form.payload();
    if (!payload.config) {
        message(payload.refusal);
        co_return;
    }
    const TaskScope::Token open = m_tasks.token();
    m_ownBusy = true;
    showEnabled();
    std::optional<bool> saved;
    QString failure;
    try {
        auto saving = m_saveAction(Json{{"receipt_config", *payload.config}});
        saved = co_await std::move(saving);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        qCWarning(lcRestaurantReceiptPanel).noquote()
            << u"Receipt settings save failed: "_s + describe(error);
        failure = restaurantReceiptFailureMessage(error);
    }
    if (!open)
        co_return;
    m_ownBusy = false;
    if (saved && *saved) {
        m_unsaved = false;
        // The settings were read back after the write: show them as the backend holds them.
        load(m_latestConfig);
        SnackBarOptions shown;
        shown.duration = std::chrono::seconds(4);
        SnackBar::show(this, u"Receipt settings saved"_s, shown);
    } else if (saved) {
        message(u"Receipt settings were not saved. Review the error and retry."_s);
    } else {
        message(u"Save failed: "_s + failure);
    }
    showEnabled();
}

void RestaurantReceiptSettingsPanel::preview(const QString &kind)
{
    if (isWorking())
        return;
    m_tasks.start(runPreview(kind), u"[RestaurantReceiptPanel] preview"_s);
}

QCoro::Task<> RestaurantReceiptSettingsPanel::runPreview(QString kind)
{
    const RestaurantReceiptPayload payload = m_form.payload();
    if (!payload.config) {
        message(payload.refusal);
        co_return;
    }
    const TaskScope::Token open = m_tasks.token();
    const QString paper = m_form.choices.value(u"paper_format"_s);
    m_ownBusy = true;
    showEnabled();
    QString failure;
    try {
        auto previewing = m_previewAction(*payload.config, kind);
        const QByteArray pdf = co_await std::move(previewing);
        if (open) {
            m_ownBusy = false;
            showEnabled();
            auto showing = m_viewer(this, pdf, kind + u"_preview.pdf"_s,
                                    u"Sample "_s + kind + u" ("_s + paper + u")"_s);
            co_await std::move(showing);
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        qCWarning(lcRestaurantReceiptPanel).noquote()
            << u"Receipt settings preview failed: "_s + describe(error);
        failure = u"Preview failed: "_s + restaurantReceiptFailureMessage(error);
    }
    if (!open)
        co_return;
    m_ownBusy = false;
    if (!failure.isEmpty())
        message(failure);
    showEnabled();
}

void RestaurantReceiptSettingsPanel::chooseLogo()
{
    if (isWorking())
        return;
    m_tasks.start(runChooseLogo(), u"[RestaurantReceiptPanel] logo"_s);
}

QCoro::Task<> RestaurantReceiptSettingsPanel::runChooseLogo()
{
    const TaskScope::Token open = m_tasks.token();
    m_ownBusy = true;
    showEnabled();
    QString refusal;
    try {
        auto picking =
            filePicker().pickFile(this, u"Choose logo"_s, {u"png"_s, u"jpg"_s, u"jpeg"_s});
        const std::optional<PickedFile> picked = co_await std::move(picking);
        if (open && picked) {
            QByteArray bytes;
            if (picked->size <= kRestaurantReceiptLogoMaxBytes) {
                QFile file(picked->path);
                if (!file.open(QIODevice::ReadOnly))
                    throw std::runtime_error(file.errorString().toStdString());
                // One byte past the limit is enough to refuse it.
                bytes = file.read(kRestaurantReceiptLogoMaxBytes + 1);
            } else {
                bytes = QByteArray(kRestaurantReceiptLogoMaxBytes + 1, '\0');
            }
            const RestaurantReceiptLogo logo = restaurantReceiptLogo(bytes);
            if (logo.dataUri) {
                m_form.logoDataUri = logo.dataUri;
                m_unsaved = true;
                showLogo();
            } else {
                refusal = logo.refusal;
            }
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        qCWarning(lcRestaurantReceiptPanel).noquote()
            << u"Receipt logo selection failed: "_s + describe(error);
        refusal = restaurantReceiptFailureMessage(error);
    }
    if (!open)
        co_return;
    m_ownBusy = false;
    if (!refusal.isEmpty())
        message(refusal);
    showEnabled();
}

} // namespace kelvra

#include "moc_restaurant_receipt_settings_panel.cpp"
