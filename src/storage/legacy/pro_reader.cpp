// The sectioned text format: a header line, the project data, floors, rooms and their
// elements, and tables of windows, doors, walls, roofs and heat-transfer values that the
// elements refer to by key. The tables are read first, over the whole file; then the
// structure. Every section ends at its closing line or at the end of the file.
#include <QList>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "model/constructions.h"
#include "model/elements.h"
#include "model/exception.h"
#include "model/project.h"
#include "platform/codepage.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "storage/legacy/import_limits.h"
#include "storage/legacy/legacy_readers.h"

namespace zorvan::storage::legacy {

namespace {

// Only this much of a line counts; the rest of it is skipped.
constexpr int kLineLimit = 255;
// Fields 0 to 100 of a line; further fields are ignored.
constexpr int kMaxFields = 101;
// The most identical openings one line may ask for.
constexpr int kMaxOpeningsPerLine = 1000;

bool has(const QString& aText, const char* aMarker)
{
    return ContainsStr(aText, QString::fromUtf8(aMarker));
}

// The fields of a line: the texts before each colon (the text after the last colon
// is none).
class TFields {
public:
    TFields() = default;
    explicit TFields(const QString& aLine)
    {
        QList<QString> parts = aLine.split(QLatin1Char(':'));
        parts.removeLast();
        if (parts.size() > kMaxFields)
            parts.resize(kMaxFields);
        m_fields = std::move(parts);
    }

    QString Text(int aIndex) const { return aIndex < m_fields.size() ? m_fields[aIndex] : QString(); }
    int Int(int aIndex, int aDefault) const { return ParseInt(Text(aIndex)).value_or(aDefault); }
    double Real(int aIndex, double aDefault) const
    {
        return ParseFloat(Text(aIndex), DecimalSeparators::Point).value_or(aDefault);
    }

private:
    QList<QString> m_fields;
};

// A row of the heat-transfer table.
struct TKWERTTAB {
    int FN = 0;
    QString FTip;
    QString fName;
    int FtVn = 0;
    int FtNar = 0;
    double FSVp = 0;
    double FSNp = 0;
    double FVlag = 0;
    int FNMat = 0;
    double FTolshSl = 0;
};

// A row of an element table.
struct TTABStr {
    int FNom = 0;
    QString FTip;
    QString fName;
    double FA = 1;
    double FB = 1;
    double FK = 1;
    double FN = 1;
    double FG = 1;
    double FSShel = 1;
    double FOtherNad = 1;
};

enum TTable { tabAF, tabAT, tabAW, tabDA, tabIF, tabIT, tabIW, tabCount };

struct TTableMarkers {
    const char* open;
    const char* close;
};

// In the order the lines are tested; the element tables in TTable order.
constexpr TTableMarkers kKwertMarkers = {"[KWERTTAB]", "[ENDE_KWERTTAB]"};
constexpr std::array<TTableMarkers, tabCount> kElementMarkers = {{
    {"[AFVTAB]", "[ENDE_AFVTAB]"},
    {"[ATVTAB]", "[ENDE_ATVTAB]"},
    {"[AWVTAB]", "[ENDE_AWVTAB]"},
    {"[DAVTAB]", "[ENDE_DAVTAB]"},
    {"[IFVTAB]", "[ENDE_IFVTAB]"},
    {"[ITVTAB]", "[ENDE_ITVTAB]"},
    {"[IWVTAB]", "[ENDE_IWVTAB]"},
}};

TKWERTTAB kwertRow(const TFields& f)
{
    TKWERTTAB row;
    row.FN = f.Int(0, 0);
    row.FTip = f.Text(1);
    row.fName = f.Text(2);
    row.FtVn = f.Int(3, 0);
    row.FtNar = f.Int(4, 0);
    row.FSVp = f.Real(6, 0);
    row.FSNp = f.Real(7, 0);
    row.FVlag = f.Real(8, 0);
    row.FNMat = f.Int(9, 0);
    row.FTolshSl = f.Real(10, 0);
    return row;
}

TTABStr elementRow(TTable aTable, const TFields& f)
{
    TTABStr row;
    row.FNom = f.Int(0, 0);
    row.fName = f.Text(1);
    row.FA = f.Real(2, 1);
    row.FB = f.Real(3, 1);
    row.FK = f.Real(4, 1);
    if (aTable == tabAF || aTable == tabAT) {
        row.FG = f.Real(5, 1);
        row.FSShel = f.Real(6, 1);
        row.FN = f.Real(7, 1);
        row.FOtherNad = f.Real(8, 1);
    } else {
        row.FN = f.Real(5, 1);
        row.FOtherNad = f.Real(6, 1);
    }
    return row;
}

// The element codes in the order they are tested, with their kind texts and tables.
struct TElementKind {
    const char* code;
    const char* kind;
    std::optional<TTable> table;
};

const std::array<TElementKind, 11> kKinds = {{
    {"DA", "Кровля ", tabDA},
    {"AF", "Окно наружнее ", tabAF},
    {"AT", "Дверь наружная ", tabAT},
    {"AW", "Стена наружная ", tabAW},
    {"IF", "Внутреннее окно ", tabIF},
    {"IT", "Внутренняя дверь ", tabIT},
    {"IW", "Внутренняя стена ", tabIW},
    {"FB", "пол, перекрытие над подвалом, подпольем и т.п. ", std::nullopt},
    {"DE", "перекрытие граничащее с воздухом ", std::nullopt},
    {"ER0", "пол на грунте (зоны) ", std::nullopt},
    {"ERW", "наружная стена в грунте ", std::nullopt},
}};

class TProImport {
public:
    TProImport(QByteArrayView aBytes, TZorvan_Obj& aProject)
        : m_project(aProject)
    {
        splitLines(aBytes);
    }

