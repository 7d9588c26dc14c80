/*
 * Shows the state of TKlimatDataEditorLogic in a modal window and passes the user's actions to it.
 * Toolbar commands, list selection and the checkbox go through Run, which ends an open cell edit,
 * executes the command and redraws from the logic. Typed cells go straight to the logic and are
 * written to the record when focus leaves the table or a command needs them. FFilling marks the
 * redraws, so that the signals they cause are not taken for user input. Closing in whatever way
 * ends in done, which asks about unsaved changes unless "Готово" has just saved them.
 */
#include "climate/ui/settlement_list_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "climate/climate_database.h"
#include "climate/settlement_list.h"
#include "climate/ui/climate_database_dialog.h"
#include "platform/ui/widget_file_dialogs.h"
#include "platform/ui/window_geometry.h"
#include "platform/user_interaction.h"

namespace {

const QString kGeometryName = QStringLiteral("frmKlimatData");

// The value table, able to say whether a cell is being edited and to end that edit.
class TValueTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // state() is protected in QAbstractItemView, which is why the table needs a class of its own.
    bool Editing() const { return state() == EditingState; }
    // Pushes the editor's text into the item, which fires itemChanged and so reaches SetCellText,
    // and then closes the editor without moving to another cell. Does nothing when no cell is
    // open.
    void Commit()
    {
        if (!Editing())
            return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

// Valid only because the constructor creates vleKlimatData as a TValueTable; with another table
// class the static_cast would be undefined behaviour.
TValueTable* Table(QTableWidget* aTable)
{
    return static_cast<TValueTable*>(aTable);
}

// A null aWidget, meaning that no widget has the focus, counts as outside.
bool Within(const QWidget* aWidget, const QWidget* aAncestor)
{
    return aWidget && (aWidget == aAncestor || aAncestor->isAncestorOf(aWidget));
}

} // namespace

TfrmKlimatData::TfrmKlimatData(TKlimatDataList& aKlimatDataList, QWidget* aParent, TKlimatEditorVariant aVariant)
    : QDialog(aParent)
    , FDialogs(std::make_unique<WidgetFileDialogs>(this))
{
    setObjectName(QStringLiteral("frmKlimatData"));
    setWindowTitle(QStringLiteral("Климатические данные места застройки"));
    resize(900, 600);

    // Created before the widgets, since RefreshAll reads it, and after FDialogs, which it receives
    // by reference. The callback reads the database into a local TKlimatLib for each call, so the
    // database is released once the dialog has copied the pick into aPick.
    FLogic = std::make_unique<TKlimatDataEditorLogic>(
        aKlimatDataList, *FDialogs,
        [this, aVariant](const QString& aSource, TFullKlimData& aPick) {
            TKlimatLib lib;
            lib.FileBaseName = aSource;
            return ExecuteKlimatLib(lib, aPick, this, aVariant);
        },
        aVariant);

    auto* toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Handlers are wrapped in Run here, so a new action gets the commit, the failure message and
    // the redraw without further code.
    const auto action = [this](const char* name, const char* caption, const char* hint, auto handler) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromUtf8(name));
        if (*hint)
            a->setToolTip(QString::fromUtf8(hint));
        connect(a, &QAction::triggered, this, [this, handler] { Run(handler); });
        return a;
    };
    // The flag must be set before accept(), because accept() calls done, which would otherwise ask
    // the close question.
    QAction* acOk = action("acOk", "Готово", "Сохранить и закрыть", [this] {
        if (FLogic->acOkExecute()) {
            FClosingWithOk = true;
            accept();
        }
    });
    // Created in both variants because RefreshAll updates it unconditionally; the library's
    // toolbar just never gets it.
    actAddCloud = action("actAddCloud", "Добавить с сервера", "", [this] { FLogic->actAddCloudExecute(); });
    QAction* acAddEx
        = action("acAddEx", "", "Добавить данные о населенном пункте из базы", [this] { FLogic->acAddExExecute(); });
    acAddEx->setText(TKlimatDataEditorLogic::acAddExCaption(aVariant));
    QAction* acAdd = action("acAdd", "Создать", "Создать новую запись", [this] { FLogic->acAddExecute(); });
    QAction* acDel = action("acDel", "Удалить", "Удалить выбранную запись", [this] { FLogic->acDelExecute(); });
    QAction* acSave = action("acSave", "Сохранить", "Сохранить изменения", [this] { FLogic->acSaveExecute(); });
    QAction* acOpen = action("acOpen", "Открыть", "Открыть другую базу", [this] { FLogic->acOpenExecute(); });
    QAction* acClose = action("acClose", "Закрыть", "", [this] { reject(); });

    toolbar->addAction(acOk);
    toolbar->addAction(acAddEx);
    if (aVariant == TKlimatEditorVariant::Program) {
        auto* addMenu = new QMenu(this);
        addMenu->addAction(acAddEx);
        addMenu->addAction(actAddCloud);
        // A click on the button itself runs acAddEx, and its arrow opens the menu with both
        // sources.
        if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(acAddEx))) {
            button->setMenu(addMenu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    for (QAction* a : {acAdd, acDel, acSave, acOpen, acClose})
        toolbar->addAction(a);

    lbCityName = new QListWidget(this);
    lbCityName->setObjectName(QStringLiteral("lbCityName"));
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    tsExtended = new QCheckBox(TKlimatDataEditorLogic::ExtendedCaption(false), right);
    tsExtended->setObjectName(QStringLiteral("tsExtended"));
    vleKlimatData = new TValueTable(0, 2, right);
    vleKlimatData->setObjectName(QStringLiteral("vleKlimatData"));
    vleKlimatData->setHorizontalHeaderLabels({QStringLiteral("Параметры"), QStringLiteral("Значения")});
    vleKlimatData->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    vleKlimatData->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    vleKlimatData->verticalHeader()->hide();
    vleKlimatData->setSelectionMode(QAbstractItemView::SingleSelection);
    rightLayout->addWidget(tsExtended);
    rightLayout->addWidget(vleKlimatData);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(lbCityName);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 3);

    auto* sbMain = new QStatusBar(this);
    sbMain->setObjectName(QStringLiteral("sbMain"));
    sbMain->setSizeGripEnabled(false);
    FStatusText = new QLabel(sbMain);
    FStatusText->setTextFormat(Qt::PlainText);
    FStatusText->setMinimumWidth(350);
    FStatusPath = new QLabel(sbMain);
    FStatusPath->setTextFormat(Qt::PlainText);
    FStatusPath->setMinimumWidth(550);
    FStatusPath->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sbMain->addWidget(FStatusText);
    sbMain->addWidget(FStatusPath, 1);

    auto* layout = new QVBoxLayout(this);
    // A layout takes any widget as its menu bar and keeps it at the top, outside the content
    // margins.
    layout->setMenuBar(toolbar);
    layout->addWidget(splitter, 1);
    layout->addWidget(sbMain);

    // The comparison with Selected() ignores a row the logic already shows, so it is not written
    // back and rebuilt for nothing.
    connect(lbCityName, &QListWidget::currentRowChanged, this, [this](int row) {
        if (FFilling || row == FLogic->Selected())
            return;
        Run([this, row] { FLogic->Select(row); });
    });
    connect(tsExtended, &QCheckBox::toggled, this, [this](bool on) {
        if (FFilling)
            return;
        Run([this, on] { FLogic->SetExtended(on); });
    });
    // Not sent through Run: Commit itself raises this signal, and a redraw here would replace the
    // items during the edit. Column 0 holds the parameter names, and its changes are ignored.
    connect(vleKlimatData, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (FFilling || item->column() != 1)
            return;
        FLogic->SetCellText(item->row(), item->text());
    });
    // The signal reports focus changes of the whole application, so the handler has to sort out
    // those of the table.
    connect(qApp, &QApplication::focusChanged, this, &TfrmKlimatData::OnFocusChanged);

    RefreshAll();
    RestoreWindowGeometry(this, kGeometryName);
}

