/*
 * Asks for a name and a folder and shows, while the user types, whether the pair can be used. Each
 * change in either field runs UpdateIndicator, which puts both texts to the logic object and sets
 * the round indicator and the create button from the answers. The caller constructs the dialog,
 * calls Preset, runs it and then reads Folder and Name. accept repeats the check, because Enter
 * can reach it without a click on the button.
 */
#include "dravex/ui/name_dialog.h"

#include "dravex/about_logic.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Refuses any input, typed or pasted, that holds a character a name cannot contain.
class TNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Answers Invalid rather than Intermediate, so the line edit drops the change at once and
    // keeps its earlier text. The cursor position is left alone.
    State validate(QString& input, int&) const override
    {
        return dravex::TNameDlgLogic::IsAcceptableInput(input) ? Acceptable : Invalid;
    }
};

} // namespace

// Keeps a reference to aLogic, which must therefore outlive the dialog. The signals are connected
// after the widgets are filled, so the closing UpdateIndicator call is what gives the indicator
// its first state.
TNameDlg::TNameDlg(dravex::TNameDlgLogic& aLogic, QWidget* aParent)
    : QDialog(aParent)
    , m_logic(aLogic)
{
    setObjectName(QStringLiteral("TNameDlg"));
    setWindowFlag(Qt::Tool);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setMinimumSize(392, 216);

    GradientLabel1 = new QLabel(this);
    GradientLabel1->setObjectName(QStringLiteral("GradientLabel1"));
    GradientLabel1->setAlignment(Qt::AlignCenter);
    GradientLabel1->setTextFormat(Qt::PlainText);
    GradientLabel1->setFixedHeight(25);

    AdvLUEdit1 = new QComboBox(this);
    AdvLUEdit1->setObjectName(QStringLiteral("AdvLUEdit1"));
    AdvLUEdit1->setEditable(true);
    // Enter must not add the typed text to the list; the entries come from History.
    AdvLUEdit1->setInsertPolicy(QComboBox::NoInsert);
    // The combo box is empty at this point, so Qt makes the first history entry its current text
    // until Preset puts in a name.
    AdvLUEdit1->addItems(dravex::TNameDlgLogic::History());
    // The combo box owns the validator. It filters what the user types or pastes, but not text set
    // from code, so a name given to Preset is judged by Problem alone.
    AdvLUEdit1->setValidator(new TNameValidator(AdvLUEdit1));

    AdvSmoothStatusIndicator1 = new QLabel(QStringLiteral("!"), this);
    AdvSmoothStatusIndicator1->setObjectName(QStringLiteral("AdvSmoothStatusIndicator1"));
    AdvSmoothStatusIndicator1->setAlignment(Qt::AlignCenter);
    AdvSmoothStatusIndicator1->setFixedSize(20, 20);

    PathGroup = new QGroupBox(QStringLiteral("Путь к новому объекту:"), this);
    PathGroup->setObjectName(QStringLiteral("PathGroup"));
    PathDirectoryEdit = new QLineEdit(PathGroup);
    PathDirectoryEdit->setObjectName(QStringLiteral("PathDirectoryEdit"));
    PathDirectoryEdit->setPlaceholderText(QStringLiteral("Путь к новому объекту"));
    auto* left = new QToolButton(PathGroup);
    left->setObjectName(QStringLiteral("PathDirectoryEditLeftButton"));
    left->setText(QStringLiteral("⌂"));
    left->setToolTip(QStringLiteral("Установить путь \"%1\"").arg(dravex::UserProjectFolder()));
    auto* right = new QToolButton(PathGroup);
    right->setObjectName(QStringLiteral("PathDirectoryEditRightButton"));
    right->setText(QStringLiteral("…"));
    right->setToolTip(QStringLiteral("Выбрать папку"));
    auto* pathRow = new QHBoxLayout(PathGroup);
    pathRow->addWidget(left);
    pathRow->addWidget(PathDirectoryEdit, 1);
    pathRow->addWidget(right);

    AdvGlowButton1 = new QPushButton(QStringLiteral("Создать"), this);
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    AdvGlowButton1->setDefault(true);
    AdvGlowButton2 = new QPushButton(QStringLiteral("Не создавать"), this);
    AdvGlowButton2->setObjectName(QStringLiteral("AdvGlowButton2"));

    auto* greeting = new QLabel(QStringLiteral("%1 желает Вам успешной работы!").arg(dravex::kMakerName), this);
    greeting->setObjectName(QStringLiteral("RTFLabel1"));
    greeting->setTextFormat(Qt::PlainText);
    greeting->setAlignment(Qt::AlignRight);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(AdvLUEdit1, 1);
    nameRow->addWidget(AdvSmoothStatusIndicator1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AdvGlowButton1);
    buttons->addWidget(AdvGlowButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GradientLabel1);
    layout->addLayout(nameRow);
    layout->addWidget(PathGroup);
    layout->addLayout(buttons);
    layout->addWidget(greeting);

    // Both fields lead to the same slot because the checks depend on the folder and the name
    // together.
    connect(AdvLUEdit1, &QComboBox::editTextChanged, this, &TNameDlg::UpdateIndicator);
    connect(PathDirectoryEdit, &QLineEdit::textChanged, this, &TNameDlg::UpdateIndicator);
    connect(left, &QToolButton::clicked, this, &TNameDlg::SetDocumentsFolder);
    connect(right, &QToolButton::clicked, this, &TNameDlg::BrowseFolder);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TNameDlg::accept);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TNameDlg::reject);

    AdvLUEdit1->setFocus();
    UpdateIndicator();
}

