#pragma once
// The element of the project file that keeps the SNiP passport with its wizard data:
// the passport's attributes on "Zorvan_Energo_Pasp", the wizard data on its child
// "TMasterEn", the window records as children of that.

#include <pugixml.hpp>

#include <memory>

class TZorvan;
class TZorvan_Enrgo_Pasp;

inline constexpr const char* kEnergoPaspElement = "Zorvan_Energo_Pasp";

// Appends the element to aRoot. Reads the passport's grids first when a window has
// linked them (a malformed number there raises before anything is written).
void SaveEnergoPaspElement(pugi::xml_node& aRoot, TZorvan_Enrgo_Pasp& aPasp);
// A new passport over aProject from the element; raises zorvan::xml::ConversionError
// (in Russian) on a missing or malformed passport value.
std::unique_ptr<TZorvan_Enrgo_Pasp> LoadEnergoPaspElement(const pugi::xml_node& aElement, TZorvan* aProject);
