#include "foundation/mdlHelp.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace mdlHelp {

namespace {
QString &helpFile()
{
    static QString path;
    return path;
}
} // namespace

void SetHelpFile(const QString &path) { helpFile() = path; }

QString HelpFile() { return helpFile(); }

QString ContextPage(const QString &file, int contextId)
{
    if (file.isEmpty())
        return {};
    const QFileInfo info(file);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('/')
           + QString::number(contextId) + QStringLiteral(".html");
}

void ShowHelpContext(QWidget *parent, int contextId)
{
    const QString page = ContextPage(helpFile(), contextId);
    if (page.isEmpty() || !QFileInfo::exists(page))
        return;
    static QPointer<QTextBrowser> viewer;
    if (!viewer) {
        viewer = new QTextBrowser;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setObjectName("HelpViewer");
        viewer->resize(640, 480);
    }
    Q_UNUSED(parent);
    viewer->setSource(QUrl::fromLocalFile(page));
    viewer->setWindowTitle(viewer->documentTitle());
    viewer->show();
    viewer->raise();
}

} // namespace mdlHelp
