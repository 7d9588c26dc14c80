/*
 * Builds the settings dialog, moves its values between the controls and a TParamFrmState, and
 * starts the tools on its pages. Выполнить is the whole cycle: the constructor makes the pages,
 * ЗаписатьВФорму fills the controls, exec runs the dialog, and ЗагрузитьИЗФормы copies the
 * controls back only after an accepted close. In between the controls themselves hold the edited
 * values, so the rules of TParamFrmLogic are asked through temporary states made from them. The
 * tool buttons act at once and do not wait for the save row.
 */
#include "shell/ui/parameters_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "calc/sum_rez.h"
#include "model/exception.h"
#include "model/paths.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/program_name.h"
#include "platform/ui/decimal_spin_box.h"
#include "platform/ui/typed_choice_combo.h"
#include "platform/user_interaction.h"
#include "shell/web_update.h"

namespace {

// The row in this list, the index in pgcPages and the value of TParamFrmPage are one and the same
// number. The page captions therefore follow the order in which the constructor adds the pages,
// from Энергопаспорт at row 0 to Соединение at row 5. The last two captions are commands and have
// no page.
const QStringList kMenuCaptions = {QStringLiteral("Энергопаспорт"), QStringLiteral("Ввод данных"),
    QStringLiteral("Инструменты"), QStringLiteral("Расчет"), QStringLiteral("Обновление"), QStringLiteral("Соединение"),
    QStringLiteral("Сохранить и закрыть"), QStringLiteral("Не сохранять, закрыть ")};
// The commands come right after the pages, so the page count is also the row of the first command:
// six pages at rows 0 to 5 put saving at row 6 and cancelling at row 7. A new page needs its
// caption, its addWidget and the count changed together.
constexpr int kMenuSave = kParamFrmPageCount;
constexpr int kMenuCancel = kParamFrmPageCount + 1;

// The order carries the meaning: ПовернутьОриентацию passes on the index of the choice, not its
// text. The list goes round the compass from north through east, so Восток is index 2 and
// Северо-Запад is index 7.
const QStringList kOrientationCaptions
    = {QStringLiteral("Север"), QStringLiteral("Северо-Восток"), QStringLiteral("Восток"), QStringLiteral("Юго-Восток"),
        QStringLiteral("Юг"), QStringLiteral("Юго-Запад"), QStringLiteral("Запад"), QStringLiteral("Северо-Запад")};

const QString kNewsStart = QStringLiteral("Нажмите \"Проверить сейчас\" для загрузки \nновостей");
const QString kNoConnection = QStringLiteral("Нет соединения!");

// Qt interprets tags in this label, so it is meant for mark-up written in the program; text from
// elsewhere has to be escaped first, as ПроверитьСоединение does with the status.
QLabel* richLabel(const QString& aText)
{
    auto* label = new QLabel(aText);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    return label;
}

// The format is set because a QLabel otherwise guesses it from the text; here a "<" or "&lt;"
// appears exactly as written.
QLabel* plainLabel(const QString& aText)
{
    auto* label = new QLabel(aText);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression. The name is read as Latin-1, which is enough for the ASCII identifiers used here.
template <class T> T* named(T* aWidget, const char* aName)
{
    aWidget->setObjectName(QString::fromLatin1(aName));
    return aWidget;
}

// A file name edit with a button that picks the file through the program's dialogs.
QWidget* fileEdit(QLineEdit* aEdit, zorvan::IFileDialogs* aDialogs, const QString& aFilter, QWidget* aParent)
{
    auto* box = new QWidget(aParent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // The layout makes box the parent of the edit, so the edit needs no parent when it is created.
    row->addWidget(aEdit);
    auto* browse = new QToolButton(box);
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Выбрать файл"));
    // The click handler uses aDialogs without a test; the disabled button is what keeps it from
    // running with a null pointer.
    browse->setEnabled(aDialogs != nullptr);
    row->addWidget(browse);
    QObject::connect(browse, &QToolButton::clicked, aEdit, [aEdit, aDialogs, aFilter] {
        // The dialog opens in the folder of the file named now: for C:/base/list.dat that is
        // C:/base.
        const QString folder = QFileInfo(aEdit->text()).absolutePath();
        const QString chosen = aDialogs->OpenFileName({QString(), aFilter, QString(), folder, QString()});
        // An empty name means that nothing was picked, and the edit then keeps its text.
        if (!chosen.isEmpty())
            aEdit->setText(chosen);
    });
    return box;
}

} // namespace

TParamFrm::TParamFrm(TParamFrmContext aContext, QWidget* aParent)
    : QDialog(aParent)
    , m_context(std::move(aContext))
{
    setObjectName(QStringLiteral("ParamFrm"));
    setWindowTitle(QStringLiteral("Параметры"));
    resize(820, 560);

    lstMenu = named(new QListWidget(this), "lstMenu");
    lstMenu->addItems(kMenuCaptions);
    lstMenu->setMaximumWidth(220);
    lblTitle = named(plainLabel(QString()), "lblTitle");
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    pgcPages = named(new QStackedWidget(this), "pgcPages");
    // The order of these calls gives the pages their indexes and must match TParamFrmPage and
    // kMenuCaptions. All pages are made here, because updateEnabled, ЗаписатьВФорму and
    // ЗагрузитьИЗФормы use controls of several pages and test none of them for null.
    pgcPages->addWidget(createEnPasportPage());
    pgcPages->addWidget(createInputPage());
    pgcPages->addWidget(createToolsPage());
    pgcPages->addWidget(createCalcPage());
    pgcPages->addWidget(createUpdatePage());
    pgcPages->addWidget(createConnectionPage());

    auto* right = new QVBoxLayout;
    right->addWidget(lblTitle);
    right->addWidget(pgcPages, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lstMenu);
    layout->addLayout(right, 1);

    // itemClicked reports the user's click only. The setCurrentRow in ShowPage does not come back
    // here, and moving the selection onto a command row with the arrow keys does not close the
    // dialog.
    connect(lstMenu, &QListWidget::itemClicked, this, [this](QListWidgetItem* aItem) {
        const int row = lstMenu->row(aItem);
        if (row == kMenuSave)
            accept();
        else if (row == kMenuCancel)
            reject();
        else
            ShowPage(static_cast<TParamFrmPage>(row));
    });
    // Brings the list, the stack and the title into agreement from the start; Выполнить then
    // switches to the page its caller asked for.
    ShowPage(TParamFrmPage::Calc);
}

TParamFrm::~TParamFrm() = default;

// The one place that changes the page, so that the stack, the selected row and the title move
// together. The value must be a real page, since it also indexes kMenuCaptions.
void TParamFrm::ShowPage(TParamFrmPage aPage)
{
    const int page = static_cast<int>(aPage);
    pgcPages->setCurrentIndex(page);
    lstMenu->setCurrentRow(page);
    lblTitle->setText(QStringLiteral("Параметры  -  ") + kMenuCaptions.at(page));
}

// Asks the stack and not the list, because a click on a command row makes that row current in the
// list while the page stays as it was.
TParamFrmPage TParamFrm::CurrentPage() const
{
    return static_cast<TParamFrmPage>(pgcPages->currentIndex());
}

// The name is the key of the box both in Checks and in TParamFrmState::checks, and the logic gets
// it as the box just clicked. It must be unique, since inserting the same key again would replace
// the earlier box. aPage must already have a QVBoxLayout, because the layout is cast without a
// test.
QCheckBox* TParamFrm::addCheck(const QString& aName, const QString& aCaption, QWidget* aPage)
{
    // The caption carries mark-up of our own, which a check box does not draw: the box
    // and a rich-text label beside it.
    auto* box = new QCheckBox(aPage);
    box->setObjectName(aName);
    auto* label = richLabel(aCaption);
    label->setBuddy(box);
    auto* row = new QHBoxLayout;
    row->addWidget(box, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    static_cast<QVBoxLayout*>(aPage->layout())->addLayout(row);
    Checks.insert(aName, box);
    // clicked and not toggled: checkClicked and ЗаписатьВФорму call setChecked on these boxes, and
    // toggled would start the dependency rules again in the middle of their loops.
    connect(box, &QCheckBox::clicked, this, [this, aName] { checkClicked(aName); });
    return box;
}

QWidget* TParamFrm::createEnPasportPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(plainLabel(QStringLiteral("Готовить Энергопаспорт по:")));
    cbbFrmEnPasport = named(new QComboBox, "cbbFrmEnPasport");
    // The state keeps the index in this list, so the order of the items is part of the stored
    // meaning. The same holds for the other combo boxes that ЗаписатьВФорму sets by index.
    cbbFrmEnPasport->addItems(TParamFrmLogic::МетодикиЭнергопаспорта());
    layout->addWidget(cbbFrmEnPasport);
    layout->addWidget(
        plainLabel(QStringLiteral(" Для вступления в силу этого параметра потребуется перезапуск программы.")));
    // Made directly and not through addCheck: this box stays out of Checks and so takes no part in
    // the dependency rules.
    chkEnableEnPasp = named(new QCheckBox, "chkEnableEnPasp");
    auto* row = new QHBoxLayout;
    row->addWidget(chkEnableEnPasp, 0, Qt::AlignTop);
    auto* caption = plainLabel(
        QStringLiteral("Автоматически формировать выпадающий список для графы \"Примечания\", в таблице \"Ограждающих "
                       "конструкций\" для расчета \"Энергетического паспорта\""));
    caption->setBuddy(chkEnableEnPasp);
    row->addWidget(caption, 1);
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget* TParamFrm::createInputPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    edtLogoFileName = named(new QLineEdit, "edtLogoFileName");
    form->addRow(QStringLiteral("Логотип:"),
        fileEdit(edtLogoFileName, m_context.fileDialogs, zorvan::FileFilter({zorvan::FileKind::Picture}), page));
    slngcmb1 = named(new QComboBox, "slngcmb1");
    // Item i stands for entry i of Языки(); the visible name is only its caption, and the state
    // gets the index.
    for (const QString& language : TParamFrmLogic::Языки())
        slngcmb1->addItem(TParamFrmLogic::ИмяЯзыка(language));
    form->addRow(QStringLiteral("Язык интерфейса"), slngcmb1);
    layout->addLayout(form);

    auto* numbering = new QGroupBox(QStringLiteral("Правила нумерации"));
    auto* numberingForm = new QFormLayout(numbering);
    slctrCharacterSelector = named(new QLineEdit, "slctrCharacterSelector");
    // With at most one character, taking at(0) of a non-empty text reads the whole separator.
    slctrCharacterSelector->setMaxLength(1);
    // The caption on one line: a wrapped one was given one line's height and cut.
    auto* separatorCaption = richLabel(QStringLiteral("<B>Разделитель </B>номера этажа и номера помещения - "));
    separatorCaption->setWordWrap(false);
    numberingForm->addRow(separatorCaption, slctrCharacterSelector);
    edtKolSimNoerPom = named(new QSpinBox, "edtKolSimNoerPom");
    // setValue clamps to this range, so a state that holds 1 is shown as 2 and is saved as 2 if
    // the dialog is accepted.
    edtKolSimNoerPom->setRange(2, 5);
    numberingForm->addRow(QStringLiteral("Число знаков в номере помещения "), edtKolSimNoerPom);
    chkInsertEtNum
        = named(new QCheckBox(QStringLiteral("Вставлять номер этажа в нумерацию помещения")), "chkInsertEtNum");
    numberingForm->addRow(chkInsertEtNum);
    chkAutoNum
        = named(new QCheckBox(QStringLiteral("Автоматически проставлять номера новым помещениям")), "chkAutoNum");
    numberingForm->addRow(chkAutoNum);
    // What the rules give, said as numbers, and where renumbering is.
    lblNumberingExample = named(new QLabel, "lblNumberingExample");
    lblNumberingExample->setTextFormat(Qt::PlainText);
    lblNumberingExample->setWordWrap(true);
    numberingForm->addRow(lblNumberingExample);
    // Describes the numbering from the four controls as they stand, before anything is saved. Only
    // the fields set here differ from a default TParamFrmState. Filling the form may run this
    // several times with a mixture of old and new values; the run after the last change gives the
    // final text.
    const auto example = [this] {
        TParamFrmState state;
        state.разделитель = slctrCharacterSelector->text().isEmpty() ? QChar() : slctrCharacterSelector->text().at(0);
        state.числоЗнаков = edtKolSimNoerPom->value();
        state.вставлятьНомерЭтажа = chkInsertEtNum->isChecked();
        state.автонумерация = chkAutoNum->isChecked();
        lblNumberingExample->setText(TParamFrmLogic::ОписаниеНумерации(state));
    };
    connect(slctrCharacterSelector, &QLineEdit::textChanged, this, example);
    connect(edtKolSimNoerPom, &QSpinBox::valueChanged, this, example);
    connect(chkInsertEtNum, &QCheckBox::toggled, this, example);
    connect(chkAutoNum, &QCheckBox::toggled, this, example);
    // Called once directly, because a control whose loaded value equals its initial one sends no
    // change signal and the label could stay empty.
    example();
    layout->addWidget(numbering);

    chkAnalitic = named(new QCheckBox(QStringLiteral("Собирать аналитику использования программы")), "chkAnalitic");
    layout->addWidget(chkAnalitic);
    cbReservFile
        = named(new QCheckBox(QStringLiteral("Создавать резервные копии файлов с исходными данными")), "cbReservFile");
    layout->addWidget(cbReservFile);
    auto* backups = new QGroupBox(QStringLiteral("Резервные копии файлов с исходными данными"));
    auto* backupsLayout = new QFormLayout(backups);
    cbTimeReservFile = named(new QComboBox, "cbTimeReservFile");
    cbTimeReservFile->addItems(TParamFrmLogic::ИнтервалыКопий());
    backupsLayout->addRow(QStringLiteral("Создавать резервную копию через каждые"), cbTimeReservFile);
    backupsLayout->addRow(plainLabel(QStringLiteral(
        "В папке с исходным файлом будет создана папка __history, в неё программа поместить резервные файлы.")));
    layout->addWidget(backups);
    // Follows later changes of the box. The state at loading is set by updateEnabled, since
    // setChecked(false) on a box that is already clear sends no toggled.
    connect(cbReservFile, &QCheckBox::toggled, cbTimeReservFile, &QWidget::setEnabled);

    auto* buttons = new QHBoxLayout;
    btnEditTemplate = named(new QPushButton(QStringLiteral("Редактировать  шаблон  отчета")), "btnEditTemplate");
    btnEditTemplate->setEnabled(m_context.fileDialogs != nullptr);
    connect(btnEditTemplate, &QPushButton::clicked, this, [this] { run([this] { РедактироватьШаблон(); }); });
    btnResetGrids = named(new QPushButton(QStringLiteral("Сбросить настройки таблиц")), "btnResetGrids");
    btnResetGrids->setToolTip(QStringLiteral("Сбросить размеры ширины колонок таблиц"));
    connect(btnResetGrids, &QPushButton::clicked, this, [this] { run([this] { СброситьТаблицы(); }); });
    buttons->addWidget(btnEditTemplate);
    buttons->addWidget(btnResetGrids);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

// Both orientation tools change the open project, so without one their buttons are disabled, while
// the climate base can still be chosen.
QWidget* TParamFrm::createToolsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const bool hasProject = m_context.project != nullptr;

    auto* turn = new QGroupBox(QStringLiteral("Поворот ориентации здания"));
    auto* turnRow = new QHBoxLayout(turn);
    turnRow->addWidget(plainLabel(QStringLiteral(" Северный фасад развернуть на")));
    auto* turnTo = new TTypedChoiceComboBox;
    turnTo->addItems(kOrientationCaptions);
    turnTo->SetTypingKeys(TOrientationNames());
    cbbOrientation = named(turnTo, "cbbOrientation");
    turnRow->addWidget(cbbOrientation);
    btnTurn = named(new QPushButton(QStringLiteral("Выполнить")), "btnTurn");
    btnTurn->setEnabled(hasProject);
    connect(btnTurn, &QPushButton::clicked, this, [this] { run([this] { ПовернутьОриентацию(); }); });
    turnRow->addWidget(btnTurn);
    layout->addWidget(turn);

    auto* replace = new QGroupBox(QStringLiteral("Изменить ориентацию ограждений здания: "));
    auto* replaceLayout = new QVBoxLayout(replace);
    const QStringList& names = TOrientationNames();
    // Row i stands for the present orientation names[i], and the drop-down list in that row holds
    // the name that is to replace it.
    grdReOrient = named(new QTableWidget(static_cast<int>(names.size()), 1), "grdReOrient");
    grdReOrient->setVerticalHeaderLabels(names);
    grdReOrient->horizontalHeader()->hide();
    grdReOrient->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < names.size(); ++row) {
        auto* choice = new TTypedChoiceComboBox;
        choice->setObjectName(QStringLiteral("grdReOrient_%1").arg(row));
        choice->addItems(names);
        // Each row starts with its own name, so rows the user leaves alone map an orientation to
        // itself: row 3 starts at names[3].
        choice->setCurrentIndex(row);
        // The table takes ownership of the list. ЗаменитьОриентацию later casts the cell widget to
        // QComboBox without a test, so each row must hold one.
        grdReOrient->setCellWidget(row, 0, choice);
    }
    replaceLayout->addWidget(grdReOrient);
    btnReplace = named(new QPushButton(QStringLiteral("Выполнить")), "btnReplace");
    btnReplace->setEnabled(hasProject);
    connect(btnReplace, &QPushButton::clicked, this, [this] { run([this] { ЗаменитьОриентацию(); }); });
    replaceLayout->addWidget(btnReplace, 0, Qt::AlignRight);
    layout->addWidget(replace);

    auto* climate = new QGroupBox(QStringLiteral("База климатологии"));
    auto* climateForm = new QFormLayout(climate);
    edtPathKlimatLib = named(new QLineEdit, "edtPathKlimatLib");
    climateForm->addRow(QStringLiteral("Подключена база:"),
        fileEdit(
            edtPathKlimatLib, m_context.fileDialogs, zorvan::FileFilter({zorvan::FileKind::SettlementList}), page));
    layout->addWidget(climate);
    layout->addStretch();
    return page;
}

// Each tab holds the settings for one kind of room, after the common ones. The key strings given
// to addCheck join the boxes to TParamFrmState::checks; renaming a key here alone would cut the
// box off from its value in the state.
QWidget* TParamFrm::createCalcPage()
{
    auto* tabs = named(new QTabWidget, "pgcCalc");
    // Gives each tab page a QVBoxLayout, which addCheck and the casts below rely on. An empty note
    // adds no label.
    const auto tab = [tabs](const QString& aCaption, const QString& aNote) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        if (!aNote.isEmpty())
            layout->addWidget(plainLabel(aNote));
        tabs->addTab(page, aCaption);
        return page;
    };
    // Shared by KitchenAddV, JilRoomAddV and AddVToInf: the same rule, switched separately for
    // each kind of room.
    const QString addV = QStringLiteral(
        "Добавлять потери тепла на подогрев <B>заданного</B> объёма воздуха (некомпенсированного) к потерям тепла на "
        "подогрев <B>инфильтрующегося</B> воздуха.");

