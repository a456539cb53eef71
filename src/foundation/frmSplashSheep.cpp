/*
 * Shows a borderless splash window with a picture, the application name and the version, kept as
 * one shared instance in sInstance. Display fills and centres it before showing it, without
 * waiting. Form_Unload hides it, lets pending events run and closes it, which deletes it. Each
 * step runs inside ErrorTrap, and a failing step stops the steps after it.
 */
#include "foundation/frmSplashSheep.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "foundation/ErrorTrap.h"
#include "foundation/clsGlobal.h"

namespace {

// Places and sizes in pixels: the window's twips layout at 15 twips a pixel.
constexpr QSize kWindowSize(595, 396);      // 8925 x 5940
constexpr QRect kPicture(3, 3, 589, 390);    // 45,45 8835 x 5850
constexpr QRect kNameLabel(6, 6, 226, 57);   // 90,90 3390 x 855
constexpr QRect kVersionLabel(216, 42, 315, 16); // 3240,630 4725 x 240

// Grows a label's box so its text is never cut (a substitute font may be
// wider than the one the layout was drawn for).
void fitLabel(QLabel *label, const QRect &box, bool centred)
{
    // The box only grows, never shrinks. A centred box widens about its middle, clamped at the
    // window's left edge. For example, a 226-pixel box at left 6 with a 260-pixel hint gets extra
    // 34 and left max(0, 6 - 17) = 0.
    QRect r = box;
    const QSize hint = label->sizeHint();
    if (hint.width() > r.width()) {
        const int extra = hint.width() - r.width();
        r.setWidth(hint.width());
        if (centred)
            r.moveLeft(qMax(0, box.left() - extra / 2));
    }
    if (hint.height() > r.height())
        r.setHeight(hint.height());
    label->setGeometry(r);
}

} // namespace

// Cleared both by Form_Unload and by the destructor, so Instance() after an unload builds a new
// window.
frmSplashSheep *frmSplashSheep::sInstance = nullptr;

frmSplashSheep *frmSplashSheep::Instance()
{
    if (!sInstance)
        sInstance = new frmSplashSheep;
    return sInstance;
}

frmSplashSheep *frmSplashSheep::Current() { return sInstance; }

frmSplashSheep::frmSplashSheep(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("frmSplashSheep");
    setWindowTitle("frmSplash");
    // close() deletes the window, so pointers to it must not be kept past Form_Unload.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWindowSize);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(pal);

    picSplash = new QLabel(this);
    picSplash->setObjectName("picSplash");
    picSplash->setGeometry(kPicture);
    picSplash->setScaledContents(true);

    lblRuvanta = new QLabel(this);
    lblRuvanta->setObjectName("lblRuvanta");
    lblRuvanta->setAlignment(Qt::AlignCenter);
    lblRuvanta->setAttribute(Qt::WA_TranslucentBackground);
    QFont nameFont;
    nameFont.setFamilies({"Impact", "Anton", "DejaVu Sans Condensed", "Sans Serif"});
    nameFont.setPointSizeF(36);
    nameFont.setBold(true);
    nameFont.setItalic(true);
    lblRuvanta->setFont(nameFont);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setAttribute(Qt::WA_TranslucentBackground);
    QFont versionFont;
    versionFont.setFamilies({"MS Sans Serif", "DejaVu Sans", "Sans Serif"});
    versionFont.setPointSizeF(9.75);
    versionFont.setBold(true);
    lblVersion->setFont(versionFont);
    for (QLabel *l : {lblRuvanta, lblVersion}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
    }
}

frmSplashSheep::~frmSplashSheep()
{
    if (sInstance == this)
        sInstance = nullptr;
}

QPixmap frmSplashSheep::SplashPicture(const QSize &size)
{
    const QString file = clsGlobal().AppPath() + QStringLiteral("Pictures/Splash.png");
    QPixmap picture;
    // A file that is missing or fails to load falls back to the drawn picture instead of leaving
    // the label empty.
    if (QFileInfo::exists(file) && picture.load(file))
        return picture;
    // Without the picture file: a sky over a pasture.
    picture = QPixmap(size);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0.0, QColor(70, 110, 160));
    sky.setColorAt(0.62, QColor(170, 200, 225));
    // Two gradient stops one hundredth apart draw a sharp horizon between sky and pasture.
    sky.setColorAt(0.63, QColor(110, 150, 70));
    sky.setColorAt(1.0, QColor(60, 100, 40));
    p.fillRect(picture.rect(), sky);
    return picture;
}

void frmSplashSheep::Display()
{
    Form_Load();
    show();
    raise();
}

void frmSplashSheep::Form_Load()
{
    ErrorTrap trap("frmSplashSheep", "Form_Load");
    // Each step returns false when its code failed, and Form_Load then stops with the window as
    // far as it got.
    if (!trap.step([&] { picSplash->setPixmap(SplashPicture(kPicture.size())); }))
        return;
    if (!trap.step([&] { CenterForm(); }))
        return;
    if (!trap.step([&] { GetLabels(); }))
        return;
    // The window is centred again once the labels are set.
    trap.step([&] { CenterForm(); });
}

void frmSplashSheep::GetLabels()
{
    ErrorTrap trap("frmSplashSheep", "GetLabels");
    clsGlobal global;
    // The trailing space is part of the name's text.
    if (!trap.step([&] {
            lblRuvanta->setText(global.AppName() + QLatin1Char(' '));
            fitLabel(lblRuvanta, kNameLabel, true);
        }))
        return;
    trap.step([&] {
        lblVersion->setText(QStringLiteral("Version ") + global.CurrentVersion());
        fitLabel(lblVersion, kVersionLabel, false);
    });
}

void frmSplashSheep::CenterForm()
{
    ErrorTrap trap("frmSplashSheep", "CenterForm");
    trap.step([&] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect s = screen->geometry();
        move(s.x() + s.width() / 2 - width() / 2, s.y() + s.height() / 2 - height() / 2);
    });
}

void frmSplashSheep::Form_Unload()
{
    ErrorTrap trap("frmSplashSheep", "Form_Unload");
    trap.step([&] { hide(); });
    trap.step([&] { QCoreApplication::processEvents(); });
    trap.step([&] {
        // The instance is released before close(), so code run from here on cannot reach the
        // window being deleted.
        if (sInstance == this)
            sInstance = nullptr;
        close(); // deletes the window
    });
}
