// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QObject>

// An event filter for the amount fields and the rate box that makes two keys type
// what a bookkeeper means:
// - A key pressed with Alt or Meta types nothing. The window has no access keys, so
//   Alt+N would otherwise put an "n" into the amount. Ctrl is left to Qt, which
//   already types nothing with it and keeps its own shortcuts (Ctrl+C, Ctrl+Z ...);
//   Ctrl+Alt, the way some systems report AltGr, types its character.
// - The keypad's decimal key types `locale`'s decimal mark whatever the keyboard
//   layout gives, as spreadsheets do: a US layout under German settings gives ".",
//   which is a grouping mark there: "12.5" would be refused, and "12.500" read as
//   twelve thousand five hundred. An input method that takes the key and
//   commits text in its place (QInputMethodEvent) says nothing of the key it came
//   from, so that text stays as the input method gives it; keys it passes on arrive
//   as key presses, keypad modifier included, and are turned here.
// Install it on a combo box itself: the box hands key presses to its editor directly,
// past any filter on the editor.
class AmountKeys : public QObject {
    Q_OBJECT
public:
    explicit AmountKeys(const QLocale& locale, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLocale locale;
};
