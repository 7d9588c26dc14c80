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

import pathlib
import sys
from xml.sax.saxutils import quoteattr

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from climate_table import (  # noqa: E402
    FIELDS,
    MONTH_VALUES,
    MONTHS,
    YEAR,
    DataError,
    attribute_text,
    checked,
    read_rows,
    run,
    settlement_name,
)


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
    attributes.append(("NameCity", settlement_name(row, line)))
    return attributes


def build(csv_path, date, author):
    rows = read_rows(csv_path)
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
        lines.append(f"<KlimatData {attribute_text(attributes)}/>")
    lines.append("</kelmar_klimat>")
    return "\n".join(lines) + "\n", len(rows)


def main(argv):
    repository = pathlib.Path(__file__).resolve().parent.parent
    return run(
        argv,
        __doc__,
        "make_settlement_list",
        repository / "Base" / "klim_st.lib",
        "date of the list, dd.MM.yyyy (default: today)",
        build,
        lambda count: f"{count} settlements",
    )


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
