/*
 * Loads the reference climate database into the caller's TKlimatLib, from a file or over the
 * network, and lets the user pick one settlement from it. ExecuteKlimatLib runs the stages in
 * order: read, warn about the protocol, show the dialog. In the dialog a search rebuilds the tree,
 * a change of the current item copies that settlement into the caller's record, and the labels are
 * filled from the copy. Tree items hold bare pointers into the library, so it must outlive the
 * dialog and keep its records in place while the dialog is open.
 */
#include "climate/ui/climate_database_dialog.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "climate/climate_database.h"
#include "climate/climate_download.h"
#include "climate/climate_value_labels.h"
#include "platform/ui/window_geometry.h"
#include "platform/user_interaction.h"

namespace {

// The constructor restores and the destructor saves under this one key, so both must keep using
// the same string.
const QString kGeometryName = QStringLiteral("frmDBKlimatData");
// Holds a settlement's address as a quintptr. Country and region items leave the role unset, which
// reads back as 0.
constexpr int kSettlementRole = Qt::UserRole + 1;
// Lines of the range protocol shown at once; the rest are counted.
constexpr int kShownProtocolLines = 20;

QLabel* PlainLabel(QWidget* aParent)
{
    auto* label = new QLabel(aParent);
    label->setTextFormat(Qt::PlainText); // names come from files: never rich text
    label->setWordWrap(true);
    return label;
}

// Makes the signal-driven download look like a plain blocking call: a local event loop keeps the
// progress window alive until Finished, then an error text becomes an exception. Cancelling does
// not end the loop itself; it calls Cancel on the download, and the wait ends with Finished.
QByteArray Download(const QString& aAddress, QWidget* aParent)
{
    TKlimatLibDownload download;
    // Minimum and maximum both 0 give a busy indicator, which stays while the total size is
    // unknown.
    QProgressDialog progress(
        QStringLiteral("Загрузка базы климатологии с сервера…"), QStringLiteral("Отменить"), 0, 0, aParent);
    progress.setWindowTitle(QStringLiteral("База климатологии"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    QEventLoop loop;
    QObject::connect(&download, &TKlimatLibDownload::Progress, &progress, [&progress](qint64 received, qint64 total) {
        // Counted in KiB because the progress bar works in int: a total of 3145728 bytes gives a
        // maximum of 3072.
        if (total > 0) {
            progress.setMaximum(static_cast<int>(total / 1024));
            progress.setValue(static_cast<int>(received / 1024));
        }
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &download, &TKlimatLibDownload::Cancel);
    QObject::connect(&download, &TKlimatLibDownload::Finished, &loop, &QEventLoop::quit);
    download.Start(aAddress);
    // If Start has already stopped with an error, the loop is not entered: Finished may have been
    // emitted by then, and quit() on a loop that is not running has no effect, so exec() could
    // wait forever.
    if (download.Running() || download.Error().isEmpty())
        loop.exec();
    progress.close();
    if (!download.Error().isEmpty())
        throw zorvan::Exception(download.Error());
    return download.Bytes();
}

} // namespace

TfrmDBKlimatData::TfrmDBKlimatData(TKlimatLib& aKlimatLib, TFullKlimData& aSelFullKlimData, QWidget* aParent)
    : QDialog(aParent)
    , fKlimatLib(aKlimatLib)
    , FSelFullKlimData(aSelFullKlimData)
{
    setObjectName(QStringLiteral("frmDBKlimatData"));
    setWindowTitle(QStringLiteral("База. Климатические данные мест застройки"));
    resize(1000, 650);

    auto* pnlRegion = new QWidget(this);
    auto* left = new QVBoxLayout(pnlRegion);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(new QLabel(QStringLiteral("Населённые пункты"), pnlRegion));
    SB = new QLineEdit(pnlRegion);
    SB->setObjectName(QStringLiteral("SB"));
    SB->setPlaceholderText(QStringLiteral("Поиск (Enter)"));
    SB->setClearButtonEnabled(true);
    left->addWidget(SB);
    tvRegion = new QTreeWidget(pnlRegion);
    tvRegion->setObjectName(QStringLiteral("tvRegion"));
    tvRegion->setHeaderHidden(true);
    left->addWidget(tvRegion);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget(scroll);
    auto* holderLayout = new QVBoxLayout(holder);
    fpnlMain = new QWidget(holder);
    fpnlMain->setObjectName(QStringLiteral("fpnlMain"));
    auto* values = new QVBoxLayout(fpnlMain);
    // The position in FValueLabels is the index ShowValues passes to KlimatValueLabel, so the
    // labels must be added in this order.
    for (int i = 0; i < kKlimatValueLabelCount; ++i) {
        QLabel* label = PlainLabel(fpnlMain);
        label->setObjectName(QStringLiteral("lblValue%1").arg(i + 1));
        if (i == 0) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        values->addWidget(label);
        FValueLabels << label;
    }
    const auto grid = [this, values](const char* title, QList<QLabel*>& labels, const QString& prefix) {
        auto* box = new QGroupBox(QString::fromUtf8(title), fpnlMain);
        auto* layout = new QGridLayout(box);
        // Thirteen labels, seven to a column: m = 6 lands in row 6 of column 0, m = 9 in row 2 of
        // column 1.
        for (int m = 0; m <= 12; ++m) {
            QLabel* label = PlainLabel(box);
            label->setObjectName(prefix + QString::number(m + 1));
            layout->addWidget(label, m % 7, m / 7);
            labels << label;
        }
        values->addWidget(box);
    };
    grid(kMonthTemperatureTitle, FTemperatureLabels, QStringLiteral("lblTemp"));
    grid(kMonthPressureTitle, FPressureLabels, QStringLiteral("lblDavl"));
    values->addStretch();
    holderLayout->addWidget(fpnlMain);
    holderLayout->addStretch();
    scroll->setWidget(holder);
    fpnlMain->hide();

    auto* splitter = new QSplitter(this);
    splitter->addWidget(pnlRegion);
    splitter->addWidget(scroll);
    splitter->setStretchFactor(1, 2);

    StaticText1 = PlainLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    btnOk = new QPushButton(QStringLiteral("Выбрать"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setEnabled(false);
    auto* Button2 = new QPushButton(QStringLiteral("Отменить"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(StaticText1, 1);
    bottom->addWidget(btnOk);
    bottom->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    connect(SB, &QLineEdit::returnPressed, this, &TfrmDBKlimatData::SBInvokeSearch);
    // Follows the current item rather than mouse clicks, so moving through the tree with the
    // keyboard selects settlements too.
    connect(tvRegion, &QTreeWidget::currentItemChanged, this, [this] { tvRegionClick(); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmDBKlimatData::btnOkClick);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Must come after the widgets exist: it writes to StaticText1 and ends in tvRegionClick, which
    // uses btnOk and fpnlMain.
    LoadDataFromForm(QString());
    RestoreWindowGeometry(this, kGeometryName);
}

TfrmDBKlimatData::~TfrmDBKlimatData()
{
    SaveWindowGeometry(this, kGeometryName);
}

void TfrmDBKlimatData::LoadDataFromForm(const QString& aFilter)
{
    StaticText1->setText(KlimatLibStatusText(fKlimatLib));
    tvRegion->setUpdatesEnabled(false);
    tvRegion->clear();
    // Must precede the loops, which read the Visible flags. A country or region that is not
    // visible is skipped with everything below it.
    fKlimatLib.ApplyFilter(aFilter);
    for (const auto& country : fKlimatLib.CountryList) {
        if (!country->Visible)
            continue;
        auto* countryItem = new QTreeWidgetItem(tvRegion, {country->Name});
        for (const auto& region : country->RegionList) {
            if (!region->Visible)
                continue;
            auto* regionItem = new QTreeWidgetItem(countryItem, {region->Name});
            for (const auto& settlement : region->FullKlimDataList) {
                if (!settlement->Visible)
                    continue;
                auto* item = new QTreeWidgetItem(regionItem, {settlement->НаселенныйПункт});
                // The item does not own the record; the library's list does.
                item->setData(0, kSettlementRole, QVariant::fromValue(reinterpret_cast<quintptr>(settlement.get())));
            }
        }
    }
    // After a search the first country found is opened down to its settlements; further countries
    // stay collapsed, as does the whole tree when the filter is empty.
    if (tvRegion->topLevelItemCount() > 0 && !aFilter.isEmpty())
        tvRegion->expandRecursively(tvRegion->model()->index(0, 0));
    tvRegion->setUpdatesEnabled(true);
    // The rebuilt tree has no current item, so this hides the old values and disables the button.
    // Called directly because no signal comes when nothing was selected before, as on the first
    // fill.
    tvRegionClick();
}

// Null when there is no current item or when it is a country or region, whose unset role converts
// to 0.
TFullKlimData* TfrmDBKlimatData::SelectedSettlement() const
{
    const QTreeWidgetItem* item = tvRegion->currentItem();
    if (!item)
        return nullptr;
    return reinterpret_cast<TFullKlimData*>(item->data(0, kSettlementRole).value<quintptr>());
}

// On a country or region the caller's record is left alone and still holds the last settlement
// copied, so its content counts as a choice only when the dialog was accepted.
void TfrmDBKlimatData::tvRegionClick()
{
    const TFullKlimData* settlement = SelectedSettlement();
    fpnlMain->setVisible(settlement != nullptr);
    btnOk->setEnabled(settlement != nullptr);
    if (!settlement)
        return;
    // Copy first: ShowValues reads the caller's record, not the tree.
    FSelFullKlimData.Assign(*settlement);
    ShowValues();
}

void TfrmDBKlimatData::ShowValues()
{
    for (int i = 0; i < FValueLabels.size(); ++i)
        FValueLabels[i]->setText(KlimatValueLabel(FSelFullKlimData, i));
    for (int m = 0; m <= 12; ++m) {
        FTemperatureLabels[m]->setText(MonthTemperatureLabel(FSelFullKlimData, m));
        FPressureLabels[m]->setText(MonthPressureLabel(FSelFullKlimData, m));
    }
}

void TfrmDBKlimatData::SBInvokeSearch()
{
    LoadDataFromForm(SB->text());
}

// Checks the selection again, so the dialog cannot be accepted through this button without a
// settlement.
void TfrmDBKlimatData::btnOkClick()
{
    if (SelectedSettlement())
        accept();
}

bool ExecuteKlimatLib(
    TKlimatLib& aKlimatLib, TFullKlimData& aSelFullKlimData, QWidget* aParent, TKlimatEditorVariant aVariant)
{
    const bool address = TKlimatLibStorage::IsAddress(aKlimatLib.FileBaseName);
    // Refused before a download can begin, because the library variant reads files only.
    if (address && aVariant == TKlimatEditorVariant::Library)
        throw zorvan::Exception(QStringLiteral("Файл данных не доступен - ") + aKlimatLib.FileBaseName
            + QStringLiteral("\nБаза климатологии читается только из файла; укажите файл базы."));
    if (address) {
        // CheckAddress answers with the reason for a refusal, or an empty string when the address
        // may be used.
        const QString refused = TKlimatLibStorage::CheckAddress(aKlimatLib.FileBaseName);
        if (!refused.isEmpty())
            throw zorvan::Exception(refused);
        // Download runs before LoadFromBytes, so a download error leaves by exception and nothing
        // is parsed.
        TKlimatLibStorage(aKlimatLib)
            .LoadFromBytes(Download(aKlimatLib.FileBaseName, aParent), aKlimatLib.FileBaseName);
    } else {
        TKlimatLibStorage::ЗагрузитьФайл(aKlimatLib.FileBaseName, aKlimatLib);
    }
    // Values out of range do not stop the loading: the user is warned once and the dialog opens
    // all the same.
    if (!aKlimatLib.Protocol.isEmpty()) {
        // With 27 protocol lines the first 20 are listed and the last line counts the other 7.
        QStringList lines = aKlimatLib.Protocol.mid(0, kShownProtocolLines);
        if (aKlimatLib.Protocol.size() > kShownProtocolLines)
            lines << QStringLiteral("… и ещё %1").arg(aKlimatLib.Protocol.size() - kShownProtocolLines);
        zorvan::UserInteraction().MessageBox(QStringLiteral("База климатологии"),
            QStringLiteral("В базе климатологии «%1» есть значения вне допустимых пределов. Файл мог быть повреждён; "
                           "проверьте значения этих населённых пунктов перед выбором:\n%2")
                .arg(aKlimatLib.FileBaseName, lines.join(QLatin1Char('\n'))),
            zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
    }
    TfrmDBKlimatData dialog(aKlimatLib, aSelFullKlimData, aParent);
    return dialog.exec() == QDialog::Accepted;
}
