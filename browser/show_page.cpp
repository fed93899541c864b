#include "browser/show_page.h"

#include <QDesktopServices>
#include <QUrl>

void ShowPage(const QString& target, bool bars) {
    Q_UNUSED(bars);
    QDesktopServices::openUrl(QUrl::fromUserInput(target));
}
