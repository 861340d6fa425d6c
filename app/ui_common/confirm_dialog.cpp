#include "ui_common/confirm_dialog.h"
#include "ui_common/buttons.h"

#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <algorithm>

namespace kelvra {

namespace {

constexpr int kConfirmMinWidth = 360;
constexpr int kConfirmMargin = 24;
constexpr int kConfirmMessageMaxHeight = 420;

} // namespace

ConfirmDialog::ConfirmDialog(QWidget *parent, const QString &title, const QString &message,
                             const QString &confirmLabel, const QString &cancelLabel,
                             bool destructive)
    : QDialog(parent)
{
    setWindowTitle(title);
    setMinimumWidth(kConfirmMinWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kConfirmMargin, kConfirmMargin, kConfirmMargin, kConfirmMargin);
    layout->setSpacing(16);

    auto *titleLabel = plainLabel(title, this);
    titleLabel->setProperty("textStyle", QStringLiteral("headlineSmall"));
    titleLabel->setWordWrap(true);
    layout->addWidget(titleLabel);

    // A long message (a list of lines) scrolls, so the buttons stay on screen.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("confirmMessageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *messageLabel = plainLabel(message, scroll);
    messageLabel->setObjectName(QStringLiteral("confirmMessage"));
    messageLabel->setProperty("textStyle", QStringLiteral("bodyMedium"));
    messageLabel->setProperty("muted", true);
    messageLabel->setWordWrap(true);
    messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(messageLabel);
    messageLabel->ensurePolished(); // measured in the theme's font
    // The dialog's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    messageLabel->setAutoFillBackground(false);
    // As tall as the text at the narrowest width, up to the cap; beyond it the text scrolls.
    scroll->setMinimumHeight(
        std::min(messageLabel->heightForWidth(kConfirmMinWidth - 2 * kConfirmMargin),
                 kConfirmMessageMaxHeight));
    scroll->setMaximumHeight(kConfirmMessageMaxHeight);
    layout->addWidget(scroll);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, cancelLabel, this);
    m_confirm = makeButton(ButtonKind::filled, confirmLabel, this);
    m_confirm->setProperty("destructive", destructive);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

    (destructive ? m_cancel : m_confirm)->setDefault(true);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QCoro::Task<bool> confirm(QWidget *parent, const QString &title, const QString &message,
                          const QString &confirmLabel, const QString &cancelLabel, bool destructive)
{
    QPointer<ConfirmDialog> dialog =
        new ConfirmDialog(parent, title, message, confirmLabel, cancelLabel, destructive);
    const int result = co_await showModal(dialog);
    // The parent may have taken the dialog with it while we waited.
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace kelvra

#include "moc_confirm_dialog.cpp"