TfrmKlimatData::~TfrmKlimatData()
{
    // The child widgets go after this object's members: their focus changes must not reach it.
    disconnect(qApp, nullptr, this, nullptr);
    SaveWindowGeometry(this, kGeometryName);
}

// Moving between the table and its cell editor is not leaving, since the editor is a descendant of
// the table. Focus going to no widget of this program arrives as a null aNow and does count as
// leaving.
void TfrmKlimatData::OnFocusChanged(QWidget* aOld, QWidget* aNow)
{
    // Leaving the table writes the edited cells back; the refused ones show why.
    if (!Within(aOld, vleKlimatData) || Within(aNow, vleKlimatData))
        return;
    FLogic->WriteBack();
    RefreshAll();
}

void TfrmKlimatData::CommitTable()
{
    Table(vleKlimatData)->Commit();
}

// The open cell is committed first so that the command sees the last text typed; otherwise saving
// could miss it. After "Готово" the window has closed and needs no redraw.
void TfrmKlimatData::Run(const std::function<void()>& aCommand)
{
    CommitTable();
    zorvan::RunShowingFailure(aCommand);
    if (!FClosingWithOk)
        RefreshAll();
}

// Brings the widgets in line with the logic. The setters below emit the same signals as the user's
// actions, so they must stay between the two FFilling assignments.
void TfrmKlimatData::RefreshAll()
{
    FFilling = true;
    const QStringList names = FLogic->Names();
    // The list is refilled only when its length or a name at some position differs. Otherwise the
    // items stay, and with them the scroll position.
    bool same = lbCityName->count() == names.size();
    for (int i = 0; same && i < names.size(); ++i)
        same = lbCityName->item(i)->text() == names[i];
    if (!same) {
        lbCityName->clear();
        lbCityName->addItems(names);
    }
    lbCityName->setCurrentRow(FLogic->Selected());
    tsExtended->setChecked(FLogic->Extended());
    tsExtended->setText(TKlimatDataEditorLogic::ExtendedCaption(FLogic->Extended()));
    actAddCloud->setEnabled(FLogic->actAddCloudEnabled());
    actAddCloud->setToolTip(FLogic->actAddCloudHint());
    actAddCloud->setStatusTip(FLogic->actAddCloudHint());
    // Cleared before RefreshTable, which sets and clears the same flag. It is a plain bool, so
    // nested use would end the outer protection early.
    FFilling = false;
    RefreshTable();
    RefreshStatus();
}

