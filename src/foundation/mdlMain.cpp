#include "foundation/mdlMain.h"

#include <QApplication>
#include <QMainWindow>

namespace mdlMain {

int Main(QApplication &app)
{
    QCoreApplication::setOrganizationName("Tarnholm");
    QCoreApplication::setApplicationName("Ruvanta");
    QMainWindow w;
    w.setWindowTitle("Ruvanta");
    w.show();
    return app.exec();
}

} // namespace mdlMain
