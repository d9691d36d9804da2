#pragma once

// The safe file writer and whole-file reader are shared with the settings
// layer, which writes the settings file the same way.
#include "settings/AtomicFile.h"
