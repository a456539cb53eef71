/*
 * Builds and runs the modal blend dialog. The user picks a blend type and two feeds of the
 * dialog's feed type, then enters either two as-fed percentages or a target that lies between the
 * feeds' values. The dialog then asks clsFeedSheep::Blend to store the new feed and passes its key
 * and name to the receiver. Display sets the caption, loads the offered blend types and runs the
 * dialog. Each change of blend type reloads both feed lists from the database, resets the inputs
 * and their units, and recomputes the target's range. For target blends the feeds' values are
 * cached in m_feedValues by feed key, and a static pointer holds the dialog that is currently
 * alive.
 */
#include "feeds/blending/frmBlend.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <vector>

#include "feeds/blending/IBlendReceiver.h"
#include "feeds/blending/mdlBlend.h"
#include "feeds/clsFeedSheep.h"
#include "feeds/mdlFeedKey.h"
#include "foundation/ErrorTrap.h"
#include "foundation/clsDataProvider.h"
#include "foundation/HelpContexts.h"
#include "foundation/mdlHelp.h"
#include "platform/Collation.h"
#include "platform/ImageCombo.h"
#include "platform/NumericSpin.h"
#include "platform/TextTable.h"
#include "platform/Twips.h"
#include "platform/VbFormat.h"

namespace {

const QString kModule = QStringLiteral("frmBlend");
// Default outer size of the window, and the fixed size of its inside, in twips.
constexpr int kDefaultWidth = 11220;
constexpr int kDefaultHeight = 4425;
constexpr int kClientWidth = 11100;
constexpr int kClientHeight = 4020;
// The right edge of the widest row (the units behind the fields).
constexpr int kRightMargin = 10875;

// Texts by id in English and French; ResGet looks them up in the user's language, and the code
// below uses the ids directly.
const TextEntry kTexts[] = {
    {1, "ME", "EM"},
    {2, "CP", "PB"},
    {9, "Feed", "Aliment"},
    {11, "Cancel", "Annuler"},
    {12, "Help", "Aide"},
    {19, "Forage", "Fourrage"},
    {23, "Blend", "Mélanger"},
    {117, "percentages of selected feed (As Fed)", "de proportions prédéterminées des aliments sélectionnés (TQS)"},
    {118, "target metabolizable energy concentration (100%DM)",
     "de la teneur en énergie métabolisable ciblée (100%MS)"},
    {125, "target crude protein percentage (100%DM)", "du pourcentage de protéine brute ciblé (100%MS)"},
    {135, "Target ME", "EM ciblée"},
    {184, "Blend Feed", "Mélange d'aliments"},
    {185, "Blend according to", "Mélanger en fonction"},
    {221, "Target CP", "PB ciblée"},
    {277, "Energy supplement", "Supplément énergétique"},
    {279, "Protein supplement", "Supplément protéique"},
    {281, "Mineral supplement", "Supplément minéral"},
    {325, "Creation of a new", "Création d'un nouveau"},
};

// The word that ends the caption, per feed type.
struct TypeWord
{
    const char *feedType;
    int text;
};
// A feed type with no entry leaves the caption's last word empty.
const TypeWord kTypeWords[] = {{"Forage", 19}, {"Energy", 277}, {"Protein", 279}, {"Mineral", 281}};

// What each blend type shows and lists. The value column comes from this
// table only, never from outside input.
struct BlendTypeRow
{
    int listText;             // entry of the blend-type list
    const char *valueColumn;  // the feeds' value proportioned on; none for percentages
    int nutrientText;         // heading of the inputs
    int targetText;           // caption of the target
    bool perKg;               // a value per kg of dry matter, shown per lb in US units
    const char *unitMetric;   // unit of the inputs and target
    const char *unitUS;
    bool mineralToo;          // offered for mineral feeds
};
// Indexed by blend type, so the rows must follow mdlBlend's type numbers: percentages, target ME,
// target CP. For mineral feeds the list stops at the first row whose mineral flag is off, so only
// the leading rows can be offered to them.
const BlendTypeRow kBlendTypes[mdlBlend::BlendTypeCount] = {
    {117, nullptr, 0, 0, false, "%", "%", true},
    {118, "EM", 1, 135, true, "Mcal/kg", "Mcal/lb", false},
    {125, "CP", 2, 221, false, "%", "%", false},
};

// Percentage inputs: their limits and step. Value inputs: wide enough for any
// stored value (urea holds 281 % CP).
constexpr double kPercentMin = 1;
constexpr double kPercentMax = 99;
constexpr double kPercentStep = 0.5;
constexpr double kValueMin = 0;
constexpr double kValueMax = 1000;
// The target moves in hundredths, matching the two decimals of the fields; RefreshTarget keeps the
// target at least one step inside each feed's value.
constexpr double kTargetStep = 0.01;

// The constructor sets this static and the destructor clears it only while it still points at that
// dialog, so destroying an earlier dialog does not unregister a later one.
frmBlend *&currentRef()
{
    static frmBlend *current = nullptr;
    return current;
}

// Rounds half away from zero to two decimals, the precision of every field in the dialog.
double round2(double v)
{
    return VbFormat::RoundHalfAway(v, 2);
}

// One feed read by the list query: its feed key, its name, its icon index and, for target blends,
// the value the blend proportions on.
struct FeedRow
{
    QString key;
    QString desc;
    int image = 0;
    double value = 0;
};

} // namespace

