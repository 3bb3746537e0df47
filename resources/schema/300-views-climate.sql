-- Views of the rainfall report: the years with rain and each year's monthly
-- totals. date() first, so a stored time of day keeps its month.

-- One row per rainfall record with its year and month.
CREATE VIEW vw_lluvias AS
SELECT CAST(strftime('%Y', date(l.Fecha)) AS INTEGER) AS "Año",
       CAST(strftime('%m', date(l.Fecha)) AS INTEGER) AS Mes,
       date(l.Fecha) AS Fecha,
       IFNULL(l.Cantidad, 0) AS Cantidad
FROM Lluvias l
WHERE date(l.Fecha) IS NOT NULL;

-- One row per year and month that has rain records, in calendar order.
CREATE VIEW vw_lluvias_total AS
SELECT "Año", Mes, SUM(Cantidad) AS Total
FROM vw_lluvias
GROUP BY "Año", Mes
ORDER BY "Año", Mes;
