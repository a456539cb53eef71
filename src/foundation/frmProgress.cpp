/*
 * Builds and drives the progress window shared by the whole program. The static functions keep one
 * instance in g_instance, and a progress type in g_pendingType that outlives any window.
 * ProgressRefresh adds to the value and marks the bar and status line stale; showAndPaint brings
 * them up to date at most once per kPaintIntervalMs unless forced. Wait and cmdCancel_Click hide
 * the bar and show a message instead. The cancel flag is only read back through Cancel(), so the
 * running operation must let events run and poll it. Texts come from kTexts in the language
 * clsGlobal reports.
 */
#include "foundation/frmProgress.h"

#include "foundation/clsGlobal.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <array>
#include <climits>

namespace {

frmProgress *g_instance = nullptr;
// Survives unload, so a type set while no window exists still reaches the next window built.
QString g_pendingType;

// Repaints of the running bar are spaced out: a bar redrawn for every one of
// many thousand combinations would take longer than the balancing itself.
constexpr qint64 kPaintIntervalMs = 40;

// One text in both languages, looked up by id; GetLabels takes the ids of a type at an offset of 0
// or 10.
struct ProgressText
{
    int id;
    const char *french;
    const char *english;
};

constexpr std::array<ProgressText, 11> kTexts = {{
    {1, "Formulation des Rations", "Balancing Rations"},
    {2, "Progrès des formulations", "Balancing progress"},
    {3, "Formulation de la ration ", "Balancing ration "},
    {4, "Annuler", "Cancel"},
    {5, " de ", " of "},
    {11, "Affichage des Rations", "Displaying Rations"},
    {12, "Progrès de l'affichage", "Display progress"},
    {13, "Affichage de la ration ", "Displaying ration "},
    {20, "Engin de formulation", "Balancing Engine"},
    {21, "Initialisation de l'engin de formulation, patientez S.V.P.",
     "Balancing engine initialization, please wait."},
    {22, "Patientez pendant que l'engin de formulation termine l'opération courante.",
     "Wait while the balancing engine resumes pending operation."},
}};

// Converts twips to pixels at the widget's horizontal DPI, rounded to the nearest pixel. For
// example, 5955 twips at 96 dpi gives (571680 + 720) / 1440 = 397.
int px(int twips, const QWidget *w)
{
    const int dpi = w ? w->logicalDpiX() : 96;
    return (twips * dpi + 720) / 1440;
}

} // namespace

frmProgress *frmProgress::instance()
{
    // The window has no parent and is built hidden; it is deleted only by unload.
    if (!g_instance)
        g_instance = new frmProgress();
    return g_instance;
}

frmProgress *frmProgress::existing() { return g_instance; }

void frmProgress::unload()
{
    g_pendingType.clear();
    if (!g_instance)
        return;
    // g_instance is cleared before events run and before delete, so neither the destructor nor
    // code run by processEvents reaches the window being discarded.
    frmProgress *w = g_instance;
    g_instance = nullptr;
    w->hide();
    QCoreApplication::processEvents();
    delete w;
}

void frmProgress::setPendingProgressType(const QString &sNewValue)
{
    g_pendingType = sNewValue;
    if (g_instance)
        g_instance->setProgressType(sNewValue);
}

QString frmProgress::pendingProgressType() { return g_pendingType; }

frmProgress::frmProgress()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_global(std::make_unique<clsGlobal>())
    , m_progressType(g_pendingType)
{
    setObjectName("frmProgress");
    setWindowTitle("Balancing engine progress");
    setFixedSize(px(5955, this), px(1320, this));
    setCursor(Qt::WaitCursor);

    picProgressBar = new QFrame(this);
    picProgressBar->setGeometry(0, 0, width(), height());
    picProgressBar->setAutoFillBackground(true);
    QPalette pal = picProgressBar->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Text));
    picProgressBar->setPalette(pal);

    lblOperation = new QLabel("Progress", picProgressBar);
    lblStatus = new QLabel(picProgressBar);
    lblStatus->setGeometry(px(1755, this), px(135, this), px(4005, this), px(195, this));
    lblStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeOperation(135);

    ProgressBar = new QProgressBar(picProgressBar);
    ProgressBar->setGeometry(px(135, this), px(405, this), px(5685, this), px(330, this));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    cmdCancel = new QPushButton("&Cancel", picProgressBar);
    cmdCancel->setGeometry(px(2160, this), px(810, this), px(1365, this), px(375, this));
    cmdCancel->setDefault(true);
    cmdCancel->setCursor(Qt::ArrowCursor);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    CenterForm();
    GetLabels();
}

frmProgress::~frmProgress()
{
    if (g_instance == this)
        g_instance = nullptr;
}

QString frmProgress::ResGet(int id) const
{
    const QString language = m_global->Language();
    const bool french = language == QLatin1String("French");
    // Any language other than French or English gets empty texts, as does an id not in kTexts.
    if (!french && language != QLatin1String("English"))
        return QString();
    for (const ProgressText &t : kTexts)
        if (t.id == id)
            return QString::fromUtf8(french ? t.french : t.english);
    return QString();
}

