/*
 * Builds the passport's main window, with its grids, calculation protocol, menus and reports, and
 * opens it for a project. The document itself lives in m_logic: cell edits go there through the
 * models' Write, and RefreshAll copies its state back to the views. The wizard works on the same
 * passport and reports back through Calculated. A registry of open windows lets OpenSnipPassport
 * reuse the one a project already has. A window opened for the wizard stays hidden until the
 * calculation is done.
 */
#include "passport_snip/ui/passport_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <vector>

#include "model/exception.h"
#include "passport_snip/passport_reports.h"
#include "passport_snip/ui/pasp_grid_model.h"
#include "passport_snip/ui/wizard_window.h"
#include "platform/file_dialogs.h"
#include "platform/help.h"
#include "platform/ui/html_delegate.h"
#include "platform/ui/report_preview.h"
#include "platform/user_interaction.h"

using L = TEnergoPasFormLogic;

namespace {
// Declared ahead of its definition because the constructor registers the window here.
std::vector<QPointer<TEnergoPasForm>>& OpenWindows();
} // namespace

// m_logic takes a copy of the callback and m_projectChanging then takes the original by move.
// Members are initialised in the order of their declaration, so m_logic has to be declared first,
// or it would receive an emptied function.
TEnergoPasForm::TEnergoPasForm(
    TZorvan* aProject, std::function<void(const QString&)> aProjectChanging, QWidget* aParent)
    : QMainWindow(aParent)
    , m_logic(aProject, aProjectChanging)
    , m_projectChanging(std::move(aProjectChanging))
    , m_project(aProject)
{
    // The window frees itself once closed, which is why the registry holds QPointers that turn
    // null by themselves.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    // Entries of windows already destroyed are dropped here, so the registry does not grow with
    // every opening.
    std::erase_if(OpenWindows(), [](const QPointer<TEnergoPasForm>& aWindow) { return aWindow.isNull(); });
    OpenWindows().push_back(this);
    resize(1000, 700);

    QToolBar* main = addToolBar(QStringLiteral("Главное"));
    // One passport window per project: the wizard runs on this window's passport.
    QAction* master = main->addAction(QStringLiteral("Мастер "), [this] {
        const zorvan::DialogOwnerScope owner(this);
        // A running wizard is brought forward instead of starting a second one on the same
        // passport.
        if (m_wizard) {
            m_wizard->raise();
            m_wizard->activateWindow();
            return;
        }
        // The window's own passport is offered to the wizard, so it continues from what is shown
        // here.
        zorvan::RunShowingFailure([this] { StartMaster(&m_logic.Pasp()); });
    });
    master->setToolTip(QStringLiteral("Мастер энергетического паспорта"));
    main->addAction(QStringLiteral("Приложение Д (СНиП)"), [this] { printReport(QStringLiteral("Приложение Д")); })
        ->setToolTip(QStringLiteral("Вывести отчет приложения Д (СНиП)"));
    main->addAction(QStringLiteral("Пояснительная записка"), [this] { printReport(QStringLiteral("Приложение П")); })
        ->setToolTip(QStringLiteral("Вывод отчета пояснительной записки"));
    m_save = main->addAction(QStringLiteral("Сохранить"), this, &TEnergoPasForm::saveEn);
    main->addAction(QStringLiteral("Сохранить как"), this, &TEnergoPasForm::saveAsEn);
    main->addAction(QStringLiteral("Новый"), this, &TEnergoPasForm::newPassport)
        ->setToolTip(QStringLiteral("Новый документ"));
    main->addAction(QStringLiteral("Открыть"), this, &TEnergoPasForm::openOld)
        ->setToolTip(QStringLiteral("Окрыть ранее посчитанный объект"));
    main->addAction(QStringLiteral("Приложение № 24"), [this] { printReport(QStringLiteral("Приложение 24")); })
        ->setToolTip(QStringLiteral("Вывод отчета по приложению 24"));
    // Appendices of the order's forms: the user's own templates; the program ships 24.
    // The passport form "Приложение Д-СП" is filled like appendix D.
    auto* appendices = new QMenu(QStringLiteral("Приложения"), this);
    appendices->addAction(
        QStringLiteral("Приложение Д-СП"), [this] { printReport(QStringLiteral("Приложение Д-СП")); });
    appendices->addAction(QStringLiteral("Титульный лист"), [this] { printReport(QStringLiteral("Титульный лист")); });
    // The name is captured by value because the actions outlive the loop. It serves both as the
    // menu text and as the key printReport uses to find the template.
    for (int n = 2; n <= 24; ++n) {
        const QString name = QStringLiteral("Приложение %1").arg(n);
        appendices->addAction(name, [this, name] { printReport(name); });
    }
    QAction* menuAction = appendices->menuAction();
    menuAction->setToolTip(QStringLiteral("редактируемого отчета согласно выбраному приложению"));
    main->addAction(menuAction);
    // The menu's action has no handler of its own, so a click has to open the menu straight away.
    if (auto* button = qobject_cast<QToolButton*>(main->widgetForAction(menuAction)))
        button->setPopupMode(QToolButton::InstantPopup);
    main->addSeparator();
    // The tools page of the ribbon on the same toolbar.
    main->addAction(QStringLiteral("Свернуть все"), [this] { SetGroupsCollapsed(true); })
        ->setToolTip(QStringLiteral("Свернуть все таблицы"));
    main->addAction(QStringLiteral("Развернуть все"), [this] { SetGroupsCollapsed(false); })
        ->setToolTip(QStringLiteral("Развернуть все таблицы"));
    m_help = main->addAction(QStringLiteral("Справка"), this, &TEnergoPasForm::showHelp);
    m_help->setToolTip(QStringLiteral("Вызов справки"));
    m_help->setShortcut(QKeySequence::HelpContents);
    m_help->setShortcutContext(Qt::WindowShortcut);
    main->addAction(QStringLiteral("Выход"), this, &QWidget::close);

    // The application menu.
    QMenu* project = menuBar()->addMenu(QStringLiteral("Проект"));
    project->setToolTipsVisible(true);
    project->addAction(QStringLiteral("Новый"), this, &TEnergoPasForm::newPassport)
        ->setToolTip(QStringLiteral("Создать новый документ"));
    project->addAction(QStringLiteral("Открыть"), this, &TEnergoPasForm::openOld)
        ->setToolTip(QStringLiteral("Открыть сохраненный файл"));
    project->addAction(QStringLiteral("Сохранить"), this, &TEnergoPasForm::saveEn)
        ->setToolTip(QStringLiteral("Сохранить произведенные изменения "));
    project->addAction(QStringLiteral("Сохранить как"), this, &TEnergoPasForm::saveAsEn)
        ->setToolTip(QStringLiteral("Сохранить произведенные изменения в новый файл"));
    project->addSeparator();
    project->addAction(QStringLiteral("Выход"), this, &QWidget::close);

    // The order matters: RefreshAll goes through the models, views and protocol that buildGrids
    // creates.
    buildGrids();
    RefreshAll();
}

