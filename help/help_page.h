#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// The help page, one entry per line, without line ends. Blanks at the start and the
// end of a line are part of it.
QStringList helpPageLines();

// Each line followed by CR LF, in Windows-1252. Empty when a character has no
// Windows-1252 byte: the page must never carry a substitute character.
std::optional<QByteArray> toWindows1252Lines(const QStringList& lines);

// The file's bytes: helpPageLines() through toWindows1252Lines().
QByteArray helpPageBytes();
