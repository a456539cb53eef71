#include <QApplication>

#include "foundation/mdlMain.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return mdlMain::Main(app);
}
