-- Views of the supplies ledger.

-- Years and months holding a stock count, latest first: the first row gives
-- the month whose first day closes the ledger (rows before it are closed).
CREATE VIEW cns_InventarioKardexAnioMes AS
SELECT DISTINCT CAST(substr(Fecha, 1, 4) AS INTEGER) AS Anio,
                CAST(substr(Fecha, 6, 2) AS INTEGER) AS Mes
FROM InventarioKardex
WHERE Fecha IS NOT NULL AND Fecha <> ''
ORDER BY Anio DESC, Mes DESC;
