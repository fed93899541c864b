#include "help/show_help.h"

#include "browser/show_page.h"
#include "common/fatal.h"
#include "help/help_file.h"
#include "help/help_page.h"

#include <QCoreApplication>
#include <QStandardPaths>

void showHelp() {
    // An installed program's folder (/usr/bin) is not writable for its users; the
    // cache folder ($XDG_CACHE_HOME, by default ~/.cache) keeps "Hilfe" working there.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QStringList folders{
        QCoreApplication::applicationDirPath(),
        cache.isEmpty() ? QString() : cache + QStringLiteral("/brutto-netto-rechner"),
    };
    const hilfemachen::HelpFileResult written =
        hilfemachen::writeHelpFile(helpPageBytes(), folders);
    if (written.path.isEmpty())
        fatalError(FatalError::FileAccess, written.failure);
    showPage(written.path, false);
}
