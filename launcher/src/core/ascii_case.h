// Moved to the base layer; kept only until the last includer in core and sync moves over.
#pragma once

#include "base/ascii_case.h"
