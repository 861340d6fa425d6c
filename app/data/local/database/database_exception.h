#pragma once
// A failure of the local database: SQLite's result code and its own message travel with it, so
// a caller can tell a busy file from a constraint violation without parsing text.

#include "foundation/errors/exceptions.h"

#include <QtCore/QString>

namespace kelvra {

class DatabaseException : public AppException {
public:
    // `context` says what was being done ("Could not open the local database"); the sentence
    // shown is the context, ": " and SQLite's message.
    DatabaseException(const QString &context, int sqliteCode, QString sqliteMessage);

    int sqliteCode() const { return m_sqliteCode; }
    const QString &sqliteMessage() const { return m_sqliteMessage; }

private:
    int m_sqliteCode;
    QString m_sqliteMessage;
};

} // namespace kelvra
