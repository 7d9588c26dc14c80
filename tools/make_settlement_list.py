#!/usr/bin/env python3
"""Builds the shipped settlement list Base/klim_st.lib from the climate table of
SP 131.13330.2020 (a CSV file, see tools/README.md for the column of every field).

The output is the program's XML settlement list: a declaration, the element
"kelmar_klimat" with "ver", "df", "Date" and "author", and one "KlimatData" element per
settlement with the climate record's attributes in the order the program writes them.
An empty CSV cell leaves its attribute out, so the field keeps the default of a new
record when the program reads the list.

Usage:
    python3 tools/make_settlement_list.py CSV [-o Base/klim_st.lib] [--date dd.MM.yyyy]
Standard library only.
"""

import argparse
import csv
import datetime
import pathlib
import sys
from xml.sax.saxutils import quoteattr

# Record fields in the order of their XML attributes: (attribute, CSV column, kind).
# kind: "int" (whole number), "real" (single or double precision), "text".
FIELDS = [
    ("tHolSut098", "t_day_098", "int"),
    ("tHolSut092", "t_day_092", "int"),
    ("tHolSut5Dnev098", "t_5day_098", "int"),
    ("tHolSut5Dnev092", "t_5day_092", "int"),
    ("t094", "t_094", "int"),
    ("absMintSut", "t_abs_min", "int"),
    ("sredSutAmpletMes", "ampl_cold", "real"),
    ("prod0", "days_le0", "int"),
    ("sredt0", "t_le0", "real"),
    ("prod8", "days_le8", "int"),
    ("sredt8", "t_le8", "real"),
    ("prod10", "days_le10", "int"),
    ("sredt10", "t_le10", "real"),
    ("SredMesVlag", "rh_cold", "int"),
    ("SredMesVlag15", "rh15_cold", "int"),
    ("KolOsat", "precip_nov_mar", "int"),
    ("NaprVetr", "wind_dir_dec_feb", "text"),
    ("MaxizSredRambov", "wind_max_jan", "real"),
    ("SredSkorVetra", "wind_mean_le8", "real"),
    ("BarDvl", "pressure_hpa", "int"),
    ("t095", "t_warm_095", "real"),
    # The field is meant for probability 0.99; the 2020 norm gives 0.95 and 0.98 only.
    ("t099", "t_warm_098", "real"),
    ("SredMaxTMes", "t_max_mean_warm", "real"),
    ("AbsMaxT", "t_abs_max", "int"),
    ("SredSutAmpMes", "ampl_warm", "real"),
    ("SredMesVlaj", "rh_warm", "int"),
    ("SredMesVlaj15", "rh15_warm", "int"),
    ("KolOsadApr", "precip_apr_oct", "int"),
    ("SutMaxOsad", "precip_day_max", "int"),
    ("VeterIun", "wind_dir_jun_aug", "text"),
    ("MinSredSkorVetr", "wind_min_jul", "real"),
]

MONTHS = [
    ("klЯнварь", "jan"),
    ("klФевраль", "feb"),
    ("klМарт", "mar"),
    ("klАпрель", "apr"),
    ("klМай", "may"),
    ("klИюнь", "jun"),
    ("klИюль", "jul"),
    ("klАвгуст", "aug"),
    ("klСентябрь", "sep"),
    ("klОктябрь", "oct"),
    ("klНоябрь", "nov"),
    ("klДекабрь", "dec"),
]
# Mean air temperature (table 5.1) and partial pressure of water vapour (table 7.1).
MONTH_VALUES = [("klРасчТемпер", "t_"), ("klУпругостьПара", "e_")]
YEAR = [("klГодklРасчТемпер", "t_year"), ("klГодklУпругостьПара", "e_year")]


class DataError(Exception):
    pass


def checked(value, kind, where):
    """The cell's text as written to the list, after checking it has the field's kind."""
    text = value.strip()
    if kind == "int":
        try:
            int(text)
        except ValueError:
            raise DataError(f"{where}: '{value}' is not a whole number") from None
    elif kind == "real":
        try:
            float(text)
        except ValueError:
            raise DataError(f"{where}: '{value}' is not a number") from None
    return text


def record_attributes(row, line):
    """Attributes of one settlement in the program's order; empty cells are left out."""
    attributes = []

    def add(name, column, kind):
        if column not in row:
            raise DataError(f"the CSV has no column '{column}'")
        if row[column].strip():
            attributes.append((name, checked(row[column], kind, f"line {line}, {column}")))

    for name, column, kind in FIELDS:
        add(name, column, kind)
    for month, suffix in MONTHS:
        for value, prefix in MONTH_VALUES:
            add(month + value, prefix + suffix, "real")
    for name, column in YEAR:
        add(name, column, "real")
    settlement = row.get("settlement", "").strip()
    if not settlement:
        raise DataError(f"line {line}: no settlement name")
    attributes.append(("NameCity", settlement))
    return attributes


def build(csv_path, date, author):
    with open(csv_path, encoding="utf-8", newline="") as source:
        rows = list(csv.DictReader(source))
    names = set()
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<kelmar_klimat ver=\"2\" df=\"dd.MM.yyyy\" Date={} author={}>".format(
            quoteattr(date.strftime("%d.%m.%Y")), quoteattr(author)
        ),
    ]
    for number, row in enumerate(rows, start=2):
        attributes = record_attributes(row, number)
        name = attributes[-1][1]
        if name in names:
            # The program finds a settlement by its exact name: a second one would be unreachable.
            raise DataError(f"line {number}: settlement '{name}' occurs twice")
        names.add(name)
        text = " ".join(f"{key}={quoteattr(value)}" for key, value in attributes)
        lines.append(f"<KlimatData {text}/>")
    lines.append("</kelmar_klimat>")
    return "\n".join(lines) + "\n", len(rows)


def main(argv):
    repository = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("csv", help="climate_sp131_2020.csv")
    parser.add_argument("-o", "--output", default=str(repository / "Base" / "klim_st.lib"))
    parser.add_argument("--date", help="date of the list, dd.MM.yyyy (default: today)")
    parser.add_argument("--author", default="Zorvan")
    arguments = parser.parse_args(argv)
    date = (
        datetime.datetime.strptime(arguments.date, "%d.%m.%Y").date()
        if arguments.date
        else datetime.date.today()
    )
    try:
        text, count = build(arguments.csv, date, arguments.author)
    except DataError as error:
        print(f"make_settlement_list: {error}", file=sys.stderr)
        return 1
    output = pathlib.Path(arguments.output)
    temporary = output.with_name(output.name + ".tmp")
    temporary.write_text(text, encoding="utf-8")
    temporary.replace(output)
    print(f"{output}: {count} settlements")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
