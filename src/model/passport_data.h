#pragma once
// The energy-passport record of a project. Its typed cells are not part of this
// build yet: the record exists so the project can own it, and holds nothing.

#include "model/model_interfaces.h"

class IДанЭнергоПаспорта {
public:
    virtual ~IДанЭнергоПаспорта() = default;
};

class TZorvanEnData : public IДанЭнергоПаспорта {};
