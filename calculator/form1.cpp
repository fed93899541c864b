#include "calculator/form1.h"

#include "calculator/clipboard_holder.h"
#include "help/show_help.h"
#include "info/info.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace {

enum class Kind { Button, Label, Edit, Combo };

// The window's controls. Positions and sizes are in twips (15 twips = 1 pixel at
// 96 DPI); the tab index decides the focus order.
struct Control {
    const char* name;
    Kind kind;
    const char* text;
    int left, top, width, height;
    int tabIndex;
    const char* accessibleName;
};

const Control controls[] = {
    {"Command4", Kind::Button, "Wer macht so etwas?", 1080, 0, 1695, 255, 11,
     "Wer macht so etwas? Informationen zum Hersteller"},
    {"Command6", Kind::Button, "Hilfe", 2880, 0, 855, 255, 13, "Hilfe anzeigen"},
    {"Label1_0", Kind::Label, "Netto", 120, 480, 615, 255, 2, "Netto"},
    {"netto", Kind::Edit, "", 1080, 480, 1575, 375, 5, "Netto"},
    {"Command2", Kind::Button, "Kopieren", 2880, 480, 855, 375, 9, "Netto kopieren und beenden"},
    {"Label1_2", Kind::Label, "Steuer", 120, 960, 615, 255, 7, "Steuer"},
    {"steuer", Kind::Edit, "", 1080, 960, 1575, 375, 6, "Steuer"},
    {"Command5", Kind::Button, "Kopieren", 2880, 960, 855, 375, 12, "Steuer kopieren und beenden"},
    {"Label1_1", Kind::Label, "Brutto", 120, 1440, 615, 255, 3, "Brutto"},
    {"brutto", Kind::Edit, "", 1080, 1440, 1575, 375, 0, "Brutto"},
    {"Command3", Kind::Button, "Kopieren", 2880, 1440, 855, 375, 10, "Brutto kopieren und beenden"},
    {"Label1_3", Kind::Label, "Steuersatz", 120, 2040, 855, 255, 4, "Steuersatz"},
    {"steuersatz", Kind::Combo, "", 1080, 2040, 1335, 315, 1, "Steuersatz in Prozent"},
    {"Label2", Kind::Label, "%", 2400, 2040, 255, 375, 14, "Prozent"},
    {"Command1", Kind::Button, "OK", 2880, 2040, 855, 375, 8, "OK, Programm beenden"},
};

constexpr int twips(int t) {
    return t / 15;
}

} // namespace

int Form1::currentYear() {
    return QDate::currentDate().year();
}

