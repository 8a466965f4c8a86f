// Moved to platform/; kept only until the last includer in the sync engine moves over.
#pragma once

#include "platform/link_safe_files.h"
