#pragma once

#include <QMainWindow>
#include <QString>

// The main window start-up opens while no other main window is registered:
// an empty window that offers what start-up, the options dialog and the
// abort routine use of a main window.
class PlainMainWindow : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)

public:
    explicit PlainMainWindow(QWidget *parent = nullptr);

    QString Tag() const { return mTag; }
    void setTag(const QString &tag) { mTag = tag; }

    Q_INVOKABLE void Display();
    Q_INVOKABLE void HandleRefreshOptions(const QString &sOptionRefreshType);

    // The actions received, oldest first.
    QStringList ReceivedActions() const { return mReceived; }

private:
    QString mTag;
    QStringList mReceived;
};
