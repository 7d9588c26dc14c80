/*
 * Builds a fixed set of widgets from one content record, all of it in the constructor; nothing is
 * read back from the dialog later. Two nested surfaces give the look: the dialog is painted in the
 * accent colour of the chosen style, and a white panel inside it carries the contents, so the
 * accent shows as a frame around the panel. The helpers pick that colour and prepare the centred
 * rich-text labels.
 */
#include "dravex/ui/about_box.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The accent of each window style: the box's frame takes this colour.
QColor StyleColour(dravex::TAboutStyle aStyle)
{
    using S = dravex::TAboutStyle;
    // There is no default case, so a compiler that checks enum switches can point out a style that
    // was added without a colour.
    switch (aStyle) {
    case S::tsOffice2003Blue: return QColor(0x9E, 0xBE, 0xF5);
    case S::tsOffice2003Classic: return QColor(0xD4, 0xD0, 0xC8);
    case S::tsOffice2003Olive: return QColor(0xD9, 0xD9, 0xA7);
    case S::tsOffice2003Silver: return QColor(0xE0, 0xDF, 0xE3);
    case S::tsOffice2007Luna: return QColor(0xBF, 0xDB, 0xFF);
    case S::tsOffice2007Obsidian: return QColor(0x53, 0x53, 0x53);
    case S::tsOffice2007Silver: return QColor(0xD0, 0xD4, 0xDD);
    case S::tsWhidbey: return QColor(0xEC, 0xE9, 0xD8);
    case S::tsWindowsXP: return QColor(0x31, 0x6A, 0xC5);
    case S::tsTerminal: return QColor(0x40, 0x40, 0x40);
    case S::tsWindowsVista: return QColor(0xB9, 0xD1, 0xEA);
    case S::tsWindows7: return QColor(0xCC, 0xD9, 0xEA);
    case S::tsOffice2010Black: return QColor(0x44, 0x44, 0x44);
    case S::tsOffice2010Blue: return QColor(0xCF, 0xDD, 0xEE);
    case S::tsOffice2010Silver: return QColor(0xE9, 0xED, 0xF1);
    }
    // Reached when aStyle holds a value outside the listed cases; the frame is then as white as
    // the panel.
    return QColor(Qt::white);
}

QLabel* HtmlLabel(const QString& aName, const QString& aHtml, QWidget* aParent)
{
    auto* label = new QLabel(aParent);
    label->setObjectName(aName);
    label->setTextFormat(Qt::RichText);
    label->setText(aHtml);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TAboutBox1::TAboutBox1(const dravex::TAboutContent& aContent, QWidget* aParent)
    : QDialog(aParent)
{
    setObjectName(QStringLiteral("TAboutBox1"));
    setWindowTitle(QStringLiteral("О программе ..."));
    setMinimumSize(341, 230);
    setProperty("windowStyle", dravex::StyleName(aContent.style));
    QPalette framePalette = palette();
    framePalette.setColor(QPalette::Window, StyleColour(aContent.style));
    setPalette(framePalette);
    setAutoFillBackground(true);

    auto* panel = new QWidget(this);
    // The panel inherits the accent colour from the dialog's palette, so Window has to be set back
    // to white on a copy of it.
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    // A child widget normally leaves its background to its parent; without this call the accent
    // colour would show through the panel.
    panel->setAutoFillBackground(true);

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setFixedSize(53, 45);
    icon->setAlignment(Qt::AlignCenter);
    // The application's icon is used only when the content asks for it and one has been set.
    // Otherwise the style's information icon fills the place, so the label is not left with a null
    // icon.
    const QIcon picture = aContent.programIcon && !QApplication::windowIcon().isNull()
        ? QApplication::windowIcon()
        : style()->standardIcon(QStyle::SP_MessageBoxInformation);
    icon->setPixmap(picture.pixmap(45, 45));

    auto* group = new QGroupBox(aContent.groupTitle, panel);
    group->setObjectName(QStringLiteral("AdvGroupBox1"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(HtmlLabel(QStringLiteral("VerHTM"), aContent.verHtml, group));

    // The label parses its text as HTML, so the maker's name is escaped first; a "<" or "&" in it
    // would otherwise be taken as markup.
    auto* platforms = HtmlLabel(QStringLiteral("HTMLabel2"),
        QStringLiteral("<P align=\"center\"><FONT size=\"2\">для Linux (Debian 12)</FONT></P><P "
                       "align=\"center\">%1</P>")
            .arg(dravex::kMakerName.toHtmlEscaped()),
        panel);
    auto* copyright = HtmlLabel(QStringLiteral("CopyrightHTM"), aContent.copyrightHtml, panel);

    auto* close = new QPushButton(QStringLiteral("Закрыть"), panel);
    close->setObjectName(QStringLiteral("AdvGlowButton1"));
    // Enter closes the dialog through accept() as the button does, while Esc goes through
    // QDialog's reject().
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(group, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(copyright, 1);
    bottom->addWidget(close);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(top);
    panelLayout->addWidget(platforms);
    panelLayout->addLayout(bottom);
    // The margins of this outer layout are the strip in which the accent colour stays visible;
    // setting them to zero would remove the frame.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
}
