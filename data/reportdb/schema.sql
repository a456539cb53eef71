-- Report database of Ruvanta (SQLite, the file Report.mdb). The program
-- keeps a copy in the user's data folder: it copies this file there when the
-- copy is missing and replaces the copy when its user_version is lower than
-- this file's, so every change of a table or of the data of a static table
-- raises the version below. The Rpt_ tables are scratch tables that each
-- report empties and refills; the Static_ tables are read-only texts loaded
-- from the CSV file of the same name beside this file.
--
-- Conventions every writer and reader of these tables follows:
-- * An absent value is NULL, never 0.
-- * Numbers are unrounded and without unit: the template formats them; the
--   unit columns (Metric or US) and the language column of the row tell the
--   template which units and labels to show. Only the columns marked "text"
--   hold numbers already formatted.
-- * Rows are read back in the order they were written (rowid order).
--
-- The builder runs one statement at a time: a statement ends with ';' at the
-- end of a line.

PRAGMA user_version = 1;

-- The ration report's header: one row, the ration printed last.
CREATE TABLE Rpt_RationHeader (
    Language         TEXT,     -- French or English
    UnitAnimalWeight TEXT,     -- Metric or US: Weight and ADG
    UnitFeedQty      TEXT,     -- Metric or US: Intake, IntakeTQS, DMI
    UnitNutrientQty  TEXT,     -- Metric or US: the g/d and mg/d columns
    RationName       TEXT,     -- ration file name without its extension
    Animal           TEXT,
    Stage            TEXT,
    PercBodyWeight   TEXT,     -- text: intake in % of body weight, "0.0"
    AdjusterDMI      INTEGER,  -- %
    AdjusterE        INTEGER,  -- %
    AdjusterP        INTEGER,  -- %
    Weight           TEXT,     -- text: kg or lb, "0"
    ADG              TEXT,     -- text: g/d or oz/d, "0.0"
    Intake           REAL,     -- kg DM/d or lb DM/d
    IntakeTQS        REAL,     -- kg/d or lb/d as fed
    DMI              REAL,     -- adjusted intake requirement, kg DM/d or lb DM/d
    SumDE            REAL,  -- supplies: Mcal/d, IU/d, Ca:P ratio, starch % of DM
    SumEM            REAL,
    SumVitA          REAL,
    SumVitD          REAL,
    SumVitE          REAL,
    SumCaP           REAL,
    SumStarch        REAL,
    SumTDN           REAL,  -- supplies: g/d, or oz/d
    SumADF           REAL,
    SumNDF           REAL,
    SumLi            REAL,
    SumFat           REAL,
    SumCP            REAL,
    SumDP            REAL,
    SumCa            REAL,
    SumP             REAL,
    SumMg            REAL,
    SumK             REAL,
    SumS             REAL,
    SumCl            REAL,
    SumNa            REAL,
    SumAsh           REAL,
    SumCo            REAL,  -- supplies: mg/d, or oz/d
    SumCu            REAL,
    SumMo            REAL,
    SumSe            REAL,
    SumI             REAL,
    SumF             REAL,
    SumFe            REAL,
    SumMn            REAL,
    SumZn            REAL,
    ReqDE            REAL,  -- requirements: Mcal/d, IU/d
    ReqEM            REAL,
    ReqVitDMin       REAL,
    ReqVitA          REAL,
    ReqVitD          REAL,
    ReqVitE          REAL,
    ReqVitDMax       REAL,
    ReqCP            REAL,  -- requirements: g/d, or oz/d
    ReqCaMin         REAL,
    ReqPMin          REAL,
    ReqMgMin         REAL,
    ReqKMin          REAL,
    ReqSMin          REAL,
    ReqNaMin         REAL,
    ReqCa            REAL,
    ReqP             REAL,
    ReqMg            REAL,
    ReqK             REAL,
    ReqS             REAL,
    ReqNa            REAL,
    ReqCaMax         REAL,
    ReqPMax          REAL,
    ReqMgMax         REAL,
    ReqKMax          REAL,
    ReqSMax          REAL,
    ReqNaMax         REAL,
    ReqCaTox         REAL,
    ReqMgTox         REAL,
    ReqKTox          REAL,
    ReqSTox          REAL,
    ReqCoMin         REAL,  -- requirements: mg/d, or oz/d
    ReqCuMin         REAL,
    ReqSeMin         REAL,
    ReqIMin          REAL,
    ReqFeMin         REAL,
    ReqMnMin         REAL,
    ReqZnMin         REAL,
    ReqCo            REAL,
    ReqCu            REAL,
    ReqSe            REAL,
    ReqI             REAL,
    ReqFe            REAL,
    ReqMn            REAL,
    ReqZn            REAL,
    ReqCoMax         REAL,
    ReqCuMax         REAL,
    ReqSeMax         REAL,
    ReqIMax          REAL,
    ReqMnMax         REAL,
    ReqZnMax         REAL,
    ReqCoTox         REAL,
    ReqCuTox         REAL,
    ReqMoTox         REAL,
    ReqSeTox         REAL,
    ReqITox          REAL,
    ReqFTox          REAL,
    ReqFeTox         REAL,
    ReqMnTox         REAL,
    ReqZnTox         REAL
);

