#include "calc/ui/progress_window.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

#include "calc/calc_driver.h"
#include "platform/text_format.h"

namespace {

QLabel* makeLabel(QWidget* aParent, const char* aName, const QRect& aGeometry, const QString& aText)
{
    auto* label = new QLabel(aText, aParent);
    label->setObjectName(QString::fromLatin1(aName));
    label->setGeometry(aGeometry);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(false);
    return label;
}

QProgressBar* makeBar(QWidget* aParent, const char* aName, const QRect& aGeometry)
{
    auto* bar = new QProgressBar(aParent);
    bar->setObjectName(QString::fromLatin1(aName));
    bar->setGeometry(aGeometry);
    bar->setRange(0, 100);
    bar->setTextVisible(true);
    TfrmProgressRaschForm::SetPosition(bar, 0);
    return bar;
}

} // namespace

TfrmProgressRaschForm::TfrmProgressRaschForm(QWidget* aParent)
    : QWidget(aParent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmProgressRaschForm"));
    setWindowTitle(QStringLiteral("Расчёт ..."));
    setFixedSize(374, 123);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(221, 240, 255));
    setPalette(background);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);

    auto* pnl1 = new QFrame(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setGeometry(5, 5, 362, 108);
    pnl1->setFrameShape(QFrame::StyledPanel);

    lblPom = makeLabel(pnl1, "lblPom", QRect(7, 5, 345, 17), QStringLiteral("Пом."));
    lblPom->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblOgr = makeLabel(pnl1, "lblOgr", QRect(7, 32, 345, 29), QString());
    prgOgr = makeBar(pnl1, "prgOgr", QRect(10, 60, 340, 17));
    prgPom = makeBar(pnl1, "prgPom", QRect(10, 85, 340, 17));
}

TfrmProgressRaschForm* TfrmProgressRaschForm::ShowProgressRaschForm()
{
    auto* form = new TfrmProgressRaschForm();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = form->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        form->move(frame.topLeft());
    }
    form->show();
    return form;
}

void TfrmProgressRaschForm::SetPosition(QProgressBar* aBar, int aPosition)
{
    aBar->setValue(aPosition);
    const int range = aBar->maximum() - aBar->minimum();
    const double percent = range > 0 ? 100.0 * (aBar->value() - aBar->minimum()) / range : 0.0;
    aBar->setFormat(zorvan::Format("%.0f%%", {percent}));
}

void TfrmProgressRaschForm::SetMaximum(QProgressBar* aBar, int aMaximum)
{
    // A bar whose position lies beyond its new maximum stops at the maximum.
    const int position = std::max(aBar->value(), aBar->minimum());
    aBar->setMaximum(aMaximum);
    SetPosition(aBar, std::min(position, aBar->maximum()));
}

void TfrmProgressRaschForm::StepIt(QProgressBar* aBar)
{
    SetPosition(aBar, std::min(aBar->value() + 1, aBar->maximum()));
}

// ---- The display's own bars -----------------------------------------------------------

void TProgressRaschBar::SetMaximum(int aMaximum)
{
    Maximum = std::max(aMaximum, 0);
    Position = std::min(Position, Maximum);
}

void TProgressRaschBar::StepIt()
{
    Position = std::min(Position + 1, Maximum);
}

QString TProgressRaschBar::Text() const
{
    const double percent = Maximum > 0 ? 100.0 * Position / Maximum : 0.0;
    return zorvan::Format("%.0f%%", {percent});
}

// ---- Strategy -------------------------------------------------------------------------

namespace {

// Sets only what differs from what the bar has.
void showBar(QProgressBar* aBar, const TProgressRaschBar& aState, const QString& aText)
{
    if (aBar->minimum() != 0 || aBar->maximum() != aState.Maximum)
        aBar->setRange(0, aState.Maximum);
    if (aBar->value() != aState.Position)
        aBar->setValue(aState.Position);
    if (aBar->format() != aText)
        aBar->setFormat(aText);
}

} // namespace