// The folder is stored even when its group is hidden for want of a product, and Folder() and the
// checks go on using it. The explicit update at the end is needed because a field set to the text
// it already holds emits no change signal.
void TNameDlg::Preset(const QString& aPrompt, const QString& aFolder, const QString& aName)
{
    GradientLabel1->setText(aPrompt);
    PathGroup->setVisible(m_logic.HasProduct());
    PathDirectoryEdit->setText(aFolder);
    AdvLUEdit1->setEditText(aName);
    UpdateIndicator();
}

// Returns the field's text as it stands, with no trimming or normalising of separators.
QString TNameDlg::Folder() const
{
    return PathDirectoryEdit->text();
}

// The edited text, whether it was typed or picked from the history.
QString TNameDlg::Name() const
{
    return AdvLUEdit1->currentText();
}

// A file that already exists does not keep the dialog open: only Problem is asked here, and
// FileExists merely colours the indicator.
void TNameDlg::accept()
{
    // Enter in the name field comes here too: only a name and folder that can be used
    // end the dialog.
    if (!dravex::TNameDlgLogic::Problem(Folder(), Name()).isEmpty())
        return;
    AdvGlowButton1->setFocus();
    QDialog::accept();
}

// Three states in order of weight: grey for a name or folder that cannot be used, red for an
// existing file, green for a free name. FileExists is asked only once Problem has nothing to
// report, so it gets a usable pair.
void TNameDlg::UpdateIndicator()
{
    const QString problem = dravex::TNameDlgLogic::Problem(Folder(), Name());
    QString colour;
    QString hint;
    if (!problem.isEmpty()) {
        colour = QStringLiteral("#808080");
        hint = problem;
    } else if (m_logic.FileExists(Folder(), Name())) {
        colour = QStringLiteral("#FF0000");
        hint = QStringLiteral("Такой файл есть!");
    } else {
        colour = QStringLiteral("#008000");
        hint = QStringLiteral("Можно продолжать!");
    }
    AdvSmoothStatusIndicator1->setStyleSheet(
        QStringLiteral("background-color: %1; color: white; border-radius: 10px;").arg(colour));
    AdvSmoothStatusIndicator1->setToolTip(hint);
    // Only the grey state disables creation; red is a warning the user may pass over.
    AdvGlowButton1->setEnabled(problem.isEmpty());
}

// Changing the text emits textChanged, which refreshes the indicator, so no direct call is needed.
void TNameDlg::SetDocumentsFolder()
{
    PathDirectoryEdit->setText(dravex::UserProjectFolder());
}

void TNameDlg::BrowseFolder()
{
    // The chooser opens at the folder now in the field. Cancelling returns an empty string, and
    // the field then keeps its text.
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Укажите папку исходных данных"),
        Folder(), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (!folder.isEmpty())
        PathDirectoryEdit->setText(folder);
}
