#pragma once

#include "server/LabStore.h"

#include <iosfwd>
#include <string>

// Reads an update file, checks it and publishes it under the next version, telling the
// version on `out`; a file that cannot be read or an update that fails is refused whole,
// every problem told on `errors`. The exit status: 0 published, 1 refused.
int publishUpdateFile(LabStore& store, const std::string& path, std::ostream& out,
                      std::ostream& errors);
