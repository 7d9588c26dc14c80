/*
 * Builds a small frameless start-up window with a painted mark, a caption, the company name, a
 * progress line and a footer, centred on the primary screen. The constructor creates the labels
 * first and ends with FormCreate, which fills in the company name. After that ShowProgress changes
 * the progress text and lets waiting events run, while user input stays queued.
 */
#include "shell/ui/splash_window.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "shell/start_up.h"

namespace {

// The product's mark: a house in the program's red with heat leaving through its
// walls and roof.
class ProductMark : public QWidget {
public:
    explicit ProductMark(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        // The painting uses absolute coordinates inside this 96 by 96 square, so another size
        // would cut or misplace the picture, not scale it.
        setFixedSize(96, 96);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor red(0xC0, 0x10, 0x10);

        QPainterPath house;
        // The outline is symmetric about x = 48: the eaves reach 14 and 82 and the walls stand at
        // 22 and 74, which leaves an overhang of 8 on each side.
        house.moveTo(48, 14);
        house.lineTo(82, 44);
        house.lineTo(74, 44);
        house.lineTo(74, 80);
        house.lineTo(22, 80);
        house.lineTo(22, 44);
        house.lineTo(14, 44);
        house.closeSubpath();
        painter.setPen(QPen(red.darker(130), 2));
        painter.setBrush(red);
        painter.drawPath(house);

        // Door and window cut out in white.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // The first rectangle is the window; the second runs from y = 56 to 80, the foot of the
        // walls, and so reads as the door.
        painter.drawRect(QRectF(30, 52, 14, 12));
        painter.drawRect(QRectF(52, 56, 12, 24));

        // Heat waves rising on both sides.
        painter.setBrush(Qt::NoBrush);
        // The brush is off here because drawPath also fills, and the white left from the door
        // would show inside the curves.
        painter.setPen(QPen(QColor(0xF0, 0x80, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
        for (const qreal x : {8.0, 88.0}) {
            QPainterPath wave;
            wave.moveTo(x, 78);
            // The control points lie 5 to the left and 5 to the right of x, which bends the line
            // into an S.
            wave.cubicTo(x - 5, 70, x + 5, 64, x, 56);
            painter.drawPath(wave);
        }
        QPainterPath roofWave;
        roofWave.moveTo(48, 10);
        roofWave.cubicTo(43, 6, 53, 4, 48, 0);
        painter.drawPath(roofWave);
    }
};

} // namespace

TZactavka::TZactavka(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setFixedSize(408, 145);

    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    // The window has no system frame, so this raised panel, laid out without margins, draws its
    // border.
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(2);
    outer->addWidget(panel);

    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(2);
    // Spans rows 0 and 1, beside both the caption and the company name.
    layout->addWidget(new ProductMark(panel), 0, 0, 2, 1, Qt::AlignTop | Qt::AlignLeft);

    lblCaption = new QLabel(panel);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    // Rich text is needed for the two spans with their own size and colour.
    lblCaption->setTextFormat(Qt::RichText);
    lblCaption->setWordWrap(true);
    lblCaption->setText(
        QStringLiteral("<span style=\"font-size:22pt; font-weight:bold; color:red;\">Zorvan</span>"
                       "<span style=\"font-size:13pt; color:%1;\"> – расчет потерь тепла зданием</span>")
            .arg(palette().color(QPalette::Highlight).name()));
    layout->addWidget(lblCaption, 0, 1);

    lblCompany = new QLabel(panel);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    lblCompany->setAlignment(Qt::AlignCenter);
    lblCompany->setFont(QFont(QStringLiteral("Arial"), 12));
    QPalette companyColours = lblCompany->palette();
    companyColours.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    lblCompany->setPalette(companyColours);
    layout->addWidget(lblCompany, 1, 1);

    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblProgress = new QLabel(panel);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setFont(small);
    lblProgress->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    lblFooter = new QLabel(QStringLiteral("Kelmar"), panel);
    lblFooter->setObjectName(QStringLiteral("lblFooter"));
    lblFooter->setFont(small);
    lblFooter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* bottom = new QHBoxLayout;
    // The stretch gives the progress line the spare width and keeps the footer at the right edge.
    bottom->addWidget(lblProgress, 1);
    bottom->addWidget(lblFooter);
    layout->addLayout(bottom, 2, 0, 1, 2);

    // Spare height goes to the company row and spare width to the text column, so the mark's
    // column stays narrow.
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(1, 1);

    // Relies on the size set above: rect().center() of 408 by 145 is (203, 72), so on a free area
    // of 1920 by 1040 at the origin, centred at (959, 519), the window moves to (756, 447).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    FormCreate();
}

// Needs lblCompany, so the constructor calls it after the labels are made.
void TZactavka::FormCreate()
{
    lblCompany->clear();
    lblCompany->setText(ReadCompanyName());
    repaint();
}

void TZactavka::ShowProgress(const QString& aText)
{
    lblProgress->setText(aText);
    // Before the window is shown the text is just kept for its first painting.
    if (isVisible())
        repaint();
    // Handlers of other waiting events can run inside this call, so a caller must be ready for
    // that. Keys and clicks stay queued and cannot reach a program that is still starting.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
