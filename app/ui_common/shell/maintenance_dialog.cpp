#include "ui_common/shell/maintenance_dialog.h"

#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

MaintenanceDialog::MaintenanceDialog(const AppConfigState &state, QWidget *parent,
                                     ExitApplication exitApplication)
    : QDialog(parent)
    , m_exitApplication(exitApplication ? std::move(exitApplication)
                                        : [](int code) { QCoreApplication::exit(code); })
{
    const int windowWidth = parent ? parent->window()->width() : 480;
    setFixedWidth(windowWidth < 480 ? windowWidth : 400);
    auto *layout = new QVBoxLayout(this);

    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    header->addWidget(icon);
    QLabel *title = plainLabel(QStringLiteral("Maintenance Mode"), this);
    setStyleProperty(title, "textStyle", QStringLiteral("titleLarge"));
    // Orange has no role in the theme.
    title->setStyleSheet(QStringLiteral("color: #ef6c00;"));
    header->addWidget(title, 1);
    layout->addLayout(header);

    auto *box = new QFrame(this);
    box->setFrameShape(QFrame::StyledPanel);
    auto *boxLayout = new QVBoxLayout(box);
    auto *engineering = new QLabel(box);
    engineering->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(24, 24));
    boxLayout->addWidget(engineering, 0, Qt::AlignHCenter);
    m_message = plainLabel(state.maintenanceMessage.value_or(
                               QStringLiteral("The system is currently under maintenance. "
                                              "Please try again later.")),
                           box);
    m_message->setWordWrap(true);
    boxLayout->addWidget(m_message);
    if (state.maintenanceEndTime) {
        m_completion =
            plainLabel(QStringLiteral("Estimated completion: ") + *state.maintenanceEndTime, box);
        boxLayout->addWidget(m_completion);
    }
    layout->addWidget(box);

    QLabel *apology = plainLabel(QStringLiteral("We apologize for any inconvenience. Our team is "
                                                "working to restore service as quickly as "
                                                "possible."),
                                 this);
    apology->setWordWrap(true);
    layout->addWidget(apology);

    m_exit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                             QStringLiteral("Exit App"), this);
    m_exit->setAutoDefault(false);
    connect(m_exit, &QPushButton::clicked, this, [this] { m_exitApplication(0); });
    layout->addWidget(m_exit, 0, Qt::AlignRight);
}

QString MaintenanceDialog::messageText() const
{
    return m_message->text();
}

QString MaintenanceDialog::completionText() const
{
    return m_completion ? m_completion->text() : QString();
}

QCoro::Task<> showMaintenanceDialog(QWidget *parent, const AppConfigState &state)
{
    const QPointer<MaintenanceDialog> dialog(new MaintenanceDialog(state, parent));
    co_await showModal(dialog.data());
    if (dialog)
        dialog->deleteLater();
}

} // namespace kelvra

#include "moc_maintenance_dialog.cpp"