// The dialog registers itself as current before it is built; Form_Load relies on the controls that
// BuildControls creates.
frmBlend::frmBlend(IBlendReceiver *receiver, QWidget *parent)
    : QDialog(parent), m_receiver(receiver)
{
    setObjectName(QStringLiteral("frmBlend"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    currentRef() = this;
    BuildControls();
    mdlHelp::InstallContextHelp(this, HelpContext::Blend);
    Form_Load();
}

frmBlend::~frmBlend()
{
    if (currentRef() == this)
        currentRef() = nullptr;
}

frmBlend *frmBlend::Current()
{
    return currentRef();
}

// Places a child widget by twips converted to pixels on the dialog's screen, so the layout follows
// that screen's resolution.
void frmBlend::place(QWidget *w, int left, int top, int width, int height) const
{
    const QScreen *screen = Twips::ScreenOf(this);
    w->setGeometry(Twips::ToPixelsX(left, screen), Twips::ToPixelsY(top, screen), Twips::ToPixelsX(width, screen),
                   Twips::ToPixelsY(height, screen));
}

// Creates every control at its twip position and wires its signals. The feed and input controls
// come in pairs indexed 0 and 1, and the third unit label belongs to the target.
void frmBlend::BuildControls()
{
    // Labels stand level with the field they name (their height is the field's).
    m_lblBlend = new QLabel(this);
    m_lblBlend->setObjectName(QStringLiteral("lblBlend"));
    m_lblBlend->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_lblBlend, 45, 450, 2955, 315);
    m_cboBlendType = new QComboBox(this);
    m_cboBlendType->setObjectName(QStringLiteral("cboBlendType"));
    place(m_cboBlendType, 3060, 450, 5730, 315);
    // QComboBox::activated is emitted only on a user's choice, not on setCurrentIndex, which is
    // why Display calls cboBlendType_Click itself.
    connect(m_cboBlendType, qOverload<int>(&QComboBox::activated), this, [this](int) { cboBlendType_Click(); });

    const int feedTop[2] = {1095, 1995};
    for (int i = 0; i < 2; ++i) {
        const auto s = size_t(i);
        m_lblFeed[s] = new QLabel(this);
        m_lblFeed[s]->setObjectName(QStringLiteral("lblFeed_%1").arg(i));
        place(m_lblFeed[s], 240, feedTop[i], 8655, 255);
        m_cboFeed[s] = new ImageCombo(this);
        m_cboFeed[s]->setObjectName(QStringLiteral("cboFeed_%1").arg(i));
        place(m_cboFeed[s], 180, feedTop[i] + 240, 8610, 375);
        connect(m_cboFeed[s], &ImageCombo::Click, this, [this, i] { cboFeed_Click(i); });
    }

    m_lblNutrient = new QLabel(this);
    m_lblNutrient->setObjectName(QStringLiteral("lblNutrient"));
    m_lblNutrient->setAlignment(Qt::AlignCenter);
    place(m_lblNutrient, 8955, 1035, 780, 240);

    // The two inputs and their units share one container, so SetBlendTypeSpecific can enable or
    // disable them together.
    m_picPourcentages = new QWidget(this);
    m_picPourcentages->setObjectName(QStringLiteral("picPourcentages"));
    place(m_picPourcentages, 8955, 1290, 1935, 1410);
    const int inputTop[2] = {45, 945};
    for (int i = 0; i < 2; ++i) {
        const auto s = size_t(i);
        m_spnInput[s] = new NumericSpin(m_picPourcentages);
        m_spnInput[s]->setObjectName(QStringLiteral("spnInput_%1").arg(i));
        place(m_spnInput[s], 0, inputTop[i], 1140, 375);
        connect(m_spnInput[s], &NumericSpin::Change, this, [this, i] { spnInput_Change(i); });
        m_lblUnit[s] = new QLabel(m_picPourcentages);
        m_lblUnit[s]->setObjectName(QStringLiteral("lblUnit_%1").arg(i));
        m_lblUnit[s]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        place(m_lblUnit[s], 1200, inputTop[i], 735, 375);
    }

    m_lblTarget = new QLabel(this);
    m_lblTarget->setObjectName(QStringLiteral("lblTarget"));
    m_lblTarget->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(m_lblTarget, 615, 2775, 8055, 375);
    m_spnTarget = new NumericSpin(this);
    m_spnTarget->setObjectName(QStringLiteral("spnTarget"));
    place(m_spnTarget, 8955, 2775, 1140, 375);
    m_lblUnit[2] = new QLabel(this);
    m_lblUnit[2]->setObjectName(QStringLiteral("lblUnit_2"));
    m_lblUnit[2]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(m_lblUnit[2], 10140, 2775, 735, 375);

    auto button = [this](const char *name, int left) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // Auto-default is off so that only the Blend button answers Enter.
        b->setAutoDefault(false);
        place(b, left, 3375, 1455, 375);
        return b;
    };
    m_cmdHelp = button("cmdHelp", 5400);
    m_cmdCancel = button("cmdCancel", 7140);
    m_cmdBlend = button("cmdBlend", 8880);
    // Enter in a field blends, as the dialog's main button.
    m_cmdBlend->setDefault(true);
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(m_cmdBlend, &QPushButton::clicked, this, [this] { cmdBlend_Click(); });

    // Tab goes from each feed to its own input, then on to the next feed.
    setTabOrder(m_cboBlendType, m_cboFeed[0]);
    setTabOrder(m_cboFeed[0], m_spnInput[0]);
    setTabOrder(m_spnInput[0], m_cboFeed[1]);
    setTabOrder(m_cboFeed[1], m_spnInput[1]);
    setTabOrder(m_spnInput[1], m_spnTarget);
    setTabOrder(m_spnTarget, m_cmdHelp);
    setTabOrder(m_cmdHelp, m_cmdCancel);
    setTabOrder(m_cmdCancel, m_cmdBlend);
}