// Makes one model, delegate and view for each grid of the logic, stored under the grid's number,
// then lays them out on the tabs.
void TEnergoPasForm::buildGrids()
{
    m_tabs = new QTabWidget(this);
    for (int g = 0; g < L::gCount; ++g) {
        const auto grid = static_cast<L::TGrid>(g);
        m_models[g] = new TPaspGridModel(
            m_logic.Grid(grid), [grid](int aCol, int aRow) { return L::Editable(grid, aCol, aRow); }, this);
        // Typed text goes to the logic unescaped instead of into the grid, so the logic learns of
        // each edit.
        m_models[g]->Write
            = [this, grid](int aCol, int aRow, const QString& aText) { m_logic.EditCell(grid, aCol, aRow, aText); };
        auto* delegate = new TPaspChoiceDelegate(
            [grid](int aCol, int aRow) -> QStringList {
                // The choices are tied to fixed row numbers of the grids, so moving a row there
                // means changing it here as well.
                if (grid == L::gObshInf && aCol == 1 && aRow == 7)
                    return {QStringLiteral("Отдельностоящее"), QStringLiteral("Встроенное"),
                        QStringLiteral("Пристроенное")};
                if (grid == L::gObshInf && aCol == 1 && aRow == 8)
                    return {QStringLiteral("Кирпичное"), QStringLiteral("Крупнопанельное"),
                        QStringLiteral("Железобетонное"), QStringLiteral("Многослойное")};
                if (grid == L::gKofGrid && (aRow == 14 || aRow == 15))
                    return {QStringLiteral("Да"), QStringLiteral("Нет")};
                // An empty list makes the delegate open an ordinary line editor.
                return {};
            },
            nullptr, this);
        auto* view = new QTableView(this);
        view->setModel(m_models[g]);
        view->setItemDelegate(delegate);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->setWordWrap(true);
        view->setEditTriggers(
            QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        // TGridSpan is passed on in Qt's order: row, column, then the number of rows and columns
        // joined.
        for (const TGridSpan& span : m_logic.Spans(grid))
            view->setSpan(span.row, span.column, span.rowCount, span.columnCount);
        m_views[g] = view;
    }
    // Widths are set after the models are attached, since before that the headers have no columns
    // to size.
    m_views[L::gObshInf]->setColumnWidth(0, 250);
    m_views[L::gUkazPov]->setColumnWidth(0, 250);
    m_views[L::gObshInf]->horizontalHeader()->setStretchLastSection(true);
    m_views[L::gUkazPov]->horizontalHeader()->setStretchLastSection(true);
    // One width per column; the loop's bound of 6 must match the array.
    const int geomWidths[] = {25, 320, 100, 100, 100, 100};
    for (int c = 0; c < 6; ++c)
        m_views[L::gGeomPokaz]->setColumnWidth(c, geomWidths[c]);
    m_views[L::gRasUsl]->setColumnWidth(0, 320);
    m_views[L::gKofGrid]->setColumnWidth(0, 320);
    // A double click on a group's heading row folds or unfolds the rows under it; on other rows it
    // does nothing here.
    connect(m_views[L::gGeomPokaz], &QTableView::doubleClicked, this, [this](const QModelIndex& aIndex) {
        for (const TGridNode& node : L::GeomGroups())
            if (node.row == aIndex.row()) {
                // The first row under the heading stands for the whole group. It is read once
                // before the loop, which changes that very row.
                const bool hidden = m_views[L::gGeomPokaz]->isRowHidden(node.row + 1);
                for (int r = node.row + 1; r <= node.lastRow; ++r)
                    m_views[L::gGeomPokaz]->setRowHidden(r, !hidden);
            }
    });

    auto* general = new QSplitter(Qt::Vertical, m_tabs);
    general->addWidget(m_views[L::gObshInf]);
    general->addWidget(m_views[L::gRasUsl]);
    m_tabs->addTab(general, QStringLiteral("Общие данные"));
    // This must stay the second tab: SetGroupsCollapsed selects it by index 1.
    m_tabs->addTab(m_views[L::gGeomPokaz], QStringLiteral("Геометр., теплоэнерг., энерг. показатели"));
    auto* kof = new QSplitter(Qt::Vertical, m_tabs);
    kof->addWidget(m_views[L::gKofGrid]);
    kof->addWidget(m_views[L::gUkazPov]);
    m_tabs->addTab(kof, QStringLiteral("Коэф., компл. показатели и указания"));

    m_protocolModel = new QStringListModel(this);
    m_protocol = new QListView(m_tabs);
    m_protocol->setModel(m_protocolModel);
    // Protocol lines carry HTML such as bold and coloured values, so the list needs this delegate
    // to draw them.
    auto* html = new THtmlItemDelegate(m_protocol);
    html->SetWordWrap(true);
    m_protocol->setItemDelegate(html);
    m_protocol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_protocol->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_protocol->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("Копировать"), m_protocol);
    connect(copy, &QAction::triggered, this, &TEnergoPasForm::copyProtocol);
    m_protocol->addAction(copy);
    m_tabs->addTab(m_protocol, QStringLiteral("Протокол расчета"));
    setCentralWidget(m_tabs);
}

