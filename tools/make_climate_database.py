#!/usr/bin/env python3
"""Builds the shipped climate reference database Base/klimatdata.dat from the climate table
of SP 131.13330.2020 (a CSV file). The column of every field is the one of the settlement
list (climate_table.py, shared with make_settlement_list.py); see tools/README.md.

The output is the program's database file: a declaration, the element
"KELMAR_Klimatologia" with "ver", "df", "filedate" and "author", one "Country" ("Россия"),
one "Region" per subject of the federation in the CSV's order, and one "City" per
settlement with the climate record's attributes in the order the program writes them:
the values, the two yearly values, the 24 monthly values and "NameCity" last. Numbers have
the program's forms: whole numbers plainly; reals with at most two decimals and ","
(except "t095", "t099" and the monthly values, which carry "."). An empty CSV cell leaves
its attribute out.

Usage:
    python3 tools/make_climate_database.py CSV [-o Base/klimatdata.dat] [--date dd.MM.yyyy]
Standard library only.
"""

import pathlib
import sys
from decimal import ROUND_HALF_UP, Decimal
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

COUNTRY = "Россия"
VERSION = "СП 131.13330.2020"
# Reals written as the XML layer writes them rather than in the short form.
XML_REALS = {"t095", "t099"}


def short_real(text):
    """The form "0.##" with ",": at most two decimals, no trailing zeros."""
    value = Decimal(text).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
    if value == 0:
        return "0"
    out = format(value.normalize(), "f")
    return out.replace(".", ",")


def xml_real(text):
    """A real as the XML layer writes it: "." and up to 15 significant digits."""
    value = float(text)
    return "0" if value == 0 else format(value, ".15g")


def city_attributes(row, line):
    attributes = []

    def cell(column, kind):
        if column not in row:
            raise DataError(f"the CSV has no column '{column}'")
        text = row[column].strip()
        return checked(text, kind, f"line {line}, {column}") if text else None

    for name, column, kind in FIELDS:
        value = cell(column, kind)
        if value is None:
            continue
        if kind == "real":
            value = xml_real(value) if name in XML_REALS else short_real(value)
        attributes.append((name, value))
    for name, column in YEAR:
        value = cell(column, "real")
        if value is not None:
            attributes.append((name, short_real(value)))
    for month, suffix in MONTHS:
        for value_name, prefix in MONTH_VALUES:
            value = cell(prefix + suffix, "real")
            if value is not None:
                attributes.append((month + value_name, xml_real(value)))
    attributes.append(("NameCity", settlement_name(row, line)))
    return attributes


def build(csv_path, date, author):
    rows = read_rows(csv_path)
    regions = {}
    for number, row in enumerate(rows, start=2):
        region = row.get("region", "").strip()
        if not region:
            raise DataError(f"line {number}: no region")
        regions.setdefault(region, []).append(city_attributes(row, number))
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<KELMAR_Klimatologia ver={} df=\"dd.MM.yyyy\" filedate={} author={}>".format(
            quoteattr(VERSION), quoteattr(date.strftime("%d.%m.%Y")), quoteattr(author)
        ),
        f"<Country Country={quoteattr(COUNTRY)}>",
    ]
    for region, cities in regions.items():
        lines.append(f"<Region Name={quoteattr(region)}>")
        for attributes in cities:
            lines.append(f"<City {attribute_text(attributes)}/>")
        lines.append("</Region>")
    lines.append("</Country>")
    lines.append("</KELMAR_Klimatologia>")
    return "\n".join(lines) + "\n", len(rows), len(regions)


def main(argv):
    repository = pathlib.Path(__file__).resolve().parent.parent
    return run(
        argv,
        __doc__,
        "make_climate_database",
        repository / "Base" / "klimatdata.dat",
        "date of the file, dd.MM.yyyy (default: today)",
        build,
        lambda count, regions: f"{count} settlements in {regions} regions",
    )


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
