#pragma once
// The enclosure-layer window (TSlForm) and its opener TLayersForWall: the layer grid
// with the surface rows and its in-cell editors, the conditions, the results, the air
// gap, the additional data and the protocol, over TSlFormLogic. The window works on a
// copy of the composition; nothing reaches the opener until "Применить".

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>

#include "layer_windows/layer_window_logic.h"
#include "layer_windows/ui/floor_window.h"

class QAction;
class QComboBox;
class QMenu;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolBox;
class TSlGridModel;

namespace zorvan {
class IFileDialogs;
class ReportDocument;
namespace storage {
class IZorvanClipboard;
}
} // namespace zorvan

// What the measured-parameters controller needs of the layer window: fill it anew from
// its composition.
class ISlForm {
public:
    virtual ~ISlForm() = default;
    virtual void LoadIshData() = 0;
};

// Qt's rich text knows no "clred" or "clgreen": the colour names of the label texts
// become colours it knows.
QString QtRichTextColours(const QString& aText);

// A picture of the window (the drawing or the chart) made at the widget's size: remade
// when the widget is resized and when the window asks after a calculation.
class TLayerPictureView : public QWidget {
    Q_OBJECT
public:
    using TMaker = std::function<QImage(QSize aSize)>;
    explicit TLayerPictureView(TMaker aMaker, QWidget* aParent = nullptr);
    void Refresh();
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    TMaker m_maker;
    QImage m_picture;
};

class TSlForm : public QDialog, public ISlForm {
    Q_OBJECT
public:
    // aKlimat (not owned) must outlive the window. aDialogs and aClipboard: nullptr takes
    // the widget file dialogs and the system clipboard.
    explicit TSlForm(const TFullKlimData* aKlimat, QWidget* aParent = nullptr,
        std::shared_ptr<zorvan::IFileDialogs> aDialogs = {},
        std::shared_ptr<zorvan::storage::IZorvanClipboard> aClipboard = {});
    ~TSlForm() override;

    TSlFormLogic& Logic() { return m_logic; }
    TLayersB& Layers() { return m_logic.Layers(); }
    const TLayrsResult& RezData() const { return m_logic.RezData(); }

    // The construction's name and the folder the file dialogs start in (the project's;
    // empty: the user's documents).
    QString NameWall;
    QString Path_Object;
    QString StartFolder() const;
    // What the report's header shows: the project's file, and the company and logo
    // (taken from the settings when the window is made).
    QString Shifr;
    QString CompanyName;
    QString LogoFile;

    // Where a prepared report goes, with the picture it carries; empty: the print
    // preview. Tests put a double here.
    std::function<void(std::unique_ptr<zorvan::ReportDocument> aDocument, const QImage& aPicture)> OnReportPreview;
    // The report shows the chart (true) or the drawing (false): set by the print
    // command from its caption.
    bool ПечататьГрафик() const { return FПечататьГрафик; }

    // Fills the conditions from the composition, reads them back, calculates and fills
    // the grid. A failure (no climate record) is shown and the window stays as it was.
    void LoadIshData() override;

    // The controls the tests drive.
    QTableView* Grid() const { return m_grid; }
    TSlGridModel* GridModel() const { return m_model; }
    QAction* Command(const QString& aName) const;
    QLabel* ResultLabel(const QString& aName) const;
    QComboBox* OutsideTemperature() const { return m_outside; }
    QComboBox* PeriodLength() const { return m_periodLength; }
    QComboBox* PeriodTemperature() const { return m_periodTemperature; }
    QLineEdit* Homogeneity() const { return m_homogeneity; }
    QPushButton* HomogeneityButton() const { return m_homogeneityButton; }
    QSpinBox* AirGapThickness() const { return m_gapThickness; }
    QLabel* AirGapResistance() const { return m_gapResistance; }
    QPushButton* AirGapInsert() const { return m_gapInsert; }
    QListWidget* Protocol() const { return m_protocol; }
    TfrmPol* FloorWindow() const { return m_floor; }
    TLayerPictureView* DrawingView() const { return m_drawing; }
    TLayerPictureView* ChartView() const { return m_chart; }
    QMenu* PrintMenu() const { return m_printMenu; }
    QLabel* RoomNote() const { return m_roomNote; }
    // The results on screen belong to data changed since: greyed, with a note, until
    // the next calculation.
    bool ResultsStale() const { return m_resultsStale; }

