// One main for every test program: a QApplication on the offscreen platform, and a fresh
// HOME (with Documents) for each test so no test ever touches the developer's files.

#include "foundation/platform/sanitizer_options.h"
#include "support/temp_home.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    kelvra::test::installTempHomePerTest();
    // The theme preview's web engine, loaded later from its module, needs its OpenGL
    // contexts shared from before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("KelvraTest"));
    QApplication::setApplicationName(QStringLiteral("kelvra_pos_tests"));
    return RUN_ALL_TESTS();
}
