// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_page.h"

#include "common/maker_texts.h"

#include <QFile>
#include <QStringEncoder>
#include <QtGlobal>

QString helpPageText() {
    // Read only when the page is written, so start-up never touches it.
    QFile resource(QStringLiteral(":/help/help_page.htm"));
    if (!resource.open(QIODevice::ReadOnly))
        qFatal("The help page is missing from the program's resources");
    QString text = QString::fromUtf8(resource.readAll());

    namespace M = MakerTexts;
    const std::pair<QStringView, QStringView> placeholders[] = {
        {u"{{webDisplayed}}", M::webDisplayed},
        {u"{{webUrl}}", M::webUrl},
        {u"{{mailForm}}", M::mailForm},
        {u"{{email}}", M::email},
        {u"{{keywords}}", M::keywords},
        {u"{{description}}", M::description},
        {u"{{rights}}", M::rights},
        {u"{{author}}", M::author},
        {u"{{publisher}}", M::publisher},
        {u"{{audience}}", M::audience},
        {u"{{pageType}}", M::pageType},
        {u"{{generator}}", M::generator},
        {u"{{footer1}}", M::footer1},
        {u"{{footer2}}", M::footer2},
    };
    for (const auto& [placeholder, value] : placeholders)
        text.replace(placeholder.toString(), value.toString());
    return text;
}

std::optional<QByteArray> toWindows1252CrLf(QStringView text) {
    QStringEncoder encoder("windows-1252");
    Q_ASSERT(encoder.isValid());
    QString withCrLf = text.toString();
    withCrLf.replace(u'\n', QStringLiteral("\r\n"));
    QByteArray bytes = encoder.encode(withCrLf);
    if (!encoder.isValid() || encoder.hasError())
        return std::nullopt;
    return bytes;
}

QByteArray helpPageBytes() {
    const std::optional<QByteArray> bytes = toWindows1252CrLf(helpPageText());
    // The page is fixed text and a test checks its bytes, so this is a programming
    // error, never a user's problem.
    if (!bytes)
        qFatal("The help page holds a character outside Windows-1252");
    return *bytes;
}

QByteArrayList helpPagePictures() {
    return {"prg.jpg", "dateiliste.gif", "symbol.gif"};
}