// Each step is trapped on its own, so a failure in the help file or the position still lets the
// labels and controls be set.
void frmBlend::Form_Load()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Load"));
    trap.step([&] { mdlHelp::SetHelpFile(m_global.HelpFile()); });
    trap.step([&] {
        // A fixed-size dialog: only the stored place is taken. The size comes
        // first, so a first opening is centred for it.
        const QScreen *screen = Twips::ScreenOf(this);
        setFixedSize(Twips::ToPixelsX(kClientWidth, screen), Twips::ToPixelsY(kClientHeight, screen));
        m_global.SetFormPosition(this, kDefaultWidth, kDefaultHeight);
    });
    trap.step([&] { GetLabels(); });
    trap.step([&] { InitControls(); });
}

QString frmBlend::ResGet(int id, const QString &language)
{
    return TextTableGet(kTexts, id, language);
}

// Reads the language at each call; the text stays empty if the step fails.
QString frmBlend::ResGet(int id) const
{
    QString text;
    ErrorTrap trap(kModule, QStringLiteral("ResGet"));
    trap.step([&] { text = ResGet(id, m_global.Language()); });
    return text;
}

void frmBlend::GetLabels()
{
    ErrorTrap trap(kModule, QStringLiteral("GetLabels"));
    trap.step([&] {
        const QString language = m_global.Language();
        auto t = [&](int id) { return ResGet(id, language); };
        m_lblBlend->setText(t(185));
        // The feed labels read, for example, "Feed 1" and "Feed 2", with the word in the user's
        // language.
        m_lblFeed[0]->setText(t(9) + QStringLiteral(" 1"));
        m_lblFeed[1]->setText(t(9) + QStringLiteral(" 2"));
        m_cmdHelp->setText(t(12));
        m_cmdBlend->setText(t(23));
        m_cmdCancel->setText(t(11));
    });
}