    QWidget* general = tab(QStringLiteral("Общие параметры"), QString());
    auto* form = new QFormLayout;
    edtVst_Z = named(new TDecimalSpinBox(0, 100, 1, 0.1), "edtVst_Z");
    form->addRow(plainLabel(QStringLiteral("  \"K\" - Коэф. учёта влияния сезонных изменений, для расчёта обогрева не "
                                           "компенсируемого притока, 1 - не учитывать.")),
        edtVst_Z);
    slcTunct = named(new QComboBox, "slcTunct");
    slcTunct->addItems(TParamFrmLogic::Округления());
    form->addRow(QStringLiteral("   Округлять результаты до "), slcTunct);
    edtHightWindows = named(new TDecimalSpinBox(0, 100, 2, 0.05), "edtHightWindows");
    form->addRow(plainLabel(QStringLiteral("Среднее растояние от пола до окна (влияет на определение высоты "
                                           "ограждения, для расчета инфильтрации), м")),
        edtHightWindows);
    cbbTPlotnVosd = named(new QComboBox, "cbbTPlotnVosd");
    cbbTPlotnVosd->addItems(TParamFrmLogic::ПлотностьВоздуха());
    form->addRow(plainLabel(QStringLiteral("Считать плотность воздуха при определнии теплопотери на подогрев "
                                           "вентилируемого и инфильтрующегося воздуха : ")),
        cbbTPlotnVosd);
    static_cast<QVBoxLayout*>(general->layout())->addLayout(form);
    addCheck(QStringLiteral("AddLossVentFloor"),
        QStringLiteral("Считать теплопотери на подогрев вентилируемого воздуха, объем определить с <B>площади "
                       "пола</B> (3 м<SUP>3</SUP>/ч на 1 м<SUP>2</SUP> ) в помещениях с <FONT "
                       "color=\"#FF0000\">не заданным</FONT> <B>объёмом не компенсированного притока</B> воздуха."),
        general);
    addCheck(QStringLiteral("InfORVentFloor"),
        QStringLiteral("Сравнивать потери тепла на подогрев <B>вентилируемого</B> объёма воздуха получен с <FONT "
                       "color=\"#FF0000\">площади пола</FONT> и потери тепла на подогрев <B>инфильтрующегося</B> "
                       "воздуха, и использовать большее"),
        general);
    addCheck(QStringLiteral("CalcUpOgr"),
        QStringLiteral("Определять расстояние h<SUB><FONT size=\"6\">n</FONT></SUB> от уровня пола первого этажа до "
                       "верха ограждающей конструкции,<SHAD> иначе до центра</SHAD> (по нормам)"),
        general);
    addCheck(QStringLiteral("UprRaschInf"),
        QStringLiteral("Упрощённый расчёт потерь тепла на подогрев инфильтрующегося воздуха через не плотности, без "
                       "учета плотности воздуха (по СП)"),
        general);
    QCheckBox* ayr = addCheck(QStringLiteral("VentPlotAyr"),
        QStringLiteral("Упрощённый расчёт плотности воздуха для определения потерь тепла на подогрев заданного "
                       "<B>вентилируемого</B> и <B>инфильтрующегося</B> воздуха.(по формуле из Г.4 СП)"),
        general);
    ayr->setToolTip(QStringLiteral("Расчет по формуле Г.6 СП (без учета барометрического давления)"));
    // addCheck appends to the end of the layout, so the stretch comes after the last box; a box
    // added later would be pushed to the bottom of the tab.
    static_cast<QVBoxLayout*>(general->layout())->addStretch();

