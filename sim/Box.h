#pragma once

#include <string>

// Anything the world steps every frame: container contents, container models, and the small
// models of heaters, tubes and stands.
class Box {
  public:
    virtual ~Box() = default;
    virtual void cExist() = 0;

    std::string cName;
    std::string cKind;
    std::string cType;
    bool cLife = true;
};
