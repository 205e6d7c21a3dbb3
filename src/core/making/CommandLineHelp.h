#pragma once

#include "core/making/BatchCommand.h"

#include <QString>
#include <vector>

// What --help prints: how to start the program, each command of the table,
// the export options and the exit statuses.
QString CommandLineHelp(const std::vector<BatchCommand> &commands);

// What --version prints.
QString VersionText();
