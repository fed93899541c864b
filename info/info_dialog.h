// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/page_window.h"

#include <QDialog>

class ContactLine;
class QLabel;
class QPushButton;

// The information window (object name "info"): the maker's contact lines and the
// program version, shown modally over the calculator. A click on a contact line opens
// the maker's web site. It is loaded at its first showing and afterwards only hidden
// and shown again.
class InfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit InfoDialog(QWidget* parent = nullptr);

signals:
    // A contact line was pressed: the maker's web site is wanted, in a browser window
    // with its bars.
    void pageRequested(const QString& target, PageWindow window);
    // The pointer or the keyboard focus rests on a contact line: a page is likely to be
    // asked for soon.
    void pageExpected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void openWebSite();
    // Brings the shown window back in front of the calculator it blocks.
    void comeToFront();
    // Makes `line` open the web site when clicked, and tell when a click is likely.
    void addContactLine(ContactLine* line);
    // The menu colour as background, and the web address and version in their own
    // colours where these are readable on it.
    void applyColors();

    QLabel* versionLabel = nullptr;    // ver
    QPushButton* backButton = nullptr; // zu
    ContactLine* webLabel = nullptr;
    bool loaded = false;
    // Whether the last input to the window's controls came from the keyboard, and so
    // whether the calculator shows its focus ring once it is active again.
    bool keyboardInUse = false;
    bool returnByKeyboard = false;
};
