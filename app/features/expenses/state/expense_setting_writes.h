#pragma once
// One write of a setting list (a category, a vendor, a schedule) as its screen reports it: a
// failure worded after its prefix ("Save failed: ", "Delete failed: "), a success followed by
// the reads that show it (the list and the editors' choices).

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

struct ExpenseSettingOutcome {
    bool succeeded = false;
    // "Category deleted", or the prefix and the failure's sentence.
    QString message;
};

QCoro::Task<ExpenseSettingOutcome> runExpenseSettingWrite(QCoro::Task<> write,
                                                          QString failurePrefix,
                                                          QString successText,
                                                          std::function<void()> readAgain);

} // namespace kelvra