Form1::Form1(Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      clock(std::move(clock)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tovrik's Brutto-Netto-Rechner"));
    setFixedSize(twips(3840), twips(2430));

    QFont base(QStringLiteral("Liberation Sans"));
    base.setPixelSize(11);
    setFont(base);

    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const Control& c : controls) {
        const QString text = QString::fromUtf8(c.text);
        QWidget* w = nullptr;
        switch (c.kind) {
        case Kind::Button:
            w = new QPushButton(text, this);
            break;
        case Kind::Label: {
            auto* label = new QLabel(text, this);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = label;
            break;
        }
        case Kind::Edit:
            w = new QLineEdit(this);
            break;
        case Kind::Combo: {
            auto* combo = new QComboBox(this);
            combo->setEditable(true);
            // A typed rate is not added to the list, nor completed from it: the list
            // keeps its four items in their order, and the text is what was typed.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
            // On Linux Qt names a combo box by its text and leaves the rest to the
            // label; the editor inside gets the full name.
            combo->lineEdit()->setAccessibleName(QString::fromUtf8(c.accessibleName));
            w = combo;
            break;
        }
        }
        w->setObjectName(QString::fromLatin1(c.name));
        w->setAccessibleName(QString::fromUtf8(c.accessibleName));
        w->setGeometry(twips(c.left), twips(c.top), twips(c.width), twips(c.height));
        if (c.kind != Kind::Label)
            tabOrder.emplace_back(c.tabIndex, w);
    }

    netto = findChild<QLineEdit*>(QStringLiteral("netto"));
    steuer = findChild<QLineEdit*>(QStringLiteral("steuer"));
    brutto = findChild<QLineEdit*>(QStringLiteral("brutto"));
    steuersatz = findChild<QComboBox*>(QStringLiteral("steuersatz"));
    Command1 = findChild<QPushButton*>(QStringLiteral("Command1"));
    Command2 = findChild<QPushButton*>(QStringLiteral("Command2"));
    Command3 = findChild<QPushButton*>(QStringLiteral("Command3"));
    Command4 = findChild<QPushButton*>(QStringLiteral("Command4"));
    Command5 = findChild<QPushButton*>(QStringLiteral("Command5"));
    Command6 = findChild<QPushButton*>(QStringLiteral("Command6"));

    auto* percent = findChild<QLabel*>(QStringLiteral("Label2"));
    QFont bold = base;
    bold.setPixelSize(13);
    bold.setBold(true);
    percent->setFont(bold);

    for (const char* caption : {"Label1_0", "Label1_1", "Label1_2", "Label1_3"})
        findChild<QLabel*>(QString::fromLatin1(caption))->setFocusPolicy(Qt::NoFocus);
    findChild<QLabel*>(QStringLiteral("Label1_0"))->setBuddy(netto);
    findChild<QLabel*>(QStringLiteral("Label1_2"))->setBuddy(steuer);
    findChild<QLabel*>(QStringLiteral("Label1_1"))->setBuddy(brutto);
    findChild<QLabel*>(QStringLiteral("Label1_3"))->setBuddy(steuersatz);

    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);

    for (QLineEdit* edit : {netto, steuer, brutto})
        edit->installEventFilter(this);
    // Text that arrives without a key release (context-menu paste, middle-click,
    // drag and drop) must update the other fields too, or a stale amount could be
    // copied. The rules are idempotent, so running one again on the release is fine.
    connect(netto, &QLineEdit::textEdited, this, &Form1::RecalcFromNet);
    connect(steuer, &QLineEdit::textEdited, this, &Form1::RecalcFromTax);
    connect(brutto, &QLineEdit::textEdited, this, &Form1::RecalcFromGross);
    connect(steuersatz, &QComboBox::editTextChanged, this, &Form1::RecalcFromNet);
    connect(steuersatz, &QComboBox::activated, this, &Form1::RecalcFromNet);

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
}

void Form1::Form1_Load(bool showHelpFirst) {
    if (showHelpFirst)
        hilfemachen::ShowHelp();

    // VAT went from 16 to 19 percent on 1 January 2007.
    steuersatz->setEditText(clock() > 2006 ? QStringLiteral("19") : QStringLiteral("16"));
    const QString proposed = steuersatz->currentText().trimmed();
    steuersatz->addItem(proposed);
    steuersatz->addItem(QStringLiteral("7"));
    steuersatz->addItem(QStringLiteral("0"));
    steuersatz->addItem(clock() > 2006 ? QStringLiteral("16") : QStringLiteral("19"));

    brutto->setFocus();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        if (watched == netto)
            RecalcFromNet();
        else if (watched == steuer)
            RecalcFromTax();
        else if (watched == brutto)
            RecalcFromGross();
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent* event) {
    // The window has no close button; a window manager's close shortcut ends the
    // program like "OK".
    event->accept();
    endProgram();
}

Fields Form1::fields() const {
    return {netto->text(), steuer->text(), brutto->text(), steuersatz->currentText()};
}

void Form1::apply(const Fields& f) {
    // Only fields whose text changed are written: rewriting the one being edited
    // would move its cursor and drop its undo history.
    for (auto [edit, text] :
         {std::pair{netto, &f.netto}, std::pair{steuer, &f.steuer}, std::pair{brutto, &f.brutto}}) {
        if (edit->text() != *text)
            edit->setText(*text);
    }
}

void Form1::RecalcFromNet() {
    Fields f = fields();
    ::RecalcFromNet(f, QLocale::system());
    apply(f);
}

void Form1::RecalcFromTax() {
    Fields f = fields();
    ::RecalcFromTax(f, QLocale::system());
    apply(f);
}

void Form1::RecalcFromGross() {
    Fields f = fields();
    ::RecalcFromGross(f, QLocale::system());
    apply(f);
}

void Form1::Command1_Click() {
    endProgram();
}
void Form1::Command2_Click() {
    copyAndEnd(netto->text());
}
void Form1::Command3_Click() {
    copyAndEnd(brutto->text());
}
void Form1::Command5_Click() {
    copyAndEnd(steuer->text());
}

void Form1::Command4_Click() {
    // Created at its first showing and kept as a child, so it loads only once.
    auto* window = findChild<info*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new info(&showPage, this);
    window->exec();
}
void Form1::Command6_Click() {
    hilfemachen::ShowHelp();
}
