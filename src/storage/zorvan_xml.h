#pragma once
// The element writers and readers of the project document, lent to the parts of the
// program that copy single floors, rooms and enclosures (the clipboard and block
// files). The project storage implements it; whoever holds the interface as a
// shared_ptr keeps the storage alive.
//
// The readers choose the floor-zone form of a room by the version of the last
// document the storage read (3 after it built one, 3 in a new storage), so a block
// is read in the form of the storage's last document.

#include <pugixml.hpp>

class IДанЭнергоПаспорта;
class TAllOgragKonstr;
class TEtaj;
class TOgragdenie;
class TPomeshenie;
class TZorvan;

class IZorvanXML {
public:
    virtual ~IZorvanXML() = default;

    // Each appends one element with its subtree to aNode, exactly as in a project file.
    virtual void SaveEtajToXML(pugi::xml_node& aNode, TEtaj& aEtaj) = 0;
    virtual void SavePomeshenieToXML(pugi::xml_node& aNode, TPomeshenie& aPomeshenie) = 0;
    virtual void SaveOgragdenieToXML(pugi::xml_node& aNode, TOgragdenie& aOgragdenie) = 0;
    virtual void SaveDataOgrToXML(pugi::xml_node& aNode, TAllOgragKonstr& aAllOgragKonstr) = 0;

    // Each reads straight into the objects it is given and raises on a damaged element.
    // Adds one floor per child of aNode (the "data" element) and reads it.
    virtual void ЗагрузитьЭтажиИзXML(const pugi::xml_node& aNode, TZorvan& aProject) = 0;
    virtual void ЗагрузитьЭтажИзXML(const pugi::xml_node& aNode, TEtaj& aEtaj, TAllOgragKonstr* aAllOgragKonstr) = 0;
    virtual void LoadPomeshenieFromXML(
        const pugi::xml_node& aNode, TPomeshenie& aPomeshenie, TAllOgragKonstr* aAllOgragKonstr)
        = 0;
    virtual void LoadOgragdenieFromXML(const pugi::xml_node& aNode, TOgragdenie& aOgragdenie) = 0;
    // Empties the catalogue and reads every child construction into it.
    virtual void LoadDataOgrToXML(const pugi::xml_node& aNode, TAllOgragKonstr& aAllOgragKonstr) = 0;

    // Appends the passport data element to the "ЭнергоПаспорт" element aNode.
    virtual void SaveДанныеЭнергоПаспортаToXML(pugi::xml_node& aNode, IДанЭнергоПаспорта* aДанныеЭнергоПаспорта) = 0;
};
