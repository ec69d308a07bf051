#pragma once

#include <string>

class Accelerometer;
class DesktopServices;
class HttpClient;
class LocalStore;
class SoundPlayer;
class Stage;

// The platform services the application runs on.
struct AppServices {
    Stage& stage;
    LocalStore& store;
    SoundPlayer& sound;
    Accelerometer& tilt;
    DesktopServices& desktop;
    HttpClient* http = nullptr; // none: the online features stay off
    std::string cloudBase;      // the cloud lab service's base address; empty: off
};
