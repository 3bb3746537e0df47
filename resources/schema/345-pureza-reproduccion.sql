-- The reports by breed purity: one row per animal with its stay as the report
-- views take it and its breed composition (slots 1 to 4). Of two
-- compositions of one animal the first stored counts.
CREATE VIEW vw_Genetica AS
SELECT v.IDAnimal AS IDAnimal,
       v.FechaEntrada AS FechaEntrada,
       v.FechaSalida AS FechaSalida,
       r.IDRaza1 AS IDRaza1, r.Num1 AS Num1, r.Den1 AS Den1,
       r.IDRaza2 AS IDRaza2, r.Num2 AS Num2, r.Den2 AS Den2,
       r.IDRaza3 AS IDRaza3, r.Num3 AS Num3, r.Den3 AS Den3,
       r.IDRaza4 AS IDRaza4, r.Num4 AS Num4, r.Den4 AS Den4
FROM vw_InformePorTiempo v
LEFT JOIN RazaAnimales r
  ON r.rowid = (SELECT MIN(x.rowid) FROM RazaAnimales x WHERE x.IDAnimal = v.IDAnimal);
