#include "platform/DialogService.h"

#include "platform/ContextHelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTreeView>
#include <algorithm>

namespace {
QtDialogService &qtService()
{
    static QtDialogService s;
    return s;
}
DialogService *&current()
{
    static DialogService *s = nullptr;
    return s;
}

QWidget *parentOr(QWidget *p) { return p ? p : QApplication::activeWindow(); }

// The narrowest a message or input box is.
constexpr int MinBoxWidth = 320;

// The width of a box's title with what stands beside it: the frame's icon
// and its three buttons, each about as wide as the title bar is high, on
// one side, and as much on the other, where the title is centred. Window
// managers mostly draw titles in bold.
int titleWidth(const QWidget *box)
{
    int width = 0;
    for (QFont font : {box->font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
        font.setBold(true);
        const QFontMetrics fm(font);
        const int bar = std::max(box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box), fm.height() * 3 / 2);
        width = std::max(width, fm.horizontalAdvance(box->windowTitle()) + 6 * bar);
    }
    return width;
}

// The widest a box is: the screen's available width, with room for the
// window's frame.
int screenWidth(const QWidget *box)
{
    const QScreen *screen = box->screen();
    return screen ? screen->availableGeometry().width() * 9 / 10 : QWIDGETSIZE_MAX;
}

// Keeps a box wide enough for its title, for what one of its controls needs
// ('need', 0 for nothing) and for MinBoxWidth, within the screen. The box
// fits itself to its controls when shown, so the width goes on that control,
// which spans the box.
void fitWidth(QWidget *box, QWidget *spanning, int need)
{
    const QMargins m = box->layout() ? box->layout()->contentsMargins() : QMargins();
    const int chrome = m.left() + m.right();
    const int width = std::max({MinBoxWidth, titleWidth(box), need + chrome});
    spanning->setMinimumWidth(std::min(width, screenWidth(box)) - chrome);
}

// The width a line edit needs to show a text whole: the text, the edit's
// margins and frame, and room for the cursor.
int editWidth(const QLineEdit *edit, const QString &text)
{
    const QFontMetrics fm(edit->font());
    const QMargins margins = edit->textMargins();
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    frame.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit) : 0;
    const QSize contents(fm.horizontalAdvance(text) + margins.left() + margins.right() + 2 * fm.averageCharWidth(),
                         edit->sizeHint().height());
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, contents, edit).width();
}
} // namespace

DialogService &DialogService::instance()
{
    DialogService *s = current();
    return s ? *s : qtService();
}

DialogService *DialogService::setInstance(DialogService *service)
{
    DialogService *old = current();
    current() = service;
    return old;
}

QStringList DialogService::QtFilters(const QString &classicFilter)
{
    QStringList out;
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses of the description.
        if (desc.endsWith(QLatin1Char(')')) && desc.contains(QLatin1Char('(')))
            desc = desc.left(desc.lastIndexOf(QLatin1Char('('))).trimmed();
        out << QStringLiteral("%1 (%2)").arg(desc, patterns.trimmed());
    }
    if (out.isEmpty() && !classicFilter.isEmpty())
        out << classicFilter;
    return out;
}

namespace {
// Whether a dialog of this help context offers help.
bool offersHelp(int helpContext) { return helpContext > 0 && ContextHelp::Available(); }

// A dialog's Help button and F1 open the help at its context.
void wireHelp(QAbstractButton *help, QWidget *from, int helpContext)
{
    QObject::connect(help, &QAbstractButton::clicked, from, [from, helpContext] { ContextHelp::Request(from, helpContext); });
    ContextHelp::AddF1(from, helpContext);
}

// A Help button that leaves the box open (the button box would otherwise
// close it as it does for every button).
void addHelp(QMessageBox &box, int helpContext)
{
    QAbstractButton *help = box.addButton(QMessageBox::Help);
    if (auto *buttons = box.findChild<QDialogButtonBox *>())
        QObject::disconnect(help, nullptr, buttons, nullptr);
    wireHelp(help, &box, helpContext);
}

// A message box whose Escape and close box may have no answer: such a box is
// answered by one of its buttons only (QMessageBox would take its button of
// the reject role, Abort say, for both).
class AnsweredBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;
    bool buttonsOnly = false;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (buttonsOnly && e->matches(QKeySequence::Cancel))
            return e->accept();
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent *e) override
    {
        if (buttonsOnly)
            return e->ignore();
        QMessageBox::closeEvent(e);
    }
};

