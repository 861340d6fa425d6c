#include "features/admin_settings/ui/storefront_setup_panel.h"

#include "features/admin_settings/state/settings_form_model.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/colour_text.h"
#include "ui_common/buttons.h"
#include "ui_common/colour_picker.h"
#include "ui_common/column_grid_layout.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/flow_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"
#include "ui_common/width_switch.h"

#include <QtCore/QPropertyAnimation>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QColor kStorefrontSetupGreen(0x38, 0x8E, 0x3C);

QLabel *storefrontSetupMuted(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"bodyMedium"_s, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

// A tinted box: icon, title, the text under it.
QWidget *storefrontNotice(LineIcon icon, const QString &title, const QString &text, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *box = new QFrame(parent);
    box->setObjectName(u"storefrontNotice"_s);
    box->setStyleSheet(u"#storefrontNotice { background: %1; border-radius: 8px; }"_s.arg(
        colors.secondaryContainer.name()));
    auto *row = new QHBoxLayout(box);
    auto *mark = new QLabel(box);
    mark->setPixmap(lineIconPixmap(icon, colors.onSecondaryContainer, 22));
    row->addWidget(mark, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(styledPlainLabel(title, u"titleSmall"_s, box));
    QLabel *body = styledPlainLabel(text, u"bodySmall"_s, box);
    body->setWordWrap(true);
    texts->addWidget(body);
    row->addLayout(texts, 1);
    return box;
}

// A row: icon, title with the subtitle under it, the status in bold at the end.
QWidget *storefrontStatusTile(LineIcon icon, const QString &title, const QString &subtitle,
                              const QString &status, bool ok, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *tile = new QWidget(parent);
    tile->setObjectName(u"storefrontStatusTile"_s);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 4, 0, 4);
    auto *mark = new QLabel(tile);
    mark->setPixmap(lineIconPixmap(icon, colors.onSurfaceVariant, 24));
    row->addWidget(mark);
    auto *texts = new QVBoxLayout;
    texts->addWidget(styledPlainLabel(title, u"titleSmall"_s, tile));
    QLabel *under = storefrontSetupMuted(subtitle, tile);
    under->setObjectName(u"storefrontStatusSubtitle"_s);
    texts->addWidget(under);
    row->addLayout(texts, 1);
    QLabel *state = styledPlainLabel(status, u"labelLarge"_s, tile);
    state->setObjectName(u"storefrontStatus"_s);
    state->setStyleSheet(u"font-weight: bold; color: %1;"_s.arg(
        (ok ? kStorefrontSetupGreen : colors.tertiary).name()));
    row->addWidget(state);
    return tile;
}

QWidget *storefrontDnsRow(const QString &type, const QString &name, const QString &value,
                          QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(u"storefrontDnsRow"_s);
    box->setStyleSheet(u"#storefrontDnsRow { border: 1px solid %1; border-radius: 6px; }"_s.arg(
        appliedTheme().colors().outline.name()));
    auto *row = new QHBoxLayout(box);
    QLabel *typeLabel = styledPlainLabel(type, u"bodyMedium"_s, box);
    typeLabel->setStyleSheet(u"font-weight: bold;"_s);
    typeLabel->setFixedWidth(72);
    row->addWidget(typeLabel);
    QLabel *nameLabel = styledPlainLabel(name, u"bodyMedium"_s, box);
    nameLabel->setFixedWidth(80);
    row->addWidget(nameLabel);
    QLabel *valueLabel = styledPlainLabel(value, u"bodyMedium"_s, box);
    valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    valueLabel->setWordWrap(true);
    row->addWidget(valueLabel, 1);
    return box;
}

// The colour dot of a colour field.
QPixmap storefrontSwatch(const QString &text)
{
    QPixmap dot(44, 44);
    dot.setDevicePixelRatio(2.0);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(appliedTheme().colors().outline, 1));
    painter.setBrush(colourFromHexText(text));
    painter.drawEllipse(QRectF(1, 1, 20, 20));
    return dot;
}

