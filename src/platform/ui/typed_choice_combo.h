#pragma once
// A drop-down list that selects what a user types. A plain list jumps to the next item
// that begins with the typed letter, so "Ю" on a list of directions lands on "ЮВ" and a
// second letter starts a new search; here the typed text names the item: "Ю" selects
// "Ю", "ЮЗ" typed quickly selects "ЮЗ" (zorvan::TypedChoice), in the closed list and in
// the open one alike. Typing makes the item current without activating it, so an editor
// of a grid stays open until Enter or leaving the cell commits the choice.

#include <QComboBox>
#include <QElapsedTimer>
#include <QStringList>

class TTypedChoiceComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TTypedChoiceComboBox(QWidget* aParent = nullptr);

    // The texts typing finds the items by, in item order (an abbreviation of a longer
    // caption: "Ю" for "Юг"); without one an item is found by its text.
    void SetTypingKeys(const QStringList& aKeys);
    // The item a typed text names, continuing the text typed just before when the keys
    // come quickly; -1 when it names none. Disabled items are never named.
    int Typed(const QString& aText);

protected:
    void keyPressEvent(QKeyEvent* aEvent) override;

private:
    QStringList m_keys;
    QString m_typed;
    QElapsedTimer m_typing;
};
