// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringView>
#include <optional>

// The help page as the program writes it: the text of the resource help_page.htm
// (UTF-8, LF) with the maker's texts put in for its {{placeholders}}.
QString helpPageText();

// `text` in Windows-1252 with every LF turned into CR LF. Empty when a character has
// no Windows-1252 byte: the page must never carry a substitute character.
std::optional<QByteArray> toWindows1252CrLf(QStringView text);

// The file's bytes: helpPageText() through toWindows1252CrLf().
QByteArray helpPageBytes();

// The pictures the page shows beside itself, by file name.
QByteArrayList helpPagePictures();
