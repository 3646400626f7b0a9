#!/usr/bin/env python3
"""Writes sheets.xlsx beside itself: two worksheets of a study, "Data" (4 rows)
and "Other" (3 rows), for the studio's sheet chooser. Usage: make_workbook.py"""
import os

import xlsxwriter

here = os.path.dirname(os.path.abspath(__file__))
wb = xlsxwriter.Workbook(os.path.join(here, "sheets.xlsx"))
for name, rows in (("Data", [(5.2, 5.0), (6.1, 6.3), (4.8, 5.1), (6.4, 6.0)]),
                   ("Other", [(1.0, 1.5), (2.0, 2.5), (3.0, 2.0)])):
    ws = wb.add_worksheet(name)
    ws.write_row(0, 0, ["pIC50", "pred_A"])
    for i, (e, c) in enumerate(rows):
        ws.write_number(i + 1, 0, e)
        ws.write_number(i + 1, 1, c)
wb.close()
