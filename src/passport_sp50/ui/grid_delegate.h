#pragma once
// What the passport windows' value grids share: the error box, and the delegate's writing of a
// cell: a list's choice (its data where it has one, else its text) or the text of another editor
// handed to the grid model, with the model's refusal said to the user.

#include <QAbstractItemModel>
#include <QComboBox>
#include <QString>
#include <QWidget>

#include "platform/program_name.h"
#include "platform/ui/html_delegate.h"
#include "platform/user_interaction.h"

inline void ShowPassportError(const QString& aText)
{
    zorvan::UserInteraction().MessageBox(
        zorvan::kProgramName, aText, zorvan::MessageKind::Error, {zorvan::MessageAnswer::Ok});
}

// TModel is the grid's model: it refuses a text with false and keeps why in LastError().
template <class TModel> class TPassportGridDelegate : public THtmlItemDelegate {
public:
    using THtmlItemDelegate::THtmlItemDelegate;

    // A list left without a choice writes nothing; other editors are written by the window's own
    // delegate.
    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const final
    {
        if (auto* box = qobject_cast<QComboBox*>(aEditor)) {
            if (box->currentIndex() >= 0)
                Commit(aEditor, aModel, aIndex,
                    box->currentData().isValid() ? box->currentData().toString() : box->currentText());
            return;
        }
        SetOtherModelData(aEditor, aModel, aIndex);
    }

protected:
    virtual void SetOtherModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const = 0;

    // The refusal is shown over the window that holds the editor.
    static void Commit(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex, const QString& aText)
    {
        if (!aModel->setData(aIndex, aText)) {
            const zorvan::DialogOwnerScope owner(aEditor->window());
            ShowPassportError(static_cast<TModel*>(aModel)->LastError());
        }
    }
};