TfrmProgressRaschFormZorvanStrategy::TfrmProgressRaschFormZorvanStrategy()
    : FfrmProgressRaschForm(TfrmProgressRaschForm::ShowProgressRaschForm())
{
    FPomCaption = FfrmProgressRaschForm->lblPom->text();
    FOgrCaption = FfrmProgressRaschForm->lblOgr->text();
    FPaintedPomText = FfrmProgressRaschForm->prgPom->format();
    FPaintedOgrText = FfrmProgressRaschForm->prgOgr->format();
    // A progress bar measures its text through the style and repaints itself at once
    // from setValue whenever its chunk moves: on a large building a text layout and a
    // paint for nearly every enclosure. Between the window's own paints (PaintIfDue)
    // nothing in it paints and the bars keep their text hidden.
    FfrmProgressRaschForm->setUpdatesEnabled(false);
    showBarTexts(false);
}

void TfrmProgressRaschFormZorvanStrategy::showBarTexts(bool aShow)
{
    FfrmProgressRaschForm->prgPom->setTextVisible(aShow);
    FfrmProgressRaschForm->prgOgr->setTextVisible(aShow);
}

TfrmProgressRaschFormZorvanStrategy::~TfrmProgressRaschFormZorvanStrategy() = default;

void TfrmProgressRaschFormZorvanStrategy::SetPomCaption(const QString& aName)
{
    FPomCaption = aName;
    FOgr.Position = 0;
}

void TfrmProgressRaschFormZorvanStrategy::SetOgrCaption(const QString& aName)
{
    FOgrCaption = aName;
}

void TfrmProgressRaschFormZorvanStrategy::SetPomProgressBar(int aCount)
{
    FPom.SetMaximum(aCount);
}

void TfrmProgressRaschFormZorvanStrategy::SetOgrProgressBar(int aCount)
{
    FOgr.SetMaximum(aCount);
}

void TfrmProgressRaschFormZorvanStrategy::AddPomProgressBar()
{
    FPom.StepIt();
    // Rooms without enclosures move only this bar: a run of them shows progress too.
    PaintIfDue();
}

void TfrmProgressRaschFormZorvanStrategy::AddOgrProgressBar()
{
    FOgr.StepIt();
    PaintIfDue();
}

void TfrmProgressRaschFormZorvanStrategy::PaintIfDue()
{
    if (FSincePaint.isValid()) {
        if (FSincePaint.elapsed() < kPaintIntervalMs || (FPom == FPaintedPom && FOgr == FPaintedOgr))
            return;
        // The bars have moved, but their percentages may read as at the last paint.
        const QString pom = FPom.Text();
        const QString ogr = FOgr.Text();
        FPaintedPom = FPom;
        FPaintedOgr = FOgr;
        if (pom == FPaintedPomText && ogr == FPaintedOgrText)
            return;
    }
    PaintNow();
}

void TfrmProgressRaschFormZorvanStrategy::PaintNow()
{
    TfrmProgressRaschForm& form = *FfrmProgressRaschForm;
    // A rich-text label lays its text out anew on every setText, even the same text.
    if (form.lblPom->text() != FPomCaption)
        form.lblPom->setText(FPomCaption);
    if (form.lblOgr->text() != FOgrCaption)
        form.lblOgr->setText(FOgrCaption);
    FPaintedPom = FPom;
    FPaintedOgr = FOgr;
    FPaintedPomText = FPom.Text();
    FPaintedOgrText = FOgr.Text();
    showBar(form.prgPom, FPom, FPaintedPomText);
    showBar(form.prgOgr, FOgr, FPaintedOgrText);
    // The calculation holds the main thread, so the window paints now or not at all.
    showBarTexts(true);
    form.setUpdatesEnabled(true);
    form.repaint();
    form.setUpdatesEnabled(false);
    showBarTexts(false);
    FSincePaint.start();
}

void InstallCalcProgressWindow()
{
    SetCalcProgressFactory([] { return std::make_shared<TfrmProgressRaschFormZorvanStrategy>(); });
}
