#include "data/local/database/database_exception.h"

namespace kelvra {

DatabaseException::DatabaseException(const QString &context, int sqliteCode, QString sqliteMessage)
    : AppException(context + QStringLiteral(": ") + sqliteMessage,
                   QStringLiteral("sqlite_%1").arg(sqliteCode))
    , m_sqliteCode(sqliteCode)
    , m_sqliteMessage(std::move(sqliteMessage))
{}

} // namespace kelvra
