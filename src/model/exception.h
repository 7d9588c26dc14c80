#pragma once
// The failure a user must see: raised with a Russian message written for the user,
// never caught inside the building model, shown by the window that started the work.

#include "platform/errors.h"

class EZorvanException : public zorvan::Exception {
public:
    using zorvan::Exception::Exception;
};
