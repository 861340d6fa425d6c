#include "features/settings/ui/insurance_settings_screen.h"

#include "data/repositories/insurance_repository.h"
#include "features/settings/state/insurance_settings_controller.h"
#include "features/settings/ui/settings_screen_parts.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/step_up_approval.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QProgressBar *insuranceThinBar(const QString &name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    return bar;
}

QString insurancePayerCounterText(const QString &text)
{
    return u"%1/%2"_s.arg(text.size()).arg(InsuranceSettingsController::kPayerNameMaxLength);
}

QCoro::Task<std::optional<StepUpResult>> insuranceSettingsApproval(QPointer<QWidget> parent,
                                                                   ProviderContainer &container)
{
    if (!parent)
        co_return std::nullopt;
    auto asking = showStepUpDialog(
        parent, {InsuranceSettingsController::kWritePermission},
        u"Confirm with a manager PIN or your account password to update store settings."_s,
        container, u"Insurance settings confirmation"_s);
    co_return co_await std::move(asking);
}

QCoro::Task<std::optional<QString>> insurancePayerName(QPointer<QWidget> parent,
                                                       std::optional<QString> initialName)
{
    if (!parent)
        co_return std::nullopt;
    auto asking = showInsurancePayerNameDialog(parent, std::move(initialName));
    co_return co_await std::move(asking);
}

} // namespace

InsurancePayerNameDialog::InsurancePayerNameDialog(std::optional<QString> initialName,
                                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"insurancePayerNameDialog"_s);
    const QString title = initialName ? u"Edit payer"_s : u"Add insurance payer"_s;
    setWindowTitle(title);
    setMinimumWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    m_title = plainLabel(title, this);
    m_title->setProperty("textStyle", u"titleLarge"_s);
    layout->addWidget(m_title);

    QLabel *label = plainLabel(u"Payer name"_s, this);
    label->setProperty("textStyle", u"labelMedium"_s);
    layout->addWidget(label);
    m_name = new QLineEdit(initialName.value_or(QString()), this);
    m_name->setObjectName(u"insurancePayerName"_s);
    m_name->setAccessibleName(u"Payer name"_s);
    m_name->setMaxLength(InsuranceSettingsController::kPayerNameMaxLength);
    label->setBuddy(m_name);
    layout->addWidget(m_name);

    auto *under = new QHBoxLayout;
    m_error = plainLabel(QString(), this);
    m_error->setObjectName(u"insurancePayerNameError"_s);
    m_error->setProperty("error", true);
    m_error->hide();
    under->addWidget(m_error, 1);
    under->addStretch(1);
    m_counter = plainLabel(insurancePayerCounterText(m_name->text()), this);
    m_counter->setObjectName(u"insurancePayerNameCounter"_s);
    m_counter->setProperty("muted", true);
    under->addWidget(m_counter);
    layout->addLayout(under);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"insurancePayerCancel"_s);
    buttons->addWidget(m_cancel);
    m_save = makeButton(ButtonKind::filled, u"Save"_s, this);
    m_save->setObjectName(u"insurancePayerSave"_s);
    m_save->setDefault(true);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_counter->setText(insurancePayerCounterText(text)); });
    connect(m_name, &QLineEdit::returnPressed, this, &InsurancePayerNameDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &InsurancePayerNameDialog::save);
    m_name->setFocus();
}

void InsurancePayerNameDialog::save()
{
    const std::optional<QString> error =
        InsuranceSettingsController::payerNameError(m_name->text());
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    setStyleProperty(m_name, "error", error.has_value());
    if (error)
        return;
    m_result = m_name->text().trimmed();
    accept();
}

QCoro::Task<std::optional<QString>> showInsurancePayerNameDialog(QWidget *parent,
                                                                 std::optional<QString> initialName)
{
    QPointer<InsurancePayerNameDialog> dialog =
        new InsurancePayerNameDialog(std::move(initialName), parent);
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    std::optional<QString> name;
    if (dialog) {
        if (code == QDialog::Accepted)
            name = dialog->result();
        dialog->deleteLater();
    }
    co_return name;
}

