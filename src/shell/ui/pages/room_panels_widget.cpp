/*
 * Builds the two rows of captioned edits above the grid and ties each edit to its logic object.
 * Typed text goes through the window's command runner into the logic, and the end of an edit asks
 * the logic to finish it and shows the resulting text. Reload covers the other direction, from the
 * logic to the edits, and has to be called before the fields show anything.
 */
#include "shell/ui/pages/room_panels_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The lambdas keep aLogic by reference, so the logic must outlive the edit, while the field, the
// runner and aAfter are copied. The edit is the context of both connections, which therefore end
// with it.
template <class TLogic, class TField>
QLineEdit* addField(QHBoxLayout* aLayout, const QString& aCaption, const QString& aName, TLogic& aLogic, TField aField,
    const TRunCommand& aRun, int aStretch, const std::function<void()>& aAfter)
{
    auto* caption = new QLabel(aCaption);
    auto* edit = new QLineEdit;
    edit->setObjectName(aName);
    caption->setBuddy(edit);
    aLayout->addWidget(caption);
    aLayout->addWidget(edit, aStretch);
    // textEdited comes from typing only, so a setText from Reload does not go back into the logic
    // as an edit.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&aLogic, aField, aRun, aAfter](const QString& aText) {
        aRun([&] { aLogic.Edit(aField, aText); });
        if (aAfter)
            aAfter();
    });
    // The runner must call the command before it returns, because the result comes back through a
    // local variable. If the command fails, ended stays false and the typed text is left in the
    // field.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [&aLogic, aField, aRun, edit] {
        bool ended = false;
        aRun([&] { ended = aLogic.FinishEdit(aField); });
        // A refused or too small edit keeps the old value: the field shows it again.
        if (ended) {
            const QSignalBlocker blocker(edit);
            edit->setText(aLogic.Text(aField));
        }
    });
    return edit;
}

} // namespace

TFloorPanelWidget::TFloorPanelWidget(TFloorPanelLogic& aLogic, TRunCommand aRun, QWidget* aParent)
    : TMainFormPageWidget(aLogic, aParent)
    , m_logic(aLogic)
    , m_run(std::move(aRun))
{
    using F = TFloorPanelLogic::TField;
    // The constructor has moved aRun into m_run, so the fields below must be given m_run; aRun is
    // empty by now.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    edNumber
        = addField(layout, QStringLiteral("Этаж №"), QStringLiteral("edFloorNumber"), m_logic, F::Number, m_run, 0, {});
    edOtmetka = addField(
        layout, QStringLiteral("Отметка, м"), QStringLiteral("edFloorOtmetka"), m_logic, F::Otmetka, m_run, 0, {});
    edHeight = addField(
        layout, QStringLiteral("Высота, м"), QStringLiteral("edFloorHeight"), m_logic, F::Height, m_run, 0, {});
    edComment = addField(
        layout, QStringLiteral("Комментарий"), QStringLiteral("edFloorComment"), m_logic, F::Comment, m_run, 1, {});
    for (QLineEdit* edit : {edNumber, edOtmetka, edHeight})
        edit->setMaximumWidth(80);
}

void TFloorPanelWidget::Reload()
{
    using F = TFloorPanelLogic::TField;
    const std::pair<QLineEdit*, F> fields[]
        = {{edNumber, F::Number}, {edOtmetka, F::Otmetka}, {edHeight, F::Height}, {edComment, F::Comment}};
    for (const auto& [edit, field] : fields) {
        const QSignalBlocker blocker(edit);
        edit->setText(m_logic.Text(field));
    }
}

TRoomPanelWidget::TRoomPanelWidget(TRoomPanelLogic& aLogic, TRunCommand aRun, QWidget* aParent)
    : TMainFormPageWidget(aLogic, aParent)
    , m_logic(aLogic)
    , m_run(std::move(aRun))
{
    using F = TRoomPanelLogic::TField;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Runs after each keystroke has been passed to the logic, so a listener of edited reads the
    // new value.
    const auto after = [this] { emit edited(); };
    edNomer = addField(
        layout, QStringLiteral("Помещение №"), QStringLiteral("edRoomNomer"), m_logic, F::Nomer, m_run, 0, after);
    edTemper = addField(
        layout, QStringLiteral("t, °C"), QStringLiteral("edRoomTemper"), m_logic, F::Temper, m_run, 0, after);
    edPloshPola = addField(layout, QStringLiteral("Площадь, м²"), QStringLiteral("edRoomPloshPola"), m_logic,
        F::PloshPola, m_run, 0, after);
    edName = addField(
        layout, QStringLiteral("Наименование"), QStringLiteral("edRoomName"), m_logic, F::Name, m_run, 1, after);
    for (QLineEdit* edit : {edNomer, edTemper, edPloshPola})
        edit->setMaximumWidth(80);
}

void TRoomPanelWidget::Reload()
{
    using F = TRoomPanelLogic::TField;
    const std::pair<QLineEdit*, F> fields[]
        = {{edNomer, F::Nomer}, {edTemper, F::Temper}, {edPloshPola, F::PloshPola}, {edName, F::Name}};
    for (const auto& [edit, field] : fields) {
        const QSignalBlocker blocker(edit);
        edit->setText(m_logic.Text(field));
    }
}