    QWidget* kitchen = tab(QStringLiteral("Кухня"), QStringLiteral("В наименовании помещения должно быть \"Кух\""));
    addCheck(QStringLiteral("KitchenAddV"), addV, kitchen);
    addCheck(QStringLiteral("KitchenVExInf"),
        QStringLiteral("Сравнивать потери тепла на подогрев <B>заданного</B> объёма воздуха (некомпенсированного) и "
                       "потери тепла на подогрев <B>инфильтрующегося</B> воздуха, и добавлять большее"),
        kitchen);
    static_cast<QVBoxLayout*>(kitchen->layout())->addStretch();

    QWidget* living = tab(
        QStringLiteral("Жилые комнаты"), QStringLiteral("В наименовании помещения должно быть \"Жил\" или \"Спал\""));
    addCheck(QStringLiteral("JilRoomAddV"), addV, living);
    // The remark of a room whose air this leaves out names it by this caption.
    addCheck(QStringLiteral("JilRoomVExInf"), kЖилСравПотериCaption, living);
    static_cast<QVBoxLayout*>(living->layout())->addStretch();

    QWidget* others = tab(QStringLiteral("Остальные помещения"), QString());
    addCheck(QStringLiteral("AddVToInf"), addV, others);
    addCheck(QStringLiteral("SchetTPotSFPola"),
        QStringLiteral("Считать теплопотери на подогрев вентилируемого воздуха, объем определить с <B>площади "
                       "пола</B>"),
        others);
    addCheck(QStringLiteral("AddVToVPol"),
        QStringLiteral("Добавлять потери тепла на подогрев <B>заданного</B> объёма воздуха (некомпенсированного) к "
                       "потерям тепла на подогрев <B>вентилируемого воздуха</B> объем которого определён с "
                       "<B>площади пола</B>."),
        others);
    addCheck(QStringLiteral("AddVtoTPotr"),
        QStringLiteral("Добавлять потери тепла на подогрев <B>заданного </B>объёма <B>вентилируемого</B> воздуха "
                       "(некомпенсированного) к трансмисионным потерям"),
        others);
    addCheck(QStringLiteral("InfORVent"), kСравнВентИнфилтрCaption, others);
    static_cast<QVBoxLayout*>(others->layout())->addStretch();
    return tabs;
}

