// The feed library window's feed list: loading it for a feed type and view,
// picking a feed, the key filter and first-character jump, navigation and its
// tool states, the window caption and the position text, and the switches of
// feed type and view.
#include "feed_library/frmFeedLibrary.h"

#include <QAction>
#include <algorithm>

#include "feeds/clsFeedSheep.h"
#include "feeds/mdlFeedKey.h"
#include "foundation/ErrorTrap.h"
#include "foundation/clsDataProvider.h"
#include "platform/Collation.h"
#include "platform/ImageCombo.h"
#include "platform/ToolBarSet.h"
#include "platform/Twips.h"

namespace {

const QString kModule = QStringLiteral("frmFeedLibrary");

// The views of the list: whether the list holds one feed type, and the
// stored filter its feeds have (none: every filter).
struct ViewRow
{
    const char *view;
    bool oneType;
    const char *storedFilter;
};
const ViewRow kViews[] = {
    {"User", true, "User"},
    {"Default", true, "Default"},
    {"All", true, nullptr},
    {"Ration", false, "Ration"},
};

const ViewRow &viewOf(const QString &view)
{
    for (const ViewRow &v : kViews)
        if (view == QLatin1String(v.view))
            return v;
    return kViews[2];  // an unknown view lists like "All"
}

// The type texts of the caption and the position text.
struct TypeTextRow
{
    const char *feedType;
    int text;
};
const TypeTextRow kTypeTexts[] = {{"Forage", 19}, {"Energy", 152}, {"Protein", 279}, {"Mineral", 24}};

// The keys the feed list takes while it holds feeds (virtual-key codes):
// Tab, the arrows, Home, End, Backspace, Delete, F1, Enter.
const int kListKeys[] = {9, 38, 40, 37, 39, 36, 35, 8, 46, 112, 13};

// The characters the first-character jump looks for.
const QString kJumpChars = QStringLiteral("1234567890AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz");

// Navigation tool states by the list's state: the four tools in the order
// MoveFirst, MovePrevious, MoveNext, MoveLast.
struct NavigateRow
{
    bool first, previous, next, last;
};
const NavigateRow kNavigateNone = {false, false, false, false};
const NavigateRow kNavigateAtFirst = {false, false, true, true};
const NavigateRow kNavigateAtLast = {true, true, false, false};
const NavigateRow kNavigateBetween = {true, true, true, true};

} // namespace

bool frmFeedLibrary::Lists(const std::vector<ListRow> &rows, const QString &key)
{
    return std::any_of(rows.begin(), rows.end(), [&](const ListRow &r) { return r.key == key; });
}

QString frmFeedLibrary::CurrentFeedKey() const
{
    if (!mCurrentFeed)
        return {};
    return mdlFeedKey::Make(mCurrentFeed->FeedID(), mCurrentFeed->FeedType());
}

QString frmFeedLibrary::StoredFilter() const
{
    // A stored view the window does not know is read as "All".
    return QString::fromLatin1(viewOf(mGlobal.FeedFilter()).view);
}

void frmFeedLibrary::ShowFirstFeed()
{
    if (m_cboDesc->ItemCount() > 0)
        m_cboDesc->SelectPosition(1);
    if (m_cboDesc->HasSelection())
        ShowStoredFeed(mdlFeedKey::FeedID(m_cboDesc->SelectedKey()));
    else
        StartNewFeed();
}

void frmFeedLibrary::SelectCurrentFeedInList()
{
    if (!m_cboDesc->SelectKey(CurrentFeedKey()))
        m_cboDesc->ClearSelection();
    if (mCurrentFeed)
        m_cboDesc->setEditText(mCurrentFeed->Descs(mGlobal.Language()));
}

