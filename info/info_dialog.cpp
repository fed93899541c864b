// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "info/info_dialog.h"

#include "common/control_table.h"
#include "common/maker_texts.h"
#include "common/readable_colors.h"
#include "common/rest_watch.h"
#include "common/window_fonts.h"
#include "info/contact_line.h"
#include "info/version_text.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <utility>

namespace {

void setTextColor(QWidget* widget, QColor color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

// The web address's blue and the version's navy, readable on the light menu colours
// they were chosen for; on a dark desktop theme they all but vanish.
const QColor webAddressBlue(0, 0, 192);
const QColor versionNavy(0, 0, 128);

} // namespace

InfoDialog::InfoDialog(QWidget* parent)
    // No minimise or maximise button; the close function lets mutter and KWin on X11
    // take Alt+F4 for "Zurück", and their close button, where drawn, does the same.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("info"));
    setWindowTitle(QStringLiteral("Informationen"));
    setWindowModality(Qt::WindowModal);

    namespace M = MakerTexts;
    // In the order the controls lie on top of each other and appear to accessibility
    // tools; places in twips.
    ControlTable table(this, 3075, 3000);
    // The name gets the street line's width: nothing lies beside it, and in Liberation
    // Sans the maker's name is a pixel wider than a 1215-twip box, which clips it.
    auto* name = table.label<ContactLine>(u"Label1_0", M::name, {120, 120, 1815, 255});
    auto* street = table.label<ContactLine>(u"Label1_1", M::street, {120, 360, 1815, 255});
    auto* town = table.label<ContactLine>(u"Label1_2", M::town, {120, 720, 2775, 255});
    table.line(u"Line2", {120, 1080, 2760, 0});
    table.label(u"Label2_0", u"Tel:", {120, 1200, 375, 255});
    auto* phone = table.label<ContactLine>(u"Label1_3", M::phone, {960, 1200, 1935, 255});
    // The fax line shows no number; a screen reader says what it is.
    auto* fax = table.label<ContactLine>(u"Label1_4", M::fax, {960, 1440, 1935, 255},
                                         M::fax.isEmpty() ? u"Leere Faxzeile" : QStringView());
    table.label(u"Label2_2", u"e-Mail:", {120, 1560, 495, 255});
    QLabel* email = table.label(u"Label3", M::email, {960, 1560, 1815, 255});
    table.label(u"Label2_3", u"Internet:", {120, 1800, 735, 255});
    webLabel = table.label<ContactLine>(u"Label1_6", M::webDisplayed, {960, 1800, 1815, 255});
    table.line(u"Line1", {120, 2040, 2760, 0});
    table.label(u"Label4", u"Version:", {120, 2160, 855, 255});
    versionLabel = table.label(u"ver", {}, {960, 2160, 1815, 255});
    backButton = table.button(u"zu", u"&Zurück", {120, 2520, 2775, 375});

    QFont bold = WindowFonts::regular();
    bold.setBold(true);
    town->setFont(bold);
    QFont link = bold;
    link.setUnderline(true);
    webLabel->setFont(link);
    applyColors();
    phone->setToolTip(
        QStringLiteral("Ich habe nur ein Funktelefon - dafür bin ich aber immer erreichbar!"));
    fax->setToolTip(QStringLiteral("Das ist kein Witz: Hier kann man wirklich ein Fax loswerden!"));
    // "Zurück" takes the focus first, as it always did; Tab then goes through the
    // contact lines from the top.
    backButton->setFocus();
    backButton->installEventFilter(this);
    QWidget* previous = backButton;
    for (ContactLine* line : {name, street, town, phone, fax, webLabel}) {
        addContactLine(line);
        setTabOrder(previous, line);
        previous = line;
    }

    // The fax line's area reaches into the top of the e-mail line. The e-mail line
    // lies on top there: a click on the visible address should not open the web
    // site, and the fax tooltip should not cover it. The fax line keeps the strip
    // above the address for its click and its tooltip.
    email->raise();