InsuranceSettingsScreen::InsuranceSettingsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"insuranceSettingsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // A hub page: no way back of its own.
    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}, .themed = false});
    bar->addTitle(u"Insurance"_s, {.themed = false, .textStyle = u"titleLarge"_s});
    outer->addWidget(bar);

    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages, 1);
    m_pages->addWidget(settingsLoadingPage(m_pages, 36));

    auto *errorPage = new QWidget(m_pages);
    auto *errorColumn = new QVBoxLayout(errorPage);
    errorColumn->setContentsMargins(24, 24, 24, 24);
    m_loadError = plainLabel(QString(), errorPage);
    m_loadError->setObjectName(u"insuranceLoadError"_s);
    m_loadError->setWordWrap(true);
    m_loadError->setAlignment(Qt::AlignCenter);
    errorColumn->addStretch(1);
    errorColumn->addWidget(m_loadError);
    errorColumn->addStretch(1);
    m_pages->addWidget(errorPage);

    const SettingsScrollPage page = settingsScrollPage(m_pages, 8);
    QWidget *body = page.body;
    QVBoxLayout *column = page.column;
    m_pages->addWidget(page.scroll);

    auto *moduleRow = new QHBoxLayout;
    auto *moduleTexts = new QVBoxLayout;
    moduleTexts->addWidget(plainLabel(u"Insurance at checkout"_s, body));
    moduleTexts->addWidget(
        settingsMutedLine(u"Show coverage entry in POS checkout and insurance reporting."_s, body));
    moduleRow->addLayout(moduleTexts, 1);
    m_module = new QCheckBox(body);
    m_module->setObjectName(u"insuranceModuleSwitch"_s);
    m_module->setAccessibleName(u"Insurance at checkout"_s);
    moduleRow->addWidget(m_module);
    column->addLayout(moduleRow);

    column->addWidget(divider(body));

    auto *headingRow = new QHBoxLayout;
    headingRow->addWidget(settingsHeading(u"Insurance payers"_s, body), 1);
    m_add = new QToolButton(body);
    m_add->setObjectName(u"insuranceAddPayer"_s);
    m_add->setIcon(lineIcon(LineIcon::plus, colors.primary, colors.outline));
    m_add->setIconSize(QSize(22, 22));
    m_add->setAutoRaise(true);
    m_add->setToolTip(u"Add payer"_s);
    m_add->setAccessibleName(u"Add payer"_s);
    headingRow->addWidget(m_add);
    column->addLayout(headingRow);

    m_payersLoading = insuranceThinBar(u"insurancePayersLoading"_s, body);
    column->addWidget(m_payersLoading);

    m_payersError = new QWidget(body);
    m_payersError->setObjectName(u"insurancePayersError"_s);
    auto *errorRow = new QHBoxLayout(m_payersError);
    errorRow->setContentsMargins(0, 4, 0, 4);
    auto *errorTexts = new QVBoxLayout;
    errorTexts->addWidget(plainLabel(u"Could not load payers"_s, m_payersError));
    m_payersErrorText = settingsMutedLine(QString(), m_payersError);
    errorTexts->addWidget(m_payersErrorText);
    errorRow->addLayout(errorTexts, 1);
    m_payersRetry = makeButton(ButtonKind::text, u"Retry"_s, m_payersError);
    m_payersRetry->setObjectName(u"insurancePayersRetry"_s);
    errorRow->addWidget(m_payersRetry, 0, Qt::AlignVCenter);
    column->addWidget(m_payersError);

    m_noPayers = plainLabel(u"No payers configured."_s, body);
    m_noPayers->setObjectName(u"insuranceNoPayers"_s);
    m_noPayers->setProperty("muted", true);
    column->addWidget(m_noPayers);

    m_rowsBox = new QWidget(body);
    m_rowsColumn = new QVBoxLayout(m_rowsBox);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(0);
    column->addWidget(m_rowsBox);

    m_busyBar = insuranceThinBar(u"insuranceBusy"_s, body);
    column->addWidget(m_busyBar);
    column->addStretch(1);

    const QPointer<InsuranceSettingsScreen> self(this);
    InsuranceSettingsUi ui;
    ui.isShown = [self] { return !self.isNull(); };
    // Plain calls into coroutines of their own: a coroutine lambda's captures go with the
    // controller, which may go while a dialog is open.
    ui.stepUp = [self, &container] { return insuranceSettingsApproval(self.data(), container); };
    ui.payerName = [self](std::optional<QString> initialName) {
        return insurancePayerName(self.data(), std::move(initialName));
    };
    ui.notice = [self](QString text, std::function<void()> retry) {
        if (!self)
            return;
        SnackBarOptions options;
        if (retry) {
            options.actionLabel = u"Retry"_s;
            options.onAction = std::move(retry);
        }
        SnackBar::show(self, text, std::move(options));
    };
    ui.busyChanged = [self] {
        if (self)
            self->showBusy();
    };
    m_controller = std::make_unique<InsuranceSettingsController>(container, std::move(ui));

    connect(m_module, &QCheckBox::clicked, this, [this](bool on) {
        // The stored value stays until the server took the change.
        showSettings();
        startWrite(m_controller->setEnabled(on), u"[InsuranceSettings] switch"_s);
    });
    connect(m_add, &QToolButton::clicked, this,
            [this] { startWrite(m_controller->addPayer(), u"[InsuranceSettings] add"_s); });
    connect(m_payersRetry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(insurancePayersProvider(true)); });

    m_settings = container.listen(insuranceSettingsProvider,
                                  [this](const auto *, const auto &) { showSettings(); });
    m_payers = container.listen(insurancePayersProvider(true),
                                [this](const auto *, const auto &) { showPayers(); });
    showSettings();
    showPayers();
    showBusy();
}