// Two controls side by side from 620 wide, else one under another.
QWidget *storefrontTwoColumns(QList<QWidget *> controls, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(u"storefrontTwoColumns"_s);
    auto *grid = new ColumnGridLayout({{620, 2}}, 12, 0, box);
    for (QWidget *control : controls) {
        control->setParent(box);
        grid->addWidget(control);
    }
    return box;
}

// The preset cards: from 600 wide a sideways-scrolling strip 118 high of cards 210 wide,
// narrower one card under another.
QWidget *storefrontPresetStrip(QList<QFrame *> cards, QWidget *parent)
{
    const QList<QPointer<QFrame>> held(cards.begin(), cards.end());
    auto *strip = new WidthSwitch(
        600,
        [held](WidthSwitch *box, bool wide) {
            QWidget *oldStrip = box->findChild<QScrollArea *>(u"storefrontPresetStrip"_s,
                                                              Qt::FindDirectChildrenOnly);
            delete box->layout();
            auto *outer = new QVBoxLayout(box);
            outer->setContentsMargins(0, 0, 0, 0);
            outer->setSpacing(10);
            QBoxLayout *into = outer;
            QWidget *owner = box;
            if (wide) {
                auto *scroll = new QScrollArea(box);
                scroll->setObjectName(u"storefrontPresetStrip"_s);
                scroll->setFrameShape(QFrame::NoFrame);
                scroll->setFixedHeight(118);
                scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                scroll->setWidgetResizable(true);
                auto *row = new QWidget(scroll);
                auto *rowLayout = new QHBoxLayout(row);
                rowLayout->setContentsMargins(0, 0, 0, 0);
                rowLayout->setSpacing(10);
                scroll->setWidget(row);
                outer->addWidget(scroll);
                into = rowLayout;
                owner = row;
            }
            for (const QPointer<QFrame> &card : held) {
                if (!card)
                    continue;
                card->setParent(owner);
                if (wide)
                    card->setFixedWidth(210);
                else {
                    card->setMinimumWidth(0);
                    card->setMaximumWidth(QWIDGETSIZE_MAX);
                }
                into->addWidget(card, 0, wide ? Qt::AlignTop : Qt::Alignment());
                card->show();
            }
            if (wide)
                into->addStretch(1);
            delete oldStrip;
        },
        parent);
    strip->setObjectName(u"storefrontPresets"_s);
    return strip;
}

} // namespace

