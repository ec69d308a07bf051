#pragma once

#include <string>

// Anything the world steps every frame: container contents, container models, and the small
// models of heaters, tubes and stands.
class Box {
  public:
    virtual ~Box() = default;
    virtual void cExist() = 0;

    // Registry name in the world, kind ("cDevice", "cHeater", ...; none for contents) and
    // apparatus type (a key of the apparatus table); cLife is false once it is removed.
    std::string cName;
    std::string cKind;
    std::string cType;
    bool cLife = true;
};