std::vector<frmFeedLibrary::ListRow> frmFeedLibrary::QueryFeedList(const QString &filter) const
{
    const ViewRow &view = viewOf(filter);
    QString sql = QStringLiteral(
        "SELECT tbFeedNRC.FeedID, tbFeedNRC.FeedType, tbFeedNRC.Filter, tbFeedNRC.DateCreated, tbFeedDescNRC.[Desc]"
        " FROM tbFeedNRC INNER JOIN tbFeedDescNRC ON tbFeedNRC.FeedID = tbFeedDescNRC.FeedID"
        " WHERE tbFeedDescNRC.LanguageID = ?");
    QVariantList params{mGlobal.Language()};
    if (view.oneType) {
        sql += QStringLiteral(" AND tbFeedNRC.FeedType = ?");
        params << mFeedType;
    }
    if (view.storedFilter) {
        sql += QStringLiteral(" AND tbFeedNRC.Filter = ?");
        params << QString::fromLatin1(view.storedFilter);
    }

    std::vector<ListRow> rows;
    clsDataProvider provider;
    RowSet rs = provider.GetRecordset(sql, clsDataProvider::adOpenForwardOnly, true, params);
    if (!rs.isNull()) {
        const QString reqSys = mGlobal.CurrentReqSys();
        for (; !rs.Eof(); rs.MoveNext()) {
            ListRow r;
            r.id = qint32(rs.Integer(QStringLiteral("FeedID")));
            const QString feedType = rs.Text(QStringLiteral("FeedType"));
            r.key = mdlFeedKey::Make(r.id, feedType);
            r.desc = rs.Text(QStringLiteral("Desc"));
            r.created = rs.Text(QStringLiteral("DateCreated"));
            // The picture follows the row's own filter, never the view.
            r.image = mGraphic.GetPictureIndex(rs.Text(QStringLiteral("Filter")), feedType, reqSys);
            rows.push_back(std::move(r));
        }
        rs.Close();
    }
    provider.DiscardCNX();
    // The whole order is made here: names as the user's language sorts them,
    // ignoring case; equal names newest first.
    std::stable_sort(rows.begin(), rows.end(), [](const ListRow &a, const ListRow &b) {
        const int c = Collation::CompareCaseless(a.desc, b.desc);
        if (c != 0)
            return c < 0;
        if (a.created != b.created)
            return a.created > b.created;
        return a.id > b.id;
    });
    return rows;
}

void frmFeedLibrary::FillFeedList(const std::vector<ListRow> &rows)
{
    m_cboDesc->setUpdatesEnabled(false);
    m_cboDesc->ClearItems();
    for (const ListRow &r : rows)
        m_cboDesc->AddItem(r.key, r.desc, r.image);
    m_cboDesc->ClearSelection();
    m_cboDesc->setUpdatesEnabled(true);
}

void frmFeedLibrary::cboDescLoad()
{
    ErrorTrap trap(kModule, QStringLiteral("cboDescLoad"));
    trap.step([&] { FillFeedList(QueryFeedList(mListFilter)); });
}

void frmFeedLibrary::RefreshListTooltip()
{
    // The whole description as tooltip when it does not fit beside the
    // picture and the drop-down button.
    const QString text = m_cboDesc->EditText();
    const int room = m_cboDesc->width() - Twips::ToPixelsX(600, Twips::ScreenOf(this));
    m_cboDesc->setToolTip(room < m_cboDesc->fontMetrics().horizontalAdvance(text) ? text : QString());
}

void frmFeedLibrary::cboDesc_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("cboDesc_Click"));
    if (m_cboDesc->ItemCount() == 0)
        return;
    bool leave = true;
    if (!trap.step([&] { leave = ConfirmAndSave(); }) || !leave) {
        trap.step([&] { SelectCurrentFeedInList(); });
        return;
    }
    trap.step([&] { ShowStoredFeed(mdlFeedKey::FeedID(m_cboDesc->SelectedKey())); });
}

void frmFeedLibrary::cboDesc_KeyDown(int &keyCode)
{
    ErrorTrap trap(kModule, QStringLiteral("cboDesc_KeyDown"));
    trap.step([&] {
        // An empty list is the add display: the new feed's name is typed there.
        if (m_cboDesc->ItemCount() > 0 && std::find(std::begin(kListKeys), std::end(kListKeys), keyCode) == std::end(kListKeys))
            keyCode = 0;
    });
}

void frmFeedLibrary::cboDesc_KeyPress(int &keyAscii)
{
    ErrorTrap trap(kModule, QStringLiteral("cboDesc_KeyPress"));
    if (m_cboDesc->ItemCount() == 0)
        return;
    const QChar typed = keyAscii > 0 && keyAscii < 0x10000 ? QChar(char16_t(keyAscii)) : QChar();
    keyAscii = 0;
    if (typed.isNull() || !kJumpChars.contains(typed))
        return;
    trap.step([&] {
        const QString wanted = QString(typed).toUpper();
        // Always from the top: the same character again finds the same item.
        for (int pos = 1; pos <= m_cboDesc->ItemCount(); ++pos) {
            if (m_cboDesc->ItemText(pos).left(1).toUpper() != wanted)
                continue;
            // Leaving a changed feed asks first, as every other way does.
            if (!ConfirmAndSave())
                return;
            m_cboDesc->SelectPosition(pos);
            ShowStoredFeed(mdlFeedKey::FeedID(m_cboDesc->SelectedKey()));
            return;
        }
    });
}