struct BoxButton
{
    QMessageBox::StandardButton button;
    int code;
};

// The buttons of each style, and what Escape and the close box answer:
// Cancel where there is one, OK where it stands alone, No beside Yes alone;
// Abort, Retry, Ignore have no such way out (0).
struct ButtonStyle
{
    int style;
    QList<BoxButton> buttons;
    int escape;
};

const ButtonStyle &buttonStyle(int style)
{
    static const ButtonStyle kStyles[] = {
        {vb::vbOKOnly, {{QMessageBox::Ok, vb::vbOK}}, vb::vbOK},
        {vb::vbOKCancel, {{QMessageBox::Ok, vb::vbOK}, {QMessageBox::Cancel, vb::vbCancel}}, vb::vbCancel},
        {vb::vbAbortRetryIgnore,
         {{QMessageBox::Abort, vb::vbAbort}, {QMessageBox::Retry, vb::vbRetry}, {QMessageBox::Ignore, vb::vbIgnore}},
         0},
        {vb::vbYesNoCancel,
         {{QMessageBox::Yes, vb::vbYes}, {QMessageBox::No, vb::vbNo}, {QMessageBox::Cancel, vb::vbCancel}},
         vb::vbCancel},
        {vb::vbYesNo, {{QMessageBox::Yes, vb::vbYes}, {QMessageBox::No, vb::vbNo}}, vb::vbNo},
        {vb::vbRetryCancel, {{QMessageBox::Retry, vb::vbRetry}, {QMessageBox::Cancel, vb::vbCancel}}, vb::vbCancel},
    };
    for (const ButtonStyle &s : kStyles)
        if (s.style == style)
            return s;
    return kStyles[0];
}

int showMessageBox(const QString &prompt, int buttons, const QString &title, int helpContext, QWidget *parent)
{
    AnsweredBox box(parentOr(parent));
    box.setText(prompt);
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Ruvanta") : title);
    switch (buttons & 0x70) {
    case vb::vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vb::vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vb::vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vb::vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const ButtonStyle &style = buttonStyle(buttons & 0x7);
    const QList<BoxButton> &set = style.buttons;
    QMessageBox::StandardButtons std;
    for (const BoxButton &b : set)
        std |= b.button;
    box.setStandardButtons(std);
    const int def = (buttons & 0x300) >> 8;
    if (def < set.size())
        box.setDefaultButton(set[def].button);
    for (const BoxButton &b : set)
        if (b.code == style.escape)
            box.setEscapeButton(b.button);
    if (!style.escape) {
        box.buttonsOnly = true;
        // No close box on the frame, where the window manager allows.
        box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    }
    if (offersHelp(helpContext))
        addHelp(box, helpContext);
    if (auto *row = box.findChild<QDialogButtonBox *>())
        fitWidth(&box, row, 0);
    box.exec();
    const QAbstractButton *clicked = box.clickedButton();
    for (const BoxButton &b : set)
        if (clicked == box.button(b.button))
            return b.code;
    return set.size() == 1 ? vb::vbOK : vb::vbCancel;
}
} // namespace

int DialogService::MsgBoxHelp(const QString &prompt, int buttons, const QString &title, int, QWidget *parent)
{
    return MsgBox(prompt, buttons, title, parent);
}