void frmBlend::InitControls()
{
    ErrorTrap trap(kModule, QStringLiteral("InitControls"));
    trap.step([&] {
        // Both feed lists draw their icons from the same set of all feed icons.
        for (ImageCombo *cbo : m_cboFeed)
            cbo->setImageList([this](int index) { return m_graphic.AllFeedIcon().Picture(index); });
        for (NumericSpin *spin : {m_spnInput[0], m_spnInput[1], m_spnTarget}) {
            spin->setDecimals(2);
            // The field keeps the last good value when its text is left unfinished.
            spin->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
        }
        // The values and their units stay readable while the inputs cannot
        // be edited.
        for (NumericSpin *spin : m_spnInput) {
            QPalette p = spin->palette();
            p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
            spin->setPalette(p);
        }
        for (size_t i = 0; i < 2; ++i) {
            QPalette p = m_lblUnit[i]->palette();
            p.setColor(QPalette::Disabled, QPalette::WindowText, p.color(QPalette::Active, QPalette::WindowText));
            m_lblUnit[i]->setPalette(p);
        }
    });
}

// Must be called before Display, because the caption, the offered blend types and the feed query
// all read the feed type.
void frmBlend::setFeedType(const QString &sFeedType)
{
    ErrorTrap trap(kModule, QStringLiteral("Feedtype[PropertyLet]"));
    trap.step([&] { m_feedType = sFeedType; });
}

// Runs the dialog modally and saves its position once it closes; if the caption or the blend-type
// setup failed, the dialog is never shown.
void frmBlend::Display()
{
    ErrorTrap trap(kModule, QStringLiteral("Display"));
    const bool ready = trap.step([&] {
        QString word;
        for (const TypeWord &w : kTypeWords)
            if (m_feedType == QLatin1String(w.feedType))
                word = ResGet(w.text);
        // In English, for feed type Energy, the caption reads "Blend Feed - Creation of a new
        // energy supplement".
        setWindowTitle(ResGet(184) + QStringLiteral(" - ") + ResGet(325) + QLatin1Char(' ') + word.toLower());
    }) && trap.step([&] {
        m_blendType = m_global.SelectedBlendNRC();
        cboBlendTypeLoad();
        // A stored type this feed type does not offer opens on the percentages.
        if (m_blendType < 0 || m_blendType >= m_cboBlendType->count())
            m_blendType = mdlBlend::BlendByPercentages;
        m_cboBlendType->setCurrentIndex(m_blendType);
        // Called directly because setCurrentIndex does not emit activated, and the feed lists and
        // inputs must follow the chosen type.
        cboBlendType_Click();
    });
    if (!ready)
        return;
    exec();
    Form_Unload();
}

