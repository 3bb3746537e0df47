#!/usr/bin/python3
# Makes the small import fixtures shipped beside this script (not run by
# the build): /usr/bin/python3 hacer_fixtures.py (Debian's python3-xlwt).
import datetime
import xlwt

libro = xlwt.Workbook(encoding="utf-8")
hoja = libro.add_sheet("Datos")
fecha = xlwt.easyxf(num_format_str="dd/mm/yyyy")
for c, t in enumerate(["Nombre", "Peso", "Chip", "Fecha", "Hora"]):
    hoja.write(0, c, t)
hoja.write(1, 0, "Ñandú")
hoja.write(1, 1, 35.5)
hoja.write(1, 2, 982000123456790)
hoja.write(1, 3, datetime.date(2024, 3, 15), fecha)
hoja.write(1, 4, datetime.datetime(2024, 3, 15, 18, 30), xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm"))
libro.add_sheet("Otra").write(0, 0, "no")
libro.save("celdas.xls")
