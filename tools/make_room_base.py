#!/usr/bin/env python3
"""Builds the shipped room characteristics base (20 section files) and the two window-base
files in Base/ as XML data packets (see tools/README.md for the sources and the mapping).

The rows come from the public tables of tools/data: the residential rooms of
GOST R 51617-2000 table 3 ("Jile.xml"); the design temperatures of public rooms of the
cold period (shops, auditoria, sports halls, libraries); the medical rooms of SanPiN
1.2.3685-21 table 5.30; the preschool and school rooms; the room categories of GOST 30494.
Sections no public table covers and both window-base files are shipped with their field
list and no rows: a reference table must hold no number that was not copied from a norm.

Usage:
    python3 tools/make_room_base.py DATA_FOLDER [-o Base]
Standard library only.
"""

import argparse
import csv
import pathlib
import sys
from xml.sax.saxutils import quoteattr

# The 20 sections, in the order the program lists them.
SECTION_FILES = [
    "Jile.xml",
    "Torgovlay.xml",
    "Obshepit.xml",
    "Byt.xml",
    "Childs1.xml",
    "Childs2.xml",
    "Childs3.xml",
    "Childs4.xml",
    "Cinema.xml",
    "Poliklinika.xml",
    "Apteka.xml",
    "Mol.xml",
    "Jk.xml",
    "Stomat.xml",
    "Sport.xml",
    "KredFin.xml",
    "Admin.xml",
    "Svayz.xml",
    "PromPom.xml",
    "Razn.xml",
]

# (name, fieldtype, WIDTH or None, auto-increment)
ROOM_FIELDS = [
    ("N", "i4", None, True),
    ("Name", "string", 255, False),
    ("Temperature", "i4", None, False),
    ("Pritok", "r8", None, False),
    ("Vyt", "r8", None, False),
    ("Ed", "string", 255, False),
    ("Podrras", "string", 20, False),
    ("Koled", "string", 255, False),
    ("Prim", "string", 255, False),
]

WINDOW_FIELDS = [
    ("Number", "i4", None, False),
    ("Nname", "string", 255, False),
    ("R0", "r8", None, False),
    ("Tau", "r8", None, False),
    ("K", "r8", None, False),
    ("Vpr", "r8", None, False),
]

WINDOW_FILES = ["Plast_L.xml", "Allum_L.xml"]

SOURCE = "ГОСТ Р 51617-2000, табл. 3"

# The CSV files in tools/data.
RESIDENTIAL_CSV = "rooms_residential_gost_r_51617_2000_t3.csv"
PUBLIC_CSV = "rooms_public_t_design_cold_garant_app3.csv"
MEDICAL_CSV = "rooms_medical_sanpin_1_2_3685_21_t5_30.csv"
PRESCHOOL_CSV = "rooms_preschool_sanpin_ds173.csv"
SCHOOL_CSV = "rooms_school_sanpin_2_4_2_2821_10.csv"
CATEGORIES_CSV = "rooms_public_gost_30494_categories_cold.csv"

PUBLIC_SOURCE = ("Расчетная температура воздуха в помещениях в холодный период года "
                 "(СНиП 2.04.05-91*, СНиП 2.08.01-89*, СНиП 2.08.02-89*), прил. 3")
MEDICAL_SOURCE = "СанПиН 1.2.3685-21, табл. 5.30"
PRESCHOOL_SOURCE = "Организации для детей до 7 лет, норма СанПиН (таблица детского сада ds173.ru)"
SCHOOL_SOURCE = "СанПиН 2.4.2.2821-10 (отменён, заменён СанПиН 1.2.3685-21)"
CATEGORIES_SOURCE = "ГОСТ 30494, параметры микроклимата общественных зданий, холодный период"

# Rows of the public table by the section they go to (its column `no`); rows 1-5 are
# the residential rooms and their common areas, which "Jile.xml" takes from GOST R 51617.
PUBLIC_SECTIONS = {
    "7": "Cinema.xml",  # auditoria of clubs and theatres
    "9": "Sport.xml",  # sports halls, indoor rinks
    "10": "Torgovlay.xml",  # sales floors of shops
    "6": "Razn.xml",  # rooms for events, recreation, lessons, sports, administration
    "8": "Razn.xml",  # libraries
}

# The common areas of a house, under the names a user looks for, all taken from one row of
# the public table (its column `no`): GOST R 51617 lists them without a temperature.
COMMON_AREAS_ROW = "4"
COMMON_AREAS = ["Холл", "Коридор", "Лестничная клетка"]

# Units of the CSV column air_unit as the program shows them.
UNITS = {
    "m3/h": "м³/ч",
    "m3/h per m2 of living area": "м³/ч на 1 м² жилых помещений",
    "1/h": "1/ч",
}