InsuranceSettingsScreen::~InsuranceSettingsScreen() = default;

bool InsuranceSettingsScreen::isBusy() const
{
    return m_controller->isBusy();
}

InsuranceSettingsScreen::Page InsuranceSettingsScreen::page() const
{
    return static_cast<Page>(m_pages->currentIndex());
}

void InsuranceSettingsScreen::startWrite(QCoro::Task<> write, const QString &origin)
{
    m_controller->tasks().start(std::move(write), origin);
}

void InsuranceSettingsScreen::showSettings()
{
    const AsyncValue<InsuranceSettings> settings = m_container.read(insuranceSettingsProvider);
    if (settings.hasError()) {
        m_loadError->setText(u"Unable to load insurance settings. "_s + describe(settings.error()));
        m_pages->setCurrentIndex(static_cast<int>(Page::error));
        return;
    }
    if (!settings.hasValue()) {
        m_pages->setCurrentIndex(static_cast<int>(Page::loading));
        return;
    }
    const QSignalBlocker blocker(m_module);
    m_module->setChecked(settings.valueOrNull()->enabled);
    m_pages->setCurrentIndex(static_cast<int>(Page::settings));
}

void InsuranceSettingsScreen::clearRows()
{
    for (const PayerRow &row : m_rows) {
        // A row may be the sender of the click that led here.
        row.row->hide();
        row.row->deleteLater();
    }
    m_rows.clear();
}

void InsuranceSettingsScreen::showPayers()
{
    const AsyncValue<QList<InsurancePayer>> payers =
        m_container.read(insurancePayersProvider(true));
    const bool failed = payers.hasError();
    const QList<InsurancePayer> *list = failed ? nullptr : payers.valueOrNull();
    m_payersLoading->setVisible(!failed && !list);
    m_payersError->setVisible(failed);
    m_payersErrorText->setText(failed ? describe(payers.error()) : QString());
    m_noPayers->setVisible(list && list->isEmpty());
    m_rowsBox->setVisible(list && !list->isEmpty());
    const QList<InsurancePayer> shown = list ? *list : QList<InsurancePayer>();
    if (shown == m_shownPayers)
        return;
    clearRows();
    m_shownPayers = shown;
    const ColorScheme &colors = appliedTheme().colors();
    for (const InsurancePayer &payer : shown) {
        PayerRow row;
        row.row = new QWidget(m_rowsBox);
        row.row->setObjectName(u"insurancePayerRow"_s);
        auto *line = new QHBoxLayout(row.row);
        line->setContentsMargins(0, 4, 0, 4);
        row.name = plainLabel(payer.name.value_or(QString()), row.row);
        row.name->setWordWrap(true);
        line->addWidget(row.name, 1);
        row.edit = new QToolButton(row.row);
        row.edit->setObjectName(u"insuranceEditPayer"_s);
        row.edit->setIcon(lineIcon(LineIcon::edit, colors.onSurfaceVariant, colors.outline));
        row.edit->setAutoRaise(true);
        row.edit->setToolTip(u"Edit payer"_s);
        row.edit->setAccessibleName(u"Edit payer"_s);
        line->addWidget(row.edit);
        row.active = new QCheckBox(row.row);
        row.active->setObjectName(u"insurancePayerActive"_s);
        row.active->setAccessibleName(u"Active"_s);
        row.active->setChecked(payer.active);
        line->addWidget(row.active);
        m_rowsColumn->addWidget(row.row);

        connect(row.edit, &QToolButton::clicked, this, [this, payer] {
            startWrite(m_controller->editPayer(payer), u"[InsuranceSettings] edit"_s);
        });
        QCheckBox *active = row.active;
        connect(active, &QCheckBox::clicked, this, [this, payer, active](bool on) {
            {
                const QSignalBlocker blocker(active);
                active->setChecked(payer.active);
            }
            startWrite(m_controller->setPayerActive(payer, on), u"[InsuranceSettings] active"_s);
        });
        m_rows.push_back(row);
    }
    showBusy();
}

void InsuranceSettingsScreen::showBusy()
{
    const bool busy = m_controller && m_controller->isBusy();
    m_module->setEnabled(!busy);
    m_add->setEnabled(!busy);
    for (const PayerRow &row : m_rows) {
        row.edit->setEnabled(!busy);
        row.active->setEnabled(!busy);
    }
    m_busyBar->setVisible(busy);
}

} // namespace kelvra

#include "moc_insurance_settings_screen.cpp"
