#include "features/customers/ui/customer_insurance_policies_panel.h"

#include "data/repositories/insurance_repository.h"
#include "features/customers/state/customer_policies_controller.h"
#include "features/customers/ui/customer_insurance_policy_dialog.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/step_up_approval.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QToolButton *policiesPanelIconButton(LineIcon icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    const ColorScheme &colors = appliedTheme().colors();
    button->setIcon(lineIcon(icon, colors.onSurfaceVariant, colors.outline));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

QLabel *policiesPanelIcon(LineIcon icon, const QColor &color, QWidget *parent)
{
    auto *mark = new QLabel(parent);
    mark->setPixmap(lineIconPixmap(icon, color, 24, parent->devicePixelRatioF()));
    return mark;
}

QProgressBar *policiesPanelThinBar(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(3);
    return bar;
}

QFrame *policiesPanelCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setProperty("card", true);
    return card;
}

} // namespace

CustomerInsurancePoliciesPanel::CustomerInsurancePoliciesPanel(ProviderContainer &container,
                                                               QString customerId, bool canEdit,
                                                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_customerId(std::move(customerId))
    , m_canEdit(canEdit)
{
    setObjectName(u"customerInsurancePoliciesPanel"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The settings could not be read: say so, with a retry.
    m_settingsCard = policiesPanelCard(this);
    auto *settingsRow = new QHBoxLayout(m_settingsCard);
    settingsRow->setContentsMargins(16, 12, 8, 12);
    settingsRow->setSpacing(12);
    settingsRow->addWidget(policiesPanelIcon(LineIcon::error, colors.error, m_settingsCard), 0,
                           Qt::AlignTop);
    auto *settingsTexts = new QVBoxLayout;
    settingsTexts->setSpacing(2);
    QLabel *settingsTitle = plainLabel(u"Insurance settings unavailable"_s, m_settingsCard);
    setStyleProperty(settingsTitle, "textStyle", u"titleMedium"_s);
    settingsTexts->addWidget(settingsTitle);
    m_settingsText = plainLabel(QString(), m_settingsCard);
    m_settingsText->setWordWrap(true);
    setStyleProperty(m_settingsText, "muted", true);
    settingsTexts->addWidget(m_settingsText);
    settingsRow->addLayout(settingsTexts, 1);
    QToolButton *settingsRetry =
        policiesPanelIconButton(LineIcon::refresh, u"Retry"_s, m_settingsCard);
    settingsRow->addWidget(settingsRetry, 0, Qt::AlignVCenter);
    layout->addWidget(m_settingsCard);

    m_policiesCard = policiesPanelCard(this);
    auto *card = new QVBoxLayout(m_policiesCard);
    card->setContentsMargins(0, 8, 0, 0);
    card->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 4, 8, 8);
    header->setSpacing(12);
    // No health-and-safety glyph is drawn here; the shield stands for cover.
    header->addWidget(policiesPanelIcon(LineIcon::shield, colors.primary, m_policiesCard));
    QLabel *title = plainLabel(u"Insurance policies"_s, m_policiesCard);
    setStyleProperty(title, "textStyle", u"titleMedium"_s);
    header->addWidget(title, 1);
    if (m_canEdit) {
        m_add = policiesPanelIconButton(LineIcon::plus, u"Add policy"_s, m_policiesCard);
        header->addWidget(m_add);
    }
    card->addLayout(header);
    card->addWidget(divider(m_policiesCard));
    m_list = new QWidget(m_policiesCard);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    card->addWidget(m_list);
    m_savingBar = policiesPanelThinBar(m_policiesCard);
    m_savingBar->hide();
    card->addWidget(m_savingBar);
    layout->addWidget(m_policiesCard);

    const QPointer<CustomerInsurancePoliciesPanel> self(this);
    CustomerPoliciesUi ui;
    ui.editPolicy = [self](QList<InsurancePayerRecord> payers,
                           std::optional<QString> initialPayerId,
                           std::optional<CustomerInsurancePolicyRecord> policy)
        -> QCoro::Task<std::optional<Json>> {
        if (!self)
            co_return std::nullopt;
        const QDate today = self->m_container.read(clockProvider)->now().toLocalTime().date();
        auto editing = showCustomerInsurancePolicyDialog(
            self->window(), std::move(payers), std::move(initialPayerId), std::move(policy), today);
        co_return co_await std::move(editing);
    };
    ui.stepUp = [self]() -> QCoro::Task<std::optional<QString>> {
        if (!self)
            co_return std::nullopt;
        auto approving = showStepUpDialog(
            self->window(), {u"customers:write"_s},
            u"Confirm with a manager PIN or your account password to save this insurance "
            u"policy."_s,
            self->m_container, u"Customer policy confirmation"_s);
        const std::optional<StepUpResult> approval = co_await std::move(approving);
        if (!approval)
            co_return std::nullopt;
        co_return approval->token();
    };
    ui.notice = [self](QString text, std::chrono::milliseconds duration,
                       std::function<void()> retry) {
        if (!self)
            return;
        SnackBarOptions options;
        options.duration = duration;
        options.clock = self->m_container.read(clockProvider);
        if (retry) {
            options.actionLabel = u"Retry"_s;
            options.onAction = std::move(retry);
            options.persistUntilAction = true;
        }
        SnackBar::show(self, text, std::move(options));
    };
    m_controller =
        std::make_unique<CustomerPoliciesController>(m_container, m_customerId, std::move(ui));
    m_controller->setOnChanged([this] { refresh(); });

    connect(settingsRetry, &QToolButton::clicked, this, [this] { m_controller->reloadSettings(); });
    if (m_add) {
        connect(m_add, &QToolButton::clicked, this, [this] {
            m_controller->tasks().start(m_controller->editPolicy(std::nullopt),
                                        u"[Customers] policy add"_s);
        });
    }

    m_settings = container.listen(insuranceSettingsProvider,
                                  [this](const AsyncValue<InsuranceSettings> *,
                                         const AsyncValue<InsuranceSettings> &) { refresh(); });
    refresh();
}

CustomerInsurancePoliciesPanel::~CustomerInsurancePoliciesPanel()
{
    m_settings.close();
    m_policies.close();
    m_controller.reset();
}

bool CustomerInsurancePoliciesPanel::isSaving() const
{
    return m_controller->isSaving();
}

void CustomerInsurancePoliciesPanel::refresh()
{
    const AsyncValue<InsuranceSettings> settings = m_container.read(insuranceSettingsProvider);
    if (settings.hasError())
        m_settingsFailure =
            u"Could not check whether insurance is enabled. "_s + describe(settings.error());
    else if (settings.hasValue())
        m_settingsFailure.reset();
    // Loading (again) keeps what the last answer showed.
    const bool failed = m_settingsFailure.has_value();
    const bool enabled = !failed && settings.hasValue() && settings.value().enabled;
    if (failed)
        m_settingsText->setText(*m_settingsFailure);
    m_settingsCard->setVisible(failed);
    m_policiesCard->setVisible(enabled);
    setVisible(failed || enabled);
    // The policies are asked for only once insurance is known to be on.
    if (enabled && !m_watchingPolicies) {
        m_watchingPolicies = true;
        m_policies = m_container.listen(customerInsurancePoliciesAdminProvider(m_customerId),
                                        [this](const auto *, const auto &) { rebuildList(); });
        rebuildList();
    } else if (!enabled && !failed && settings.hasValue() && m_watchingPolicies) {
        m_watchingPolicies = false;
        m_policies.close();
    }
    refreshSaving();
}

void CustomerInsurancePoliciesPanel::refreshSaving()
{
    const bool saving = m_controller->isSaving();
    if (m_add)
        m_add->setEnabled(!saving);
    for (QToolButton *edit : m_editButtons)
        edit->setEnabled(!saving);
    m_savingBar->setVisible(saving);
}

void CustomerInsurancePoliciesPanel::rebuildList()
{
    // Later: a retry pressed in the old failure row rebuilds the list from its own click.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_editButtons.clear();
    const AsyncValue<QList<CustomerInsurancePolicyRecord>> policies =
        m_container.read(customerInsurancePoliciesAdminProvider(m_customerId));
    if (policies.hasError())
        m_policiesFailure = describe(policies.error());
    else if (policies.hasValue())
        m_policiesFailure.reset();

    if (m_policiesFailure) {
        auto *failure = new QWidget(m_list);
        failure->setObjectName(u"policiesFailure"_s);
        auto *row = new QHBoxLayout(failure);
        row->setContentsMargins(16, 12, 8, 12);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *title = plainLabel(u"Could not load insurance policies"_s, failure);
        setStyleProperty(title, "textStyle", u"bodyLarge"_s);
        texts->addWidget(title);
        QLabel *text = plainLabel(*m_policiesFailure, failure);
        text->setWordWrap(true);
        setStyleProperty(text, "muted", true);
        texts->addWidget(text);
        row->addLayout(texts, 1);
        QToolButton *retry = policiesPanelIconButton(LineIcon::refresh, u"Retry"_s, failure);
        retry->setObjectName(u"policiesRetry"_s);
        connect(retry, &QToolButton::clicked, this, [this] { m_controller->reloadPolicies(); });
        row->addWidget(retry);
        m_listLayout->addWidget(failure);
    } else if (!policies.hasValue()) {
        QProgressBar *loading = policiesPanelThinBar(m_list);
        loading->setObjectName(u"policiesLoading"_s);
        m_listLayout->addWidget(loading);
    } else if (policies.valueOrNull()->isEmpty()) {
        QLabel *empty = plainLabel(u"No insurance policies on file."_s, m_list);
        empty->setObjectName(u"policiesEmpty"_s);
        empty->setContentsMargins(16, 12, 16, 12);
        setStyleProperty(empty, "muted", true);
        m_listLayout->addWidget(empty);
    } else {
        for (const CustomerInsurancePolicyRecord &policy : *policies.valueOrNull()) {
            auto *row = new QWidget(m_list);
            row->setObjectName(u"policyRow"_s);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(16, 8, 8, 8);
            line->setSpacing(12);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            QLabel *title = plainLabel(customerPolicyTitle(policy), row);
            title->setObjectName(u"policyTitle"_s);
            setStyleProperty(title, "textStyle", u"bodyLarge"_s);
            texts->addWidget(title);
            QLabel *subtitle = plainLabel(customerPolicySubtitle(policy), row);
            subtitle->setObjectName(u"policySubtitle"_s);
            subtitle->setWordWrap(true);
            setStyleProperty(subtitle, "textStyle", u"bodyMedium"_s);
            setStyleProperty(subtitle, "muted", true);
            texts->addWidget(subtitle);
            line->addLayout(texts, 1);
            if (m_canEdit) {
                QToolButton *edit = policiesPanelIconButton(LineIcon::edit, u"Edit policy"_s, row);
                edit->setObjectName(u"policyEdit"_s);
                connect(edit, &QToolButton::clicked, this, [this, policy] {
                    m_controller->tasks().start(m_controller->editPolicy(policy),
                                                u"[Customers] policy edit"_s);
                });
                line->addWidget(edit);
                m_editButtons << edit;
            }
            m_listLayout->addWidget(row);
        }
    }
    refreshSaving();
}

} // namespace kelvra

#include "moc_customer_insurance_policies_panel.cpp"