QWidget* TParamFrm::createUpdatePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    chkUpDateCheck = named(new QCheckBox(QStringLiteral("Проверять при запуске программы")), "chkUpDateCheck");
    layout->addWidget(chkUpDateCheck);
    // The addresses the program asks; only https ones are kept.
    auto* addresses = new QFormLayout;
    edtUpdateFolder = named(new QLineEdit, "edtUpdateFolder");
    // A placeholder is not part of text(): an address left blank is read as an empty string, not
    // as this sample.
    edtUpdateFolder->setPlaceholderText(QStringLiteral("https://сервер/webupdate/"));
    addresses->addRow(QStringLiteral("Адрес папки обновлений:"), edtUpdateFolder);
    edtKlimatServer = named(new QLineEdit, "edtKlimatServer");
    edtKlimatServer->setPlaceholderText(QStringLiteral("https://сервер/путь/klimatdata.dat"));
    addresses->addRow(QStringLiteral("Адрес сервера базы климатологии:"), edtKlimatServer);
    layout->addLayout(addresses);
    btnVerBut = named(new QPushButton(QStringLiteral("Проверить сейчас")), "btnVerBut");
    connect(btnVerBut, &QPushButton::clicked, this, [this] { run([this] { ПроверитьВерсию(); }); });
    layout->addWidget(btnVerBut, 0, Qt::AlignLeft);
    // The status text of the check: its bold mark-up is ours, never the server's.
    lblVersionInfo = named(richLabel(QString()), "lblVersionInfo");
    layout->addWidget(lblVersionInfo);
    // News and progress lines are shown as plain text, so any tags in them appear as characters
    // and are not interpreted.
    memNews = named(new QPlainTextEdit, "memNews");
    memNews->setReadOnly(true);
    memNews->setPlainText(kNewsStart);
    layout->addWidget(memNews, 1);
    return page;
}