void frmBlend::cboBlendTypeLoad()
{
    ErrorTrap trap(kModule, QStringLiteral("cboBlendTypeLoad"));
    trap.step([&] {
        m_cboBlendType->clear();
        const bool mineral = m_feedType == QLatin1String("Mineral");
        for (const BlendTypeRow &row : kBlendTypes) {
            // Stopping at the first type not offered keeps each list index equal to its blend
            // type, so mineral feeds see only percentages.
            if (mineral && !row.mineralToo)
                break;
            m_cboBlendType->addItem(ResGet(row.listText));
        }
        // The list grows to show its longest entry whole, at most up to the
        // dialog's right margin.
        // (The box is measured with the policy that fits its items, which
        // is then put back: left on, it would shrink the box to the items.)
        const QScreen *screen = Twips::ScreenOf(this);
        const auto policy = m_cboBlendType->sizeAdjustPolicy();
        m_cboBlendType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        const int needed = m_cboBlendType->sizeHint().width();
        m_cboBlendType->setSizeAdjustPolicy(policy);
        const int widest = Twips::ToPixelsX(kRightMargin, screen) - m_cboBlendType->x();
        // The width stays between the designed 5730 twips and the room left up to the right
        // margin.
        const int width = std::clamp(needed, Twips::ToPixelsX(5730, screen), widest);
        m_cboBlendType->resize(width, m_cboBlendType->height());
    });
}

// Handles a blend-type change in a fixed order: the lists are reloaded before values are read from
// them, and the inputs are reset before the target's range is recomputed. The chain stops at the
// first failing step.
void frmBlend::cboBlendType_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("cboBlendType_Click"));
    // An index of -1 (an empty list) is taken as the percentages type.
    trap.step([&] { m_blendType = qint16(std::max(0, m_cboBlendType->currentIndex())); })
        && trap.step([&] { cboFeedLoad(); })
        && trap.step([&] { SetBlendTypeSpecific(); })
        && trap.step([&] { RefreshFeedValue(0); })
        && trap.step([&] { RefreshFeedValue(1); })
        && trap.step([&] {
               RefreshTarget();
               RefreshBlendButton();
           });
}

// Refills both feed lists with the same feeds of m_feedType, sorted by name, and selects the same
// position in each, so TwoFeedsChosen refuses the pair until the user changes one of them.
void frmBlend::cboFeedLoad()
{
    ErrorTrap trap(kModule, QStringLiteral("cboFeedLoad"));
    const BlendTypeRow &type = kBlendTypes[size_t(m_blendType)];
    // Only a column name from kBlendTypes enters the SQL text; the feed type and the language go
    // in as parameters.
    const QString column = type.valueColumn ? QString::fromLatin1(type.valueColumn) : QString();
    // Every feed of the type, active or not, of any origin; for a target
    // blend only those whose value is above 0.
    QString sql = QStringLiteral("SELECT tbFeedNRC.FeedID, tbFeedNRC.FeedType, tbFeedDescNRC.[Desc]");
    if (!column.isEmpty())
        sql += QStringLiteral(", tbFeedNRC.") + column;
    sql += QStringLiteral(", tbFeedNRC.Filter"
                          " FROM tbFeedNRC INNER JOIN tbFeedDescNRC ON tbFeedNRC.FeedID = tbFeedDescNRC.FeedID"
                          " WHERE tbFeedNRC.FeedType = ?");
    if (!column.isEmpty())
        sql += QStringLiteral(" AND tbFeedNRC.") + column + QStringLiteral(" IS NOT NULL");
    sql += QStringLiteral(" AND tbFeedDescNRC.LanguageID = ? ORDER BY tbFeedDescNRC.[Desc]");

    std::vector<FeedRow> rows;
    clsDataProvider provider;
    if (!trap.step([&] {
            RowSet rs = provider.GetRecordset(sql, clsDataProvider::adOpenForwardOnly, true,
                                              {m_feedType, m_global.Language()});
            if (rs.isNull())
                return;
            for (; !rs.Eof(); rs.MoveNext()) {
                FeedRow r;
                if (!column.isEmpty()) {
                    const OptDouble v = rs.Number(column);
                    // A target blend needs a positive value, so absent values and values of zero
                    // or below are skipped on top of the SQL's IS NOT NULL filter; the negated
                    // comparison also drops a NaN.
                    if (!v || !(*v > 0))
                        continue;
                    r.value = *v;
                }
                const QString feedType = rs.Text(QStringLiteral("FeedType"));
                // The key pairs the FeedID with the FeedType and is what both the combos and
                // m_feedValues are keyed by.
                r.key = mdlFeedKey::Make(qint32(rs.Integer(QStringLiteral("FeedID"))), feedType);
                r.desc = rs.Text(QStringLiteral("Desc"));
                r.image = m_graphic.GetPictureIndex(rs.Text(QStringLiteral("Filter")), feedType, QStringLiteral("NRC"));
                rows.push_back(std::move(r));
            }
            rs.Close();
        })) {
        provider.DiscardCNX();
        return;
    }
    // The database orders accented names by their bytes; the lists follow
    // the user's language, ignoring case, as every feed list does.
    std::stable_sort(rows.begin(), rows.end(), [](const FeedRow &a, const FeedRow &b) {
        return Collation::CompareCaseless(a.desc, b.desc) < 0;
    });
    trap.step([&] {
        // The values are rebuilt together with the lists, so each key in a combo has its value
        // here; for percentage blends the map stays empty.
        m_feedValues.clear();
        for (ImageCombo *cbo : m_cboFeed) {
            // Painting is held off while both lists are refilled and turned back on per combo
            // below.
            cbo->setUpdatesEnabled(false);
            cbo->ClearItems();
        }
        for (const FeedRow &r : rows) {
            for (ImageCombo *cbo : m_cboFeed)
                cbo->AddItem(r.key, r.desc, r.image);
            if (!column.isEmpty())
                m_feedValues.insert(r.key, r.value);
        }
        for (int i = 0; i < 2; ++i) {
            ImageCombo *cbo = m_cboFeed[size_t(i)];
            if (cbo->ItemCount() > 0)
                cbo->SelectPosition(1);
            cbo->setUpdatesEnabled(true);
            RefreshToolTip(i);
        }
    });
    provider.DiscardCNX();
}

