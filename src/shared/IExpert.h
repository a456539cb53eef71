#pragma once

#include <memory>

class clsRationSheep;

// The expert evaluation of one ration (clsExpert): one adviser rates the
// ration and the expert window shows the result.
class IExpert
{
public:
    virtual ~IExpert() = default;

    virtual void setRation(std::shared_ptr<clsRationSheep> ration) = 0;
    virtual void CallExpertBrivo() = 0;
    virtual void CallExpertCaldex() = 0;
};
