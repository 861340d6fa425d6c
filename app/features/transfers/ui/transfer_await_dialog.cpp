#include "features/transfers/ui/transfer_await_dialog.h"

#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kTransferAwaitWidth = 420;

QCoro::Task<std::optional<TransferAwaitChoice>>
openTransferAwaitDialog(ProviderContainer &container, QWidget *over, Money amount, bool restaurant)
{
    QPointer<TransferAwaitDialog> dialog = new TransferAwaitDialog(
        makeTransferAwaitController(container, std::move(amount), restaurant), over);
    co_await showModal(dialog);
    if (!dialog)
        co_return std::nullopt;
    const std::optional<TransferAwaitChoice> choice = dialog->choice();
    dialog->deleteLater();
    co_return choice;
}

const TransferAwaitRegistration kTransferAwaitRegistration(openTransferAwaitDialog);

} // namespace

TransferAwaitDialog::TransferAwaitDialog(std::unique_ptr<TransferAwaitController> controller,
                                         QWidget *parent)
    : QDialog(parent)
    , m_controller(std::move(controller))
{
    setObjectName(u"transferAwaitDialog"_s);
    setWindowTitle(u"Bank transfer"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    m_title = styledPlainLabel(QString(), u"headlineSmall"_s, this);
    m_title->setObjectName(u"transferAwaitTitle"_s);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    m_body = new QWidget(this);
    m_body->setMaximumWidth(kTransferAwaitWidth);
    m_body->setMinimumWidth(320);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(8);
    layout->addWidget(m_body, 1);
    m_actions = new QWidget(this);
    new QHBoxLayout(m_actions);
    m_actions->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_actions);

    m_controller->setOnChange([this] { rebuild(); });
    m_controller->setOnManual([this] { finish(TransferAwaitChoice{}); });
    rebuild();
    m_controller->start();
}

TransferAwaitDialog::~TransferAwaitDialog()
{
    m_controller->close();
}

void TransferAwaitDialog::done(int result)
{
    m_controller->close();
    QDialog::done(result);
}

void TransferAwaitDialog::finish(TransferAwaitChoice choice)
{
    m_choice = std::move(choice);
    accept();
}

QLabel *TransferAwaitDialog::addText(const QString &text, const QString &style, bool centred)
{
    QLabel *label = styledPlainLabel(text, style, m_body);
    label->setWordWrap(true);
    if (centred)
        label->setAlignment(Qt::AlignCenter);
    m_bodyLayout->addWidget(label);
    return label;
}