    void Run()
    {
        readTables();
        readStructure();
        if (m_project.Этажи().empty())
            m_missing << QStringLiteral("этажей и помещений (в файле нет ни одного раздела «[GESCHOSS]» или «[RAUM]»)");
    }

    // What the file lacks of what it began, in the order met; empty for a whole file.
    QString Missing() const
    {
        if (m_missing.isEmpty())
            return {};
        return QStringLiteral("файл неполон: в нём нет %1. Прочитано то, что в нём есть: этажей %2, помещений %3; "
                              "сверьте проект с исходными данными или возьмите целый файл.")
            .arg(m_missing.join(QStringLiteral("; ")))
            .arg(m_project.Этажи().size())
            .arg(m_counts.Rooms());
    }

private:
    void splitLines(QByteArrayView aBytes)
    {
        qsizetype start = 0;
        while (start < aBytes.size()) {
            qsizetype end = aBytes.indexOf('\n', start);
            if (end < 0)
                end = aBytes.size();
            QByteArrayView line = aBytes.sliced(start, end - start);
            if (end == aBytes.size())
                m_missing << QStringLiteral("конца последней строки (файл кончается посреди строки)");
            if (line.endsWith('\r'))
                line.chop(1);
            m_lines.push_back(FromCp1251(line.first(std::min<qsizetype>(line.size(), kLineLimit)).toByteArray()));
            start = end + 1;
        }
    }

    // ---- The tables ----

    void readTables()
    {
        for (size_t i = 0; i < m_lines.size(); ++i) {
            // Each opening is tested on the line the previous table ended on.
            if (has(m_lines[i], kKwertMarkers.open)) {
                while (++i < m_lines.size() && !has(m_lines[i], kKwertMarkers.close)) {
                    const TKWERTTAB row = kwertRow(TFields(m_lines[i]));
                    m_kwert.emplace(row.FN, row); // the first row of a key counts
                }
                if (i >= m_lines.size())
                    missingEnd(kKwertMarkers);
            }
            for (int t = 0; t < tabCount && i < m_lines.size(); ++t) {
                if (!has(m_lines[i], kElementMarkers[t].open))
                    continue;
                while (++i < m_lines.size() && !has(m_lines[i], kElementMarkers[t].close)) {
                    const TTABStr row = elementRow(TTable(t), TFields(m_lines[i]));
                    m_tables[t].emplace(row.FNom, row);
                }
                if (i >= m_lines.size())
                    missingEnd(kElementMarkers[t]);
            }
        }
    }

