#pragma once

#include "platform/gui/DisplayObject.h"

#include <memory>

// The drawn pages of the settings screen, each with its named buttons, switches, texts and
// selectors in place (centred on the menu card). The settings clip connects them.
namespace SettingsPages {
std::shared_ptr<DisplayObject> mainPage();
std::shared_ptr<DisplayObject> temperaturePage();
std::shared_ptr<DisplayObject> atmospherePage();
std::shared_ptr<DisplayObject> speedPage();
std::shared_ptr<DisplayObject> aboutPage();
std::shared_ptr<DisplayObject> sharePage();
} // namespace SettingsPages
