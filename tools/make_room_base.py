#!/usr/bin/env python3
"""Builds the shipped room characteristics base (20 section files) and the two window-base
files in Base/ as XML data packets (see tools/README.md for the sources and the mapping).

Only "Jile.xml" gets rows: the residential rooms of GOST R 51617-2000 table 3, read from
rooms_residential_gost_r_51617_2000_t3.csv. The other 19 sections and both window-base
files are shipped with their field list and no rows, because no public table for them is
at hand and a reference table must hold no number that was not copied from a norm.

Usage:
    python3 tools/make_room_base.py CSV [-o Base]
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
    parser.add_argument("csv", help="rooms_residential_gost_r_51617_2000_t3.csv")
    parser.add_argument("-o", "--output", default=str(repository / "Base"), help="output folder")
    args = parser.parse_args(argv)
    try:
        residential = residential_rows(args.csv)
    except (DataError, KeyError, OSError) as error:
        print(f"make_room_base: {error}", file=sys.stderr)
        return 1
    output = pathlib.Path(args.output)
    output.mkdir(parents=True, exist_ok=True)
    for file_name in SECTION_FILES:
        rows = residential if file_name == "Jile.xml" else []
        (output / file_name).write_text(packet(ROOM_FIELDS, rows), encoding="utf-8", newline="\n")
    for file_name in WINDOW_FILES:
        (output / file_name).write_text(packet(WINDOW_FIELDS, []), encoding="utf-8", newline="\n")
    print(f"make_room_base: {len(SECTION_FILES) + len(WINDOW_FILES)} files, "
          f"{len(residential)} residential rooms, in {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