    connect(backButton, &QPushButton::clicked, this, &InfoDialog::hide);
    if (parent)
        parent->installEventFilter(this);
}

bool InfoDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parentWidget()) {
        // What a control of this window took last: keys (Alt+Z, Escape, Space or Enter)
        // or the mouse. The focus widget gets every key first, and a click on "Zurück"
        // is the mouse's only way to close the window.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            keyboardInUse = true;
        else if (event->type() == QEvent::MouseButtonPress)
            keyboardInUse = false;
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::WindowActivate)
        return QDialog::eventFilter(watched, event);
    if (isVisible()) {
        // The calculator behind the window takes the focus while the window is shown:
        // KWin on Wayland minimises the window at its title bar's button (no Wayland
        // client can take that button away) and activates the calculator, which would
        // then take no input behind a window no one sees. A window manager activates a
        // modal window when its blocked parent is clicked; so does this.
        QMetaObject::invokeMethod(this, &InfoDialog::comeToFront, Qt::QueuedConnection);
    } else if (std::exchange(returnByKeyboard, false)) {
        // Closed by a key, the window returns to a calculator that shows where its focus
        // is, as after Tab; Qt marks only Tab and shortcut focus changes so.
        auto* calculator = static_cast<QWidget*>(watched);
        calculator->setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget* focused = calculator->focusWidget())
            focused->update();
    }
    return QDialog::eventFilter(watched, event);
}

void InfoDialog::hideEvent(QHideEvent* event) {
    returnByKeyboard = keyboardInUse;
    QDialog::hideEvent(event);
    // Window managers give the focus back to the calculator; a bare X server gives it to
    // no window, and keys would go nowhere.
    if (QWidget* calculator = parentWidget(); calculator && calculator->isVisible())
        calculator->activateWindow();
}

void InfoDialog::comeToFront() {
    if (!isVisible() || isActiveWindow())
        return;
    if (QGuiApplication::platformName() == u"wayland") {
        hide();
        open();
    } else {
        activateWindow();
    }
}

void InfoDialog::addContactLine(ContactLine* line) {
    connect(line, &ContactLine::clicked, this, &InfoDialog::openWebSite);
    connect(new RestWatch(line), &RestWatch::rested, this, &InfoDialog::pageExpected);
    line->installEventFilter(this);
    QString description =
        QStringLiteral("Öffnet beim Anklicken die Webseite %1.").arg(MakerTexts::webDisplayed);
    if (!line->toolTip().isEmpty())
        description.prepend(line->toolTip() + u' ');
    line->setAccessibleDescription(description);
}

void InfoDialog::showEvent(QShowEvent* event) {
    if (!loaded) {
        loaded = true;
        versionLabel->setText(versionText(Release::Beta));
        // Centred once; afterwards the window comes back where it was.
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen()->availableGeometry()));
    }
    QDialog::showEvent(event);
}

void InfoDialog::changeEvent(QEvent* event) {
    // A window manager that minimises the window although it asks for no such button
    // would leave the calculator blocked behind a window no one sees: it goes as
    // "Zurück" makes it go, and comes back unminimised.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        hide();
    }
    // A new desktop theme arrives as a palette change.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        applyColors();
    QDialog::changeEvent(event);
}

void InfoDialog::applyColors() {
    if (!webLabel) // a palette change while the controls are still being made
        return;
    QPalette background = palette();
    background.setColor(QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
    // Unchanged, setPalette() sends no palette change, so this cannot loop.
    setPalette(background);
    const QColor window = palette().color(QPalette::Window);
    setTextColor(webLabel, readableColor(webAddressBlue, window, palette().color(QPalette::Link)));
    setTextColor(versionLabel,
                 readableColor(versionNavy, window, palette().color(QPalette::WindowText)));
}

void InfoDialog::openWebSite() {
    // Every contact line leads to the same place.
    emit pageRequested(MakerTexts::webUrl.toString(), PageWindow::WithBars);
}
