#pragma once
// A fixture that applies a theme for the test and puts the application's look back after,
// so other widget tests see what they expect.

#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <gtest/gtest.h>

namespace kelvra::test {

class ThemedWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        m_font = QApplication::font();
        m_style = QApplication::style()->name();
    }
    void TearDown() override
    {
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
        if (QApplication::style()->name() != m_style)
            QApplication::setStyle(m_style);
    }
    void useTheme(const AppTheme &theme) { applyTheme(*qApp, theme); }

private:
    QString m_sheet;
    QPalette m_palette;
    QFont m_font;
    QString m_style;
};

} // namespace kelvra::test
