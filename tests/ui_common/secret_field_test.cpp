#include "ui_common/secret_field.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

// A password typed, shown, emptied, then Ctrl+Z: nothing comes back, by key or by call.
TEST(SecretField, EmptyingLeavesNothingToUndo)
{
    for (const QLineEdit::EchoMode mode : {QLineEdit::Normal, QLineEdit::Password}) {
        SCOPED_TRACE(int(mode));
        QLineEdit field;
        field.setEchoMode(mode);
        kelvra::protectSecretField(&field);
        field.show();
        QTest::keyClicks(&field, QStringLiteral("s3cret"));
        ASSERT_EQ(field.text(), QStringLiteral("s3cret"));

        kelvra::emptySecretField(&field);
        QTest::keySequence(&field, QKeySequence::Undo);
        EXPECT_EQ(field.text(), QString());
        field.undo();
        EXPECT_EQ(field.text(), QString());
        EXPECT_EQ(field.contextMenuPolicy(), Qt::NoContextMenu);
    }
}

// While typing, undo is no way to walk back through what was typed either.
TEST(SecretField, TypingKeepsNoUndoByKey)
{
    QLineEdit field;
    kelvra::protectSecretField(&field);
    field.show();
    QTest::keyClicks(&field, QStringLiteral("ab"));
    QTest::keySequence(&field, QKeySequence::Undo);
    EXPECT_EQ(field.text(), QStringLiteral("ab"));
}
