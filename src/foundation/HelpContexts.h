#pragma once

// The help contexts of the program: the number of each window's or message's
// help page (Help/Ruvantaen/<number>.html and Help/Ruvantafr/<number>.html).
// Every window, dialog and message that offers help names its context here,
// so the pages that must exist are all listed in one place.
namespace HelpContext {

inline constexpr int MainWindow = 1;          // main window and its panels
inline constexpr int FeedLibrary = 2;         // feed library window and its memo dialog
inline constexpr int DatabaseChoice = 4;      // choice or creation of the feed database
inline constexpr int Expert = 5;              // expert window and its two advisers
inline constexpr int Boundaries = 13;         // ration boundaries dialog
inline constexpr int RationFile = 15;         // open and save dialogs of ration files
inline constexpr int Options = 16;            // preferences dialog
inline constexpr int Blend = 22;              // blend dialog
inline constexpr int NoPossibleRation = 30;   // "No possible ration." message
inline constexpr int FeedSelectionCheck = 31; // messages of the feed selection check

} // namespace HelpContext