    void missingEnd(const TTableMarkers& aTable)
    {
        m_missing << QStringLiteral("строки «%1», которой кончается таблица «%2»")
                         .arg(QString::fromUtf8(aTable.close), QString::fromUtf8(aTable.open));
    }

    const TKWERTTAB* kwert(int aKey) const
    {
        const auto it = m_kwert.find(aKey);
        return it != m_kwert.end() ? &it->second : nullptr;
    }

    const TTABStr* element(TTable aTable, int aKey) const
    {
        const auto it = m_tables[aTable].find(aKey);
        return it != m_tables[aTable].end() ? &it->second : nullptr;
    }

    // ---- The structure ----

    // The next line becomes the current one; at the end of the file the current line is
    // empty and the answer false.
    bool next()
    {
        if (m_next >= m_lines.size()) {
            m_line.clear();
            return false;
        }
        m_line = m_lines[m_next++];
        return true;
    }

    void readStructure()
    {
        next(); // the header line
        while (next()) {
            if (has(m_line, "[PROJEKTDATEN]"))
                readProjectData();
            if (has(m_line, "[GESCHOSS]"))
                readFloor();
            if (has(m_line, "[RAUM]"))
                readRoom();
            if (has(m_line, "[RAUMBAUTEILE]"))
                readRoomElements();
        }
    }

    void readProjectData()
    {
        while (!has(m_line, "[ENDE_PROJEKTDATEN]")) {
            if (!next()) {
                m_missing << QStringLiteral("строки «[ENDE_PROJEKTDATEN]», которой кончаются данные проекта");
                break;
            }
            if (!has(m_line, "KOPFDATEN"))
                continue;
            const TFields f(m_line);
            m_level = f.Real(22, 0);
            TFullKlimData& climate = *m_project.FullKlimData();
            climate.НаселенныйПункт = f.Text(19);
            climate.ТемператураВоздухаНаиболееХолоднойПятидневкиОбеспеченностью092 = f.Int(5, -22);
            climate.МаксимальнаяИзСреднихСкоростейВетраПоРумбамЗаЯнварь = static_cast<float>(f.Real(28, 3));
        }
    }

    void readFloor()
    {
        m_counts.Floor();
        m_floor = m_project.ДобавитьЭтаж();
        if (!next())
            m_missing << QStringLiteral("строки этажа после последней строки «[GESCHOSS]»");
        const TFields f(m_line);
        m_floor->SetNumber(f.Int(1, 1));
        m_floor->SetOtmetka(m_level);
        m_level += f.Real(3, 0);
        m_floor->Comment = f.Text(2) + QStringLiteral(" высота ") + f.Text(3);
    }

    void readRoom()
    {
        // A room before any floor goes to a floor of its own.
        if (!m_floor) {
            m_counts.Floor();
            m_floor = m_project.ДобавитьЭтаж();
        }
        m_counts.Room();
        if (!next())
            m_missing << QStringLiteral("строки помещения после последней строки «[RAUM]»");
        const TFields f(m_line);
        m_room = m_floor->AddNumbered(std::make_unique<TPomeshenie>(), f.Text(1));
        m_room->Setname(f.Text(2));
        m_room->SetTipN(0);
        m_room->PloshPola = f.Real(4, 0);
        m_room->Temper = f.Real(3, 0);
    }

    void readRoomElements()
    {
        while (true) {
            if (!next()) {
                m_missing << (m_room ? QStringLiteral("строки «[ENDE_RAUMBAUTEILE]», которой кончаются элементы "
                                                      "помещения «%1»")
                                           .arg(m_room->Nomer())
                                     : QStringLiteral("строки «[ENDE_RAUMBAUTEILE]», которой кончаются элементы"));
                break;
            }
            if (has(m_line, "[ENDE_RAUMBAUTEILE]"))
                break;
            TFields f(m_line);
            if (has(f.Text(1), "Z"))
                break;
            if (!m_room)
                continue;
            m_counts.Enclosure();
            TOgragdenie* enclosure = m_room->ДобавитьОграждение(0, m_project.AllOgragKonstr());
            if (f.Text(7) != QLatin1String("0")) {
                while (f.Text(7) == QLatin1String("1")) {
                    const int count = f.Int(3, 1);
                    if (count > kMaxOpeningsPerLine)
                        Damaged(QStringLiteral("строка элементов помещения «%1» требует %2 одинаковых проёмов, "
                                               "больше %3 не бывает")
                                    .arg(m_room->Nomer())
                                    .arg(count)
                                    .arg(kMaxOpeningsPerLine));
                    for (int k = 0; k < count; ++k) {
                        m_counts.Enclosure();
                        fill(*enclosure->СоздатьПроем(), f);
                    }
                    next();
                    f = TFields(m_line);
                }
            }
            fill(*enclosure, f);
        }
    }

