#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QAction;
class QTextBrowser;
class QToolBar;

// A help window: one page at a time in a text browser, with the commands
// Back, Forward and Contents on a tool bar (Alt+Left and Alt+Right too), and
// the links between pages. Only links to local pages are followed; any other
// link is ignored, so the help never leaves its own pages.
//
// The window stays usable while a modal dialog is up: it is attached to the
// topmost modal dialog (shown above it and not blocked by it) when it is
// opened from the dialog or when a dialog comes up while it is open, and let
// go again when that dialog closes. Closing the window only hides it, so the
// next opening keeps the pages visited.
class HelpBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget *parent = nullptr);
    ~HelpBrowser() override;

    // Captions of the three commands, in the program's language.
    void setCaptions(const QString &back, const QString &forward, const QString &contents);
    // The page the Contents command opens.
    void setContentsPage(const QUrl &page);
    QUrl contentsPage() const { return m_contents; }

    // Shows 'page' and brings the window up, in front. When it was closed,
    // the window opens beside 'from' (the window help was asked from), so
    // that it leaves that window in view; an open window stays where it is.
    void showPage(const QUrl &page, QWidget *from = nullptr);
    // The page on show.
    QUrl source() const;

    void back();
    void forward();
    void showContents();

    QTextBrowser *browser() const { return m_browser; }
    QAction *backAction() const { return m_back; }
    QAction *forwardAction() const { return m_forward; }
    QAction *contentsAction() const { return m_home; }
    // The modal dialog the window is attached to (none when there is none).
    QWidget *attachedTo() const { return m_owner; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void followLink(const QUrl &link);
    void present(QWidget *from);
    void placeBeside(const QWidget *from);
    void attachTo(QWidget *dialog);
    static QWidget *topModal(const QWidget *except);

    QTextBrowser *m_browser = nullptr;
    QToolBar *m_bar = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
    QAction *m_home = nullptr;
    QUrl m_contents;
    QPointer<QWidget> m_owner;
    QSize m_wanted;  // the size to open at: the default, or the user's own
    QSize m_placed;  // the size given at the last opening
};