int QtDialogService::MsgBox(const QString &prompt, int buttons, const QString &title, QWidget *parent)
{
    return showMessageBox(prompt, buttons, title, 0, parent);
}

int QtDialogService::MsgBoxHelp(const QString &prompt, int buttons, const QString &title, int helpContext,
                                QWidget *parent)
{
    return showMessageBox(prompt, buttons, title, helpContext, parent);
}

QString QtDialogService::InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                                  QWidget *parent)
{
    QInputDialog box(parentOr(parent));
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Ruvanta") : title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    box.minimumSizeHint();  // lays the box out now, so its margins are known
    // The proposed text shows whole.
    if (auto *edit = box.findChild<QLineEdit *>())
        fitWidth(&box, edit, editWidth(edit, defaultText));
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}

static FileDialogResult runFileDialog(const FileDialogOptions &o, bool save)
{
    QFileDialog dlg(parentOr(o.parent), o.title);
    if (offersHelp(o.helpContext))
        dlg.setOption(QFileDialog::DontUseNativeDialog); // a native dialog takes no Help button
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : (o.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    if (!o.initialFolder.isEmpty())
        dlg.setDirectory(o.initialFolder);
    const QStringList filters = DialogService::QtFilters(o.filter);
    if (!filters.isEmpty())
        dlg.setNameFilters(filters);
    if (!o.defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(o.defaultSuffix);
    if (!o.overwritePrompt)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!o.fileName.isEmpty())
        dlg.selectFile(o.fileName);
    // Qt's own dialog opens small: room for the places, the names and every column.
    const QFontMetrics fm(dlg.font());
    QSize size(std::max(dlg.sizeHint().width(), fm.averageCharWidth() * 150),
               std::max(dlg.sizeHint().height(), fm.height() * 30));
    if (const QScreen *sc = dlg.screen())
        size = size.boundedTo(sc->availableGeometry().size() * 9 / 10);
    dlg.resize(size);
    if (auto *split = dlg.findChild<QSplitter *>(QStringLiteral("splitter")))
        split->setSizes({fm.averageCharWidth() * 24, dlg.width()});
    if (auto *details = dlg.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = details->header();
        for (int c = 0; c < header->count(); ++c) {
            const QString name = header->model() ? header->model()->headerData(c, Qt::Horizontal).toString() : QString();
            header->resizeSection(c, std::max(header->sectionSize(c), fm.horizontalAdvance(name) + 3 * fm.averageCharWidth()));
        }
    }
    if (offersHelp(o.helpContext)) {
        // Added last: setting the accept mode resets the dialog's buttons.
        if (auto *box = dlg.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))) {
            QPushButton *help = box->addButton(QDialogButtonBox::Help);
            help->setObjectName(QStringLiteral("helpButton"));
            wireHelp(help, &dlg, o.helpContext);
        } else {
            ContextHelp::AddF1(&dlg, o.helpContext);
        }
    }
    FileDialogResult r;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return r;
    r.accepted = true;
    r.FileName = dlg.selectedFiles().constFirst();
    r.FileTitle = QFileInfo(r.FileName).fileName();
    return r;
}

FileDialogResult QtDialogService::ShowOpen(const FileDialogOptions &options) { return runFileDialog(options, false); }
FileDialogResult QtDialogService::ShowSave(const FileDialogOptions &options) { return runFileDialog(options, true); }

QString QtDialogService::BrowseFolder(const QString &title, const QString &initialFolder, QWidget *parent)
{
    return QFileDialog::getExistingDirectory(parentOr(parent), title, initialFolder);
}

bool DialogService::ShowPrinter(QPrinter *, int, QWidget *) { return false; }

bool QtDialogService::ShowPrinter(QPrinter *printer, int lastPage, QWidget *parent)
{
    if (!printer)
        return false;
    QPrintDialog dlg(printer, parentOr(parent));
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (lastPage > 0)
        dlg.setMinMax(1, lastPage);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dlg.exec() == QDialog::Accepted;
}
