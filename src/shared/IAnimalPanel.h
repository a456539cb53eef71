#pragma once

#include <memory>

class QWidget;
class clsNRCSheep;

// The animal requirements panel ("ctlAnimal") as the main window sees it.
// The main window calls nothing else on it.
class IAnimalPanel
{
public:
    virtual ~IAnimalPanel() = default;

    // The widget the upper container holds.
    virtual QWidget *widget() = 0;

    // The held requirement record: the object itself, shared with the engine
    // and every candidate ration of a balancing.
    virtual std::shared_ptr<clsNRCSheep> Animal() const = 0;
    // Holds that record from now on; nothing is refilled or shown by this alone.
    virtual void setAnimal(std::shared_ptr<clsNRCSheep> animal) = 0;
    // Rebuilds the pickers from the held record, loads it and redisplays.
    virtual void LoadAnimal() = 0;

    // Option changes (the new setting is already stored).
    virtual void HandleRefreshLanguage() = 0;
    virtual void HandleRefreshAnimalWeightUnitSys() = 0;
    virtual void HandleRefreshFeedQtyUnitSys() = 0;
    virtual void HandleRefreshNutrientQtyUnitSys() = 0;
};
