"""What the generators of the climate reference data (make_settlement_list.py,
make_climate_database.py) share: the CSV column of every field of the climate record, the
check of a cell, reading the table and the command line. Standard library only.
"""

import argparse
import csv
import datetime
import pathlib
import sys
from xml.sax.saxutils import quoteattr

# The repository's copies of the public tables (tools/data/README.md names their sources).
DATA_FOLDER = pathlib.Path(__file__).resolve().parent / "data"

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


def settlement_name(row, line):
    """The settlement's name, which every row must have."""
    settlement = row.get("settlement", "").strip()
    if not settlement:
        raise DataError(f"line {line}: no settlement name")
    return settlement


def attribute_text(attributes):
    """The attributes of one element as XML: name="value" pairs, one space apart."""
    return " ".join(f"{key}={quoteattr(value)}" for key, value in attributes)


def read_rows(csv_path):
    """The rows of the climate table as dictionaries by column name."""
    with open(csv_path, encoding="utf-8", newline="") as source:
        return list(csv.DictReader(source))


def run(argv, doc, tool, default_output, date_help, build, report):
    """The command line both generators take: the CSV, -o, --date and --author.

    build(csv_path, date, author) gives the output text followed by its counts;
    report(*counts) says what was written. Returns the exit code."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument(
        "csv",
        nargs="?",
        default=str(DATA_FOLDER / "climate_sp131_2020.csv"),
        help="climate_sp131_2020.csv (default: the copy in tools/data)",
    )
    parser.add_argument("-o", "--output", default=str(default_output))
    parser.add_argument("--date", help=date_help)
    parser.add_argument("--author", default="Zorvan")
    arguments = parser.parse_args(argv)
    date = (
        datetime.datetime.strptime(arguments.date, "%d.%m.%Y").date()
        if arguments.date
        else datetime.date.today()
    )
    try:
        text, *counts = build(arguments.csv, date, arguments.author)
    except DataError as error:
        print(f"{tool}: {error}", file=sys.stderr)
        return 1
    output = pathlib.Path(arguments.output)
    temporary = output.with_name(output.name + ".tmp")
    temporary.write_text(text, encoding="utf-8")
    temporary.replace(output)
    print(f"{output}: {report(*counts)}")
    return 0