StorefrontSetupPanel::StorefrontSetupPanel(ProviderContainer &container, Json setup,
                                           Json themePresets, bool busy,
                                           StorefrontSetupActions actions, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_form(container, setup)
    , m_presets(std::move(themePresets))
    , m_busy(busy)
    , m_actions(std::move(actions))
{
    setObjectName(u"storefrontSetupPanel"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

StorefrontSetupPanel::~StorefrontSetupPanel()
{
    *m_alive = false;
}

void StorefrontSetupPanel::setInputs(const Json &setup, const Json &themePresets, bool busy)
{
    const bool newDocument = setup != m_form.setup() || themePresets != m_presets;
    m_presets = themePresets;
    m_busy = busy;
    if (newDocument) {
        m_form.takeDocument(setup, m_writeMark.value_or(m_form.editMark()));
        if (!busy)
            m_writeMark.reset();
        rebuild();
        return;
    }
    if (!busy)
        m_writeMark.reset();
    applyBusy();
}

void StorefrontSetupPanel::writeBegins()
{
    if (!m_writeMark)
        m_writeMark = m_form.editMark();
}

void StorefrontSetupPanel::writes(QAbstractButton *button, std::function<bool()> enabled)
{
    m_writing.append({QPointer<QAbstractButton>(button), std::move(enabled)});
    button->setEnabled(!m_busy && (!m_writing.back().second || m_writing.back().second()));
}

void StorefrontSetupPanel::applyBusy()
{
    for (const auto &[button, enabled] : m_writing) {
        if (button)
            button->setEnabled(!m_busy && (!enabled || enabled()));
    }
}

void StorefrontSetupPanel::rebuild()
{
    m_writing.clear();
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(progressHeader());
    QWidget *page = nullptr;
    switch (m_form.step()) {
    case 0:
        page = storeStep();
        break;
    case 1:
        page = domainStep();
        break;
    case 2:
        page = designStep();
        break;
    default:
        page = launchStep();
    }
    page->setObjectName(u"storefrontSetupStep%1"_s.arg(m_form.step()));
    column->addWidget(page);
    // A new step fades its page in; a refreshed document on the same step does not.
    if (m_shownStep && *m_shownStep != m_form.step())
        fadeIn(page);
    m_shownStep = m_form.step();

    const ColorScheme &colors = appliedTheme().colors();
    auto *buttons = new QHBoxLayout;
    if (m_form.step() > 0) {
        QPushButton *back =
            makeButton(ButtonKind::outlined, lineIcon(LineIcon::arrowBack, colors.primary),
                       u"Back"_s, m_content);
        back->setObjectName(u"storefrontSetupBack"_s);
        connect(back, &QPushButton::clicked, this, [this] {
            m_form.setStep(m_form.step() - 1);
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
        });
        writes(back);
        buttons->addWidget(back);
    }
    buttons->addStretch(1);
    if (m_form.step() < kStorefrontLastStep) {
        QPushButton *next =
            makeButton(ButtonKind::filled, lineIcon(LineIcon::chevronRight, colors.onPrimary),
                       u"Continue"_s, m_content);
        next->setObjectName(u"storefrontSetupContinue"_s);
        connect(next, &QPushButton::clicked, this,
                [this] { m_tasks.start(continueStep(), u"[StorefrontSetup] continue"_s); });
        writes(next);
        buttons->addWidget(next);
    } else {
        QPushButton *done =
            makeButton(ButtonKind::filled, lineIcon(LineIcon::check, colors.onPrimary),
                       u"Finish setup"_s, m_content);
        done->setObjectName(u"storefrontSetupFinish"_s);
        connect(done, &QPushButton::clicked, this,
                [this] { m_tasks.start(finish(), u"[StorefrontSetup] finish"_s); });
        writes(done);
        buttons->addWidget(done);
    }
    column->addLayout(buttons);
    column->addStretch(1);
    m_column->addWidget(m_content);
}

void StorefrontSetupPanel::fadeIn(QWidget *page)
{
    auto *effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0.0);
    page->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", page);
    fade->setObjectName(u"storefrontSetupTransition"_s);
    fade->setDuration(kStorefrontStepTransitionMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    const QPointer<QWidget> faded(page);
    connect(fade, &QPropertyAnimation::finished, page, [faded] {
        // Drawn without the effect once it is done.
        if (faded)
            faded->setGraphicsEffect(nullptr);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

QWidget *StorefrontSetupPanel::progressHeader()
{
    auto *header = new QWidget(m_content);
    header->setObjectName(u"storefrontSetupProgress"_s);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    const QStringList labels{u"Store"_s, u"Domain"_s, u"Design"_s, u"Launch"_s};
    for (int i = 0; i < labels.size(); ++i) {
        auto *cell = new QVBoxLayout;
        auto *bar = new QProgressBar(header);
        bar->setObjectName(u"storefrontSetupProgress%1"_s.arg(i));
        bar->setRange(0, 1);
        bar->setValue(i <= m_form.step() ? 1 : 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        cell->addWidget(bar);
        cell->addWidget(styledPlainLabel(labels[i], u"labelMedium"_s, header));
        row->addLayout(cell, 1);
    }
    return header;
}

QLineEdit *StorefrontSetupPanel::textField(const QString &key, const QString &label,
                                           QWidget *parent, QVBoxLayout *into)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(styledPlainLabel(label, u"labelMedium"_s, box));
    auto *edit = new QLineEdit(m_form.field(key), box);
    edit->setObjectName(u"storefrontField_"_s + key);
    edit->setAccessibleName(label);
    QLabel *error = fieldError(key, box);
    connect(edit, &QLineEdit::textEdited, this, [this, key, error](const QString &text) {
        m_form.setField(key, text);
        m_fieldErrors.remove(key);
        error->hide();
    });
    column->addWidget(edit);
    column->addWidget(error);
    if (into)
        into->addWidget(box);
    return edit;
}

namespace {

QWidget *storefrontSection(const QString &title, const QString &subtitle, QWidget *parent,
                           QVBoxLayout **column)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(styledPlainLabel(title, u"headlineSmall"_s, page));
    layout->addWidget(storefrontSetupMuted(subtitle, page));
    *column = layout;
    return page;
}

QWidget *storefrontFieldBox(QLineEdit *edit)
{
    return edit->parentWidget();
}

} // namespace

QWidget *StorefrontSetupPanel::storeStep()
{
    QVBoxLayout *column = nullptr;
    QWidget *page = storefrontSection(
        u"Store essentials"_s,
        u"The customer-facing identity and support details for your online store."_s, m_content,
        &column);
    textField(u"name"_s, u"Store name"_s, page, column);
    auto *descriptionBox = new QWidget(page);
    auto *descriptionColumn = new QVBoxLayout(descriptionBox);
    descriptionColumn->setContentsMargins(0, 0, 0, 0);
    descriptionColumn->addWidget(styledPlainLabel(u"Store description"_s, u"labelMedium"_s, page));
    auto *description = new QPlainTextEdit(m_form.field(u"description"_s), descriptionBox);
    description->setObjectName(u"storefrontField_description"_s);
    description->setFixedHeight(84);
    connect(description, &QPlainTextEdit::textChanged, this,
            [this, description] { m_form.setField(u"description"_s, description->toPlainText()); });
    descriptionColumn->addWidget(description);
    column->addWidget(descriptionBox);
    QLineEdit *email = textField(u"email"_s, u"Customer support email"_s, page, nullptr);
    email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    QLineEdit *phone = textField(u"phone"_s, u"Customer support phone"_s, page, nullptr);
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(
        storefrontTwoColumns({storefrontFieldBox(email), storefrontFieldBox(phone)}, page));
    return page;
}

QWidget *StorefrontSetupPanel::domainStep()
{
    const Json &setup = m_form.setup();
    const Json store = storefrontMap(setup, "store");
    const Json domain = storefrontMap(setup, "domain");
    QVBoxLayout *column = nullptr;
    QWidget *page = storefrontSection(
        u"Choose your web address"_s,
        u"Your store includes its own Kelvra subdomain; connect a domain you own as well."_s,
        m_content, &column);
    const QString subdomain = storefrontText(store, "subdomain_url");
    column->addWidget(storefrontStatusTile(
        LineIcon::globe, subdomain.isEmpty() ? u"Kelvra subdomain"_s : subdomain,
        u"Included and ready to use"_s, u"Active"_s, true, page));
    auto *connectRow = new QHBoxLayout;
    auto *fieldColumn = new QVBoxLayout;
    QLineEdit *field = textField(u"domain"_s, u"Custom domain"_s, page, fieldColumn);
    field->setPlaceholderText(u"shop.example.com"_s);
    connectRow->addLayout(fieldColumn, 1);
    QPushButton *connectButton = makeButton(ButtonKind::filled, u"Connect"_s, page);
    connectButton->setObjectName(u"storefrontConnectDomain"_s);
    connect(connectButton, &QPushButton::clicked, this, [this] {
        writeBegins();
        if (m_actions.requestDomain)
            m_actions.requestDomain(m_form.field(u"domain"_s));
    });
    writes(connectButton);
    connectRow->addWidget(connectButton, 0, Qt::AlignBottom);
    column->addLayout(connectRow);

    if (!domain.empty()) {
        const bool linked = !storefrontText(domain, "cloud_domain_id").trimmed().isEmpty();
        const auto verified = [&domain](const char *key) {
            return storefrontText(domain, key) == u"verified"_s;
        };
        const bool ok =
            verified("hostname_status") && verified("ssl_status") && verified("origin_status");
        const auto orPending = [&domain](const char *key) {
            const QString value = storefrontText(domain, key);
            return value.isEmpty() ? u"pending"_s : value;
        };
        const QString statusLine =
            u"DNS "_s + orPending("origin_status") + u" \u00b7 SSL "_s + orPending("ssl_status");
        const bool actionRequired = settingsHas(domain, "action_required");
        const QString name = storefrontText(domain, "name");
        column->addWidget(storefrontStatusTile(
            LineIcon::monitor, name.isEmpty() ? u"Custom domain"_s : name,
            linked ? statusLine
                   : u"Not registered in Laravel Cloud. Remove and reconnect this domain."_s,
            !linked ? u"Not registered"_s : (actionRequired ? u"Action needed"_s : u"Checking"_s),
            ok, page));
        const ColorScheme &colors = appliedTheme().colors();
        auto *domainButtons = new QHBoxLayout;
        QPushButton *check =
            makeButton(ButtonKind::outlined, lineIcon(LineIcon::refresh, colors.primary),
                       u"Check DNS status"_s, page);
        check->setObjectName(u"storefrontCheckDomain"_s);
        connect(check, &QPushButton::clicked, this, [this] {
            writeBegins();
            if (m_actions.verifyDomain)
                m_actions.verifyDomain();
        });
        writes(check, [linked] { return linked; });
        domainButtons->addWidget(check);
        QPushButton *remove = makeButton(ButtonKind::text, lineIcon(LineIcon::close, colors.error),
                                         u"Remove domain"_s, page);
        remove->setObjectName(u"storefrontRemoveDomain"_s);
        remove->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
        connect(remove, &QPushButton::clicked, this, [this] {
            writeBegins();
            if (m_actions.removeDomain)
                m_actions.removeDomain();
        });
        writes(remove);
        domainButtons->addWidget(remove);
        domainButtons->addStretch(1);
        column->addLayout(domainButtons);
    }

    column->addWidget(styledPlainLabel(u"DNS records"_s, u"titleMedium"_s, page));
    column->addWidget(storefrontSetupMuted(
        u"Add both records at your DNS provider. For the root (@), enable CNAME flattening or "
        u"ALIAS/ANAME support when required."_s,
        page));
    for (const Json &record : settingsMapsAt(setup, "dns_instructions")) {
        const QString type = storefrontText(record, "type");
        column->addWidget(storefrontDnsRow(type.isEmpty() ? u"CNAME"_s : type,
                                           storefrontText(record, "name"),
                                           storefrontText(record, "value"), page));
    }
    return page;
}

QWidget *StorefrontSetupPanel::designStep()
{
    QVBoxLayout *column = nullptr;
    QWidget *page = storefrontSection(
        u"Set the visual direction"_s,
        u"Start with a theme, then tune the core brand system. Advanced sections remain "
        u"available in the browser editor."_s,
        m_content, &column);
    const ColorScheme &colors = appliedTheme().colors();
    const Json data = storefrontMap(m_presets, "data");
    const QList<Json> cards = settingsMapsAt(data, "presets");
    if (!cards.isEmpty()) {
        column->addWidget(styledPlainLabel(u"Themes"_s, u"titleMedium"_s, page));
        QList<QFrame *> made;
        for (const Json &preset : cards) {
            auto *card = new QFrame(page);
            card->setObjectName(u"storefrontPresetCard"_s);
            card->setFrameShape(QFrame::StyledPanel);
            made.append(card);
            auto *cardColumn = new QVBoxLayout(card);
            const QString key = storefrontText(preset, "key");
            const QString name = storefrontText(preset, "name");
            QLabel *title = styledPlainLabel(name.isEmpty() ? key : name, u"titleSmall"_s, card);
            title->setTextFormat(Qt::PlainText);
            cardColumn->addWidget(title);
            QPushButton *install =
                makeButton(ButtonKind::outlined, lineIcon(LineIcon::download, colors.primary),
                           u"Install"_s, card);
            install->setObjectName(u"storefrontInstallPreset"_s);
            connect(install, &QPushButton::clicked, this, [this, key] {
                writeBegins();
                if (m_actions.installPreset)
                    m_actions.installPreset(key);
            });
            writes(install, [key] { return !key.isEmpty(); });
            cardColumn->addWidget(install);
        }
        column->addWidget(storefrontPresetStrip(made, page));
    }

    column->addWidget(styledPlainLabel(u"Colors"_s, u"titleMedium"_s, page));
    auto *colourBox = new QWidget(page);
    auto *colourFlow = new FlowLayout(colourBox, 12, 12);
    colourFlow->setContentsMargins(0, 0, 0, 0);
    for (const StorefrontColourField &colour : storefrontColourFields()) {
        const QString key = QString::fromLatin1(colour.key);
        const QString label = QString::fromLatin1(colour.label);
        auto *fieldBox = new QWidget(colourBox);
        fieldBox->setFixedWidth(190);
        auto *fieldColumn = new QVBoxLayout(fieldBox);
        fieldColumn->setContentsMargins(0, 0, 0, 0);
        fieldColumn->addWidget(styledPlainLabel(label, u"labelMedium"_s, fieldBox));
        auto *fieldRow = new QHBoxLayout;
        auto *swatch = new QToolButton(fieldBox);
        swatch->setObjectName(u"storefrontSwatch_"_s + key);
        swatch->setAutoRaise(true);
        swatch->setIconSize(QSize(22, 22));
        swatch->setIcon(QIcon(storefrontSwatch(m_form.field(key))));
        swatch->setToolTip(u"Choose "_s + label + u" color"_s);
        fieldRow->addWidget(swatch);
        auto *edit = new QLineEdit(m_form.field(key), fieldBox);
        edit->setObjectName(u"storefrontField_"_s + key);
        QLabel *error = fieldError(key, fieldBox);
        connect(edit, &QLineEdit::textChanged, this,
                [this, key, swatch, error](const QString &text) {
                    m_form.setField(key, text);
                    swatch->setIcon(QIcon(storefrontSwatch(text)));
                    m_fieldErrors.remove(key);
                    error->hide();
                });
        fieldRow->addWidget(edit, 1);
        fieldColumn->addLayout(fieldRow);
        fieldColumn->addWidget(error);
        connect(swatch, &QToolButton::clicked, this, [this, key, label] {
            m_tasks.start(pickColour(key, label), u"[StorefrontSetup] colour"_s);
        });
        writes(swatch);
        colourFlow->addWidget(fieldBox);
    }
    column->addWidget(colourBox);

    const auto fontMenu = [this, page](const QString &label, const QString &current,
                                       std::function<void(const QString &)> choose) {
        auto *box = new QWidget(page);
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->addWidget(styledPlainLabel(label, u"labelMedium"_s, box));
        auto *menu = new QComboBox(box);
        menu->addItems(storefrontFonts());
        menu->setCurrentText(current);
        menu->setAccessibleName(label);
        connect(menu, &QComboBox::textActivated, this, std::move(choose));
        boxColumn->addWidget(menu);
        menu->setEnabled(!m_busy);
        return box;
    };
    QWidget *heading = fontMenu(u"Heading font"_s, m_form.headingFont(),
                                [this](const QString &font) { m_form.setHeadingFont(font); });
    heading->setObjectName(u"storefrontHeadingFont"_s);
    QWidget *body = fontMenu(u"Body font"_s, m_form.bodyFont(),
                             [this](const QString &font) { m_form.setBodyFont(font); });
    body->setObjectName(u"storefrontBodyFont"_s);
    column->addWidget(storefrontTwoColumns({heading, body}, page));

    column->addWidget(styledPlainLabel(u"Social links"_s, u"titleMedium"_s, page));
    QList<QWidget *> links;
    for (const QString &key : {u"instagram"_s, u"facebook"_s, u"tiktok"_s, u"youtube"_s}) {
        const QString label = key.left(1).toUpper() + key.mid(1) + u" URL"_s;
        QLineEdit *edit = textField(key, label, page, nullptr);
        edit->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        links << storefrontFieldBox(edit);
    }
    column->addWidget(storefrontTwoColumns(links, page));
    return page;
}

QWidget *StorefrontSetupPanel::launchStep()
{
    const Json &setup = m_form.setup();
    const Json store = storefrontMap(setup, "store");
    const Json domain = storefrontMap(setup, "domain");
    const Json theme = storefrontMap(setup, "theme");
    const ColorScheme &colors = appliedTheme().colors();
    QVBoxLayout *column = nullptr;
    QWidget *page = storefrontSection(
        u"Launch checklist"_s,
        u"The essentials used by leading commerce platforms before publishing a store."_s,
        m_content, &column);
    column->addWidget(styledPlainLabel(u"Store visibility"_s, u"titleMedium"_s, page));
    column->addWidget(storefrontSetupMuted(
        u"New stores stay in Coming soon mode until you explicitly publish them. POS and "
        u"back-office access are unaffected."_s,
        page));
    auto *segments = new QHBoxLayout;
    auto *group = new QButtonGroup(page);
    const bool live = m_form.publicationStatus() == u"live"_s;
    for (const auto &[value, label, icon] :
         {std::tuple{u"coming_soon"_s, u"Coming soon"_s, LineIcon::schedule},
          std::tuple{u"live"_s, u"Live"_s, LineIcon::globe}}) {
        QPushButton *segment =
            makeButton(ButtonKind::outlined, lineIcon(icon, colors.primary), label, page);
        segment->setObjectName(u"storefrontVisibility_"_s + value);
        segment->setCheckable(true);
        segment->setChecked((value == u"live"_s) == live);
        group->addButton(segment);
        connect(segment, &QPushButton::clicked, this, [this, value = value] {
            if (m_form.publicationStatus() == value)
                return;
            m_form.setPublicationStatus(value);
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
        });
        segment->setEnabled(!m_busy);
        segments->addWidget(segment);
    }
    segments->addStretch(1);
    column->addLayout(segments);
    if (!live) {
        column->addWidget(storefrontNotice(
            LineIcon::eyeOff, u"Customers see a Coming soon page"_s,
            u"Products, cart, checkout and customer accounts remain private until you publish."_s,
            page));
        auto *box = new QWidget(page);
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->addWidget(styledPlainLabel(u"Coming soon message"_s, u"labelMedium"_s, box));
        auto *message = new QPlainTextEdit(m_form.field(u"coming_soon_message"_s), box);
        message->setObjectName(u"storefrontField_coming_soon_message"_s);
        message->setFixedHeight(84);
        QLabel *counter = styledPlainLabel(QString(), u"bodySmall"_s, box);
        counter->setAlignment(Qt::AlignRight);
        const auto count = [this, message, counter] {
            QString text = message->toPlainText();
            if (text.size() > 500) {
                text.truncate(500);
                message->setPlainText(text);
                message->moveCursor(QTextCursor::End);
                return;
            }
            m_form.setField(u"coming_soon_message"_s, text);
            counter->setText(u"%1/500"_s.arg(text.size()));
        };
        connect(message, &QPlainTextEdit::textChanged, this, count);
        counter->setText(u"%1/500"_s.arg(message->toPlainText().size()));
        boxColumn->addWidget(message);
        boxColumn->addWidget(counter);
        column->addWidget(box);
    } else {
        column->addWidget(storefrontNotice(
            LineIcon::globe, u"Your storefront will be public"_s,
            u"Customers can browse products, sign in, add to cart and place orders after you "
            u"save."_s,
            page));
    }

    // From the saved document, not from the fields being edited.
    const bool webReady =
        domain.empty() || storefrontText(domain, "origin_status") == u"verified"_s;
    const QList<QPair<QString, bool>> checklist{
        {u"Store identity"_s, !storefrontText(store, "name").trimmed().isEmpty()},
        {u"Customer contact"_s, !storefrontText(store, "email").trimmed().isEmpty()},
        {u"Theme selected"_s, !theme.empty()},
        {u"Web address ready"_s, webReady},
        {u"Payments reviewed"_s, false},
        {u"Shipping or pickup reviewed"_s, false},
        {u"Test order placed"_s, false},
    };
    for (const auto &[title, ticked] : checklist) {
        auto *row = new QWidget(page);
        row->setObjectName(u"storefrontChecklistRow"_s);
        row->setProperty("ticked", ticked);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto *mark = new QLabel(row);
        mark->setPixmap(ticked ? lineIconPixmap(LineIcon::checkCircle, kStorefrontSetupGreen, 22,
                                                1.0, LineIconForm::filled)
                               : lineIconPixmap(LineIcon::blocked, colors.outline, 22));
        rowLayout->addWidget(mark);
        rowLayout->addWidget(styledPlainLabel(title, u"bodyMedium"_s, row), 1);
        column->addWidget(row);
    }

    auto *links = new QHBoxLayout;
    const QString editor = settingsString(setup, "advanced_theme_url").value_or(QString());
    if (!editor.isEmpty()) {
        QPushButton *open =
            makeButton(ButtonKind::outlined, lineIcon(LineIcon::send, colors.primary),
                       u"Open advanced theme editor"_s, page);
        open->setObjectName(u"storefrontOpenEditor"_s);
        connect(open, &QPushButton::clicked, this, [this, editor] {
            if (m_actions.openLink)
                m_actions.openLink(editor);
        });
        links->addWidget(open);
    }
    const QString storefront = storefrontText(store, "storefront_url");
    if (!storefront.isEmpty()) {
        QPushButton *preview =
            makeButton(ButtonKind::outlined, lineIcon(LineIcon::storefront, colors.primary),
                       u"Preview storefront"_s, page);
        preview->setObjectName(u"storefrontPreview"_s);
        connect(preview, &QPushButton::clicked, this, [this, storefront] {
            if (m_actions.openLink)
                m_actions.openLink(storefront);
        });
        links->addWidget(preview);
    }
    links->addStretch(1);
    column->addLayout(links);
    return page;
}

QLabel *StorefrontSetupPanel::fieldError(const QString &key, QWidget *parent)
{
    QLabel *label = fieldErrorLabel(parent);
    label->setObjectName(u"storefrontFieldError_"_s + key);
    label->setText(m_fieldErrors.value(key));
    label->setVisible(m_fieldErrors.contains(key));
    return label;
}

bool StorefrontSetupPanel::passesChecks()
{
    m_fieldErrors = m_form.fieldErrors();
    if (m_fieldErrors.isEmpty())
        return true;
    // Every save sends all the pages' fields: the first page with a refused one is shown.
    m_form.setStep(StorefrontSetupForm::stepOf(m_fieldErrors));
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
    return false;
}

QCoro::Task<> StorefrontSetupPanel::continueStep()
{
    const std::weak_ptr<bool> alive = m_alive;
    if (StorefrontSetupForm::savesWhenLeaving(m_form.step()) && m_actions.save && !passesChecks())
        co_return;
    const int left = m_form.advance();
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
    if (!StorefrontSetupForm::savesWhenLeaving(left) || !m_actions.save)
        co_return;
    writeBegins();
    auto saving = m_actions.save(m_form.payload(false));
    const bool saved = co_await std::move(saving);
    if (alive.expired() || saved)
        co_return;
    m_form.setStep(left);
    rebuild();
}

QCoro::Task<> StorefrontSetupPanel::finish()
{
    if (!m_actions.save || !passesChecks())
        co_return;
    writeBegins();
    auto saving = m_actions.save(m_form.payload(true));
    co_await std::move(saving);
}

QCoro::Task<> StorefrontSetupPanel::pickColour(QString key, QString label)
{
    const std::weak_ptr<bool> alive = m_alive;
    const QString title = u"Choose "_s + label + u" color"_s;
    auto picking = colourPicker().pickColour(this, title, colourFromHexText(m_form.field(key)));
    const std::optional<QColor> chosen = co_await std::move(picking);
    // Dismissed: the field keeps what it holds.
    if (alive.expired() || !chosen)
        co_return;
    if (auto *edit = findChild<QLineEdit *>(u"storefrontField_"_s + key))
        edit->setText(colourHexText(*chosen));
    else
        m_form.setField(key, colourHexText(*chosen));
}

} // namespace kelvra

#include "moc_storefront_setup_panel.cpp"
