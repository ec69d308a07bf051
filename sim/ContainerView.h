#pragma once

#include <string>

class cDevice;

// What the model needs of the view that shows a container: which model it shows, and the
// name the report gives it.
class ContainerView {
  public:
    virtual ~ContainerView() = default;
    virtual cDevice* cDv() const = 0;
    virtual std::string reportName() const = 0;
};
