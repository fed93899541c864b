#pragma once

#include <QString>

// The program's version for the information window, e.g. "1.0ß (Rev.: 0000)". The
// "ß" stands in for a beta sign and is added when `betaMark` is true.
QString versionText(bool betaMark);

// The same for given numbers; the one-argument form passes the numbers of this build.
QString versionText(bool betaMark, int major, int minor, int revision);
