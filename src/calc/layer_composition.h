#pragma once
// The layer composition of one enclosure: its material layers from the room side
// outwards, with the conditions of its heat-engineering calculation. In this build
// a composition holds no layers yet; constructions carry it empty.

class TLayersB {
public:
    TLayersB() = default;
    TLayersB(const TLayersB&) = delete;
    TLayersB& operator=(const TLayersB&) = delete;

    // Number of layers.
    int Count() const { return 0; }
    void Assign(const TLayersB&) {}
};
