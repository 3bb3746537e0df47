-- The dashboard's indicators under the numbers its lists name, the chart
-- themes and the colours of the value bands.
INSERT INTO ListaIndicadorMultifinca (IDListaIndicadorMultifinca, Descripcion, Sigla) VALUES
  (23, 'Inventario de hembras adultas (día)', 'INVVL'),
  (25, 'Porcentaje de hembras en producción', 'PVP'),
  (28, 'Porcentaje de hembras adultas preñadas', 'PVPRL'),
  (45, 'Litros por hembra y día (último control)', 'LVD'),
  (47, 'Litros totales por día', 'LTD'),
  (48, 'Edad al destete de hembras (días)', 'EDH'),
  (76, 'Peso al destete de hembras (kg)', 'PDH'),
  (77, 'Edad al destete de machos (días)', 'EDM'),
  (106, 'Peso al destete de machos (kg)', 'PDM'),
  (115, 'Inventario de hembras adultas (mes)', 'INVVC'),
  (134, 'Porcentaje de hembras sin secado en el mes', 'PVPRC'),
  (136, 'Fracción de hembras adultas lactantes', 'PVPA'),
  (149, 'Recuento bacteriano (UFC)', 'UFC'),
  (150, 'Recuento de células somáticas', 'CCSS'),
  (153, 'Proteína promedio de la ración', 'PROTP'),
  (154, 'Energía promedio de la ración', 'ENEP'),
  (156, 'Proteína del último análisis de la ración', 'PROT'),
  (157, 'Energía del último análisis de la ración', 'ENE'),
  (158, 'Calcio promedio', 'CALP'),
  (159, 'Fósforo promedio', 'FOSP'),
  (161, 'Potasio promedio', 'POTP'),
  (168, 'Calcio del último análisis mineral', 'CAL'),
  (172, 'Fósforo del último análisis mineral', 'FOS'),
  (173, 'Potasio del último análisis mineral', 'POT'),
  (174, 'Aforo promedio', 'AFOP'),
  (175, 'Capacidad de carga promedio por hectárea', 'CCP'),
  (176, 'Aforo del último análisis', 'AFO'),
  (177, 'Capacidad de carga por hectárea del último análisis', 'CC'),
  (178, 'Kg de CO2 por litro de leche (promedio)', 'KCO2LP'),
  (179, 'Kg de CO2 por kg de carne (promedio)', 'KCO2CP'),
  (180, 'Kg de CO2 por litro de leche (último)', 'KCO2L'),
  (181, 'Kg de CO2 por kg de carne (último)', 'KCO2C'),
  (182, 'Edad a la concepción de primalas (meses)', 'ECN'),
  (183, 'Intervalo parto-concepción (días)', 'IPC'),
  (184, 'Porcentaje de abortos y mortinatos', 'PA+M'),
  (185, 'Tasa de descarte de hembras adultas', 'TD');

INSERT INTO ChartTema (IDChartTema, Nombre) VALUES
  (1, 'Claro'), (2, 'Oscuro'), (3, 'Campo'), (4, 'Océano');

INSERT INTO Color (IDColor, Color, Nombre) VALUES
  (1, 13840175, 'Rojo'), (2, 16750592, 'Naranja'), (3, 16771899, 'Amarillo'),
  (4, 5025616, 'Verde'), (5, 2201331, 'Azul'), (6, 10233776, 'Gris');