QWidget* TParamFrm::createConnectionPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    chkYesProx = named(new QCheckBox(QStringLiteral("Есть прокси")), "chkYesProx");
    layout->addWidget(chkYesProx);
    auto* proxy = new QGroupBox(QStringLiteral("Прокси"));
    auto* form = new QFormLayout(proxy);
    edtAdrProxEdit = named(new QLineEdit, "edtAdrProxEdit");
    form->addRow(QStringLiteral("Адрес:"), edtAdrProxEdit);
    edtPortProxEdit = named(new QLineEdit(QStringLiteral("21")), "edtPortProxEdit");
    form->addRow(QStringLiteral("Порт:"), edtPortProxEdit);
    chkAudPox = named(new QCheckBox(QStringLiteral("Аутентификация (опционально)")), "chkAudPox");
    form->addRow(chkAudPox);
    edtNameProxEdit = named(new QLineEdit, "edtNameProxEdit");
    form->addRow(QStringLiteral("Имя:"), edtNameProxEdit);
    edtPasProxEdit = named(new QLineEdit, "edtPasProxEdit");
    // The password is never shown; it is kept in the secret store only.
    edtPasProxEdit->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Пароль:"), edtPasProxEdit);
    layout->addWidget(proxy);
    btnChkButt = named(new QPushButton(QStringLiteral("Проверить")), "btnChkButt");
    connect(btnChkButt, &QPushButton::clicked, this, [this] { run([this] { ПроверитьСоединение(); }); });
    layout->addWidget(btnChkButt, 0, Qt::AlignLeft);
    // A rich-text label, because ТекстВерсии is shown in it as mark-up; other text needs escaping
    // before it is set.
    lblProxyResult = named(richLabel(QString()), "lblProxyResult");
    layout->addWidget(lblProxyResult);
    layout->addStretch();
    // updateEnabled also reads cbReservFile from the input page, so neither box may be toggled
    // before that page exists. The constructor creates the input page first.
    connect(chkYesProx, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    connect(chkAudPox, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    return page;
}

// Sets which proxy, user and backup controls can be used. The logic decides from the two proxy
// boxes alone, so a temporary state with just these two fields is enough.
void TParamFrm::updateEnabled()
{
    TParamFrmState state;
    state.естьПрокси = chkYesProx->isChecked();
    state.аутентификация = chkAudPox->isChecked();
    const bool proxy = TParamFrmLogic::ПроксиПоляДоступны(state);
    // The casts give the list one element type; the compiler cannot deduce a common QWidget* from
    // pointers to different widget classes.
    for (QWidget* widget : {static_cast<QWidget*>(edtAdrProxEdit), static_cast<QWidget*>(edtPortProxEdit),
             static_cast<QWidget*>(chkAudPox), static_cast<QWidget*>(btnChkButt)})
        widget->setEnabled(proxy);
    const bool user = TParamFrmLogic::ИмяПарольДоступны(state);
    edtNameProxEdit->setEnabled(user);
    edtPasProxEdit->setEnabled(user);
    // Repeats what the toggled connection does, for the case where loading did not change the box
    // and no signal came.
    cbTimeReservFile->setEnabled(cbReservFile->isChecked());
}

// Applies the dependencies between the calculation boxes after a click. All boxes are copied into
// a temporary state, the logic adjusts that state knowing which box was clicked, and the result is
// written back to every box, since one click may change or disable others.
void TParamFrm::checkClicked(const QString& aName)
{
    TParamFrmState state;
    for (auto it = Checks.cbegin(); it != Checks.cend(); ++it)
        state.checks[it.key()].checked = it.value()->isChecked();
    TParamFrmLogic::ПрименитьЗависимости(state, aName);
    for (auto it = Checks.cbegin(); it != Checks.cend(); ++it) {
        const TCheckState& check = state.checks[it.key()];
        // setChecked emits toggled but not clicked, so writing the result back does not call this
        // method again.
        it.value()->setChecked(check.checked);
        it.value()->setEnabled(check.enabled);
    }
}

// The counterpart of ЗагрузитьИЗФормы. A new setting has to be added to both: if it is only read
// back, saving overwrites it with whatever the control started with.
void TParamFrm::ЗаписатьВФорму(const TParamFrmState& s)
{
    // The indexes must fit their lists: a QComboBox given an index past its end shows no choice,
    // and currentIndex then reads -1.
    cbbFrmEnPasport->setCurrentIndex(s.методика);
    chkEnableEnPasp->setChecked(s.формироватьСписок);
    edtLogoFileName->setText(s.логотип);
    slngcmb1->setCurrentIndex(s.язык);
    // A null QChar stands for no separator and becomes an empty edit; ЗагрузитьИЗФормы turns the
    // empty edit back into a null QChar.
    slctrCharacterSelector->setText(s.разделитель.isNull() ? QString() : QString(s.разделитель));
    edtKolSimNoerPom->setValue(s.числоЗнаков);
    chkInsertEtNum->setChecked(s.вставлятьНомерЭтажа);
    chkAutoNum->setChecked(s.автонумерация);
    chkAnalitic->setChecked(s.аналитика);
    cbReservFile->setChecked(s.резервныеКопии);
    cbTimeReservFile->setCurrentIndex(s.времяРезервныхКопий);
    edtPathKlimatLib->setText(s.базаКлиматологии);
    edtVst_Z->setValue(s.vstZ);
    slcTunct->setCurrentIndex(s.trunc);
    edtHightWindows->setValue(s.hightWindows);
    cbbTPlotnVosd->setCurrentIndex(s.ventPlot);
    for (auto it = Checks.cbegin(); it != Checks.cend(); ++it) {
        // The state is const, so the name is looked up with find and not with the inserting []. A
        // box the state does not know gets the default TCheckState.
        const auto found = s.checks.find(it.key());
        const TCheckState check = found != s.checks.end() ? found->second : TCheckState {};
        it.value()->setChecked(check.checked);
        it.value()->setEnabled(check.enabled);
    }
    chkUpDateCheck->setChecked(s.проверятьВерсию);
    edtUpdateFolder->setText(s.адресОбновлений);
    edtKlimatServer->setText(s.адресКлиматологии);
    chkYesProx->setChecked(s.естьПрокси);
    chkAudPox->setChecked(s.аутентификация);
    edtAdrProxEdit->setText(s.адрес);
    edtPortProxEdit->setText(s.порт);
    edtNameProxEdit->setText(s.имя);
    edtPasProxEdit->setText(s.пароль);
    // Comes last, when the boxes it reads have their loaded values; boxes that did not change have
    // sent no signal.
    updateEnabled();
}

// Overwrites only the fields that have a control here; whatever else the caller's state holds
// stays. It changes nothing in the dialog, so accept and the two connection checks can use it
// while the dialog is open.
void TParamFrm::ЗагрузитьИЗФормы(TParamFrmState& s) const
{
    s.методика = cbbFrmEnPasport->currentIndex();
    s.формироватьСписок = chkEnableEnPasp->isChecked();
    s.логотип = edtLogoFileName->text();
    s.язык = slngcmb1->currentIndex();
    s.разделитель = slctrCharacterSelector->text().isEmpty() ? QChar() : slctrCharacterSelector->text().at(0);
    s.числоЗнаков = edtKolSimNoerPom->value();
    s.вставлятьНомерЭтажа = chkInsertEtNum->isChecked();
    s.автонумерация = chkAutoNum->isChecked();
    s.аналитика = chkAnalitic->isChecked();
    s.резервныеКопии = cbReservFile->isChecked();
    s.времяРезервныхКопий = cbTimeReservFile->currentIndex();
    s.базаКлиматологии = edtPathKlimatLib->text();
    s.vstZ = edtVst_Z->value();
    s.trunc = slcTunct->currentIndex();
    s.hightWindows = edtHightWindows->value();
    s.ventPlot = cbbTPlotnVosd->currentIndex();
    // The enabled flag is kept beside the checked one, so the state also records which boxes the
    // dependency rules have disabled.
    for (auto it = Checks.cbegin(); it != Checks.cend(); ++it)
        s.checks[it.key()] = TCheckState {it.value()->isChecked(), it.value()->isEnabled()};
    s.проверятьВерсию = chkUpDateCheck->isChecked();
    s.адресОбновлений = edtUpdateFolder->text();
    s.адресКлиматологии = edtKlimatServer->text();
    s.естьПрокси = chkYesProx->isChecked();
    s.аутентификация = chkAudPox->isChecked();
    s.адрес = edtAdrProxEdit->text();
    s.порт = edtPortProxEdit->text();
    s.имя = edtNameProxEdit->text();
    s.пароль = edtPasProxEdit->text();
}

// The tool buttons all call their work through here, so that an exception, such as the one
// РедактироватьШаблон throws, is shown to the user and does not leave a Qt slot, which Qt does not
// support.
void TParamFrm::run(const std::function<void()>& aTool)
{
    zorvan::RunShowingFailure(aTool);
}

// Works directly on the open project and not on the dialog's state, so it takes effect whether or
// not the settings are saved afterwards. For Восток the logic gets 2.
void TParamFrm::ПовернутьОриентацию()
{
    if (m_context.project)
        TParamFrmLogic::ВыполнитьПоворот(*m_context.project, cbbOrientation->currentIndex(), m_context.projectChanging);
}

// Passes the whole mapping in one call, where the position is the old orientation. If the list in
// row 0 shows names[2], then newNames[0] is names[2] and the untouched rows repeat their own
// names.
void TParamFrm::ЗаменитьОриентацию()
{
    if (!m_context.project)
        return;
    QStringList newNames;
    for (int row = 0; row < grdReOrient->rowCount(); ++row)
        newNames << static_cast<QComboBox*>(grdReOrient->cellWidget(row, 0))->currentText();
    TParamFrmLogic::ВыполнитьЗамену(*m_context.project, newNames, m_context.projectChanging);
}

void TParamFrm::РедактироватьШаблон()
{
    if (!m_context.fileDialogs)
        return;
    // The user's own templates first; before there are any, the shipped ones.
    QString folder = m_context.userBaseFolder;
    // The empty path is tested first, because QDir takes it as the current directory and might
    // find unrelated html files there.
    if (folder.isEmpty() || QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files).isEmpty())
        folder = zorvan::ProgramBaseFolder();
    const QString chosen
        = m_context.fileDialogs->OpenFileName({QStringLiteral("Редактирование шаблонов энергопаспорта"),
            zorvan::FileFilter({zorvan::FileKind::ReportTemplate}), QString(), folder, QString()});
    if (chosen.isEmpty())
        return;
    // The editor gets the file this call returns, not the chosen one, so from here on the path and
    // the error text use copy.
    const QString copy = TParamFrmLogic::КопияШаблонаДляПравки(chosen, m_context.userBaseFolder);
    const QUrl url = QUrl::fromLocalFile(copy);
    // A handler in the context takes the place of the desktop services; its result is treated in
    // the same way, with false meaning that nothing opened the file.
    const bool opened = m_context.openUrl ? m_context.openUrl(url) : QDesktopServices::openUrl(url);
    if (!opened)
        throw EZorvanException(QStringLiteral("Не удалось открыть шаблон %1: нет программы для файлов этого типа. "
                                              "Откройте файл в текстовом редакторе.")
                                   .arg(copy));
}