void frmProgress::GetLabels()
{
    int base = 0;
    if (m_progressType == QLatin1String("Engine"))
        base = 0;
    else if (m_progressType == QLatin1String("Results"))
        base = 10;
    else
        return;
    setWindowTitle(ResGet(base + 1));
    lblOperation->setText(ResGet(base + 2));
    lblOperation->adjustSize();
    lblStatus->setText(ResGet(base + 3));
    cmdCancel->setText(ResGet(4));
}

void frmProgress::CenterForm()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect r = screen->geometry();
    move(r.width() / 2 - width() / 2, r.height() / 2 - height() / 2);
}

void frmProgress::placeOperation(int topTwips)
{
    m_operationTop = topTwips;
    lblOperation->move(px(135, this), px(topTwips, this));
    lblOperation->adjustSize();
}

void frmProgress::setProgressType(const QString &sNewValue)
{
    m_progressType = sNewValue;
    // Makes valueStatus rebuild its cached texts for the new type.
    m_statusTextsKnown = false;
}

void frmProgress::setMax(qint64 lNewValue)
{
    m_max = lNewValue;
    updateBar();
}

void frmProgress::updateBar()
{
    // The bar counts in int; a larger count is shown to scale.
    if (m_max <= INT_MAX) {
        ProgressBar->setMaximum(int(qMax<qint64>(m_max, 0)));
        ProgressBar->setValue(int(qBound<qint64>(0, m_value, qMax<qint64>(m_max, 0))));
    } else {
        ProgressBar->setMaximum(1000000);
        ProgressBar->setValue(int(double(qBound<qint64>(0, m_value, m_max)) / double(m_max) * 1000000.0));
    }
}

void frmProgress::ProgressRefresh(qint64 lIncrement)
{
    // A maximum of 10 or less ignores refreshes: the value does not move and nothing is shown.
    if (m_max <= 10)
        return;
    m_value += lIncrement;
    // The bar and the status line follow the value when the window is
    // painted: a long run refreshes many thousand times between two paints.
    m_statusFollowsValue = true;
    m_widgetsStale = true;
    // A paint is forced on the last step or on a zero increment, so the final state always shows,
    // whatever the throttle.
    showAndPaint(m_value >= m_max || lIncrement == 0);
}

QString frmProgress::valueStatus() const
{
    // The texts around the numbers stay those of the window's first step.
    if (!m_statusTextsKnown) {
        m_statusPrefix.clear();
        if (m_progressType == QLatin1String("Engine"))
            m_statusPrefix = ResGet(3);
        else if (m_progressType == QLatin1String("Results"))
            m_statusPrefix = ResGet(13);
        // The prefix and " of " are computed once per type, until setProgressType clears
        // m_statusTextsKnown.
        m_statusPrefix += QLatin1Char(' ');
        m_statusOf = ResGet(5);
        m_statusTextsKnown = true;
    }
    return m_statusPrefix + QString::number(m_value) + m_statusOf + QString::number(m_max);
}

void frmProgress::syncWidgets()
{
    if (!m_widgetsStale)
        return;
    m_widgetsStale = false;
    updateBar();
    if (m_statusFollowsValue)
        lblStatus->setText(valueStatus());
}

void frmProgress::Wait()
{
    setWindowTitle(ResGet(20));
    lblOperation->setText(ResGet(21));
    syncWidgets();
    m_statusFollowsValue = false;
    lblStatus->setText(QString());
    placeOperation(335);
    ProgressBar->hide();
    showAndPaint(true);
}

void frmProgress::showAndPaint(bool force)
{
    const bool wasVisible = isVisible();
    if (!wasVisible)
        show();
    // The first show always paints; after that, paints closer together than kPaintIntervalMs are
    // skipped unless forced.
    if (!force && wasVisible && m_lastPaint.isValid() && m_lastPaint.elapsed() < kPaintIntervalMs)
        return;
    syncWidgets();
    repaint();
    m_lastPaint.start();
}

void frmProgress::cmdCancel_Click()
{
    // Only flags the request; the running operation stops when it next reads Cancel().
    m_cancel = true;
    // The operation line moves down only from its first position, so a second click or a click
    // after Wait leaves it in place.
    if (m_operationTop == 135)
        placeOperation(335);
    ProgressBar->hide();
    syncWidgets();
    m_statusFollowsValue = false;
    lblStatus->setText(QString());
    lblOperation->setText(ResGet(22));
    lblOperation->adjustSize();
    lblOperation->raise();
}

QString frmProgress::operationText() const { return lblOperation->text(); }
QString frmProgress::statusText() const
{
    // While a paint is pending, returns the text the next paint will put in the status line.
    return m_statusFollowsValue && m_widgetsStale ? valueStatus() : lblStatus->text();
}
QString frmProgress::cancelText() const { return cmdCancel->text(); }
bool frmProgress::barVisible() const { return !ProgressBar->isHidden(); }
