#pragma once

#include "browser/show_page.h"

#include <QDialog>
#include <QMap>
#include <functional>

class QLabel;
class QPushButton;

// The information window: the maker's contact lines and the program version, shown
// modally over the calculator. A click on a contact line opens the maker's web site.
// It is loaded at its first showing and afterwards only hidden and shown again.
class info : public QDialog {
    Q_OBJECT
public:
    // Opens `target` in a browser window, with toolbar and status bar when `bars` is
    // true. Tests pass one that records the calls.
    using PageOpener = std::function<void(const QString& target, bool bars)>;

    explicit info(PageOpener openPage = &showPage, QWidget* parent = nullptr);

    // The contact lines by their index (0, 1, 2, 3, 4, 6); every one opens the web site.
    QMap<int, QLabel*> Label1;
    QLabel* ver = nullptr;
    QPushButton* zu = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void info_Load();
    void zu_Click();
    void Label1_Click(int index);

    PageOpener openPage;
    bool loaded = false;
};
