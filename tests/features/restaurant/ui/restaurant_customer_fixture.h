#pragma once
// The customer dialogs over the bistro's session: the restaurant fake on loopback with its
// book of a dozen regulars, the fake clock, a host window and the light theme. A dialog is
// opened through its awaiting entry, and the test keeps what it answers.

#include "features/restaurant/state/order_entry_fixture.h"
#include "foundation/theme/app_theme.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra::test {

inline const QString kRestaurantCustomersPath = QStringLiteral("/api/v1/customers");

// Keeps what a dialog answers; the pointers outlive the task.
template<class Answer>
QCoro::Task<> keepDialogAnswer(QCoro::Task<std::optional<Answer>> dialog,
                               std::optional<Answer> *answer, bool *answered)
{
    *answer = co_await std::move(dialog);
    *answered = true;
}

class RestaurantCustomerFixture : public OrderEntryFixture {
protected:
    RestaurantCustomerFixture()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        host.resize(1024, 720);
        host.show();
    }
    ~RestaurantCustomerFixture() override
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
                dialog->reject();
        drainEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    // The customer GETs so far.
    QList<RecordedRequest> customerSearches() const
    {
        return restaurant.requests("GET", kRestaurantCustomersPath);
    }

    QWidget host;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace kelvra::test
