#pragma once
// Direct access to a database file from a test, for building fixtures of older versions and
// looking at what the engine wrote. Test code only; the product never calls SQLite here.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

struct sqlite3;

namespace kelvra::test {

class RawSqlite {
public:
    explicit RawSqlite(const QString &path);
    ~RawSqlite();
    RawSqlite(const RawSqlite &) = delete;
    RawSqlite &operator=(const RawSqlite &) = delete;

    // Throws std::runtime_error with SQLite's message.
    void exec(const QString &sql);
    // Every row as texts; NULL reads as "<null>".
    std::vector<QStringList> rows(const QString &sql);
    QString scalar(const QString &sql);
    int userVersion();
    QStringList columns(const QString &table);
    QStringList tables();

private:
    sqlite3 *m_db = nullptr;
};

// A file as an older build left it: the tables that existed at `version`, with the columns
// they had then, and that user_version.
void createFixture(const QString &path, int version);

} // namespace kelvra::test
