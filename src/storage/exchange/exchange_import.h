#pragma once
// Turning an exchange file (exchange_model.h) into a project: the building's settings and
// climate, one floor per exchange floor, one room per exchange room, one enclosure per
// wall (ceilings and roofs included) with one opening per aperture, constructions found
// in or added to the project's catalogue, and the temperature of the room behind every
// internal wall. Millimetres become metres and square millimetres square metres; a
// layer's thickness stays in millimetres, the unit of the composition.
//
// What the file cannot give sensibly is left out and said in the protocol, one line per
// element: a wall or an opening whose resistances or sizes are no finite numbers is not
// taken, a room keeps 0 for such a value, a coat with such a conductivity is not taken,
// a climate value takes the record's default, and an external wall with a direction
// outside the eight gets none. The ground level is a length like the others.

#include <QByteArray>

class IZorvanAddToProtocol;
class TTeploobmen;
class TZorvan;

namespace zorvan::storage {

// Reads the bytes of an exchange file into aProject, which must be a fresh project that
// the caller hands over only on success (the import adds to it and fills its catalogue).
// aProtocol (may be null) receives a line for each element left out. True when the
// project was filled; a file that cannot be read raises zorvan::Exception with a Russian
// reason before anything is added to aProject.
bool ReadExchangeProject(const QByteArray& aBytes, TZorvan& aProject, IZorvanAddToProtocol* aProtocol);

// Fills aProject from a model that was read.
void ImportExchange(const TTeploobmen& aModel, TZorvan& aProject, IZorvanAddToProtocol* aProtocol);

} // namespace zorvan::storage
