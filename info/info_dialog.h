#pragma once

#include "browser/show_page.h"

#include <QDialog>
#include <QList>
#include <functional>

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
    QList<QLabel*> contactLabels;
    QLabel* versionLabel = nullptr;    // ver
    QPushButton* backButton = nullptr; // zu

public slots:
    void openWebSite();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes `label` a contact line: a click opens the web site.
    void addContactLine(QLabel* label);

    PageOpener openPage;
    bool loaded = false;
};
