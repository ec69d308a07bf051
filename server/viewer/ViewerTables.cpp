#include "server/viewer/ViewerTables.h"

ViewerTables::ViewerTables() : db_(world_) {}
