#pragma once
// Acting on a modal dialog from a test: the dialog's exec() blocks, so the action runs
// from a timer once the dialog is up.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace zorvan::test {

// Runs `act` on the modal dialog of type T once it is up; whatever `act` leaves open is
// closed afterwards, so a failing test cannot hang.
template <typename T = QDialog> void OnModal(std::type_identity_t<std::function<void(T*)>> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto attempts = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, attempts, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog && ++*attempts < 500)
            return;
        timer->stop();
        timer->deleteLater();
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog appeared";
            return;
        }
        act(dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->done(QDialog::Rejected);
        }
    });
    timer->start();
}

} // namespace zorvan::test