void TfrmKlimatData::RefreshTable()
{
    // Replacing the items under an open editor would lose the text being typed, so the table waits
    // for a later refresh.
    if (Table(vleKlimatData)->Editing())
        return;
    FFilling = true;
    const auto& rows = FLogic->Rows();
    vleKlimatData->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto& row = rows[i];
        auto* key = new QTableWidgetItem(row.key);
        key->setFlags(Qt::ItemIsEnabled);
        auto* value = new QTableWidgetItem(row.value);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (row.editable)
            flags |= Qt::ItemIsEditable;
        value->setFlags(flags);
        // A refused row shows the text as typed, with the reason as a tooltip on both cells.
        if (!row.error.isEmpty()) {
            value->setBackground(QColor(255, 205, 205));
            value->setToolTip(row.error);
            key->setToolTip(row.error);
        }
        // The table takes ownership and deletes the item it held before. With new items, the
        // colour and tooltip of an earlier refusal vanish by themselves.
        vleKlimatData->setItem(i, 0, key);
        vleKlimatData->setItem(i, 1, value);
    }
    FFilling = false;
}

void TfrmKlimatData::RefreshStatus()
{
    FStatusText->setText(FLogic->StatusText());
    FStatusPath->setText(FLogic->StatusPath());
    const QStringList refused = FLogic->RefusedCells();
    // The first refusal takes the place of the normal status text; the others can be read in the
    // tooltips of their cells.
    if (!refused.isEmpty())
        FStatusText->setText(refused.first());
}

// Esc, the window's close button and "Закрыть" arrive here through reject(). The question is
// skipped only for an accepted result with FClosingWithOk set.
void TfrmKlimatData::done(int aResult)
{
    if (aResult != QDialog::Accepted || !FClosingWithOk) {
        CommitTable();
        // Starts as false, so the window stays open if CanClose fails before it answers.
        bool mayClose = false;
        zorvan::RunShowingFailure([this, &mayClose] { mayClose = FLogic->CanClose(); });
        if (!mayClose) {
            // CanClose may have written cells back or refused some, so the window that stays open
            // is redrawn.
            RefreshAll();
            return;
        }
        // Accepted is reserved for "Готово": RunEditor reads it that way, so every other way out
        // reports Rejected, even if the user saved at the question.
        aResult = QDialog::Rejected;
    }
    QDialog::done(aResult);
}
