/*
 * Gives the plain main window the object name start-up looks for and deletes it on close. When
 * displayed, it shows titled with the application name; it records each options action it
 * receives.
 */
#include "foundation/PlainMainWindow.h"

#include <QCoreApplication>

#include "foundation/clsGlobal.h"

PlainMainWindow::PlainMainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName("frmMain");
    setAttribute(Qt::WA_DeleteOnClose);
}

void PlainMainWindow::Display()
{
    clsGlobal global;
    setWindowTitle(global.AppName());
    resize(800, 600);
    show();
    QCoreApplication::processEvents();
}

void PlainMainWindow::HandleRefreshOptions(const QString &sOptionRefreshType)
{
    mReceived.append(sOptionRefreshType);
}
