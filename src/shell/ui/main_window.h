#pragma once
// The main window of the program. It owns the process-wide objects: the options
// and the project object.

#include <QMainWindow>

#include <memory>

class TZorvan_Obj;
class TZorvanSettings;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    TZorvan_Obj* project() const { return m_project.get(); }

private:
    std::unique_ptr<TZorvanSettings> m_settings;
    std::unique_ptr<TZorvan_Obj> m_project;
};