class DataError(Exception):
    pass


def whole(text, where):
    try:
        value = int(text)
    except ValueError:
        raise DataError(f"{where}: «{text}» is not a whole number")
    if not -99 <= value <= 99:
        raise DataError(f"{where}: temperature {value} outside -99..99")
    return str(value)


def real(text, where):
    try:
        float(text)
    except ValueError:
        raise DataError(f"{where}: «{text}» is not a number")
    return text


def residential_rows(csv_path):
    """One record per CSV row that has a design temperature.

    A room type without a design temperature would enter a project as a room at 0 °C,
    so those rows are left out (tools/README.md lists them). The air quantity of living
    rooms is the supply of outdoor air (per m² of living area); that of kitchens,
    bathrooms, lavatories, wash rooms and showers is the exhaust.
    """
    rows = []
    with open(csv_path, newline="", encoding="utf-8") as f:
        for line, row in enumerate(csv.DictReader(f), start=2):
            where = f"{csv_path}:{line}"
            if not row["t_design_c"].strip():
                continue
            name = row["room"].strip()
            record = {"Name": name, "Temperature": whole(row["t_design_c"], where)}
            value = row["air_value"].strip()
            unit = row["air_unit"].strip()
            if value:
                if unit not in UNITS:
                    raise DataError(f"{where}: unknown unit «{unit}»")
                column = "Pritok" if name.startswith("Жилая комната") else "Vyt"
                record[column] = real(value, where)
                record["Ed"] = UNITS[unit]
            notes = []
            if row["t_design_corner_c"].strip():
                corner = whole(row["t_design_corner_c"], where)
                notes.append(f"В угловых помещениях {corner} \u00b0C")
            air_text = row["air_exchange_text"].strip()
            if unit == "1/h" and air_text.replace(",", "", 1).isdigit():
                # The source's column gives bare numbers for air changes per hour.
                air_text = f"кратность {air_text} 1/ч"
            notes.append(f"Воздухообмен: {air_text}")
            notes.append(SOURCE)
            record["Prim"] = ". ".join(notes)
            for key, width in (("Name", 255), ("Prim", 255), ("Ed", 255)):
                if len(record.get(key, "")) > width:
                    raise DataError(f"{where}: {key} longer than {width} characters")
            rows.append(record)
    return rows


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        for line, row in enumerate(csv.DictReader(f), start=2):
            yield f"{path}:{line}", row


def lower_bound(text, where):
    """The lower end of a range "min-max" in °C: heating keeps a room at no less than it."""
    low, dash, high = text.partition("-")
    if not dash:
        raise DataError(f"{where}: «{text}» is not a range min-max")
    low = whole(low.strip(), where)
    whole(high.strip(), where)
    return low


def checked(record, where):
    for key, width in (("Name", 255), ("Prim", 255), ("Ed", 255)):
        if len(record.get(key, "")) > width:
            raise DataError(f"{where}: {key} longer than {width} characters")
    return record


def public_rows(csv_path):
    """Design temperatures of public rooms, cold period: section file -> records."""
    sections = {}
    for where, row in read_csv(csv_path):
        section = PUBLIC_SECTIONS.get(row["no"].strip())
        if not section or not row["t_design_c"].strip():
            continue
        record = {"Name": row["room"].strip(), "Temperature": whole(row["t_design_c"].strip(), where),
                  "Prim": PUBLIC_SOURCE}
        sections.setdefault(section, []).append(checked(record, where))
    return sections


def common_area_rows(csv_path):
    """The hall, corridor and stair of a house at the design temperature of the public
    table's row for the vestibules, common corridors and stairs of dwellings."""
    for where, row in read_csv(csv_path):
        if row["no"].strip() != COMMON_AREAS_ROW:
            continue
        temperature = whole(row["t_design_c"].strip(), where)
        note = f"{row['room'].strip()}. {PUBLIC_SOURCE}"
        return [checked({"Name": name, "Temperature": temperature, "Prim": note}, where) for name in COMMON_AREAS]
    raise DataError(f"{csv_path}: no row {COMMON_AREAS_ROW} for the common areas of a house")


def medical_rows(csv_path):
    rows = []
    for where, row in read_csv(csv_path):
        if not row["t_design_c"].strip():
            continue
        notes = []
        if row["cleanliness_class"].strip():
            notes.append(f"Класс чистоты {row['cleanliness_class'].strip()}")
        if row["t_perm_range_c"].strip():
            notes.append(f"Допустимая температура {row['t_perm_range_c'].strip()} \u00b0C")
        notes.append(MEDICAL_SOURCE)
        record = {"Name": row["room"].strip(), "Temperature": whole(row["t_design_c"].strip(), where),
                  "Prim": ". ".join(notes)}
        rows.append(checked(record, where))
    return rows


