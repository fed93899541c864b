#pragma once

#include <QString>

// Why the desktop's opener did not hand a page on, in German, from its wait status (as
// waitpid gives it); empty when it did.
QString openerFailure(int waitStatus);
