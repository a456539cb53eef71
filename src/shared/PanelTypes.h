#pragma once

#include <QString>
#include <memory>

#include "platform/Dictionary.h"

class clsFeedSheep;
class clsNRCSheep;
class clsRationSheep;

// The dictionaries the main window passes between the panels and the engine.
// An absent dictionary (a null pointer) means "none chosen of that kind"; a
// present one is never empty.
using FeedFixDictionary = Dictionary<QString, std::shared_ptr<clsFeedSheep>>;   // feed type -> fixed feed
using FeedFltDictionary = Dictionary<qint32, std::shared_ptr<clsFeedSheep>>;    // FeedID -> candidate
using RationDictionary = Dictionary<QString, std::shared_ptr<clsRationSheep>>;  // combination key -> ration

using FeedFixDictionaryPtr = std::shared_ptr<FeedFixDictionary>;
using FeedFltDictionaryPtr = std::shared_ptr<FeedFltDictionary>;
using RationDictionaryPtr = std::shared_ptr<RationDictionary>;
