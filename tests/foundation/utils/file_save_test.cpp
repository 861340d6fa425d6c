#include "foundation/utils/file_save.h"

#include "foundation/errors/exceptions.h"
#include "support/temp_home.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace kelvra;

TEST(CleanFileName, ReducesOutsideNamesToACleanBaseName)
{
    struct Case {
        const char *in;
        const char *ext;
        const char *out;
    };
    const Case cases[] = {
        {"../../etc/passwd", "", "passwd"},
        {"C:\\Users\\x\\report.pdf", "pdf", "report.pdf"},
        {"Report: May?.pdf", "pdf", "Report_ May_.pdf"},
        {"statement", "pdf", "statement.pdf"},
        {"...", "csv", "file.csv"},
        {"CON.txt", "", "_CON.txt"},
        {"", "", "file"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cleanFileName(QString::fromUtf8(c.in), QString::fromUtf8(c.ext)),
                  QString::fromUtf8(c.out))
            << c.in;
}

TEST(SaveUniqueFile, NeverOverwritesAndNumbersCopies)
{
    const QString folder = test::tempHome() + QStringLiteral("/Downloads/new");
    const QString first = saveUniqueFile(folder, QStringLiteral("a.pdf"), "one");
    const QString second = saveUniqueFile(folder, QStringLiteral("a.pdf"), "two");
    EXPECT_TRUE(first.endsWith(QStringLiteral("/a.pdf")));
    EXPECT_TRUE(second.endsWith(QStringLiteral("/a (1).pdf")));
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("one"));
}

TEST(SaveUniqueFile, UnwritableFolderRaises)
{
    const QString blocker = test::tempHome() + QStringLiteral("/blocker");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_THROW(saveUniqueFile(blocker + QStringLiteral("/sub"), QStringLiteral("a.pdf"), "x"),
                 AppException);
}