// Brings the views in line with the logic after any change made outside the cells. The models are
// reset first so that row heights are measured on the new text.
void TEnergoPasForm::RefreshAll()
{
    for (TPaspGridModel* model : m_models)
        model->Refresh();
    for (QTableView* view : m_views)
        view->resizeRowsToContents();
    m_protocolModel->setStringList(m_logic.Pasp().Protokol);
    setWindowTitle(L::kCaption + QLatin1Char(' ') + m_logic.DocumentName());
}

// Also switches to the geometry tab, and so do saving and printing, which call it. Heading rows
// stay visible: a group with heading row 3 and last row 6 hides rows 4 to 6.
void TEnergoPasForm::SetGroupsCollapsed(bool aCollapsed)
{
    m_tabs->setCurrentIndex(1);
    for (const TGridNode& node : L::GeomGroups())
        for (int r = node.row + 1; r <= node.lastRow; ++r)
            m_views[L::gGeomPokaz]->setRowHidden(r, aCollapsed);
}

// Starts the wizard as a child of this window and returns it. If Start raises, the wizard is
// deleted and the exception goes on to the caller, which is expected to show it.
TEnergoVibForm* TEnergoPasForm::StartMaster(const TZorvan_Enrgo_Pasp* aOffered)
{
    // Runs before the wizard is created, because the wizard is given the address of the passport
    // as this call leaves it.
    m_logic.PrepareMaster(aOffered);
    auto* wizard = new TEnergoVibForm(&m_logic.Pasp(), m_projectChanging, this);
    // The logic takes in the result first, then the views are filled, and only then does a hidden
    // window appear.
    connect(wizard, &TEnergoVibForm::Calculated, this, [this] {
        m_logic.MasterCalculated();
        RefreshAll();
        show();
    });
    // A window kept hidden for the wizard goes with a wizard closed before its end.
    connect(wizard, &QObject::destroyed, this, [this] {
        if (!isVisible())
            deleteLater();
    });
    m_wizard = wizard;
    try {
        wizard->Start();
    } catch (...) {
        // The pointer is cleared before the delete so that it does not refer to a dying wizard
        // while the destroyed handler runs.
        m_wizard = nullptr;
        delete wizard;
        throw;
    }
    return wizard;
}

