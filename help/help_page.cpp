#include "help/help_page.h"

#include "common/maker_texts.h"

#include <QStringBuilder>
#include <QStringEncoder>
#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace {

QString meta(QStringView attribute, QStringView name, QStringView content) {
    return u"     <META "_s % attribute % u"=\""_s % name % u"\" CONTENT=\""_s % content % u"\">"_s;
}

} // namespace

QStringList helpPageLines() {
    namespace M = MakerTexts;
    // Blanks at the ends of lines are kept on purpose: the page has always been
    // written this way, and the file is compared byte for byte.
    return {
        u"<html>"_s,
        QString(),
        u"<head>"_s,
        u"<title>Tovrik's Netto-Brutto-Rechner&nbsp; :: "_s % M::webDisplayed % u"</title>"_s,
        meta(u"NAME", u"keywords", M::keywords),
        meta(u"HTTP-EQUIV", u"Keywords", M::keywords),
        meta(u"NAME", u"description", M::description),
        meta(u"NAME", u"Copyright", M::rights),
        meta(u"NAME", u"Author", M::author),
        meta(u"NAME", u"Language", u"DE"),
        meta(u"NAME", u"Content-Language", u"DE"),
        meta(u"NAME", u"distribution", u"global"),
        meta(u"NAME", u"Subject", M::keywords),
        meta(u"NAME", u"Publisher", M::publisher),
        meta(u"NAME", u"audience", M::audience),
        meta(u"NAME", u"Page-topic", QString(u"Infos: "_s % M::description)),
        meta(u"NAME", u"Page-type", M::pageType),
        meta(u"NAME", u"revisit-after", u"2"),
        meta(u"NAME", u"Generator", M::generator),
        meta(u"HTTP-EQUIV", u"Reply-to", M::email),
        meta(u"HTTP-EQUIV", u"Content-Type", u"text/html; charset=windows-1252"),
        meta(u"HTTP-EQUIV", u"Expires", u"0"),
        QString(),
        uR"(     <SCRIPT LANGUAGE="JavaScript">)"_s,
        uR"(     <!--)"_s,
        uR"(     window.onerror=null;)"_s,
        uR"(     function PopUpWindow(x,parameter) )"_s,
        uR"(     {)"_s,
        uR"(     checkw=window.open(x, 'check',parameter))"_s,
        uR"(     })"_s,
        uR"(     //)"_s,
        uR"(-->)"_s,
        uR"(     </SCRIPT>)"_s,
        QString(),
        QString(),
        QString(),
        QString(),
        uR"(</head>)"_s,
        QString(),
        uR"(<body bgcolor="#FFFFCC">)"_s,
        QString(),
        uR"(<p align="center"><font color="#0000FF"><font size="6">)"_s,
        uR"(<span style="font-weight: 700; background-color: #FFFF00">Tovrik's</span></font><span style="background-color: #FFFF00"></span><b><font size="6"><span style="background-color: #FFFF00"> )"_s,
        uR"(Netto-Brutto-Rechner</span></font></b></font><b> <br>)"_s,
        uR"(Software wird ständig weiter entwickelt<br>)"_s,
        uR"(<font color="#FF0000">(Benutzung auf eigene Gefahr)</font></b></p>)"_s,
        uR"(<div align="center">)"_s,
        uR"(     <table border="1" width="597" id="table2" style="border-collapse: collapse" bordercolor="#808080">)"_s,
        uR"(             <tr>)"_s,
        uR"(                     <td width="659" valign="top">)"_s,
        uR"(<p><font face="Arial">e-Mail: &gt;&gt;<a target="_self" href=")"_s % M::mailForm %
            uR"(">Mail )"_s,
        uR"(zu mir</a></font></p>)"_s,
        uR"(<p><font face="Arial">zum <a href="#Download">Download</a>.</font></p>)"_s,
        uR"(<p><b><font face="Arial">Thema: Netto, Brutto und Steuer berechnen</font></b></p>)"_s,
        uR"(<p align="center"><img border="0" src="prg.jpg" width="264" height="189"></p>)"_s,
        uR"(<ul>)"_s,
        uR"(     <li>)"_s,
        uR"(     <p style="margin-top: 6px"><b><font face="Arial">In allen vier Feldern )"_s,
        uR"(     können die Werte eingetragen / geändert werden. Die restlichen Felder (außer )"_s,
        uR"(     Steuersatz) werden sofort aktualisiert.</font></b></p></li>)"_s,
        uR"(     <li>)"_s,
        uR"(     <p style="margin-top: 6px"><b><font face="Arial">Die Berechnung wird auf )"_s,
        uR"(     zwei Kommastellen gerundet.</font></b></p></li>)"_s,
        uR"(     <li>)"_s,
        uR"(     <p style="margin-top: 6px"><b><font face="Arial">Der Steuersatz wird mit dem )"_s,
        uR"(     aktuellen Wert bis 31.12.2006 16% und danach mit 19% vorgeschlagen und steht )"_s,
        uR"(     dann in der Liste oben. Es kann aber jeder andere Wert eingetragen werden.</font></b></p>)"_s,
        uR"(     </li>)"_s,
        uR"(     <li>)"_s,
        uR"(     <p style="margin-top: 6px"><b><font face="Arial">Mittels der Schaltflächen )"_s,
        uR"(     kopieren wird der entsprechende Wert in die Zwischenablage kopiert und das )"_s,
        uR"(     Programm geschlossen. Der Wert kann dann in jeder belieben Windows-Anwendung )"_s,
        uR"(     wieder eingefügt werden (z.B. mit der Tastenkombination STRG + V)</font></b></p>)"_s,
        uR"(     </li>)"_s,
        uR"(</ul>)"_s,
        uR"(                     </td>)"_s,
        uR"(             </tr>)"_s,
        uR"(             </table>)"_s,
        uR"(     <p><b><font face="Arial">Versionshinweise:</font></b></p>)"_s,
        uR"(     <table border="1" width="597" id="table4" style="border-collapse: collapse" bordercolor="#808080" height="59">)"_s,
        uR"(             <tr>)"_s,
        uR"(                     <td width="126" valign="top" height="30">)"_s,
        uR"(                     <p style="margin-left: 10px; margin-top: 3px; margin-bottom: 3px"><font face="Arial"><b>Version:</b></font></td>)"_s,
        uR"(                     <td height="30" width="464">)"_s,
        uR"(                     <p style="margin-left: 10px; margin-top: 3px; margin-bottom: 3px"><font face="Arial"><b>Neuigkeiten:</b></font></td>)"_s,
        uR"(             </tr>)"_s,
        uR"(             <tr>)"_s,
        uR"(                     <td width="126" valign="top" height="30">)"_s,
        uR"(                     <p style="margin-left: 10px; margin-top: 3px; margin-bottom: 3px"><font face="Arial">1.0.0.0000ß</font></td>)"_s,
        uR"(                     <td height="30" width="464">)"_s,
        uR"(                     <ul style="word-spacing: 0; line-height: 100%; margin-left: 19; margin-right: 0; margin-top: 0; margin-bottom: 0">)"_s,
        uR"(                             <li>)"_s,
        uR"(                             <p style="margin-top: 3px; margin-bottom: 3px">)"_s,
        uR"(                             <font face="Arial">erste veröffentlichte Version</font></li>)"_s,
        uR"(                     </ul>)"_s,
        uR"(                     </td>)"_s,
        uR"(             </tr>)"_s,
        uR"(     </table>)"_s,
        uR"(     <p><b><font face="Arial">Installation</font></b></p>)"_s,
        uR"(     <table border="1" width="594" id="table5" style="border-collapse: collapse" bordercolor="#808080" height="59">)"_s,
        uR"(             <tr>)"_s,
        uR"(                     <td height="30" width="590" colspan="2">)"_s,
        uR"(                     <p style="margin-left: 5px"><font face="Arial">Das Programm wird )"_s,
        uR"(                     standardmäßig in den Ordner<br>)"_s,
        uR"(                     <a href="file:///C:/Programme/ovra">C:/Programme/ovra</a> kopiert. )"_s,
        uR"(                     Sie haben während der Installation keinen Einfluss auf diesen )"_s,
        uR"(                     Speicherort, können aber anschließend den gesamten Ordner an eine )"_s,
        uR"(                     andere Stelle bringen.<br>)"_s,
        uR"(                     Vorteil für Sie: An Ihrem System (Registrierung) werden keinerlei )"_s,
        uR"(                     Änderungen vorgenommen</font></p>)"_s,
        uR"(                     <p style="margin-left: 5px; margin-top: 0; margin-bottom: 0">)"_s,
        uR"(                     <font face="Arial">Folgende Dateien finden Sie in diesem Ordner:</font></p>)"_s,
        uR"(                     <p style="margin-left: 5px; margin-top: 5px; margin-bottom: 0" align="center">)"_s,
        uR"(                     <img border="0" src="dateiliste.gif" width="277" height="224"></td>)"_s,
        uR"(             </tr>)"_s,
        uR"(             <tr>)"_s,
        uR"(                     <td height="30" width="474">)"_s,
        uR"(                     <p style="margin-left: 5px"><font face="Arial">Während der )"_s,
        uR"(                     Installation wird auf dem Desktop eine Verknüpfung erstellt.</font></td>)"_s,
        uR"(                     <td height="30" width="113">)"_s,
        uR"(                     <p align="center" style="margin-left: 5px">)"_s,
        uR"(                     <img border="0" src="symbol.gif"></td>)"_s,
        uR"(             </tr>)"_s,
        uR"(             </table>)"_s,
        uR"(     <p><font face="Arial"><b>Komplettes Download (Erstinstallation)</b></font></p>)"_s,
        uR"(     <table border="1" width="594" id="table7" style="border-collapse: collapse" bordercolor="#808080" height="59">)"_s,
        uR"(             <tr>)"_s,
        uR"(                     <td height="30" width="590">)"_s,
        uR"(<p align="center" style="margin-top: 4px; margin-bottom: 4px"><b>)"_s,
        uR"(<font face="Arial">)"_s,
        uR"(<a name="Download" href="install_ovra.exe">Download</a> hier )"_s,
        uR"(</font></b> </p>)"_s,
        uR"(<p align="center" style="margin-top: 4px; margin-bottom: 4px"><b>)"_s,
        uR"(<font face="Arial"><a href="install_ovra.exe">install_ovra.exe</a> laden (ca. )"_s,
        uR"(1.033 kB) Version: 1.0ß (Rev. 0000)</font></b></p>)"_s,
        uR"(                     </td>)"_s,
        uR"(             </tr>)"_s,
        uR"(     </table>)"_s,
        uR"(</div>)"_s,
        uR"(<p align="center"><a href=")"_s % M::webUrl % uR"(">)"_s % M::webDisplayed %
            uR"(</a> </p>)"_s,
        uR"(<p align="center"><font COLOR="#808080" face="Arial">)"_s,
        uR"(<font size="2">)"_s % M::footer1,
        M::footer2 % uR"( </font> </p>)"_s,
        uR"(</font>)"_s,
        uR"(<p align="center" style="margin-top: 0; margin-bottom: 0">)"_s,
        uR"(<font color="#808080" face="Arial" size="2">letzte Änderung:)"_s,
        uR"(<!--webbot bot="Timestamp" S-Type="EDITED" S-Format="%d. %B %Y" startspan -->11. November 2006<!--webbot bot="Timestamp" i-checksum="38870" endspan --></font></p>)"_s,
        QString(),
        uR"(</body>)"_s,
        QString(),
        uR"(</html>)"_s,
    };
}

std::optional<QByteArray> toWindows1252Lines(const QStringList& lines) {
    QStringEncoder encoder("windows-1252");
    Q_ASSERT(encoder.isValid());
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encoder.encode(line);
        bytes += "\r\n";
    }
    if (!encoder.isValid() || encoder.hasError())
        return std::nullopt;
    return bytes;
}

QByteArray helpPageBytes() {
    const std::optional<QByteArray> bytes = toWindows1252Lines(helpPageLines());
    // The page is fixed text and a test checks it encodes cleanly, so this is a
    // programming error, never a user's problem.
    if (!bytes)
        qFatal("The help page holds a character outside Windows-1252");
    return *bytes;
}
