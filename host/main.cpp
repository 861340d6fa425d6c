#include "app_main.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> root;
    QStringList args = QCoreApplication::arguments().mid(1);
    auto task = [&]() -> QCoro::Task<> { root = co_await kelvra::appMain(args); root->show(); }();
    return app.exec();
}