void TEnergoPasForm::closeEvent(QCloseEvent* aEvent)
{
    const zorvan::DialogOwnerScope owner(this);
    // Comes before CloseQuery so that a value still being typed is part of the document when the
    // logic decides about closing.
    commitOpenEditors();
    // Starts as false and is set inside the guarded call: a failure there keeps the window open,
    // just like a refusal.
    bool mayClose = false;
    const bool ran = zorvan::RunShowingFailure([&] { mayClose = m_logic.CloseQuery(); });
    if (!ran || !mayClose) {
        aEvent->ignore();
        return;
    }
    QMainWindow::closeEvent(aEvent);
}

void TEnergoPasForm::commitOpenEditors()
{
    // A cell's editor is open on the view's current cell; what it holds is written as
    // the view writes it when the editor closes.
    for (QTableView* view : m_views) {
        const QModelIndex index = view->currentIndex();
        // Null when no editor is open on the current cell; that view is then skipped.
        QWidget* editor = index.isValid() ? view->indexWidget(index) : nullptr;
        if (editor)
            view->itemDelegateForIndex(index)->setModelData(editor, view->model(), index);
    }
}

void TEnergoPasForm::saveEn()
{
    const zorvan::DialogOwnerScope owner(this);
    // The groups are unfolded before saving and stay so afterwards. The refresh below runs even if
    // saving failed.
    SetGroupsCollapsed(false);
    zorvan::RunShowingFailure([this] { m_logic.SaveEn(); });
    RefreshAll();
}

void TEnergoPasForm::saveAsEn()
{
    const zorvan::DialogOwnerScope owner(this);
    SetGroupsCollapsed(false);
    zorvan::RunShowingFailure([this] { m_logic.SaveAsEn(); });
    RefreshAll();
}

void TEnergoPasForm::newPassport()
{
    m_logic.New();
    RefreshAll();
}

void TEnergoPasForm::openOld()
{
    const zorvan::DialogOwnerScope owner(this);
    const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Открыть старый расчет Энергопаспорта"),
        TZorvan_Enrgo_Pasp::GetUserPath(), zorvan::QtFileFilter(zorvan::FileFilter({zorvan::FileKind::OldPassport})));
    m_logic.Open(name);
    RefreshAll();
}

