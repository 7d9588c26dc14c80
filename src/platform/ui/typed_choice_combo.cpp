/*
 * Selects combo box items by typed text, with the list closed or open. Key presses in the closed
 * box and the letter search of the open list both go through Typed, which keeps the text gathered
 * so far and its timer, and leaves the matching to zorvan::TypedChoice.
 */
#include "platform/ui/typed_choice_combo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>

#include "platform/text_rules.h"

namespace {

// The open list: its own letter search goes through the same rule as the closed box.
class TTypedChoiceView : public QListView {
public:
    explicit TTypedChoiceView(TTypedChoiceComboBox* aOwner)
        : m_owner(aOwner)
    {
    }

    void keyboardSearch(const QString& aSearch) override
    {
        const int row = m_owner->Typed(aSearch);
        if (row >= 0)
            setCurrentIndex(model()->index(row, modelColumn(), rootIndex()));
    }

private:
    TTypedChoiceComboBox* m_owner;
};

} // namespace

TTypedChoiceComboBox::TTypedChoiceComboBox(QWidget* aParent)
    : QComboBox(aParent)
{
    setView(new TTypedChoiceView(this));
}

void TTypedChoiceComboBox::SetTypingKeys(const QStringList& aKeys)
{
    m_keys = aKeys;
}

int TTypedChoiceComboBox::Typed(const QString& aText)
{
    if (aText.isEmpty()) {
        m_typed.clear();
        return -1;
    }
    // The elapsed time must be read before the restart below; the timer is invalid until the first
    // key.
    const bool goesOn = m_typing.isValid() && m_typing.elapsed() <= QApplication::keyboardInputInterval();
    m_typing.start();
    QStringList texts;
    QStringList keys;
    for (int row = 0; row < count(); ++row) {
        // A disabled row, or one without a key, still adds an empty string, so list positions stay
        // equal to row numbers.
        const bool enabled = model()->flags(model()->index(row, modelColumn(), rootModelIndex())) & Qt::ItemIsEnabled;
        texts << (enabled ? itemText(row) : QString());
        keys << (enabled && row < m_keys.size() ? m_keys.at(row) : QString());
    }
    // "Ю" then "З" within the interval searches for "ЮЗ"; after a longer pause, for "З" alone.
    QString typed = goesOn ? m_typed + aText : aText;
    int row = zorvan::TypedChoice(keys, texts, typed);
    if (row < 0 && goesOn) {
        // What was typed before and this key name nothing together: a new search.
        typed = aText;
        row = zorvan::TypedChoice(keys, texts, typed);
    }
    m_typed = typed;
    return row;
}

void TTypedChoiceComboBox::keyPressEvent(QKeyEvent* aEvent)
{
    const QString text = aEvent->text();
    const bool command = aEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (isEditable() || command || aEvent->key() == Qt::Key_Space || text.isEmpty() || !text.at(0).isPrint()) {
        QComboBox::keyPressEvent(aEvent);
        return;
    }
    const int row = Typed(text);
    if (row >= 0 && row != currentIndex())
        setCurrentIndex(row);
    // Accepted without calling the base class, whose own letter search would otherwise move the
    // selection again.
    aEvent->accept();
}
