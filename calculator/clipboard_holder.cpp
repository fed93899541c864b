#include "calculator/clipboard_holder.h"

#include "common/fatal.h"

#include <QApplication>
#include <QClipboard>

void copyAndEnd(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // setText replaces every format the clipboard held, which is what clearing it
    // first would achieve; an explicit clear() on X11 only adds an ownership round
    // trip whose late notification could be mistaken for losing the clipboard.
    clipboard->setText(text, QClipboard::Clipboard);
    const bool owner = clipboard->ownsClipboard();
    if (!owner && clipboard->text(QClipboard::Clipboard) != text)
        fatalError(FatalError::Clipboard,
                   QStringLiteral("Die Zwischenablage kann nicht geöffnet werden."));

    hideAllWindows();
    if (!owner) {
        // A platform whose clipboard keeps the text by itself: nothing to hold.
        QCoreApplication::exit(0);
        return;
    }
    // No window is left, and none must end the program behind our back.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(clipboard, &QClipboard::changed, clipboard, [clipboard](QClipboard::Mode m) {
        if (m == QClipboard::Clipboard && !clipboard->ownsClipboard())
            QCoreApplication::exit(0);
    });
}
