#pragma once

#include "browser/show_page.h"

#include <QDialog>
#include <QList>
#include <functional>

class ContactLine;
class QLabel;
class QPushButton;

// The information window (object name "info"): the maker's contact lines and the
// program version, shown modally over the calculator. A click on a contact line opens
// the maker's web site. It is loaded at its first showing and afterwards only hidden
// and shown again.
class InfoDialog : public QDialog {
    Q_OBJECT
public:
    // Opens `target` in a browser window, with toolbar and status bar when `bars` is
    // true. Tests pass one that records the calls.
    using PageOpener = std::function<void(const QString& target, bool bars)>;

    explicit InfoDialog(PageOpener openPage = &showPage, QWidget* parent = nullptr);

    // Name, street, town, phone, fax and web address (Label1_0 .. Label1_4, Label1_6).
    QList<ContactLine*> contactLabels;
    QLabel* versionLabel = nullptr;    // ver
    QPushButton* backButton = nullptr; // zu

public slots:
    void openWebSite();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Makes `line` open the web site when clicked.
    void addContactLine(ContactLine* line);
    // The menu colour as background, and the web address and version in their own
    // colours where these are readable on it.
    void applyColors();

    PageOpener openPage;
    ContactLine* webLabel = nullptr;
    bool loaded = false;
};
