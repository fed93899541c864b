// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the pictures the help page shows beside itself, from the program's own parts, at
// build time: the calculator window as it looks, the files as the package installs them,
// and the program's icon as the application menu shows it. Pictures of the real window
// cannot go stale the way a hand-made screenshot does.
//
// Usage: help_pictures OUTPUT_FOLDER ICON_PNG PREFIX INSTALLED_FILE...
// writes prg.jpg, dateiliste.png and symbol.png into OUTPUT_FOLDER; the INSTALLED_FILEs
// are relative to PREFIX. The build turns the PNGs into the GIFs the page names.

#include "calculator/calculator_window.h"
#include "common/window_fonts.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QPainter>

#include <optional>

#include <cstdio>

namespace {

// The page shows the pictures at these sizes; the files are made to match, so the
// browser does not scale them.
constexpr QSize windowPictureSize(264, 189);
constexpr QSize fileListSize(277, 224);
// Within the page's 113-pixel table cell.
constexpr QSize launcherSize(100, 70);
// The page's background, behind the launcher: GIF keeps no partial transparency.
const QColor pageColor(0xFF, 0xFF, 0xCC);

constexpr int border = 4;
constexpr int titleBarHeight = windowPictureSize.height() - 162 - border;

// The calculator with a worked example (100 net at 19 %), in a plain frame with its
// title: what the user sees on the screen.
QImage windowPicture(const QIcon& icon) {
    std::optional<CalculatorWindow> window;
    {
        const RegularFontAsDefault font;
        window.emplace([] { return 2026; }, QLocale(QLocale::German, QLocale::Germany));
    }
    window->prepare();
    window->show();
    window->findChild<QLineEdit*>(QStringLiteral("netto"))->setText(QStringLiteral("100"));
    QApplication::processEvents();
    const QPixmap content = window->grab();

    QImage picture(windowPictureSize, QImage::Format_RGB32);
    const QPalette palette = window->palette();
    picture.fill(palette.color(QPalette::Highlight));
    QPainter painter(&picture);
    const QRect title(border, 0, picture.width() - 2 * border, titleBarHeight);
    icon.paint(&painter, QRect(title.left(), title.top() + (title.height() - 16) / 2, 16, 16));
    QFont titleFont = WindowFonts::regular();
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.drawText(title.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     window->windowTitle());
    painter.drawPixmap(border, titleBarHeight, content);
    return picture;
}

// The installed files under their folders, each folder in bold: the folders of the
// package's own (share/brutto-netto-rechner, doc/brutto-netto-rechner) and the desktop's
// (applications, icons ...) in one tree, small enough to stay whole in the picture.
QImage fileList(const QString& prefix, const QStringList& files) {
    QMap<QString, QStringList> byFolder;
    for (const QString& file : files) {
        // share/icons/hicolor/48x48/apps/x.png goes under share/icons as
        // hicolor/48x48/apps/x.png: one folder per part of the desktop.
        const QStringList parts = file.split(u'/');
        const qsizetype depth = parts.constFirst() == u"share" ? 2 : 1;
        byFolder[prefix + u'/' + parts.mid(0, depth).join(u'/')].append(
            parts.mid(depth).join(u'/'));
    }
    const int rows = int(files.size() + byFolder.size());
    const int rowHeight = qMin(16, (fileListSize.height() - 4) / rows);

    QImage picture(fileListSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    QFont font = WindowFonts::regular();
    font.setPixelSize(rowHeight - 1);
    QFont folderFont = font;
    folderFont.setBold(true);
    int top = 2;
    const auto row = [&](int indent, const QFont& rowFont, const QString& text) {
        painter.setFont(rowFont);
        // Descenders may reach into the next row's gap between capitals.
        painter.drawText(QPoint(indent, top + QFontMetrics(rowFont).ascent()), text);
        top += rowHeight;
    };
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it) {
        row(3, folderFont, it.key() + u'/');
        for (const QString& name : it.value())
            row(3 + 2 * rowHeight, font, name);
    }
    return picture;
}

// The icon above the program's name, as the application menu and a desktop show it.
QImage launcher(const QIcon& icon) {
    QImage picture(launcherSize, QImage::Format_RGB32);
    picture.fill(pageColor);
    QPainter painter(&picture);
    constexpr int iconSize = 32;
    icon.paint(&painter, QRect((launcherSize.width() - iconSize) / 2, 4, iconSize, iconSize));
    painter.setFont(WindowFonts::regular());
    painter.setPen(Qt::black);
    // Broken after a hyphen where the name is wider than the cell, as a launcher does.
    painter.drawText(
        QRect(0, 4 + iconSize + 2, launcherSize.width(), launcherSize.height() - iconSize - 6),
        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QStringLiteral("Brutto-Netto-Rechner"));
    return picture;
}

} // namespace

int main(int argc, char* argv[]) {
    // Built on machines without a display; the window is only drawn, never shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() < 4) {
        std::fputs("Usage: help_pictures OUTPUT_FOLDER ICON_PNG PREFIX INSTALLED_FILE...\n",
                   stderr);
        return 2;
    }
    const QDir out(args.at(0));
    const QIcon icon(args.at(1));
    if (icon.isNull()) {
        std::fprintf(stderr, "help_pictures: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const bool written =
        windowPicture(icon).save(out.filePath(QStringLiteral("prg.jpg")), "JPEG", 90) &&
        fileList(args.at(2), args.mid(3))
            .save(out.filePath(QStringLiteral("dateiliste.png")), "PNG") &&
        launcher(icon).save(out.filePath(QStringLiteral("symbol.png")), "PNG");
    if (!written) {
        std::fprintf(stderr, "help_pictures: cannot write into %s\n", qPrintable(args.at(0)));
        return 1;
    }
    return 0;
}
