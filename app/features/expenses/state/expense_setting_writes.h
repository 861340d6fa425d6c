#pragma once
// One write of a setting list (a category, a vendor, a schedule) as its screen reports it: a
// failure worded after its prefix ("Save failed: ", "Delete failed: ") with a refusal's
// messages by field, a success followed by the reads that show it (the list and the editors'
// choices). A sheet's create goes under the key made when the sheet opened.

#include "data/api/editor_write.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ExpensesRepository;
class ProviderContainer;

struct ExpenseSettingOutcome {
    bool succeeded = false;
    // "Category deleted", or the prefix and the failure's sentence.
    QString message;
    // A 422's messages, for the sheet to place beside the fields they name.
    QList<FieldMessage> fieldMessages;
};

// Adds "Required" for `field` when `text` is blank.
void expenseRequireText(QList<FieldMessage> &problems, const QString &field, const QString &text);

QCoro::Task<ExpenseSettingOutcome> runExpenseSettingWrite(QCoro::Task<> write,
                                                          QString failurePrefix,
                                                          QString successText,
                                                          std::function<void()> readAgain);

// A create (no `id`, under `key`) or an update of `id` (PUT, the same body twice is the same
// write).
using ExpenseSettingSend = QCoro::Task<> (*)(std::shared_ptr<ExpensesRepository> repository,
                                             std::optional<QString> id, Json body, QString key);

// One save of a setting sheet. A create goes under the sheet's key: a retry after an uncertain
// outcome sends it again, a refused body edited afterwards goes under a fresh one.
QCoro::Task<ExpenseSettingOutcome> runExpenseSettingSave(ProviderContainer &container,
                                                         ExpenseSettingSend send,
                                                         std::optional<QString> id, Json body,
                                                         std::shared_ptr<EditorWriteKey> key,
                                                         std::function<void()> readAgain);

} // namespace kelvra
