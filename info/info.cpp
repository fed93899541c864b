#include "info/info.h"

#include "common/maker_texts.h"
#include "info/vers.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

enum class Kind { Label, Line, Button };

// How a label's text looks; everything else is the window's regular font.
enum class Look { Regular, Bold, Link, Version };

// The window's controls. Positions and sizes are in twips (15 twips = 1 pixel at
// 96 DPI); a line runs from (left, top) across `width`. The button is the only
// control that takes the focus, so no tab order is kept.
struct Control {
    const char* name;
    Kind kind;
    QStringView text;
    int left, top, width, height;
    Look look = Look::Regular;
    QStringView toolTip = {};
    int label1Index = -1; // a contact line: a click opens the web site
};

const Control controls[] = {
    // The name gets the street line's width: nothing lies beside it, and in Liberation
    // Sans the maker's name is a pixel wider than a 1215-twip box, which clips it.
    {"Label1_0", Kind::Label, MakerTexts::name, 120, 120, 1815, 255, Look::Regular, {}, 0},
    {"Label1_1", Kind::Label, MakerTexts::street, 120, 360, 1815, 255, Look::Regular, {}, 1},
    {"Label1_2", Kind::Label, MakerTexts::town, 120, 720, 2775, 255, Look::Bold, {}, 2},
    {"Line2", Kind::Line, {}, 120, 1080, 2760, 0},
    {"Label2_0", Kind::Label, u"Tel:", 120, 1200, 375, 255},
    {"Label1_3", Kind::Label, MakerTexts::phone, 960, 1200, 1935, 255, Look::Regular,
     u"Ich habe nur ein Funktelefon - dafür bin ich aber immer erreichbar!", 3},
    {"Label1_4", Kind::Label, MakerTexts::fax, 960, 1440, 1935, 255, Look::Regular,
     u"Das ist kein Witz: Hier kann man wirklich ein Fax loswerden!", 4},
    {"Label2_2", Kind::Label, u"e-Mail:", 120, 1560, 495, 255},
    {"Label3", Kind::Label, MakerTexts::email, 960, 1560, 1815, 255},
    {"Label2_3", Kind::Label, u"Internet:", 120, 1800, 735, 255},
    {"Label1_6", Kind::Label, MakerTexts::webDisplayed, 960, 1800, 1815, 255, Look::Link, {}, 6},
    {"Line1", Kind::Line, {}, 120, 2040, 2760, 0},
    {"Label4", Kind::Label, u"Version:", 120, 2160, 855, 255},
    {"ver", Kind::Label, {}, 960, 2160, 1815, 255, Look::Version},
    {"zu", Kind::Button, u"&Zurück", 120, 2520, 2775, 375},
};

constexpr int twips(int t) {
    return t / 15;
}

QFont fontFor(Look look, QFont font) {
    font.setBold(look == Look::Bold || look == Look::Link);
    font.setUnderline(look == Look::Link);
    return font;
}

void setTextColor(QWidget* w, QColor color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

} // namespace

info::info(PageOpener openPage, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      openPage(std::move(openPage)) {
    setObjectName(QStringLiteral("info"));
    setWindowTitle(QStringLiteral("Informationen"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(twips(3075), twips(3000));

    QPalette background = palette();
    background.setColor(QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
    setPalette(background);

    QFont base(QStringLiteral("Liberation Sans"));
    base.setPixelSize(11);
    setFont(base);

    for (const Control& c : controls) {
        const QString text = c.text.toString();
        QWidget* w = nullptr;
        switch (c.kind) {
        case Kind::Label: {
            auto* label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setFont(fontFor(c.look, base));
            if (c.look == Look::Link)
                setTextColor(label, QColor(0, 0, 192));
            else if (c.look == Look::Version)
                setTextColor(label, QColor(0, 0, 128));
            label->setToolTip(c.toolTip.toString());
            if (c.label1Index >= 0) {
                Label1.insert(c.label1Index, label);
                label->installEventFilter(this);
                // The fax line has no text of its own to read out.
                if (text.isEmpty())
                    label->setAccessibleName(QStringLiteral("Fax"));
                QString description = QStringLiteral("Öffnet beim Anklicken die Webseite %1.")
                                          .arg(MakerTexts::webDisplayed);
                if (!c.toolTip.isEmpty())
                    description.prepend(c.toolTip.toString() + u' ');
                label->setAccessibleDescription(description);
            }
            w = label;
            break;
        }
        case Kind::Line: {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            line->setLineWidth(1);
            w = line;
            break;
        }
        case Kind::Button:
            w = new QPushButton(text, this);
            break;
        }
        w->setObjectName(QString::fromLatin1(c.name));
        w->setGeometry(twips(c.left), twips(c.top), twips(c.width),
                       c.kind == Kind::Line ? 1 : twips(c.height));
    }

    ver = findChild<QLabel*>(QStringLiteral("ver"));
    zu = findChild<QPushButton*>(QStringLiteral("zu"));

    // The fax line's area reaches into the top of the e-mail line. The e-mail line
    // lies on top there: a click on the visible address should not open the web
    // site, and the fax tooltip should not cover it. The fax line keeps the strip
    // above the address for its click and its tooltip.
    findChild<QLabel*>(QStringLiteral("Label3"))->raise();

    connect(zu, &QPushButton::clicked, this, &info::zu_Click);
}

void info::showEvent(QShowEvent* event) {
    if (!loaded) {
        loaded = true;
        info_Load();
        // Centred once; afterwards the window comes back where it was.
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen()->availableGeometry()));
    }
    QDialog::showEvent(event);
}

bool info::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (auto it = Label1.cbegin(); it != Label1.cend(); ++it) {
            if (it.value() == watched && mouse->button() == Qt::LeftButton &&
                it.value()->rect().contains(mouse->position().toPoint()))
                Label1_Click(it.key());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void info::info_Load() {
    ver->setText(VERS::VersionText(true));
}

void info::zu_Click() {
    hide();
}

void info::Label1_Click(int index) {
    // Every contact line leads to the same place.
    Q_UNUSED(index);
    openPage(MakerTexts::webUrl.toString(), true);
}