// Switches the inputs between the two modes. For percentages they are editable from 1 to 99 in
// steps of 0.5 and start at 50 each. For targets they are read-only and narrower, they show the
// feeds' values, and the target field and its unit appear.
void frmBlend::SetBlendTypeSpecific()
{
    ErrorTrap trap(kModule, QStringLiteral("SetBlendTypeSpecific"));
    trap.step([&] {
        const BlendTypeRow &type = kBlendTypes[size_t(m_blendType)];
        const bool percentages = m_blendType == mdlBlend::BlendByPercentages;
        m_spnTarget->setVisible(!percentages);
        m_lblUnit[2]->setVisible(!percentages);
        m_picPourcentages->setEnabled(percentages);
        const QScreen *screen = Twips::ScreenOf(this);
        for (size_t i = 0; i < 2; ++i) {
            NumericSpin *spin = m_spnInput[i];
            QPalette p = spin->palette();
            // The input background is the base colour for percentages and the button face for
            // values, set in every palette group so that focus or disabling does not change it.
            const QColor back = percentages ? QApplication::palette().color(QPalette::Base)
                                            : QApplication::palette().color(QPalette::Button);
            p.setColor(QPalette::Active, QPalette::Base, back);
            p.setColor(QPalette::Inactive, QPalette::Base, back);
            p.setColor(QPalette::Disabled, QPalette::Base, back);
            spin->setPalette(p);
            spin->setReadOnly(!percentages);
            spin->setButtonSymbols(percentages ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
            spin->resize(Twips::ToPixelsX(percentages ? 1140 : 800, screen), spin->height());
            if (percentages) {
                spin->setRange(kPercentMin, kPercentMax);
                spin->setSingleStep(kPercentStep);
            } else {
                spin->setRange(kValueMin, kValueMax);
            }
        }
        if (percentages) {
            // Both inputs are marked as holding numbers before each is set to 50.
            m_inputHasNumber = {true, true};
            m_spnInput[0]->setValue(50);
            m_spnInput[1]->setValue(50);
        }
        // Any setting other than "Metric" shows the US unit.
        const bool metric = m_global.UnitFeedQty() == QLatin1String("Metric");
        const QString unit = QString::fromLatin1(metric ? type.unitMetric : type.unitUS);
        for (QLabel *l : m_lblUnit)
            l->setText(unit);
        m_lblNutrient->setText(type.nutrientText ? ResGet(type.nutrientText) : QString());
        m_lblTarget->setText(type.targetText ? ResGet(type.targetText) : QString());
        // Each unit stands 40 twips behind its field.
        const int gap = Twips::ToPixelsX(40, screen);
        for (size_t i = 0; i < 2; ++i)
            m_lblUnit[i]->move(m_spnInput[i]->x() + m_spnInput[i]->width() + gap, m_lblUnit[i]->y());
        m_lblUnit[2]->move(m_spnTarget->x() + m_spnTarget->width() + gap, m_lblUnit[2]->y());
    });
}

// Writes a feed's cached value into its input, converted to per lb for per-kg values when not
// metric and rounded to two decimals. Without a selection the field is cleared and marked as
// holding no number. Percentage blends skip this, so the user's percentages stay.
void frmBlend::RefreshFeedValue(int index)
{
    ErrorTrap trap(kModule, QStringLiteral("RefreshFeedValue"));
    if (m_blendType == mdlBlend::BlendByPercentages)
        return;
    trap.step([&] {
        const auto s = size_t(index);
        NumericSpin *spin = m_spnInput[s];
        const ImageCombo *cbo = m_cboFeed[s];
        if (!cbo->HasSelection()) {
            m_inputHasNumber[s] = false;
            spin->clear();
        } else {
            // A key missing from m_feedValues reads as 0, and so does a failed per-lb conversion
            // below.
            double value = m_feedValues.value(cbo->SelectedKey());
            if (kBlendTypes[size_t(m_blendType)].perKg && m_global.UnitFeedQty() != QLatin1String("Metric"))
                value = m_units.cvPerKgToPerLb(value).value_or(0);
            m_inputHasNumber[s] = true;
            spin->setValue(round2(value));
        }
        // Also when the value did not change (then the field raised nothing).
        RefreshTarget();
    });
}

// The full name shows as a tooltip only when it is wider than the combo less 600 twips; otherwise
// the tooltip is cleared.
void frmBlend::RefreshToolTip(int index)
{
    ImageCombo *cbo = m_cboFeed[size_t(index)];
    const QString name = cbo->SelectedText();
    const int room = cbo->width() - Twips::ToPixelsX(600, Twips::ScreenOf(this));
    cbo->setToolTip(room < cbo->fontMetrics().horizontalAdvance(name) ? name : QString());
}

// Gives the target the range strictly between the two inputs. For example, inputs of 12.00 and
// 18.50 give 12.01 to 18.49, while inputs of 12.00 and 12.01 give a low of 12.01 above a high of
// 12.00, so the target is disabled. Once disabled, the range collapses to feed 2's value, or to 0
// without one.
void frmBlend::RefreshTarget()
{
    if (m_blendType == mdlBlend::BlendByPercentages)
        return;
    const double v0 = m_spnInput[0]->value();
    const double v1 = m_spnInput[1]->value();
    const bool numbers = m_inputHasNumber[0] && m_inputHasNumber[1];
    // Rounding keeps the bounds on the hundredths grid despite binary drift in adding 0.01.
    const double low = round2(std::min(v0, v1) + kTargetStep);
    const double high = round2(std::max(v0, v1) - kTargetStep);
    // The target lies strictly between the two values, on the fields' grid.
    if (numbers && v0 != v1 && low <= high) {
        m_spnTarget->setEnabled(true);
        m_spnTarget->setRange(low, high);
        m_spnTarget->setSingleStep(kTargetStep);
    } else {
        m_spnTarget->setEnabled(false);
        const double v = m_inputHasNumber[1] ? v1 : 0;
        m_spnTarget->setRange(v, v);
    }
}

// True only when two feeds are selected and they differ; blending a feed with itself is refused.
bool frmBlend::TwoFeedsChosen() const
{
    return m_cboFeed[0]->HasSelection() && m_cboFeed[1]->HasSelection()
        && m_cboFeed[0]->SelectedKey() != m_cboFeed[1]->SelectedKey();
}

void frmBlend::RefreshBlendButton()
{
    m_cmdBlend->setEnabled(TwoFeedsChosen());
}

void frmBlend::cboFeed_Click(int index)
{
    ErrorTrap trap(kModule, QStringLiteral("cboFeed_Click"));
    // Value, then tooltip, then button, each trapped, stopping at the first failure.
    trap.step([&] { RefreshFeedValue(index); })
        && trap.step([&] { RefreshToolTip(index); })
        && trap.step([&] { RefreshBlendButton(); });
}

// For percentages, editing one input sets the other so the two make 100; for example, 30.5 gives
// 69.5, and m_inputGuard stops the echoed change from rewriting the first field. For targets the
// inputs are read-only, and a change only refreshes the target's range and the button.
void frmBlend::spnInput_Change(int index)
{
    ErrorTrap trap(kModule, QStringLiteral("spnInput_Change"));
    if (m_blendType == mdlBlend::BlendByPercentages) {
        trap.step([&] {
            RefreshBlendButton();
            if (!m_inputGuard) {
                m_inputGuard = true;
                // The other percentage makes up the hundred.
                NumericSpin *other = m_spnInput[size_t(1 - index)];
                other->setValue(100 - m_spnInput[size_t(index)]->value());
            }
        });
        // The guard is cleared outside the trap, so a failed step cannot leave it set.
        m_inputGuard = false;
        return;
    }
    trap.step([&] {
        RefreshTarget();
        // Blend is enabled only with a usable target and two distinct feeds.
        m_cmdBlend->setEnabled(m_spnTarget->isEnabled() && TwoFeedsChosen());
    });
}

// Checks the inputs again, then calls clsFeedSheep::Blend with the two FeedIDs. When a feed is
// stored, it passes the feed's key and name to the receiver and closes with accept. Invalid input
// or a blend that stores nothing returns silently and leaves the dialog open.
void frmBlend::cmdBlend_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("cmdBlend_Click"));
    if (!TwoFeedsChosen())
        return;
    const double input1 = m_spnInput[0]->value();
    const double input2 = m_spnInput[1]->value();
    const double target = m_spnTarget->value();
    bool valid = false;
    if (m_blendType == mdlBlend::BlendByPercentages) {
        // Two-decimal fields: a hundred up to the last bit of a double.
        valid = std::fabs(input1 + input2 - 100) < 1e-9;
    } else {
        // The target must lie strictly between the two feed values, matching the range
        // RefreshTarget gives the target field.
        valid = m_inputHasNumber[0] && m_inputHasNumber[1] && input1 != input2 && m_spnTarget->isEnabled()
            && target > std::min(input1, input2) && target < std::max(input1, input2);
    }
    // Input the blend cannot use is ignored; the dialog keeps its values.
    if (!valid)
        return;

    clsFeedSheep feed;
    qint32 id = 0;
    if (!trap.step([&] {
            id = feed.Blend(mdlFeedKey::FeedID(m_cboFeed[0]->SelectedKey()), mdlFeedKey::FeedID(m_cboFeed[1]->SelectedKey()),
                            input1, input2, target, m_blendType);
        }))
        return;
    // An id of 0 means nothing was stored, including when the user declined to name the blend.
    if (id <= 0)
        return;
    trap.step([&] {
        // The new key pairs the returned FeedID with the dialog's feed type, which the blend takes
        // from feed 1, since the lists hold only that type.
        const QString key = mdlFeedKey::Make(id, m_feedType);
        const QString desc = feed.Descs(m_global.Language());
        if (m_receiver)
            m_receiver->HandleNewBlend(key, desc);
    });
    // Ends exec in Display, which then runs Form_Unload.
    accept();
}

void frmBlend::cmdCancel_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("cmdCancel_Click"));
    trap.step([&] { reject(); });
}

void frmBlend::cmdHelp_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("cmdHelp_Click"));
    trap.step([&] { mdlHelp::ShowHelpContext(this, HelpContext::Blend); });
}

// Hides the dialog and lets pending events run, then saves its position.
void frmBlend::Form_Unload()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Unload"));
    trap.step([&] {
        hide();
        QApplication::processEvents();
    });
    trap.step([&] { SaveSettings(); });
}

void frmBlend::SaveSettings()
{
    ErrorTrap trap(kModule, QStringLiteral("SaveSettings"));
    trap.step([&] { m_global.SaveFormPosition(this); });
}