// Prepares the report inside one guarded call and opens the preview after it, so a failure at any
// step leaves no half-made preview.
void TEnergoPasForm::printReport(const QString& aReportName)
{
    const zorvan::DialogOwnerScope owner(this);
    SetGroupsCollapsed(false);
    std::unique_ptr<zorvan::ReportDocument> document;
    const bool ready = zorvan::RunShowingFailure([&] {
        // Moves the grids' contents into the passport first, since the report sources are built
        // from the passport.
        m_logic.Pasp().LoadFromTable();
        if (aReportName == QStringLiteral("Приложение 24"))
            m_logic.AskFirstFloor();
        // The note and appendix 24 have sources of their own. Every other name, including the
        // title page and appendices 2 to 23, is filled from the appendix D source.
        zorvan::ReportSource source = aReportName == QStringLiteral("Приложение П")
            ? SnipNoteSource(m_logic.Pasp())
            : (aReportName == QStringLiteral("Приложение 24") ? SnipAppendix24Source(m_logic.Pasp())
                                                              : SnipAppendixDSource(m_logic.Pasp()));
        zorvan::PreparedReport prepared = PrepareSnipReport(aReportName, source);
        // Turned into an exception so that a missing template reaches the user by the same path as
        // other failures.
        if (prepared.outcome == zorvan::ReportOutcome::TemplateNotFound)
            throw EZorvanException(QStringLiteral("Шаблон отчета «") + aReportName
                + QStringLiteral(".html» не найден в папках баз. Скопируйте шаблон в папку баз пользователя."));
        document = std::move(prepared.document);
    });
    // A successful run can still leave no document; the method then ends without a message.
    if (!ready || !document)
        return;
    zorvan::OpenReportPreview(std::move(document), this);
}

void TEnergoPasForm::showHelp()
{
    const zorvan::DialogOwnerScope owner(this);
    zorvan::RunShowingFailure([] { zorvan::ShowHelp(QStringLiteral("passport_snip")); });
}

void TEnergoPasForm::copyProtocol()
{
    QList<int> rows;
    // The selection comes in no guaranteed order, and the row numbers are handed to CopyProtocol
    // as they come.
    for (const QModelIndex& index : m_protocol->selectionModel()->selectedIndexes())
        rows << index.row();
    QApplication::clipboard()->setText(m_logic.CopyProtocol(rows));
}

namespace {

std::vector<QPointer<TEnergoPasForm>>& OpenWindows()
{
    // A local static is created on first use, so it exists by the time the first window registers.
    static std::vector<QPointer<TEnergoPasForm>> windows;
    return windows;
}

} // namespace

// Destroyed windows leave null entries, which are skipped. A null aProject finds a window that was
// opened without a project.
TEnergoPasForm* TEnergoPasForm::ForProject(const TZorvan* aProject)
{
    for (const QPointer<TEnergoPasForm>& window : OpenWindows())
        if (window && window->m_project == aProject)
            return window;
    return nullptr;
}

// Returns the project's window, new or reused, or null when the wizard could not start. With
// aRunWizard a new window is returned still hidden.
TEnergoPasForm* OpenSnipPassport(
    QWidget* aParent, TZorvan* aProject, std::function<void(const QString&)> aProjectChanging, bool aRunWizard)
{
    // A project has one passport window: it is brought forward, and its wizard runs there.
    if (TEnergoPasForm* open = TEnergoPasForm::ForProject(aProject)) {
        if (aRunWizard && open->Wizard()) {
            open->Wizard()->raise();
            open->Wizard()->activateWindow();
        } else if (aRunWizard) {
            // Null when there is no project, when it has no passport, or when its passport is of
            // another type; StartMaster accepts that as nothing offered.
            const auto* offered
                = aProject ? dynamic_cast<const TZorvan_Enrgo_Pasp*>(aProject->Zorvan_Enrgo_Pasp.get()) : nullptr;
            if (!zorvan::RunShowingFailure([&] { open->StartMaster(offered); }))
                return nullptr;
        } else {
            // The window may exist but be hidden behind its wizard, so raising it alone would not
            // be enough.
            open->show();
            open->raise();
            open->activateWindow();
        }
        return open;
    }
    auto* window = new TEnergoPasForm(aProject, aProjectChanging, aParent);
    if (!aRunWizard) {
        // The constructor has already filled the views, so they need another refresh once the
        // project's passport is in place.
        window->Logic().ShowProjectPassport();
        window->RefreshAll();
        window->show();
        return window;
    }
    const auto* offered
        = aProject ? dynamic_cast<const TZorvan_Enrgo_Pasp*>(aProject->Zorvan_Enrgo_Pasp.get()) : nullptr;
    const bool started = zorvan::RunShowingFailure([&] { window->StartMaster(offered); });
    if (!started) {
        // The window was never shown, so no close event would free it. Deleting it also discards a
        // deleteLater that the failed wizard's destroyed handler may have queued.
        delete window;
        return nullptr;
    }
    return window;
}
