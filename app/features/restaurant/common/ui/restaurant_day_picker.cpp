#include "features/restaurant/common/ui/restaurant_day_picker.h"

#include "ui_common/buttons.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

QCoro::Task<std::optional<QDate>> pickRestaurantDay(QWidget *parent, QString title,
                                                    QString objectName, QDate today, QDate shown)
{
    const QPointer<QWidget> owner(parent);
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(objectName + QStringLiteral("Calendar"));
    calendar->setMinimumDate(QDate(today.year() - 2, 1, 1));
    calendar->setMaximumDate(QDate(today.year() + 1, 1, 1));
    calendar->setSelectedDate(shown.isValid() ? shown : today);
    column->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    setButtonKind(buttons->button(QDialogButtonBox::Ok), ButtonKind::filled);
    setButtonKind(buttons->button(QDialogButtonBox::Cancel), ButtonKind::text);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);

    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    const QDate picked = dialog ? calendar->selectedDate() : QDate();
    if (dialog)
        dialog->deleteLater();
    if (!owner || result != QDialog::Accepted || !picked.isValid())
        co_return std::nullopt;
    co_return picked;
}

} // namespace kelvra
