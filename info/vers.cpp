#include "info/vers.h"

#include "version.h"

namespace VERS {

QString VersionText(bool betaMark) {
    return VersionText(betaMark, AppVersion::major, AppVersion::minor, AppVersion::revision);
}

QString VersionText(bool betaMark, int major, int minor, int revision) {
    // Plain digits without grouping, whatever the locale: the revision is padded to
    // four digits but never cut.
    QString text = QString::number(major) + u'.' + QString::number(minor);
    if (betaMark)
        text += u'ß';
    text += QStringLiteral(" (Rev.: %1)").arg(revision, 4, 10, QLatin1Char('0'));
    return text;
}

} // namespace VERS
