#pragma once
// The small borderless window that shows the progress of a whole-project
// calculation, and the progress display that drives it.

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <memory>

#include "model/model_interfaces.h"

class QLabel;
class QProgressBar;

// "Расчёт ...": the current room and enclosure, the enclosures of the room and the
// rooms of the project as two bars with their percentage.
class TfrmProgressRaschForm : public QWidget {
    Q_OBJECT
public:
    explicit TfrmProgressRaschForm(QWidget* aParent = nullptr);

    // Creates the window, shows it without waiting and gives it to the caller, who
    // frees it.
    static TfrmProgressRaschForm* ShowProgressRaschForm();

    QLabel* lblPom = nullptr;
    QLabel* lblOgr = nullptr;
    QProgressBar* prgOgr = nullptr;
    QProgressBar* prgPom = nullptr;

    // The bar moves one step; it stops at its maximum.
    static void StepIt(QProgressBar* aBar);
    // Sets the bar's position and its percentage text.
    static void SetPosition(QProgressBar* aBar, int aPosition);
    static void SetMaximum(QProgressBar* aBar, int aMaximum);
};

// The progress display of a calculation over the window above: made with the
// window shown, freeing it closes the window. The bars and captions follow every
// call; the window paints at most every 50 ms and only when a bar's percentage
// has changed since it last painted, so a large building's thousands of steps do
// not each wait for a paint. Between those paints the window's updates are off and
// the bars' texts hidden (a bar would otherwise lay out its text on every step).
class TfrmProgressRaschFormZorvanStrategy : public IZorvanCalcProgressFRM {
public:
    TfrmProgressRaschFormZorvanStrategy();
    ~TfrmProgressRaschFormZorvanStrategy() override;
    TfrmProgressRaschFormZorvanStrategy(const TfrmProgressRaschFormZorvanStrategy&) = delete;
    TfrmProgressRaschFormZorvanStrategy& operator=(const TfrmProgressRaschFormZorvanStrategy&) = delete;

    void SetPomCaption(const QString& aName) override;
    void SetOgrCaption(const QString& aName) override;
    void SetPomProgressBar(int aCount) override;
    void SetOgrProgressBar(int aCount) override;
    void AddPomProgressBar() override;
    void AddOgrProgressBar() override;

    TfrmProgressRaschForm* Window() const { return FfrmProgressRaschForm.get(); }

    // The least time between two paints.
    static constexpr qint64 kPaintIntervalMs = 50;

private:
    // Paints the window now if it is due (see above).
    void PaintIfDue();
    void showBarTexts(bool aShow);

    std::unique_ptr<TfrmProgressRaschForm> FfrmProgressRaschForm;
    QElapsedTimer FSincePaint; // invalid until the first paint
    QString FPaintedPom; // the bars' percentages at the last paint
    QString FPaintedOgr;
};

// Makes whole-project calculations show the window above (the shell calls this at
// start-up).
void InstallCalcProgressWindow();
