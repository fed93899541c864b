// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/result.h"

// Whether the desktop's opener handed a page over, from its wait status (as waitpid gives
// it); when it did not, why, in German.
Result<> openerResult(int waitStatus);
