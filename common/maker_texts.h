// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// Fixed texts about the maker, shown in the information window and written into the
// help page. The maker is fictional: the domain is reserved for examples (RFC 2606)
// and the phone number lies in the range set aside for fiction. Every text must be
// representable in Windows-1252, the help page's code page.
namespace MakerTexts {
// The calculator window's title, and the title of every error message.
inline constexpr QStringView programName = u"Tovrik's Brutto-Netto-Rechner";
inline constexpr QStringView name = u"Tovrik Haberland";
inline constexpr QStringView street = u"Am Mühlbach 7";
inline constexpr QStringView town = u"99999 Musterhausen";
inline constexpr QStringView phone = u"030 23125 471";
inline constexpr QStringView fax = u"";
inline constexpr QStringView email = u"post@tovrik.example";
inline constexpr QStringView webDisplayed = u"www.tovrik.example";
inline constexpr QStringView webUrl = u"http://www.tovrik.example/";
// Already HTML-escaped: it is written into an attribute as it stands.
inline constexpr QStringView mailForm =
    u"http://www.tovrik.example/cgi-bin/formmanager.php.cgi?action=ext_preview&amp;fid=1";

inline constexpr QStringView keywords =
    u"Netto, Brutto, Mehrwertsteuer, Umsatzsteuer, Rechner, Steuersatz, Freeware";
inline constexpr QStringView description =
    u"Tovrik Haberland - kleine Programme und Webseiten für Handwerk und Büro";
inline constexpr QStringView rights = u"Tovrik Haberland, Am Mühlbach 7, 99999 Musterhausen";
inline constexpr QStringView author = u"Tovrik Haberland, www.tovrik.example";
inline constexpr QStringView publisher =
    u"Tovrik Haberland, Am Mühlbach 7, 99999 Musterhausen, Tel. 030 23125 471, "
    u"kleine Programme und Webseiten";
inline constexpr QStringView audience = u"Alle";
inline constexpr QStringView pageType = u"Software";
inline constexpr QStringView generator = programName;
inline constexpr QStringView footer1 =
    u"Alle Angaben ohne Gewähr. Die Nutzung des Programms geschieht auf eigene Gefahr.";
inline constexpr QStringView footer2 = u"© Tovrik Haberland, Musterhausen";
} // namespace MakerTexts
