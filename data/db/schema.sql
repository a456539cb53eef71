-- Feed database of Ruvanta (SQLite). The master database DB/Sheep.mdb is built
-- from this file and the CSV tables beside it (tools/mkmasterdb); every feed
-- database (.rvd) the user creates is a copy of it.
--
-- Conventions every reader and writer of these tables follows:
-- * A nutrient or requirement value that is absent is NULL, never 0.
-- * Cost is money: an INTEGER holding ten-thousandths of the currency unit,
--   i.e. Money::raw() (0.1235 is stored as 1235), so amounts stay exact.
-- * DateCreated is ISO 8601 local date and time text,
--   'yyyy-MM-ddTHH:mm:ss.zzz' (what the Qt SQLite driver writes for a bound
--   QDateTime), so it sorts as text in date order.
-- * Feed names: SQLite's NOCASE folds ASCII letters only, so "ORDER BY Desc"
--   puts a name starting with "É" after "Z". Desc is declared NOCASE so SQL
--   order is at least case-insensitive, but every list shown to the user is
--   ordered in C++ with a QCollator of the interface language (case
--   insensitive), which puts accented letters in their place. No collation is
--   registered on connections, so any SQLite client can open the file.
-- * Name rows go with their feed (trigger below): feed ids are never reused
--   (AUTOINCREMENT), so no name row can be mistaken for another feed's.
--
-- The builder runs one statement at a time: a statement ends with ';' at the
-- end of a line, a trigger body with 'END;'.

PRAGMA user_version = 1;

-- One row per feed: identity, dry matter, cost, refusal, thirty nutrient
-- values on a dry-matter basis, memo.
CREATE TABLE tbFeedNRC (
    FeedID      INTEGER PRIMARY KEY AUTOINCREMENT,
    FeedType    TEXT    NOT NULL,   -- Forage, Energy, Protein, Mineral
    IsActive    INTEGER NOT NULL,   -- 1 offered in the selection lists, 0 not
    Filter      TEXT    NOT NULL,   -- Default (published), User, Ration
    DMPerc      REAL    NOT NULL,   -- dry matter, % as fed
    DateCreated TEXT,
    Refusal     INTEGER,            -- whole % of the as-fed quantity
    IFN         TEXT,               -- international feed number
    Cost        INTEGER,            -- per kg as fed, ten-thousandths
    TDN         REAL,               -- % of DM
    DE          REAL,               -- Mcal/kg DM
    EM          REAL,               -- Mcal/kg DM
    ADF         REAL,               -- % of DM
    NDF         REAL,               -- % of DM
    Lignin      REAL,               -- % of NDF
    CP          REAL,               -- % of DM
    DP          REAL,               -- % of CP
    Ca          REAL,               -- Ca to S: % of DM
    P           REAL,
    Mg          REAL,
    Cl          REAL,
    K           REAL,
    Na          REAL,
    S           REAL,
    Co          REAL,               -- Co to Zn: mg/kg DM
    Cu          REAL,
    Mo          REAL,
    I           REAL,
    F           REAL,
    Fe          REAL,
    Mn          REAL,
    Se          REAL,
    Zn          REAL,
    VitA        REAL,               -- VitA to VitE: IU/kg DM
    VitD        REAL,
    VitE        REAL,
    Starch      REAL,               -- Starch to Ash: % of DM
    Fat         REAL,
    Ash         REAL,
    Memo        TEXT
);

CREATE INDEX ixFeedNRC_TypeFilter ON tbFeedNRC (FeedType, Filter);

-- One row per feed and language (English, French).
CREATE TABLE tbFeedDescNRC (
    FeedID      INTEGER NOT NULL,
    LanguageID  TEXT    NOT NULL,
    "Desc"      TEXT    NOT NULL COLLATE NOCASE,
    PRIMARY KEY (FeedID, LanguageID)
);

-- A trigger rather than a foreign key: foreign keys act only on connections
-- that switch them on, a trigger acts on every connection.
CREATE TRIGGER trFeedNRC_DeleteDesc AFTER DELETE ON tbFeedNRC
BEGIN
    DELETE FROM tbFeedDescNRC WHERE FeedID = OLD.FeedID;
END;

-- Daily requirements of one animal, stage and weight (ids compared exactly).
CREATE TABLE Static_NRC_Req (
    AnimalID    TEXT NOT NULL,
    StageID     TEXT NOT NULL,
    WeightID    TEXT NOT NULL,      -- "W" and the body weight in kg
    DMI         REAL,               -- kg DM/day
    ADG         REAL,               -- g/day
    TDN         REAL,               -- kg/day
    DE          REAL,               -- Mcal/day
    EM          REAL,               -- Mcal/day
    CP          REAL,               -- g/day
    Ca          REAL,               -- g/day
    P           REAL,               -- g/day
    VitA        REAL,               -- IU/day
    VitE        REAL,               -- IU/day
    PRIMARY KEY (AnimalID, StageID, WeightID)
);
