#pragma once

#include <QString>

namespace VERS {

// The program's version for the information window, e.g. "1.0ß (Rev.: 0000)". The
// "ß" stands in for a beta sign and is added when `betaMark` is true.
QString VersionText(bool betaMark);

// The same for given numbers; the one-argument form passes the numbers of this build.
QString VersionText(bool betaMark, int major, int minor, int revision);

} // namespace VERS
