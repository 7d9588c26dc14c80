#pragma once
// Questions and hints of the non-window code, shown with widgets.

#include "platform/user_interaction.h"

class QWidget;

class WidgetUserInteraction : public zorvan::IUserInteraction {
public:
    explicit WidgetUserInteraction(QWidget* parent = nullptr)
        : m_parent(parent)
    {
    }
    void setParent(QWidget* parent) { m_parent = parent; }
    // The window a dialog shown now is parented to: the window of the asking scope
    // (DialogOwnerScope), else the open modal window, else the active window, else the
    // window given at construction.
    QWidget* DialogParent() const;

    zorvan::TaskDialogAnswer TaskDialog(const zorvan::TaskDialogRequest& request) override;
    zorvan::MessageAnswer MessageBox(const QString& caption, const QString& text, zorvan::MessageKind kind,
        const std::vector<zorvan::MessageAnswer>& buttons) override;
    void BalloonHint(const QString& title, const QString& text) override;

private:
    QWidget* m_parent;
};
