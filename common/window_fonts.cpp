// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/window_fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>

namespace {

// Qt takes the desktop's new font at a theme change only while the program has never
// set the application's font itself, which RegularFontAsDefault has to do. This takes
// it in Qt's place, so message boxes and tooltips follow the desktop as before.
class DesktopFontFollower : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ThemeChange) {
            const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
            if (QApplication::font() != desktop)
                QApplication::setFont(desktop);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QFont WindowFonts::regular() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
}

QFont WindowFonts::largeBold() {
    QFont font = regular();
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

RegularFontAsDefault::RegularFontAsDefault() : userFont(QApplication::font()) {
    QApplication::setFont(WindowFonts::regular());
    static DesktopFontFollower* follower = nullptr;
    if (!follower) {
        follower = new DesktopFontFollower(qApp);
        qApp->installEventFilter(follower);
    }
}

RegularFontAsDefault::~RegularFontAsDefault() {
    QApplication::setFont(userFont);
}

#include "window_fonts.moc"