-- The ration report's feed lines: one row per feed of the ration, fixed
-- feeds first, then floating feeds. The as-fed quantity is QtyDM / (DMPerc /
-- 100), left to the template; a feed without dry matter has no as-fed
-- figures (Cost, Refusal and RefusalAdj are NULL).
CREATE TABLE Rpt_RationDetail (
    "Desc"           TEXT,     -- the feed's name in the report's language
    PropIntake       REAL,     -- share of the dry-matter intake, 0 to 1
    DMPerc           REAL,     -- % dry matter of the as-fed weight
    FeedType         TEXT,     -- Forage, Energy, Protein, Mineral
    DateCreated      TEXT,     -- text: the user's short date
    Cost             REAL,     -- money per day
    QtyDM            REAL,     -- kg DM/d or lb DM/d
    Refusal          REAL,     -- kg/d or lb/d as fed, left by the animal
    RefusalAdj       REAL      -- kg/d or lb/d as fed to offer, refusal included
);

-- The feed report: one row, the feed printed last, as stored in the feed
-- database. Cost and the per-kilogram values are per pound under US feed
-- quantities; the other nutrients are those of the feed tables (% of DM,
-- mg/kg DM).
CREATE TABLE Rpt_Feed (
    Cost             REAL,     -- money per kg (or lb) as fed
    DE               REAL,     -- Mcal per kg (or lb) DM
    EM               REAL,
    VitA             REAL,     -- IU per kg (or lb) DM
    VitD             REAL,
    VitE             REAL,
    DateCreated      TEXT,
    "Desc"           TEXT,
    IFN              TEXT,
    FeedType         TEXT,
    Filter           TEXT,     -- Default, User, or the open ration's name
    Refusal          INTEGER,  -- %
    DMPerc           REAL,
    TDN              REAL,
    CP               REAL,
    DP               REAL,
    ADF              REAL,
    NDF              REAL,
    Lignin           REAL,
    Starch           REAL,
    Fat              REAL,
    Ash              REAL,
    Ca               REAL,
    P                REAL,
    Mg               REAL,
    Cl               REAL,
    K                REAL,
    Na               REAL,
    S                REAL,
    Co               REAL,
    Cu               REAL,
    Mo               REAL,
    I                REAL,
    F                REAL,
    Fe               REAL,
    Mn               REAL,
    Se               REAL,
    Zn               REAL,
    LanguageID       TEXT,
    DatabaseName     TEXT,     -- the feed database in use
    UnitFeedQty      TEXT,
    UnitNutrientQty  TEXT,
    Memo             TEXT
);