void TParamFrm::СброситьТаблицы()
{
    // The success message is shown only if the logic returns true; on false the method ends
    // silently.
    if (!TParamFrmLogic::СброситьНастройкиТаблиц())
        return;
    zorvan::TaskDialogRequest request;
    request.title = zorvan::kProgramName;
    request.content = QStringLiteral("Данные успешно очищены!");
    request.buttons = {QStringLiteral("Закрыть")};
    zorvan::UserInteraction().TaskDialog(request);
}

// Saving passes through here, so a problem with the addresses keeps the dialog open with all edits
// in place. Only QDialog::accept ends exec with Accepted, and that is what lets Выполнить copy the
// values back.
void TParamFrm::accept()
{
    TParamFrmState state;
    ЗагрузитьИЗФормы(state);
    const QString problem = TParamFrmLogic::ПроблемаАдресов(state);
    if (problem.isEmpty()) {
        QDialog::accept();
        return;
    }
    // The page is switched before the message, so the user sees the address fields behind it and
    // the field focused afterwards is on the visible page.
    ShowPage(TParamFrmPage::Update);
    zorvan::UserInteraction().MessageBox(
        QStringLiteral("Параметры"), problem, zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
    // The problem text does not tell which field it concerns, so the folder address is tested
    // again by itself. If it passes, the climate address is taken as the wrong one; if both are
    // wrong, the folder comes first.
    QLineEdit* wrong = !WebUpdateFolderProblem(state.адресОбновлений).isEmpty() ? edtUpdateFolder : edtKlimatServer;
    wrong->setFocus();
    wrong->selectAll();
}

// The settings a check from this dialog uses: the address and the proxy as the controls
// show them, not as stored.
static TWebUpdateSettings CheckSettings(const TParamFrmState& aState)
{
    const TProxySetup setup = TParamFrmLogic::ProxySetup(aState);
    // Starts from the stored settings so that anything this dialog does not show keeps its stored
    // value; the lines below replace the folder and the proxy data.
    TWebUpdateSettings settings = TWebUpdateSettings::FromStore();
    settings.folder = aState.адресОбновлений;
    settings.proxy = aState.естьПрокси;
    settings.authentication = aState.аутентификация;
    settings.proxyAddress = setup.address;
    // The port goes through the number in TProxySetup, so the check uses the port the logic made
    // of the text and not the raw text.
    settings.proxyPort = QString::number(setup.port);
    settings.proxyUser = setup.user;
    settings.proxyPassword = setup.password;
    return settings;
}

// Starts a check and returns; the result arrives later through Finished. Each press makes a new
// TWebUpdateCheck, and the previous one is kept until then, since the handler reads its result
// from the object.
void TParamFrm::ПроверитьВерсию()
{
    memNews->clear();
    lblVersionInfo->clear();
    if (m_versionCheck)
        m_versionCheck->deleteLater();
    TParamFrmState state;
    ЗагрузитьИЗФормы(state);
    // Stays disabled until Finished arrives, so a second check cannot be started from the button
    // while one is running.
    btnVerBut->setEnabled(false);
    m_versionCheck = new TWebUpdateCheck(this);
    connect(m_versionCheck, &TWebUpdateCheck::Progress, this,
        [this](const QString& aText) { memNews->appendPlainText(aText); });
    // The handler keeps the pointer to the check it belongs to, not the member, which a later
    // check replaces. The dialog is both parent of the check and context of the connection, so
    // closing it during a check leaves no handler behind.
    connect(m_versionCheck, &TWebUpdateCheck::Finished, this, [this, check = m_versionCheck.data()] {
        btnVerBut->setEnabled(true);
        const TParamFrmLogic::TVersionCheckView view = TParamFrmLogic::ПослеПроверкиВерсии(*check, TAppVer::FileDate());
        lblVersionInfo->setText(view.info);
        if (!view.news.isEmpty())
            memNews->appendPlainText(view.news);
        // Comes last, because the task dialog waits for the user; the label and the news are
        // already up to date behind it.
        if (view.dialog)
            zorvan::UserInteraction().TaskDialog(*view.dialog);
    });
    // Start follows the connections, so a check that ends at once, for example for want of an
    // address, still reaches the handlers.
    m_versionCheck->Start(CheckSettings(state), TAppVer::Ver(), true);
}

// Tests the connection by asking for the version with the settings on the form: an answer that can
// be compared, newer or the same, shows that the server was reached.
void TParamFrm::ПроверитьСоединение()
{
    lblProxyResult->clear();
    if (m_proxyCheck)
        m_proxyCheck->deleteLater();
    TParamFrmState state;
    ЗагрузитьИЗФормы(state);
    m_proxyCheck = new TWebUpdateCheck(this);
    connect(
        m_proxyCheck, &TWebUpdateCheck::Finished, this, [this, check = m_proxyCheck.data()](const QString& aStatus) {
            // Newer and Same show the version text. NoAddress shows the status, escaped because
            // the label is rich text, so "a<b" is set as "a&lt;b". Any other result is reported as
            // no connection.
            const auto result = check->Result();
            lblProxyResult->setText(
                result == TWebUpdateCheck::TResult::Newer || result == TWebUpdateCheck::TResult::Same
                    ? TParamFrmLogic::ТекстВерсии(check->Offer(), TAppVer::FileDate())
                    : result == TWebUpdateCheck::TResult::NoAddress ? aStatus.toHtmlEscaped()
                                                                    : kNoConnection);
        });
    m_proxyCheck->Start(CheckSettings(state), TAppVer::Ver(), true);
}

// Returns true only if the user saved, and only then is aState changed; after a cancel the
// caller's state is exactly what it passed in. Storing the state is left to the caller.
bool TParamFrm::Выполнить(TParamFrmState& aState, TParamFrmPage aPage, TParamFrmContext aContext, QWidget* aParent)
{
    TParamFrm dialog(std::move(aContext), aParent);
    dialog.ЗаписатьВФорму(aState);
    // Replaces the page the constructor selected.
    dialog.ShowPage(aPage);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // exec has only hidden the dialog; the controls live until dialog goes out of scope, so they
    // can still be read here.
    dialog.ЗагрузитьИЗФормы(aState);
    return true;
}
