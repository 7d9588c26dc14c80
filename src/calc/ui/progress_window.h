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

// One bar of the progress display as the calculation leaves it: its position and its
// maximum (the least is 0), and the percentage it shows ("33%").
struct TProgressRaschBar {
    int Position = 0;
    int Maximum = 100;

    // A position beyond the new maximum stops at the maximum; a count below 0 is 0.
    void SetMaximum(int aMaximum);
    // One step; the bar stops at its maximum.
    void StepIt();
    QString Text() const;
    bool operator==(const TProgressRaschBar&) const = default;
};

// The progress display of a calculation over the window above: made with the
// window shown, freeing it closes the window. Every call only moves the display's
// own captions and bars (no widget is touched, no text is formatted); the window
// shows them at most every 50 ms and only when a bar's percentage has changed since
// it last painted, so a large building's thousands of rooms and enclosures do not
// each lay out a rich-text caption, format a percentage and move a bar. At such a
// paint only the widgets whose text has changed are set. Between those paints the
// window's updates are off and the bars' texts hidden (a bar would otherwise lay out
// its text whenever it is set).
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

    // What the display holds now, whether or not the window shows it yet.
    const QString& PomCaption() const { return FPomCaption; }
    const QString& OgrCaption() const { return FOgrCaption; }
    const TProgressRaschBar& PomBar() const { return FPom; }
    const TProgressRaschBar& OgrBar() const { return FOgr; }

    // Puts what the display holds into the window and paints it now, due or not.
    void PaintNow();

    // The least time between two paints.
    static constexpr qint64 kPaintIntervalMs = 50;

private:
    // Paints the window now if it is due (see above).
    void PaintIfDue();
    void showBarTexts(bool aShow);

    std::unique_ptr<TfrmProgressRaschForm> FfrmProgressRaschForm;
    QString FPomCaption;
    QString FOgrCaption;
    TProgressRaschBar FPom;
    TProgressRaschBar FOgr;

    QElapsedTimer FSincePaint; // invalid until the first paint
    // The bars and their percentages at the last paint.
    TProgressRaschBar FPaintedPom;
    TProgressRaschBar FPaintedOgr;
    QString FPaintedPomText;
    QString FPaintedOgrText;
};

// Makes whole-project calculations show the window above (the shell calls this at
// start-up).
void InstallCalcProgressWindow();
