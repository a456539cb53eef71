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

PRAGMA user_version = 5;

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
-- DP % of CP, lignin % of NDF, mg/kg DM). Each nutrient has its value as fed
-- beside it (<column>TQS, in the same unit), worked out by the feed model's
-- as-fed rule: the dry-matter value times DMPerc / 100, or the dry-matter
-- value itself for a share of another nutrient (DP, lignin), which the
-- feed's water does not change.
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
    Memo             TEXT,
    DETQS            REAL,
    EMTQS            REAL,
    VitATQS          REAL,
    VitDTQS          REAL,
    VitETQS          REAL,
    TDNTQS           REAL,
    CPTQS            REAL,
    DPTQS            REAL,
    ADFTQS           REAL,
    NDFTQS           REAL,
    LigninTQS        REAL,
    StarchTQS        REAL,
    FatTQS           REAL,
    AshTQS           REAL,
    CaTQS            REAL,
    PTQS             REAL,
    MgTQS            REAL,
    ClTQS            REAL,
    KTQS             REAL,
    NaTQS            REAL,
    STQS             REAL,
    CoTQS            REAL,
    CuTQS            REAL,
    MoTQS            REAL,
    ITQS             REAL,
    FTQS             REAL,
    FeTQS            REAL,
    MnTQS            REAL,
    SeTQS            REAL,
    ZnTQS            REAL
);

-- The expert evaluation's header: one row, the ration evaluated last, by
-- either adviser. Every value is text, numbers already formatted in the
-- units the unit columns name.
CREATE TABLE Rpt_ExpertHeader (
    Language         TEXT,     -- French or English
    UnitAnimalWeight TEXT,     -- Metric or US: Weight and ADG
    UnitFeedQty      TEXT,     -- Metric or US: DMI
    RationName       TEXT,     -- ration file name without its extension
    Animal           TEXT,
    Stage            TEXT,
    PercBodyWeight   TEXT,     -- intake in % of body weight, "0.0"
    AdjusterDMI      TEXT,     -- %, "0"
    AdjusterE        TEXT,
    AdjusterP        TEXT,
    Weight           TEXT,     -- kg or lb, "0"
    ADG              TEXT,     -- g/d or oz/d, "0.0"
    DMI              TEXT,     -- adjusted intake requirement, kg or lb DM/d, "0.00"
    Expert           TEXT,     -- the adviser's key: Brivo or Caldex
    ExpertName       TEXT      -- the adviser's name and speciality
);

-- The expert evaluation's lines: one row per item the adviser judged, in
-- the order judged. Texts: numbers formatted with their unit.
CREATE TABLE Rpt_ExpertDetail (
    Item             TEXT,     -- what the line judges: the nutrient key (EM,
                               -- CP, Ca, ..., Forage, ADF), CaP or DM
    Nutrient         TEXT,     -- heading in the report's language
    Supply           TEXT,     -- the ration's daily supply (or the Ca:P ratio)
    Req              TEXT,     -- the requirement the supply is judged against
    Perc             TEXT,     -- supply in % of the requirement
    Eval             TEXT,     -- the verdict word
    Comment          TEXT,     -- the adviser's comment
    Severity         INTEGER   -- 0 as it should be, 1 to watch, 2 to correct,
                               -- 3 toxic; NULL when not rated
);

-- The first adviser's comments, one per id and language, looked up by id.
CREATE TABLE Static_Expert_Brivo (
    CommentID        INTEGER NOT NULL,
    LanguageID       TEXT NOT NULL,  -- French or English
    Comment          TEXT NOT NULL,
    PRIMARY KEY (CommentID, LanguageID)
);

-- The second adviser's comments: per language, animal, stage and item, the
-- text of each of the four bands. Built from a grouped source.
CREATE TABLE Static_Expert_Caldex (
    LanguageID       TEXT NOT NULL,
    AnimalID         TEXT NOT NULL,
    StageID          TEXT NOT NULL,
    ItemID           INTEGER NOT NULL,
    VeryLow          TEXT NOT NULL,
    Low              TEXT NOT NULL,
    Good             TEXT NOT NULL,
    VeryHigh         TEXT NOT NULL,
    PRIMARY KEY (LanguageID, AnimalID, StageID, ItemID)
);