    // Fills an enclosure or an opening from its line and binds it to its construction,
    // which is made when the catalogue has none of this name and resistance.
    void fill(TOgragdenie& aElement, const TFields& f)
    {
        const QString code = f.Text(1);
        const TElementKind* kind = nullptr;
        for (const TElementKind& k : kKinds) {
            if (has(code, k.code)) {
                kind = &k;
                break;
            }
        }

        QString name;
        const TTABStr* row = nullptr;
        if (kind && kind->table)
            row = element(*kind->table, ParseInt(code.mid(2, 3)).value_or(-1));
        if (row) {
            name = row->fName;
            aElement.RazmerA = row->FA;
            aElement.RazmerB = row->FB;
        } else if (kind) {
            const bool wallInGround = qstrcmp(kind->code, "ERW") == 0;
            name = QString::fromUtf8(kind->kind) + code.mid(wallInGround ? 3 : 2, 5);
        } else {
            name = QStringLiteral("Не опознана ");
        }

        double ro = 0;
        const QString resistance = f.Text(8);
        if (has(resistance, "K")) {
            const int key = ParseInt(resistance.mid(1, 3)).value_or(0);
            if (const TKWERTTAB* value = kwert(key)) {
                // The key is the heat-transfer value itself; a key of 0 has no resistance.
                ro = key != 0 ? 1.0 / key : 0.0;
                name = value->fName;
            }
        } else {
            const double value = ParseFloat(resistance, DecimalSeparators::Point).value_or(0);
            ro = value > 0.01 ? value : 0.0;
        }

        TAllOgragKonstr& catalogue = *m_project.AllOgragKonstr();
        TOgragKonstr* konstr = catalogue.SeekOgrRoRu(name, ro, 0);
        if (!konstr) {
            m_counts.Construction();
            auto made = std::make_unique<TOgragKonstr>();
            made->Name = name;
            made->nOgr = -1;
            made->SetRo(ro);
            made->Dlina = aElement.RazmerA;
            made->Visota = aElement.RazmerB;
            konstr = catalogue.AddOgr(std::move(made));
        }
        aElement.SetnOgr(konstr->nOgr);

        if (aElement.RazmerA == 0)
            aElement.RazmerA = f.Real(4, 0);
        if (aElement.RazmerB == 0)
            aElement.RazmerB = f.Real(5, 0);
        const QString orientation = f.Text(2);
        aElement.SetOrintir(has(orientation, "Гор") ? QString() : orientation);
        aElement.PopKoef = f.Real(9, 0);
    }

    TZorvan_Obj& m_project;
    std::vector<QString> m_lines;
    // The rows by key; a later row of the same key is never found.
    std::unordered_map<int, TKWERTTAB> m_kwert;
    std::array<std::unordered_map<int, TTABStr>, tabCount> m_tables;
    TImportCounts m_counts;
    QStringList m_missing;

    size_t m_next = 0;
    QString m_line;
    TEtaj* m_floor = nullptr;
    TPomeshenie* m_room = nullptr;
    double m_level = 0;
};

} // namespace

bool ReadProText(QByteArrayView aBytes, TZorvan_Obj& aProject, IZorvanAddToProtocol* aProtocol)
{
    QString incomplete;
    return ReadProText(aBytes, aProject, aProtocol, incomplete);
}

bool ReadProText(QByteArrayView aBytes, TZorvan_Obj& aProject, IZorvanAddToProtocol*, QString& aIncomplete)
{
    TProImport import(aBytes, aProject);
    import.Run();
    aIncomplete = import.Missing();
    return true;
}

} // namespace zorvan::storage::legacy
