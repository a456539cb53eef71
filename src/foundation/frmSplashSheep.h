#pragma once

#include <QWidget>

class QLabel;

// The borderless splash window shown while start-up chooses the feed
// database: the splash picture, the application name and the version.
// One shared instance, released when it unloads.
class frmSplashSheep : public QWidget
{
    Q_OBJECT

public:
    // The shared instance, created on first use.
    static frmSplashSheep *Instance();
    // The shared instance when one exists, else null.
    static frmSplashSheep *Current();

    // Shows the window without waiting (runs Form_Load first).
    void Display();
    // Hides the window, lets pending messages run and releases the instance.
    void Form_Unload();

    void GetLabels();
    void CenterForm();

    QLabel *lblRuvantaLabel() const { return lblRuvanta; }
    QLabel *lblVersionLabel() const { return lblVersion; }

private:
    explicit frmSplashSheep(QWidget *parent = nullptr);
    ~frmSplashSheep() override;

    void Form_Load();
    static QPixmap SplashPicture(const QSize &size);

    QLabel *picSplash = nullptr;
    QLabel *lblRuvanta = nullptr;
    QLabel *lblVersion = nullptr;

    static frmSplashSheep *sInstance;
};
