// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/calculator_window.h"

#include "calculator/amount_keys.h"
#include "calculator/blocked_accessibility.h"
#include "calculator/clipboard_holder.h"
#include "calculator/first_touch.h"
#include "calculator/numbers.h"
#include "calculator/palette_watch.h"
#include "common/control_table.h"
#include "common/maker_texts.h"
#include "common/program_end.h"
#include "common/readable_colors.h"
#include "common/rest_watch.h"
#include "common/window_fonts.h"
#include "info/info_dialog.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <iterator>

namespace {

const QString staleDescription =
    QStringLiteral("Nicht aktuell: Der Wert stammt aus einer früheren Eingabe.");

enum class Mark { Unreadable = 0x1, Stale = 0x2 };
using Marks = QFlags<Mark>;

// Marks `edit` as holding no number (a red text), as not current (the palette's
// dimmed text), or neither; the description tells screen readers the same, and for a
// text that cannot be read, what can.
void markEdit(QLineEdit* edit, const QPalette& window, Marks marks,
              const QString& unreadableDescription) {
    QPalette palette;
    QString description;
    const bool stale = marks.testFlag(Mark::Stale);
    if (marks.testFlag(Mark::Unreadable)) {
        const QColor red = errorTextColor(window.color(QPalette::Base));
        palette.setColor(QPalette::Active, QPalette::Text, red);
        palette.setColor(QPalette::Inactive, QPalette::Text, red);
        description = unreadableDescription;
    } else if (stale) {
        const QColor dimmed = window.color(QPalette::Disabled, QPalette::Text);
        palette.setColor(QPalette::Active, QPalette::Text, dimmed);
        palette.setColor(QPalette::Inactive, QPalette::Text, dimmed);
    }
    if (stale)
        description =
            description.isEmpty() ? staleDescription : description + u' ' + staleDescription;
    // A palette with no colour set inherits the window's again.
    edit->setPalette(palette.resolveMask() ? palette : QPalette());
    edit->setToolTip(description);
    if (edit->accessibleDescription() != description)
        edit->setAccessibleDescription(description);
}

// Screen readers take a plain top-level widget for a "filler"; the calculator window
// is a frame.
QAccessibleInterface* accessibleWindow(const QString& className, QObject* object) {
    if (className == QLatin1StringView(CalculatorWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

int CalculatorWindow::currentYear() {
    return QDate::currentDate().year();
}

CalculatorWindow::CalculatorWindow(Clock clock, const QLocale& locale, QWidget* parent)
    // A title and the close function, nothing more: no minimise or maximise button. A
    // window manager that honours the window's wishes (mutter, KWin on X11) allows its
    // close shortcut, Alt+F4, only to a window that may be closed, and then draws a close
    // button too; mutter draws no other.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      clock(std::move(clock)), locale(locale),
      unreadableDescription(QStringLiteral("Nicht als Zahl lesbar. ") + readableForms(locale)) {
    // Before anything asks for the window's role; Qt keeps a factory once, however
    // often it is installed.
    QAccessible::installFactory(accessibleWindow);
    installBlockedAccessibility(staticMetaObject);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(MakerTexts::programName.toString());

    // In the order the controls lie on top of each other and appear to accessibility
    // tools; places in twips.
    ControlTable table(this, 3840, 2430);
    infoButton = table.button(u"Command4", u"Wer macht so etwas?", {1080, 0, 1695, 255},
                              u"Wer macht so etwas? Informationen zum Hersteller");
    helpButton = table.button(u"Command6", u"Hilfe", {2880, 0, 855, 255}, u"Hilfe anzeigen");
    QLabel* netCaption = table.label(u"Label1_0", u"Netto", {120, 480, 615, 255}, u"Netto");
    netEdit = table.edit(u"netto", {1080, 480, 1575, 375}, u"Netto");
    copyNetButton = table.button(u"Command2", u"Kopieren", {2880, 480, 855, 375},
                                 u"Netto kopieren und beenden");
    QLabel* taxCaption = table.label(u"Label1_2", u"Steuer", {120, 960, 615, 255}, u"Steuer");
    taxEdit = table.edit(u"steuer", {1080, 960, 1575, 375}, u"Steuer");
    copyTaxButton = table.button(u"Command5", u"Kopieren", {2880, 960, 855, 375},
                                 u"Steuer kopieren und beenden");
    QLabel* grossCaption = table.label(u"Label1_1", u"Brutto", {120, 1440, 615, 255}, u"Brutto");
    grossEdit = table.edit(u"brutto", {1080, 1440, 1575, 375}, u"Brutto");
    copyGrossButton = table.button(u"Command3", u"Kopieren", {2880, 1440, 855, 375},
                                   u"Brutto kopieren und beenden");
    QLabel* rateCaption =
        table.label(u"Label1_3", u"Steuersatz", {120, 2040, 855, 255}, u"Steuersatz");
    rateBox = table.comboBox(u"steuersatz", {1080, 2040, 1335, 315}, u"Steuersatz in Prozent");
    QLabel* percentSign = table.label(u"Label2", u"%", {2400, 2040, 255, 375}, u"Prozent");
    okButton = table.button(u"Command1", u"OK", {2880, 2040, 855, 375}, u"OK, Programm beenden");

    percentSign->setFont(WindowFonts::largeBold());
    netCaption->setBuddy(netEdit);
    taxCaption->setBuddy(taxEdit);
    grossCaption->setBuddy(grossEdit);
    rateCaption->setBuddy(rateBox);
    // A typed rate is not added to the list, nor completed from it: the list keeps its
    // four items in their order, and the text is what was typed.
    rateBox->setInsertPolicy(QComboBox::NoInsert);
    rateBox->setCompleter(nullptr);

    QWidget* const focusOrder[] = {grossEdit,     rateBox,       netEdit,         taxEdit,
                                   okButton,      copyNetButton, copyGrossButton, infoButton,
                                   copyTaxButton, helpButton};
    for (size_t i = 1; i < std::size(focusOrder); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);

    // Also on the rate box itself: it hands keys to its editor directly.
    const QList<QWidget*> fields{netEdit, taxEdit, grossEdit, rateBox, rateBox->lineEdit()};
    auto* keys = new AmountKeys(locale, this);
    for (QWidget* field : fields)
        field->installEventFilter(keys);
    const auto skipShaping = [this] { skipShapingInFields(); };
    new FirstTouch(fields, skipShaping, this);
    // The combo box hands its own palette to its editor when the palette changes,
    // which would take the rate's mark away.
    const auto markAgain = [this] { showMarks(); };
    new PaletteWatch(rateBox->lineEdit(), markAgain, this);
    // A rule runs when a field's text has changed, whoever changed it: a key, the mouse
    // (the context menu's paste and undo, the middle button, drag and drop), an input
    // method, or a screen reader or automation tool writing through the accessibility
    // interface, which goes past the user-edit signals. A key that changes nothing
    // (Tab, the arrows, Ctrl+C) changes no text and runs nothing: a rule run then would
    // read the field's rounded text and move the other amounts by a cent. The rules'
    // own writes start no rule (see apply()).
    connect(netEdit, &QLineEdit::textChanged, this, &CalculatorWindow::recalcFromNet);
    connect(taxEdit, &QLineEdit::textChanged, this, &CalculatorWindow::recalcFromTax);
    connect(grossEdit, &QLineEdit::textChanged, this, &CalculatorWindow::recalcFromGross);
    // A new rate, typed or picked, applies to the net amount.
    connect(rateBox, &QComboBox::editTextChanged, this, &CalculatorWindow::recalcFromNet);
    connect(rateBox, &QComboBox::activated, this, &CalculatorWindow::recalcFromNet);

    connect(okButton, &QPushButton::clicked, this, &endProgram);
    connect(copyNetButton, &QPushButton::clicked, this, &CalculatorWindow::copyNet);
    connect(copyGrossButton, &QPushButton::clicked, this, &CalculatorWindow::copyGross);
    connect(infoButton, &QPushButton::clicked, this, &CalculatorWindow::showInfo);
    connect(copyTaxButton, &QPushButton::clicked, this, &CalculatorWindow::copyTax);
    connect(helpButton, &QPushButton::clicked, this, &CalculatorWindow::helpRequested);
    // The help page takes a while to appear the first time; told early, the program can
    // get it ready before the press.
    connect(new RestWatch(helpButton), &RestWatch::rested, this, &CalculatorWindow::pageExpected);
}

CalculatorWindow::~CalculatorWindow() {
    // A rate box whose editor loses the focus while the controls are taken down picks
    // the list item its text matches and reports it; by then no window is left to
    // recalculate.
    rateBox->disconnect(this);
}

void CalculatorWindow::prepare() {
    // VAT went from 16 to 19 percent on 1 January 2007.
    rateBox->setEditText(clock() > 2006 ? QStringLiteral("19") : QStringLiteral("16"));
    const QString proposed = rateBox->currentText().trimmed();
    rateBox->addItem(proposed);
    rateBox->addItem(QStringLiteral("7"));
    rateBox->addItem(QStringLiteral("0"));
    rateBox->addItem(clock() > 2006 ? QStringLiteral("16") : QStringLiteral("19"));

    grossEdit->setFocus();
}

void CalculatorWindow::skipShapingInFields() {
    // Amounts are digits and one mark, which need no shaping; skipping it saves most of
    // the time a long amount takes to lay out and paint. The fields change over at the
    // user's first touch, before a key, a paste or a drop brings text (what a screen
    // reader writes comes without a touch and is shaped, which costs only time), not
    // while the window is built: a font that skips shaping is a font engine of its own,
    // and loading it would make every start-up slower by a few percent.
    for (QLineEdit* field : {netEdit, taxEdit, grossEdit, rateBox->lineEdit()}) {
        QFont font = field->font();
        font.setStyleStrategy(QFont::PreferNoShaping);
        field->setFont(font);
    }
}

void CalculatorWindow::closeEvent(QCloseEvent* event) {
    // The title bar's close button, where drawn, and the window manager's close
    // shortcut end the program like "OK".
    event->accept();
    endProgram();
}

AmountTexts CalculatorWindow::texts() const {
    return {netEdit->text(), taxEdit->text(), grossEdit->text(), rateBox->currentText()};
}

void CalculatorWindow::apply(const AmountTexts& f) {
    // The results are no input: written from a rule, they start no other rule.
    const QScopedValueRollback writing(writingResults, true);
    // Only fields whose text changed are written: rewriting the one being edited
    // would move its cursor and drop its undo history.
    for (auto [edit, text] :
         {std::pair{netEdit, &f.net}, std::pair{taxEdit, &f.tax}, std::pair{grossEdit, &f.gross}}) {
        if (edit->text() != *text)
            edit->setText(*text);
    }
}

void CalculatorWindow::changeEvent(QEvent* event) {
    // The marks' colours come from the palette: a new desktop theme recolours them.
    if (event->type() == QEvent::PaletteChange)
        showMarks();
    QWidget::changeEvent(event);
}

void CalculatorWindow::recalc(Rule rule, QLineEdit* source) {
    if (writingResults)
        return;
    AmountTexts f = texts();
    const WrittenAmounts written = rule(f, locale);
    apply(f);
    // The field a rule reads from is current; the others are when they were just
    // computed from it, and left over when they could not be or were computed from a
    // left-over (the rate unreadable, the gross from the old tax and the new net).
    staleEdits.clear();
    for (auto [edit, wrote] : {std::pair{netEdit, written.net}, std::pair{taxEdit, written.tax},
                               std::pair{grossEdit, written.gross}}) {
        if (edit != source && wrote != Written::FromCurrent)
            staleEdits.append(edit);
    }
    showMarks();
}

void CalculatorWindow::recalcFromNet() {
    recalc(&::recalcFromNet, netEdit);
}

void CalculatorWindow::recalcFromTax() {
    recalc(&::recalcFromTax, taxEdit);
}

void CalculatorWindow::recalcFromGross() {
    recalc(&::recalcFromGross, grossEdit);
}

void CalculatorWindow::showMarks() {
    if (!rateBox) // a palette change while the controls are still being made
        return;
    for (QLineEdit* edit : {netEdit, taxEdit, grossEdit, rateBox->lineEdit()}) {
        const QString text = edit->text();
        // An empty field is no error, and there is nothing in it to be out of date.
        Marks marks;
        marks.setFlag(Mark::Unreadable, !text.isEmpty() && !isNumber(text, locale));
        marks.setFlag(Mark::Stale, !text.isEmpty() && staleEdits.contains(edit));
        markEdit(edit, palette(), marks, unreadableDescription);
    }
}

void CalculatorWindow::copyNet() {
    copyToClipboard(netEdit->text());
}

void CalculatorWindow::copyTax() {
    copyToClipboard(taxEdit->text());
}

void CalculatorWindow::copyGross() {
    copyToClipboard(grossEdit->text());
}

void CalculatorWindow::copyToClipboard(const QString& text) {
    if (const Result<> copied = copyAndEnd(text); !copied)
        emit copyFailed(copied.reason());
}

void CalculatorWindow::showInfo() {
    // Created at its first showing and kept as a child, so it loads only once.
    auto* dialog = findChild<InfoDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new InfoDialog(this);
        connect(dialog, &InfoDialog::pageRequested, this, &CalculatorWindow::pageRequested);
        connect(dialog, &InfoDialog::pageExpected, this, &CalculatorWindow::pageExpected);
    }
    // Modal to the calculator without an event loop of its own: a page loading meanwhile
    // goes on, and a contact line pressed in it opens once that one has loaded.
    dialog->open();
}
