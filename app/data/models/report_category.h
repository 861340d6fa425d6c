#pragma once
// The scopes of the back-office reports, in the order the reports screen lists them.

#include <QtCore/QString>

namespace kelvra {

enum class ReportCategory { sales, profit, tax, inventory, customers, expenses, pos };

inline QString reportCategoryName(ReportCategory category)
{
    switch (category) {
    case ReportCategory::sales:
        return QStringLiteral("sales");
    case ReportCategory::profit:
        return QStringLiteral("profit");
    case ReportCategory::tax:
        return QStringLiteral("tax");
    case ReportCategory::inventory:
        return QStringLiteral("inventory");
    case ReportCategory::customers:
        return QStringLiteral("customers");
    case ReportCategory::expenses:
        return QStringLiteral("expenses");
    case ReportCategory::pos:
        return QStringLiteral("pos");
    }
    return {};
}

// "reports:sales:read"
inline QString reportCategoryPermission(ReportCategory category)
{
    return QStringLiteral("reports:") + reportCategoryName(category) + QStringLiteral(":read");
}

} // namespace kelvra
