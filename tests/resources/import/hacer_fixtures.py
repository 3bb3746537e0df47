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

# Numbers under date, time and look-alike formats (the serials about the
# 1900 leap day, past 9999, negative; a logical value, a formula and texts,
# a decimal comma and a date among them, under a date style), in both date
# systems.
for ruta, base1904 in (("fechas.xls", False), ("fechas1904.xls", True)):
    libro = xlwt.Workbook(encoding="utf-8")
    libro.dates_1904 = base1904
    hoja = libro.add_sheet("Fechas", cell_overwrite_ok=True)
    estilos = {
        "dia": xlwt.easyxf(num_format_str="dd/mm/yyyy"),
        "corto": xlwt.easyxf(num_format_str="M/D/YY"),
        "momento": xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm"),
        "hora": xlwt.easyxf(num_format_str="hh:mm:ss"),
        "mes": xlwt.easyxf(num_format_str='"mes" 0'),
        "kilos": xlwt.easyxf(num_format_str='0.00 "kg"'),
        "rojo": xlwt.easyxf(num_format_str="[Red]0"),
    }
    valores = [0, 1, 59, 60, 61, 366, 1461, 45000.5, 45000.123456789, 47500, 73051, 2958465, 3000000, -5, 0.1, 35.5,
               1234567.89]
    for c, nombre in enumerate(estilos):
        hoja.write(0, c, nombre)
        for f, v in enumerate(valores, 1):
            hoja.write(f, c, v, estilos[nombre])
    f = len(valores) + 1
    hoja.write(f, 0, True, estilos["dia"])
    hoja.write(f, 1, xlwt.Formula("1+1"), estilos["dia"])
    hoja.write(f, 2, "texto", estilos["dia"])
    hoja.write(f, 3, datetime.date(2024, 3, 15), estilos["dia"])
    hoja.write(f, 3, "pisada")
    hoja.write(f, 4, "pisada")
    hoja.write(f, 4, datetime.datetime(2024, 3, 15, 18, 30), estilos["momento"])
    hoja.write(f, 5, 2, estilos["hora"])
    hoja.write(f, 6, "35,5", estilos["dia"])
    hoja.write(f + 1, 0, 47500)
    hoja.write(f + 1, 1, "15/03/2024", estilos["dia"])
    hoja.write(f + 1, 2, "", estilos["dia"])
    libro.add_sheet("Otra").write(0, 0, datetime.date(2030, 1, 1), estilos["dia"])
    libro.save(ruta)

# A logger's hourly readings of one day, their moments in date cells.
libro = xlwt.Workbook(encoding="utf-8")
hoja = libro.add_sheet("Lecturas")
momento = xlwt.easyxf(num_format_str="dd/mm/yyyy hh:mm")
for c, t in enumerate(["Dispositivo", "Temperatura", "Humedad", "Fecha"]):
    hoja.write(0, c, t)
for h in range(2):
    hoja.write(1 + h, 0, 3)
    hoja.write(1 + h, 1, 25 - 5 * h)
    hoja.write(1 + h, 2, 60 - 10 * h)
    hoja.write(1 + h, 3, datetime.datetime(2024, 5, 2, 10 + h, 0), momento)
libro.save("lecturas.xls")

# The same readings under a format that shows the day alone: the cells
# still hold their hours.
libro = xlwt.Workbook(encoding="utf-8")
hoja = libro.add_sheet("Lecturas")
dia = xlwt.easyxf(num_format_str="dd/mm/yyyy")
for c, t in enumerate(["Dispositivo", "Temperatura", "Humedad", "Fecha"]):
    hoja.write(0, c, t)
for h in range(2):
    hoja.write(1 + h, 0, 3)
    hoja.write(1 + h, 1, 25 - 5 * h)
    hoja.write(1 + h, 2, 60 - 10 * h)
    hoja.write(1 + h, 3, datetime.datetime(2024, 5, 2, 10 + h, 0), dia)
libro.save("lecturasdia.xls")