void frmFeedLibrary::Navigate(const QString &direction)
{
    ErrorTrap trap(kModule, QStringLiteral("Navigate"));
    const int count = m_cboDesc->ItemCount();
    if (count < 2)
        return;
    bool leave = true;
    if (!trap.step([&] { leave = ConfirmAndSave(); }) || !leave)
        return;
    trap.step([&] {
        const int at = m_cboDesc->currentIndex() + 1;
        int to = at;
        if (direction == QLatin1String("MoveFirst"))
            to = 1;
        else if (direction == QLatin1String("MovePrevious") && at > 1)
            to = at - 1;
        else if (direction == QLatin1String("MoveNext") && at >= 1 && at < count)
            to = at + 1;
        else if (direction == QLatin1String("MoveLast"))
            to = count;
        if (to >= 1)
            m_cboDesc->SelectPosition(to);
        if (m_cboDesc->HasSelection())
            ShowStoredFeed(mdlFeedKey::FeedID(m_cboDesc->SelectedKey()));
    });
}

void frmFeedLibrary::EnableNavigate()
{
    ErrorTrap trap(kModule, QStringLiteral("EnableNavigate"));
    trap.step([&] {
        const int count = m_cboDesc->ItemCount();
        const int at = m_cboDesc->currentIndex() + 1;
        const NavigateRow &row = count < 2   ? kNavigateNone
                                 : at <= 1   ? kNavigateAtFirst
                                 : at == count ? kNavigateAtLast
                                               : kNavigateBetween;
        mToolbar->setEnabled(QStringLiteral("MoveFirst"), row.first);
        mToolbar->setEnabled(QStringLiteral("MovePrevious"), row.previous);
        mToolbar->setEnabled(QStringLiteral("MoveNext"), row.next);
        mToolbar->setEnabled(QStringLiteral("MoveLast"), row.last);
    });
}

QString frmFeedLibrary::TypeText(const QString &feedType) const
{
    for (const TypeTextRow &t : kTypeTexts)
        if (feedType == QLatin1String(t.feedType))
            return ResGet(t.text);
    return {};
}

QString frmFeedLibrary::SequenceText() const
{
    if (mEditMode == QLatin1String("AddNew"))
        return ResGet(313) + TypeText(mFeedType);
    const bool locked = mCurrentFeed && mCurrentFeed->Filter() == QLatin1String("Default");
    const QString type = mListFilter == QLatin1String("Ration") && !locked ? ResGet(4) : TypeText(mFeedType);
    const int position = m_cboDesc->HasSelection() ? m_cboDesc->currentIndex() + 1 : 0;
    return QStringLiteral(" ") + type + QStringLiteral(" ") + QString::number(position) + QStringLiteral(" ")
           + ResGet(311) + QStringLiteral(" ") + QString::number(m_cboDesc->ItemCount());
}

void frmFeedLibrary::RefreshFeedTypeCaption()
{
    ErrorTrap trap(kModule, QStringLiteral("RefreshFeedTypeCaption"));
    trap.step([&] {
        if (mListFilter == QLatin1String("Ration")) {
            setWindowTitle(mRationName);
            if (mCurrentFeed && !mCurrentFeed->FeedType().isEmpty())
                setWindowIcon(mGraphic.GetPicture(QStringLiteral("Feed"), mCurrentFeed->FeedType() + QStringLiteral("R")));
            return;
        }
        // A type outside the four leaves caption and icon as they were.
        for (const TypeTextRow &t : kTypeTexts)
            if (mFeedType == QLatin1String(t.feedType)) {
                setWindowTitle(ResGet(t.text));
                setWindowIcon(mGraphic.GetPicture(QStringLiteral("Feed"), mFeedType));
            }
    });
}

void frmFeedLibrary::ToolCategoryFeed(const QString &feedType)
{
    ErrorTrap trap(kModule, QStringLiteral("ToolCategoryFeed"));
    trap.step([&] {
        mFeedType = feedType;
        cboDescLoad();
        ShowFirstFeed();
    });
}

void frmFeedLibrary::ToolCategoryFeedFilter(const QString &filter)
{
    ErrorTrap trap(kModule, QStringLiteral("ToolCategoryFeedFilter"));
    const bool known = std::any_of(std::begin(kViews), std::end(kViews),
                                   [&](const ViewRow &v) { return filter == QLatin1String(v.view); });
    if (!known)
        return;
    trap.step([&] {
        mGlobal.setFeedFilter(filter);
        ShowFilterTool(filter);
        mListFilter = filter;
        mEditMode = QStringLiteral("Edit");
        cboDescLoad();
        ShowFirstFeed();
    });
}

void frmFeedLibrary::ToolDropDown(QAction *tool)
{
    ErrorTrap trap(kModule, QStringLiteral("ssToolbar_ToolDropDown"));
    if (ToolBarSet::ToolID(tool) != QLatin1String("FeedFilter"))
        return;
    trap.step([&] {
        mToolbar->ClearMenu(QStringLiteral("Popup"));
        for (const ViewRow &v : kViews)
            mToolbar->InsertMenuItem(QStringLiteral("Popup"), QString::fromLatin1(v.view));
    });
}