def range_rows(csv_path, source, prefix=""):
    """Rooms given by their permissible range only: the lower end is the design value."""
    rows = []
    for where, row in read_csv(csv_path):
        span = row["t_perm_range_c"].strip()
        if not span:
            continue
        record = {"Name": prefix + row["room"].strip(), "Temperature": lower_bound(span, where),
                  "Prim": f"Допустимая температура {span} \u00b0C (принята нижняя граница). {source}"}
        rows.append(checked(record, where))
    return rows


def category_rows(csv_path):
    rows = []
    for where, row in read_csv(csv_path):
        span = row["t_air_perm_c"].strip()
        if not span:
            continue
        category = row["category"].strip()
        summary = row["category_summary"].strip()
        name = f"Категория {category}: {summary}" if summary else f"{category} (общественные здания)"
        notes = []
        if row["t_air_opt_c"].strip():
            notes.append(f"Оптимальная температура {row['t_air_opt_c'].strip()} \u00b0C")
        notes.append(f"допустимая {span} \u00b0C (принята нижняя граница)")
        record = {"Name": name, "Temperature": lower_bound(span, where),
                  "Prim": ", ".join(notes) + f". {CATEGORIES_SOURCE}"}
        rows.append(checked(record, where))
    return rows


def all_sections(data):
    """Section file -> records, from the CSV files of the data folder."""
    data = pathlib.Path(data)
    sections = {"Jile.xml": residential_rows(data / RESIDENTIAL_CSV) + common_area_rows(data / PUBLIC_CSV)}
    for section, rows in public_rows(data / PUBLIC_CSV).items():
        sections.setdefault(section, []).extend(rows)
    sections.setdefault("Poliklinika.xml", []).extend(medical_rows(data / MEDICAL_CSV))
    sections.setdefault("Childs1.xml", []).extend(range_rows(data / PRESCHOOL_CSV, PRESCHOOL_SOURCE))
    sections.setdefault("Childs2.xml", []).extend(range_rows(data / SCHOOL_CSV, SCHOOL_SOURCE, "Школа: "))
    sections.setdefault("Razn.xml", []).extend(category_rows(data / CATEGORIES_CSV))
    return sections


def packet(fields, rows):
    out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>', '<DATAPACKET Version="2.0">']
    out.append("<METADATA><FIELDS>")
    autoinc = None
    for name, kind, width, auto in fields:
        attributes = f'attrname="{name}" fieldtype="{kind}"'
        if width:
            attributes += f' WIDTH="{width}"'
        if auto:
            attributes += ' readonly="true" SUBTYPE="Autoinc"'
            autoinc = name
        out.append(f"<FIELD {attributes}/>")
    out.append("</FIELDS>")
    if autoinc:
        out.append(f'<PARAMS AUTOINCVALUE="{len(rows) + 1}"/>')
    out.append("</METADATA>")
    out.append("<ROWDATA>")
    for number, row in enumerate(rows, start=1):
        values = dict(row)
        if autoinc:
            values[autoinc] = str(number)
        attributes = " ".join(f"{name}={quoteattr(values[name])}" for name, *_ in fields if name in values)
        out.append(f"<ROW {attributes}/>")
    out.append("</ROWDATA>")
    out.append("</DATAPACKET>")
    return "\n".join(out) + "\n"


def main(argv):
    repository = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument(
        "data",
        nargs="?",
        default=str(repository / "tools" / "data"),
        help="the folder with the rooms_*.csv tables (default: tools/data)",
    )
    parser.add_argument("-o", "--output", default=str(repository / "Base"), help="output folder")
    args = parser.parse_args(argv)
    try:
        sections = all_sections(args.data)
    except (DataError, KeyError, OSError) as error:
        print(f"make_room_base: {error}", file=sys.stderr)
        return 1
    unknown = set(sections) - set(SECTION_FILES)
    if unknown:
        print(f"make_room_base: unknown section files {sorted(unknown)}", file=sys.stderr)
        return 1
    output = pathlib.Path(args.output)
    output.mkdir(parents=True, exist_ok=True)
    for file_name in SECTION_FILES:
        rows = sections.get(file_name, [])
        (output / file_name).write_text(packet(ROOM_FIELDS, rows), encoding="utf-8", newline="\n")
    for file_name in WINDOW_FILES:
        (output / file_name).write_text(packet(WINDOW_FIELDS, []), encoding="utf-8", newline="\n")
    filled = sum(1 for rows in sections.values() if rows)
    print(f"make_room_base: {len(SECTION_FILES) + len(WINDOW_FILES)} files, {filled} sections with rows, "
          f"{sum(len(rows) for rows in sections.values())} rooms, in {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
