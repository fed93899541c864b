#pragma once

#include "calculator/rules.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The calculator window: three amount fields, the rate box, a copy button beside each
// amount, "OK", "Hilfe" and "Wer macht so etwas?".
class Form1 : public QWidget {
    Q_OBJECT
public:
    // Returns the current year; tests pass a fixed one.
    using Clock = std::function<int()>;
    static int currentYear();

    explicit Form1(Clock clock = &Form1::currentYear, QWidget* parent = nullptr);

    // Runs once before the window first appears. `showHelpFirst` is true when the
    // program was started with an argument.
    void Form1_Load(bool showHelpFirst);

    void RecalcFromNet();
    void RecalcFromTax();
    void RecalcFromGross();

    QLineEdit* netto = nullptr;
    QLineEdit* steuer = nullptr;
    QLineEdit* brutto = nullptr;
    QComboBox* steuersatz = nullptr;
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // copy net
    QPushButton* Command3 = nullptr; // copy gross
    QPushButton* Command4 = nullptr; // "Wer macht so etwas?"
    QPushButton* Command5 = nullptr; // copy tax
    QPushButton* Command6 = nullptr; // "Hilfe"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();

    AmountTexts fields() const;
    void apply(const AmountTexts& f);

    Clock clock;
};
