/*
 * Lets the user edit one feed's memo in a modal dialog. setFeed hands in the feed, Display runs
 * Form_Load and then blocks in exec, and OK writes the trimmed text back to that feed. Form_Load
 * sizes and places the dialog, sets the labels, and turns CRLF into LF for the editor while
 * remembering whether to restore it. LimitedTextEdit caps typing and pasting at MaxLength. Every
 * way of closing goes through done, which saves the window position and releases the feed.
 */
#include "feed_library/frmMemo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

#include "feeds/clsFeedSheep.h"
#include "foundation/ErrorTrap.h"
#include "foundation/HelpContexts.h"
#include "foundation/mdlHelp.h"
#include "platform/TextTable.h"
#include "platform/Twips.h"

namespace {

const QString kModule = QStringLiteral("frmMemo");

// Texts by id with one column per language; ResGet picks the column for the user's language
// through TextTableGet.
const TextEntry kTexts[] = {
    {11, "Cancel", "Annuler"},
    {26, "OK", "OK"},
    {186, "Memo", "Mémo"},
};

// A multi-line text box that takes at most a given number of characters:
// typing or pasting beyond it is refused (a paste keeps what fits).
class LimitedTextEdit : public QPlainTextEdit
{
public:
    LimitedTextEdit(int limit, QWidget *parent) : QPlainTextEdit(parent), m_limit(limit) {}

protected:
    // Typing or pasting replaces the selection, so the selected characters count as free room:
    // with a limit of 10, a text of 8 and 3 selected, room is 5.
    int room() const { return m_limit - int(toPlainText().size()) + int(textCursor().selectedText().size()); }

