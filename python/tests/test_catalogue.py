"""The help texts come from the core's catalogue, and the long table's rows from its one producer."""

import velmora
from velmora import _velmora


def test_a_values_help_text_is_its_catalogue_entry():
    listings = _velmora.catalogue()
    report_help = dict(listings["report"])
    # As written in the catalogue (src/core/catalogue/Catalogue.cpp).
    assert report_help["rmse"] == "sqrt(sum (y - p)^2 / n)"
    assert velmora.Report.rmse.__doc__ == report_help["rmse"]
    assert f"    q2_f3: {report_help['q2_f3']}\n" in velmora.report.__doc__
    # The agreement's value of the same name reads as the window's.
    agreement_help = dict(listings["agreement"])
    assert agreement_help["r2"] == "r^2, the window's R2 (the square of Pearson's r)"
    assert velmora.Agreement.r2.__doc__ == agreement_help["r2"] != report_help["r2"]
    criteria = dict(listings["criteria"])
    assert f"    ccc: {criteria['ccc']}\n" in velmora.report.__doc__


def test_the_listings_name_every_value_once_in_the_outputs_order():
    listings = _velmora.catalogue()
    names = [name for name, _ in listings["report"]]
    assert names == list(velmora.report([1, 2, 3, 4], [2, 1, 4, 3]).to_dict())[:-1]
    assert [name for name, _ in listings["agreement"]] == list(velmora.analyse([1, 2, 3], [1, 3, 2]).to_dict())
    assert [name for name, _ in listings["criteria"]] == ["golbraikh_tropsha", "r0_2_difference", "rm2", "ccc", "q2"]


def test_a_reports_rows_are_the_same_from_report_and_from_evaluate():
    expr, calc = [1.0, 2.0, 3.0, 4.0, 5.0], [1.5, 1.8, 3.3, 3.9, 5.4]
    alone = velmora.report(expr, calc, ci=0.9, resamples=200).to_frame()
    cell = velmora.evaluate({"e": expr, "m": calc}, "e", "m", ci=0.9, resamples=200).to_frame()
    assert list(alone.value_name) == list(cell.value_name)
    for column in ("value", "lower", "upper"):
        assert [v if v == v else None for v in alone[column]] == [v if v == v else None for v in cell[column]], column
    # The first rows: n (a number as every value), then r with its bootstrap bounds.
    assert alone.value[0] == 5 and alone.value.dtype == "float64"
    assert alone.value_name[1] == "r" and alone.lower[1] < alone.value[1] < alone.upper[1]
