/*
 * Keeps one top-level preview window alive through a static guarded pointer. Instance creates the
 * window on demand, Current only looks at the pointer, and the destructor clears it, so a window
 * deleted on close is rebuilt by the next Instance call. PrintPreview runs the first-time load
 * (size, place, labels) only once and after that only refreshes the title. Every step runs inside
 * an ErrorTrap named after the routine. Closing saves the window's position once, through
 * Form_Unload, before the close is accepted.
 */
#include "reports/frmPrintPreview.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "foundation/ErrorTrap.h"
#include "platform/Twips.h"
#include "shared/ReportView.h"
#include "shared/frmGraphic.h"

namespace {

const QString kModule = QStringLiteral("frmPrintPreview");

QPointer<frmPrintPreview> &instanceRef()
{
    // A QPointer becomes null by itself when the widget is destroyed, so a stale window is never
    // handed out even before the destructor below runs.
    static QPointer<frmPrintPreview> instance;
    return instance;
}

} // namespace

frmPrintPreview *frmPrintPreview::Instance()
{
    if (!instanceRef())
        instanceRef() = new frmPrintPreview();
    return instanceRef();
}

frmPrintPreview *frmPrintPreview::Current() { return instanceRef(); }

frmPrintPreview::frmPrintPreview() : QWidget(nullptr, Qt::Window)
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Initialize"));
    setObjectName(QStringLiteral("frmPrintPreview"));
    // Closing therefore deletes the window; the next Instance call builds a new one with m_loaded
    // false, so it is sized and placed again.
    setAttribute(Qt::WA_DeleteOnClose);
    trap.step([&] {
        m_view = new ReportView(this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        const frmGraphic::ImageList &file = frmGraphic::Instance().imgListFile();
        if (file.Keys().contains(QStringLiteral("PrintPreview")))
            setWindowIcon(file.Picture(QStringLiteral("PrintPreview")));
    });
}

frmPrintPreview::~frmPrintPreview()
{
    // Only the registered window clears the pointer, so destroying some other instance cannot drop
    // the live one.
    if (instanceRef() == this)
        instanceRef() = nullptr;
}

void frmPrintPreview::setReportName(const QString &sReportName)
{
    ErrorTrap trap(kModule, QStringLiteral("ReportName[PropertyLet]"));
    trap.step([&] { m_reportName = sReportName; });
}

void frmPrintPreview::Form_Load()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Load"));
    // This is set before the steps run, so even when one of them fails, later PrintPreview calls
    // do not load again.
    m_loaded = true;
    trap.step([&] { setWindowState(Qt::WindowNoState); });
    // At its design size first, so a first opening is centred for that size.
    trap.step([&] {
        const QScreen *screen = Twips::ScreenOf(this);
        resize(Twips::ToPixelsX(DefaultWidth, screen), Twips::ToPixelsY(DefaultHeight, screen));
    });
    trap.step([&] { m_global.SetFormPosition(this, DefaultWidth, DefaultHeight); });
    trap.step([&] { GetLabels(); });
}

void frmPrintPreview::GetLabels()
{
    ErrorTrap trap(kModule, QStringLiteral("GetLabels"));
    trap.step([&] {
        const QString language = m_global.Language();
        // Any other language leaves the title as it was.
        if (language == QLatin1String("English"))
            setWindowTitle(QStringLiteral("Report"));
        else if (language == QLatin1String("French"))
            setWindowTitle(QStringLiteral("Rapport"));
    });
}

void frmPrintPreview::PrintPreview()
{
    ErrorTrap trap(kModule, QStringLiteral("PrintPreview"));
    if (!m_loaded)
        Form_Load();
    else
        GetLabels();  // the language may have changed since the last report
    // A report that cannot be rendered leaves the window without a report
    // rather than with the previous one.
    m_view->ShowReport(m_reportName, trap);
    trap.step([&] {
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
    });
    trap.step([&] {
        show();
        raise();
        activateWindow();
    });
}

void frmPrintPreview::Form_Unload()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Unload"));
    // Set first, so a second close event does not save the position twice.
    m_unloaded = true;
    trap.step([&] { m_global.SaveFormPosition(this); });
}

void frmPrintPreview::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded)
        Form_Unload();
    event->accept();
}
