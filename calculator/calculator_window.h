// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calculator/rules.h"
#include "common/page_window.h"

#include <QLocale>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

// The calculator window: the net, tax and gross amounts, the rate box, a copy button
// beside each amount, "OK", "Hilfe" and "Wer macht so etwas?". Tests and scripts find
// its controls by their object names.
class CalculatorWindow : public QWidget {
    Q_OBJECT
public:
    // Returns the current year; tests pass a fixed one.
    using Clock = std::function<int()>;
    static int currentYear();

    // app/main.cpp passes the real clock, tests a fixed one. Amounts are read and
    // written as `locale` writes numbers.
    explicit CalculatorWindow(Clock clock, const QLocale& locale = QLocale::system(),
                              QWidget* parent = nullptr);
    ~CalculatorWindow() override;

    // Runs once before the window first appears: proposes the rate and puts the focus
    // on the gross amount.
    void prepare();

signals:
    // "Hilfe" was pressed: the help page is wanted.
    void helpRequested();
    // The pointer or the keyboard focus rests on "Hilfe" or on a contact line of the
    // information window: a page is likely to be asked for soon.
    void pageExpected();
    // A contact line of the information window was pressed: `target` is wanted in a
    // browser window of the kind `window`.
    void pageRequested(const QString& target, PageWindow window);
    // The clipboard could not be taken for a copy button; `reason` is for the user. The
    // window stays as it was.
    void copyFailed(const QString& reason);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void recalcFromNet();
    void recalcFromTax();
    void recalcFromGross();
    void copyNet();
    void copyTax();
    void copyGross();
    void showInfo();

private:
    using Rule = WrittenAmounts (*)(AmountTexts&, const QLocale&);
    // Runs `rule`, which reads `source`, and writes its results into the fields.
    void recalc(Rule rule, QLineEdit* source);
    AmountTexts texts() const;
    void apply(const AmountTexts& f);
    // Shows which fields cannot be read as a number and which are left over from
    // earlier input (see `staleEdits`).
    void showMarks();
    // Puts `text` on the clipboard and ends the program (copyAndEnd).
    void copyToClipboard(const QString& text);
    // Gives the four fields a font that lays out without shaping.
    void skipShapingInFields();

    Clock clock;
    const QLocale locale;
    // What a field that cannot be read tells the user.
    const QString unreadableDescription;
    QLineEdit* netEdit = nullptr;
    QLineEdit* taxEdit = nullptr;
    QLineEdit* grossEdit = nullptr;
    QComboBox* rateBox = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* copyNetButton = nullptr;
    QPushButton* copyGrossButton = nullptr;
    QPushButton* infoButton = nullptr;
    QPushButton* copyTaxButton = nullptr;
    QPushButton* helpButton = nullptr;
    // The amount fields whose statement failed in the last rule run: their text was
    // computed from an earlier input, or typed, and no longer fits the others.
    QList<QLineEdit*> staleEdits;
    // Set while apply() writes a rule's results.
    bool writingResults = false;
};