    // The cell's name button: the material replacement for the layer at grid row aRow.
    void ReplaceMaterial(int aRow);

protected:
    void showEvent(QShowEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    // The columns as wide as their captions and values, the name the rest of the grid.
    void fitGridColumns();
    void createCommands();
    QWidget* createConditionsPage();
    QWidget* createResultsPage();
    QWidget* createAirGapPanel();
    QWidget* createAdditionalPanel();

    TSlConditions readConditions() const;
    void showConditions(const TSlConditions& aConditions);
    void showResults();
    void fillGrid();
    // Runs a command: a failure is shown in a message and goes no further.
    void run(const std::function<void()>& aCommand);
    void selectRow(int aRow);
    void airGapChanged();
    void updatePasteCommand();
    void markResultsStale();
    void setResultsStale(bool aStale);
    // The conditions as typed into the composition; a refused value is put back in its
    // field and the user told why.
    void takeConditions();
    // Takes the conditions as typed into the composition before a command refills the
    // fields from it (a layer added, removed, replaced or moved): a typed tв is never lost.
    void keepTypedConditions();

    void apply();
    void calculate();
    void save();
    void open();
    void insulation();
    void copy();
    void paste();
    void addLayers();
    void deleteLayer();
    void insertLayer();
    void openFloorWindow();
    void addFact();
    // "Печать" and the two entries of its menu: the chart when the command's caption
    // contains "схема", the drawing otherwise.
    void print(const QAction* aCommand);
    void refreshPictures();

    TSlFormLogic m_logic;
    std::shared_ptr<zorvan::IFileDialogs> m_dialogs;
    std::shared_ptr<zorvan::storage::IZorvanClipboard> m_clipboard;
    TSlConditions m_shown;
    bool m_conditionsShown = false; // the fields hold the composition's conditions
    QTableView* m_grid = nullptr;
    TSlGridModel* m_model = nullptr;
    QLabel* m_fakt = nullptr;
    QLineEdit* m_height = nullptr;
    QComboBox* m_humidity = nullptr;
    QComboBox* m_buildingType = nullptr;
    QComboBox* m_enclosure = nullptr;
    QComboBox* m_outside = nullptr;
    QLineEdit* m_room = nullptr;
    QLineEdit* m_adjacent = nullptr;
    QComboBox* m_periodLength = nullptr;
    QComboBox* m_periodTemperature = nullptr;
    QLineEdit* m_homogeneity = nullptr;
    QPushButton* m_homogeneityButton = nullptr;
    QSpinBox* m_gapThickness = nullptr;
    QRadioButton* m_gapHorizontal = nullptr;
    QRadioButton* m_gapVertical = nullptr;
    QRadioButton* m_gapUpward = nullptr;
    QRadioButton* m_gapDownward = nullptr;
    QRadioButton* m_gapPositive = nullptr;
    QRadioButton* m_gapNegative = nullptr;
    QLabel* m_gapResistance = nullptr;
    QPushButton* m_gapInsert = nullptr;
    QListWidget* m_protocol = nullptr;
    QPointer<TfrmPol> m_floor;
    TLayerPictureView* m_drawing = nullptr;
    TLayerPictureView* m_chart = nullptr;
    QMenu* m_printMenu = nullptr;
    QLabel* m_roomNote = nullptr;
    QLabel* m_stale = nullptr;
    QWidget* m_resultsPage = nullptr;
    QTabWidget* m_pages = nullptr;
    QToolBox* m_side = nullptr;
    QSplitter* m_lower = nullptr;
    QSplitter* m_main = nullptr;
    bool m_laidOut = false;
    bool m_resultsStale = false;
    bool m_dewPointRed = false;
    bool FПечататьГрафик = true;
};

// Opens the layer window modally on a copy of a composition.
class TLayersForWall {
public:
    explicit TLayersForWall(QWidget* aParent = nullptr)
        : m_parent(aParent)
    {
    }

    // The composition the window starts from, in place of aLayers, when set.
    std::function<const TLayersB*()> OnGetLayersData;
    // Called with aLayers after the window closed, whatever the user chose.
    std::function<void(TLayersB& aSloi)> OnSetLayersData;
    // Called with the window before it is shown (the tests drive it from here).
    std::function<void(TSlForm&)> OnShowing;
    // The project's file, which the window's report names as its object.
    QString Shifr;
    // The building's height and the rooms' temperature of the project the window is
    // opened from.
    std::optional<TSlProjectData> ProjectData;

    // The window on a copy of aLayers (or of OnGetLayersData's composition) and of the
    // climate record; with "Применить", aLayers and aLayrsResult receive the window's
    // composition and result and the answer is true. "Закрыть" leaves both as they were.
    bool Execute(TLayersB& aLayers, const TFullKlimData& aKlimClass, const QString& aPath_Object,
        const QString& aNameWall, TLayrsResult& aLayrsResult);

private:
    QWidget* m_parent;
};
