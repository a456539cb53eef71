#pragma once

#include <QByteArray>
#include <QString>

#include "main_window/mdlRationFile.h"

class clsGlobal;
class clsRationSheep;

// Ration files on disk: the bridge between a candidate ration and the file
// content of mdlRationFile. Reading checks the whole file before anything is
// used; writing replaces the file in one step (a failed write leaves the old
// file whole). Nothing here shows a window: the caller reports.
class clsRationFile
{
public:
    // The text of a failure in "English" or "French" (its %1 the file's
    // path, %2 the system's reason); empty in any other language.
    static QString ResGet(int id, const QString &language);

    // What the file of a ration holds: the animal's ids, the stored
    // adjusters of its animal and stage, the fixed then the floating feeds
    // with their names in the current language.
    static mdlRationFile::Content FromRation(const clsRationSheep &ration, const clsGlobal &global);

    // Gives the ration a new requirement record naming the file's animal and
    // new fixed and floating feed dictionaries of new feed records (FeedID 0,
    // Filter "Ration", the name in both languages). A second feed of one
    // type and role replaces the first.
    static void ToRation(const mdlRationFile::Content &content, clsRationSheep &ration);

    // Stores the file's three adjusters for its animal and stage.
    static void StoreAdjusters(const mdlRationFile::Content &content, clsGlobal &global);

    // Whether the requirement table of the feed database has the row.
    // Throws Failure when the table cannot be read.
    static bool RequirementKnown(const QString &animalID, const QString &stageID, const QString &weightID);

    // The whole file; throws Failure when it cannot be read.
    static QByteArray ReadBytes(const QString &path);
    // Writes the bytes through a temporary file that replaces the file only
    // once everything is written; throws Failure when it cannot.
    static void WriteBytes(const QString &path, const QByteArray &bytes);

    // Reads and checks a file into the ration and stores its adjusters. A
    // refused file changes nothing (ration and settings untouched) and its
    // fault is returned; failures to read the file throw.
    static mdlRationFile::ReadResult Read(const QString &path, clsRationSheep &ration, clsGlobal &global);

    // Writes the ration's file, then marks its feed records as the saved
    // ration's feeds (FeedID 0, Filter "Ration"). A failed write throws and
    // leaves the records as they were.
    static void Write(const QString &path, clsRationSheep &ration, const clsGlobal &global);
};
