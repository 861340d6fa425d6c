#pragma once
// The database's schema: its nineteen tables in schema order, the steps that bring a file of
// an older version up to date, and the opening sequence that runs them.

#include "data/local/tables/table_info.h"

#include <QtCore/QStringList>

#include <vector>

namespace kelvra {

class SqliteConnection;

class Schema {
public:
    static constexpr int kVersion = 16;

    // Creation order of a new file.
    static const std::vector<const TableInfo *> &tables();

    // Runs once on a freshly opened connection: switches foreign keys on, then creates or
    // upgrades the tables and writes the version, all in one transaction, so a failure
    // part-way leaves the file as it was and the next start tries again.
    static void open(SqliteConnection &connection);

    // The steps for a file at `fromVersion` (1 to 15). A column already present (a file that
    // a newer build touched) is skipped rather than failing the upgrade. From 10, the
    // catalogue's "products_all" cache entry moves into the catalogue tables; up to 13, the
    // preparation print journal's documents or rows go, once its own file has taken them in;
    // up to 15, the catalogue's answer digests were bound to their rows' texts and are unbound.
    static void upgrade(SqliteConnection &connection, int fromVersion);

    // CREATE INDEX statements for lookups that later stores make; they change no result.
    static const QStringList &indexStatements();
    // CREATE TRIGGER statements the file keeps to itself, so a write by any build (an older
    // one that opened the file too, a tool) keeps its rows consistent; each made on open when
    // missing.
    static const QStringList &triggerStatements();
};

} // namespace kelvra