void TransferAwaitDialog::rebuild()
{
    const TransferAwaitState &state = m_controller->state();
    m_title->setText(m_controller->title());
    m_rows.clear();
    m_accept = nullptr;
    m_manual = nullptr;
    // Changes come from the controller's checks, never from a button of the dialog, so the
    // old widgets can go at once.
    for (QLayout *old : {static_cast<QLayout *>(m_bodyLayout), m_actions->layout()}) {
        while (QLayoutItem *item = old->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }

    switch (state.phase) {
    case TransferAwaitPhase::checking:
        m_bodyLayout->addWidget(new ProgressRing(36, 3.0, QColor(), m_body), 0, Qt::AlignCenter);
        break;
    case TransferAwaitPhase::waiting:
    case TransferAwaitPhase::slow:
        buildWaiting();
        break;
    case TransferAwaitPhase::matched:
        if (state.candidates.size() == 1)
            buildSingle(state.candidates.front());
        else
            buildList();
        break;
    case TransferAwaitPhase::error:
        addText(m_controller->note(), u"bodyMedium"_s);
        break;
    }

    auto *actions = static_cast<QHBoxLayout *>(m_actions->layout());
    actions->addStretch(1);
    m_dismiss = makeButton(ButtonKind::text, m_controller->dismissLabel(), m_actions);
    m_dismiss->setObjectName(u"transferAwaitDismiss"_s);
    connect(m_dismiss, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(m_dismiss);
    if (m_controller->offersManual()) {
        m_manual =
            makeButton(m_controller->emphasisesManual() ? ButtonKind::filled : ButtonKind::text,
                       u"Confirm manually"_s, m_actions);
        m_manual->setObjectName(u"transferAwaitManual"_s);
        connect(m_manual, &QPushButton::clicked, this, [this] { finish(TransferAwaitChoice{}); });
        actions->addWidget(m_manual);
    }
    if (state.phase == TransferAwaitPhase::matched && state.candidates.size() == 1) {
        const IncomingTransferModel transfer = state.candidates.front();
        m_accept = makeButton(ButtonKind::filled,
                              lineIcon(LineIcon::check, appliedTheme().colors().onPrimary),
                              m_controller->acceptLabel(), m_actions);
        m_accept->setObjectName(u"transferAwaitAccept"_s);
        connect(m_accept, &QPushButton::clicked, this, [this, transfer] {
            finish(TransferAwaitChoice{TransferAwaitChoice::Kind::matched, transfer});
        });
        actions->addWidget(m_accept);
        m_accept->setDefault(true);
    }
    adjustSize();
}

void TransferAwaitDialog::buildWaiting()
{
    addText(m_controller->amountLabel(), u"headlineMedium"_s)
        ->setStyleSheet(u"font-weight: bold;"_s);
    m_bodyLayout->addWidget(new ProgressRing(20, 2.0, QColor(), m_body), 0, Qt::AlignCenter);
    QLabel *note = addText(m_controller->note(), u"bodyMedium"_s);
    note->setObjectName(u"transferAwaitNote"_s);
    note->setProperty("muted", true);
}

void TransferAwaitDialog::buildSingle(const IncomingTransferModel &transfer)
{
    const ColorScheme &colors = appliedTheme().colors();
    const bool exact = m_controller->isExact(transfer);
    auto *icon = new QLabel(m_body);
    icon->setPixmap(exact ? lineIconPixmap(LineIcon::checkCircle, colors.primary, 48)
                          : lineIconPixmap(LineIcon::warning, colors.tertiary, 48));
    icon->setAlignment(Qt::AlignCenter);
    m_bodyLayout->addWidget(icon);
    addText(m_controller->candidateAmountText(transfer), u"headlineMedium"_s)
        ->setStyleSheet(u"font-weight: bold;"_s);
    if (m_controller->isRestaurant())
        addText(u"Confirm the sender with the customer. A bank alert is not proof of payment."_s,
                u"bodyMedium"_s);
    if (const QString from = m_controller->candidateFromLine(transfer); !from.isEmpty())
        addText(from, u"bodyMedium"_s);
    if (const QString received = m_controller->candidateReceivedLine(transfer); !received.isEmpty())
        addText(received, u"bodySmall"_s)->setProperty("muted", true);
    if (const QString difference = m_controller->candidateDifferenceLine(transfer);
        !difference.isEmpty()) {
        QLabel *line = addText(difference, u"bodySmall"_s);
        line->setStyleSheet(u"color: %1;"_s.arg(colors.tertiary.name()));
    }
}

void TransferAwaitDialog::buildList()
{
    const ColorScheme &colors = appliedTheme().colors();
    addText(m_controller->candidatesLine(), u"bodyMedium"_s, false);
    auto *scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(320);
    auto *list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (const IncomingTransferModel &transfer : m_controller->state().candidates) {
        const bool exact = m_controller->isExact(transfer);
        auto *row = makeButton(ButtonKind::text,
                               exact ? lineIcon(LineIcon::bank, colors.primary)
                                     : lineIcon(LineIcon::warning, colors.tertiary),
                               m_controller->candidateTitle(transfer) + u"\n"_s +
                                   m_controller->candidateSubtitle(transfer),
                               list);
        row->setObjectName(u"transferAwaitCandidate"_s);
        row->setStyleSheet(u"text-align: left;"_s);
        connect(row, &QPushButton::clicked, this, [this, transfer] {
            finish(TransferAwaitChoice{TransferAwaitChoice::Kind::matched, transfer});
        });
        rows->addWidget(row);
        m_rows.append(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    m_bodyLayout->addWidget(scroll);
}

QStringList TransferAwaitDialog::bodyTexts() const
{
    QStringList texts;
    for (const QLabel *label : m_body->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    for (const QPushButton *row : m_rows)
        texts << row->text();
    return texts;
}

} // namespace kelvra

#include "moc_transfer_await_dialog.cpp"
