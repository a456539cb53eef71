#pragma once

#include <QString>
#include <span>

#include "platform/TextTable.h"

// The failures a report can meet on its way to the user (its database, its
// template, its feed, the printer or the PDF file), in both languages. They
// end up in the program's boxes, so they speak the program's language.
namespace ReportTexts {

enum Id : int {
    DatabaseMissing = 1,     // the shipped report database; %1 its path
    DatabaseNotRead = 2,     // %1 the report database's path
    DatabaseNotWritten = 3,  // %1 the user's copy
    DatabaseNotFound = 4,    // %1 the report database's path
    TableMissing = 5,        // %1 the table
    TableNotRead = 6,        // %1 the table
    TemplateNotRead = 7,     // %1 the template's path
    FeedMissing = 8,         // %1 the feed's key
    PrinterNotDrawn = 9,
    FileNotWritten = 10,     // %1 the file's path
    NoPageInRange = 11,      // %1 the report's last page
};

// The text in the program's language (clsGlobal::Language).
QString Get(Id id);
// The text in "English" or "French"; empty in any other language.
QString Get(Id id, const QString &language);
// Every text of the table.
std::span<const TextEntry> Table();

} // namespace ReportTexts
