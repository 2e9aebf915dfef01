-- The beacon database: the beacons of the NCDXF/IBP network, each on its five
-- frequencies, and the operator's marks of beacons heard. Dates are ISO text;
-- Service holds the service code the beacon window filters on (BCNHF20, BCN6, ...).
CREATE TABLE FREQ (ID INTEGER PRIMARY KEY, Callsign VARCHAR(15), Freq DOUBLE, DXCC VARCHAR(10), QRA VARCHAR(8),
  Info VARCHAR(100), Mode VARCHAR(10), Ant VARCHAR(20), Pwr VARCHAR(10), QTF VARCHAR(10), Continent VARCHAR(2),
  Last_Heard VARCHAR(10), Service VARCHAR(10), QRV YESNO DEFAULT 0, Last_Updated VARCHAR(10));
CREATE INDEX FREQ_Callsign ON FREQ (Callsign);
CREATE TABLE HEARD (B_ID INTEGER, B_Heard YESNO DEFAULT 0, B_Date_Heard VARCHAR(16));
CREATE TABLE NCDXF (Callsign VARCHAR(15), Country VARCHAR(10), QRA VARCHAR(8), Continent VARCHAR(2), Info VARCHAR(100));
INSERT INTO NCDXF VALUES
  ('4U1UN', 'K', 'FN30as', 'NA', 'United Nations, New York'),
  ('VE8AT', 'VE', 'EQ79ax', 'NA', 'Eureka, Nunavut'),
  ('W6WX', 'K', 'CM97bd', 'NA', 'Mt. Umunhum, California'),
  ('KH6RS', 'KH6', 'BL10ts', 'OC', 'Maui, Hawaii'),
  ('ZL6B', 'ZL', 'RE78tw', 'OC', 'Masterton, New Zealand'),
  ('VK6RBP', 'VK', 'OF87av', 'OC', 'Rolystone, Western Australia'),
  ('JA2IGY', 'JA', 'PM84jk', 'AS', 'Mt. Asama, Japan'),
  ('RR9O', 'UA9', 'NO14kx', 'AS', 'Novosibirsk, Russia'),
  ('VR2B', 'VR', 'OL72bg', 'AS', 'Hong Kong'),
  ('4S7B', '4S', 'MJ96wv', 'AS', 'Colombo, Sri Lanka'),
  ('ZS6DN', 'ZS', 'KG33xi', 'AF', 'Pretoria, South Africa'),
  ('5Z4B', '5Z', 'KI88hr', 'AF', 'Kiambu, Kenya'),
  ('4X6TU', '4X', 'KM72jb', 'AS', 'Tel Aviv, Israel'),
  ('OH2B', 'OH', 'KP20eh', 'EU', 'Lohja, Finland'),
  ('CS3B', 'CT3', 'IM12jt', 'AF', 'Santo da Serra, Madeira'),
  ('LU4AA', 'LU', 'GF05tj', 'SA', 'Buenos Aires, Argentina'),
  ('OA4B', 'OA', 'FH17mw', 'SA', 'Lima, Peru'),
  ('YV5B', 'YV', 'FJ69cc', 'SA', 'Caracas, Venezuela');
INSERT INTO FREQ (Callsign, Freq, DXCC, QRA, Info, Mode, Ant, Pwr, Continent, Service, QRV)
  SELECT NCDXF.Callsign, f.Freq, NCDXF.Country, NCDXF.QRA, 'NCDXF/IBP ' || NCDXF.Info, 'CW', 'Vertical', '100W',
    NCDXF.Continent, f.Service, -1
  FROM NCDXF, (SELECT 14.100 AS Freq, 'BCNHF20' AS Service UNION ALL SELECT 18.110, 'BCNHF17'
               UNION ALL SELECT 21.150, 'BCNHF15' UNION ALL SELECT 24.930, 'BCNHF12' UNION ALL SELECT 28.200, 'BCN10') AS f
  ORDER BY f.Freq, NCDXF.rowid;
DROP TABLE NCDXF;
