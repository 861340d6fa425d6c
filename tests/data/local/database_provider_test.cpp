#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"
#include "support/async_test.h"
#include "support/temp_home.h"

#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

using namespace kelvra;

TEST(DatabaseProvider, OneDatabaseInDocumentsClosedWithTheContainer)
{
    std::shared_ptr<AppDatabase> database;
    {
        ProviderContainer container;
        database = container.read(databaseProvider);
        EXPECT_EQ(container.read(databaseProvider), database);
        EXPECT_EQ(database->path(), test::tempDocuments() + QStringLiteral("/kelvra_pos.sqlite"));
        const auto version = test::await(database->run([](SqliteConnection &c) {
            return std::get<std::int64_t>(c.queryValue(QStringLiteral("PRAGMA user_version")));
        }));
        EXPECT_EQ(version, 14);
        EXPECT_TRUE(QFileInfo::exists(database->path()));
    }
    EXPECT_TRUE(database->isClosed());
}