    void keyPressEvent(QKeyEvent *e) override
    {
        const QString text = e->text();
        const bool inserts = !text.isEmpty() && (text.at(0).isPrint() || text == QLatin1String("\r")
                                                 || text == QLatin1String("\n") || text == QLatin1String("\t"));
        // Chords with Ctrl or Alt go through even when the box is full, so shortcuts still work;
        // Enter arrives as "\r" and counts as one character.
        if (inserts && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && room() < int(text.size())) {
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    void insertFromMimeData(const QMimeData *source) override
    {
        if (!source || !source->hasText())
            return;
        // room can be negative, because setPlainText in Form_Load does not go through this limit;
        // QString::left with a negative count returns the whole string, so the clamp to 0 is what
        // keeps a paste out.
        const int fits = std::max(0, room());
        insertPlainText(source->text().left(fits));
    }

private:
    int m_limit;
};

} // namespace

frmMemo::frmMemo(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmMemo"));
    setModal(true);
    m_txtMemo = new LimitedTextEdit(MaxLength, this);
    m_txtMemo->setObjectName(QStringLiteral("txtMemo"));
    m_txtMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_txtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab and Shift+Tab move between the controls as in every other text
    // field; only Enter types into the memo (a new line).
    m_txtMemo->setTabChangesFocus(true);
    // The memo on the light 3-D colour: a shade below the button face.
    QPalette p = m_txtMemo->palette();
    // darker(106) divides the button face's brightness by 1.06.
    p.setColor(QPalette::Base, palette().color(QPalette::Button).darker(106));
    m_txtMemo->setPalette(p);
    // Neither button answers Enter: Enter starts a new line in the memo.
    m_cmdOK = new QPushButton(this);
    m_cmdOK->setObjectName(QStringLiteral("cmdAction0"));
    m_cmdCancel = new QPushButton(this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdAction1"));
    // With no default or auto-default button, Enter reaches the memo instead of closing the
    // dialog.
    for (QPushButton *b : {m_cmdOK, m_cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { cmdAction_Click(0); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { cmdAction_Click(1); });
    const QScreen *screen = Twips::ScreenOf(this);
    // The width and height come from twips, but the height never drops below the button's size
    // hint, so the caption still fits on screens where 330 twips is too short.
    const QSize button(Twips::ToPixelsX(1455, screen), std::max(Twips::ToPixelsY(330, screen), m_cmdOK->sizeHint().height()));
    m_cmdOK->resize(button);
    m_cmdCancel->resize(button);
    mdlHelp::InstallContextHelp(this, HelpContext::FeedLibrary);
}

frmMemo::~frmMemo() = default;

QString frmMemo::ResGet(int id)
{
    QString language;
    ErrorTrap trap(kModule, QStringLiteral("ResGet"));
    // If the language cannot be read, the label is empty rather than a text in a guessed language.
    if (!trap.step([&] { language = clsGlobal().Language(); }))
        return {};
    return TextTableGet(kTexts, id, language);
}

// Strips only the space character from both ends; tabs and line breaks stay, unlike
// QString::trimmed. "  a b  " gives "a b", and all spaces give "".
QString frmMemo::TrimSpaces(const QString &text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

void frmMemo::setFeed(std::shared_ptr<clsFeedSheep> feed)
{
    m_feed = std::move(feed);
}

void frmMemo::Display()
{
    // The contents are loaded before exec shows the dialog; exec returns only after done has run.
    Form_Load();
    exec();
}

void frmMemo::Form_Load()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Load"));
    trap.step([&] { mdlHelp::SetHelpFile(m_global.HelpFile()); });
    // At its design size first, so a first opening is centred for that size.
    trap.step([&] {
        const QScreen *screen = Twips::ScreenOf(this);
        resize(Twips::ToPixelsX(DefaultWidth, screen), Twips::ToPixelsY(DefaultHeight, screen));
    });
    trap.step([&] { m_global.SetFormPosition(this, DefaultWidth, DefaultHeight); });
    trap.step([&] { GetLabels(); });
    trap.step([&] {
        // A feed without a memo, or no feed at all, opens an empty box.
        QString memo = m_feed ? m_feed->Memo().value_or(QString()) : QString();
        // A single CRLF in the stored memo makes OK turn every LF back into CRLF: "a\r\nb" is
        // shown as "a\nb" and saved again as "a\r\nb".
        m_crlf = memo.contains(QLatin1String("\r\n"));
        memo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_txtMemo->setPlainText(TrimSpaces(memo));
    });
    Form_Resize();
}

void frmMemo::GetLabels()
{
    ErrorTrap trap(kModule, QStringLiteral("GetLabels"));
    trap.step([&] {
        setWindowTitle(ResGet(186));
        m_cmdOK->setText(ResGet(26));
        m_cmdCancel->setText(ResGet(11));
    });
}

void frmMemo::cmdAction_Click(int index)
{
    ErrorTrap trap(kModule, QStringLiteral("cmdAction_Click"));
    // Only OK writes the memo; without a feed it writes nothing but the dialog is still accepted.
    if (index == 0)
        trap.step([&] {
            if (!m_feed)
                return;
            QString text = TrimSpaces(m_txtMemo->toPlainText());
            if (m_crlf)
                text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
            m_feed->setMemo(text);
        });
    if (index == 0)
        accept();
    else
        reject();
}

void frmMemo::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmMemo::Form_Resize()
{
    // A dialog too small for the rule keeps the parts that would go below nothing.
    const QScreen *screen = Twips::ScreenOf(this);
    // The layout rule works in twips. The memo takes the width less 120 and the height less 900
    // for the button row: a 4000 by 3000 dialog gives a 3880 by 2100 memo.
    const qint32 w = Twips::FromPixelsX(width(), screen);
    const qint32 h = Twips::FromPixelsY(height(), screen);
    if (w - 120 >= 0 && h - 900 >= 0)
        m_txtMemo->setGeometry(0, 0, Twips::ToPixelsX(w - 120, screen), Twips::ToPixelsY(h - 900, screen));
    // The buttons sit 40 twips below the memo. Cancel is 200 twips from the right edge, and OK
    // stands to its left with a 200-twip gap, since the extra 400 covers both margins.
    const int top = m_txtMemo->height() + Twips::ToPixelsY(40, screen);
    const int cancelLeft = width() - m_cmdCancel->width() - Twips::ToPixelsX(200, screen);
    const int okLeft = width() - m_cmdOK->width() - m_cmdCancel->width() - Twips::ToPixelsX(400, screen);
    if (cancelLeft >= 0)
        m_cmdCancel->move(cancelLeft, top);
    if (okLeft >= 0)
        m_cmdOK->move(okLeft, top);
}

void frmMemo::done(int result)
{
    // Escape, the close box and Cancel end here as OK does.
    SaveSettings();
    QDialog::done(result);
    // The feed is released after the dialog closes, so the dialog holds no feed between displays.
    m_feed.reset();
}

void frmMemo::SaveSettings()
{
    ErrorTrap trap(kModule, QStringLiteral("SaveSettings"));
    trap.step([&] { m_global.SaveFormPosition(this); });
}
