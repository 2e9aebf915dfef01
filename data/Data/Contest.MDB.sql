-- The contests the Cabrillo export lists and the header lines of each. Header
-- captions are Cabrillo 3 tags with the usual single-operator values; the
-- operator edits the generated header before exporting.
CREATE TABLE CONTESTS (CONTEST VARCHAR(50), SUPPORTED YESNO DEFAULT 0);
CREATE TABLE HEADERS (Contest VARCHAR(50), ListORDER INTEGER, Caption VARCHAR(255));
CREATE INDEX HeadersContest ON HEADERS (Contest, ListORDER);

INSERT INTO CONTESTS (CONTEST, SUPPORTED) VALUES
  ('Standard', -1),
  ('AP-SPRINT', -1), ('ARRL-10', -1), ('ARRL-VHF-SEP', -1), ('ARRL/CQ', -1),
  ('BARTG-RTTY', -1), ('CQ-VHF', -1), ('CQ-WPX-RTTY', -1), ('CQ-WW-CW', -1), ('CQ-WW-SSB', -1),
  ('IARU', -1), ('JARTS-WW-RTTY', -1), ('JIDX-CW', -1), ('MI-QSO-PARTY', -1), ('NEQP', -1),
  ('NOT SPECIFIC', -1), ('NRRL_FYLKESTEST', -1), ('OCEANIA-DX-CW', -1),
  ('RSGB-160', -1), ('RSGB-21/28-CW', -1), ('RSGB-21/28-SSB', -1), ('RSGB-80M-CC', -1),
  ('RSGB-AFS-CW', -1), ('RSGB-AFS-SSB', -1), ('RSGB-CLUB-CALLS', -1), ('RSGB-COMMONWEALTH', -1),
  ('RSGB-IOTA', -1), ('RSGB-LOW-POWER', -1), ('RSGB-NFD', -1), ('RSGB-SSB-FD', -1),
  ('STEW-PERRY', -1), ('TMC-RTTY', -1), ('VHF-NO-SERIAL', -1), ('VHF_DX_REPORT', -1),
  ('WW-DIGI', -1), ('WW-DIGI-DX', -1);

INSERT INTO HEADERS (Contest, ListORDER, Caption) VALUES
  ('Standard', 1, 'CALLSIGN:'),
  ('Standard', 2, 'CATEGORY-OPERATOR: SINGLE-OP'),
  ('Standard', 3, 'CATEGORY-ASSISTED: NON-ASSISTED'),
  ('Standard', 4, 'CATEGORY-BAND: ALL'),
  ('Standard', 5, 'CATEGORY-MODE: MIXED'),
  ('Standard', 6, 'CATEGORY-POWER: HIGH'),
  ('Standard', 7, 'CATEGORY-STATION: FIXED'),
  ('Standard', 8, 'CATEGORY-TRANSMITTER: ONE'),
  ('Standard', 9, 'CLAIMED-SCORE:'),
  ('Standard', 10, 'CLUB:'),
  ('Standard', 11, 'LOCATION:'),
  ('Standard', 12, 'NAME:'),
  ('Standard', 13, 'ADDRESS:'),
  ('Standard', 14, 'ADDRESS-CITY:'),
  ('Standard', 15, 'ADDRESS-POSTALCODE:'),
  ('Standard', 16, 'ADDRESS-COUNTRY:'),
  ('Standard', 17, 'EMAIL:'),
  ('Standard', 18, 'OPERATORS:'),
  ('Standard', 19, 'SOAPBOX:');

-- Every listed contest starts from the standard lines; the VHF DX report is a
-- plain list and has no header.
INSERT INTO HEADERS (Contest, ListORDER, Caption)
  SELECT c.CONTEST, h.ListORDER, h.Caption FROM CONTESTS c CROSS JOIN HEADERS h
  WHERE h.Contest = 'Standard' AND c.CONTEST NOT IN ('Standard', 'VHF_DX_REPORT');

UPDATE HEADERS SET Caption = 'CATEGORY-MODE: CW'
  WHERE Caption = 'CATEGORY-MODE: MIXED' AND (Contest LIKE '%-CW' OR Contest IN ('RSGB-80M-CC', 'STEW-PERRY'));
UPDATE HEADERS SET Caption = 'CATEGORY-MODE: SSB'
  WHERE Caption = 'CATEGORY-MODE: MIXED' AND (Contest LIKE '%-SSB' OR Contest = 'RSGB-SSB-FD');
UPDATE HEADERS SET Caption = 'CATEGORY-MODE: RTTY'
  WHERE Caption = 'CATEGORY-MODE: MIXED' AND Contest LIKE '%RTTY%';
UPDATE HEADERS SET Caption = 'CATEGORY-MODE: DIGI'
  WHERE Caption = 'CATEGORY-MODE: MIXED' AND Contest LIKE 'WW-DIGI%';
UPDATE HEADERS SET Caption = 'CATEGORY-POWER: LOW'
  WHERE Caption = 'CATEGORY-POWER: HIGH' AND Contest = 'RSGB-LOW-POWER';
UPDATE HEADERS SET Caption = 'CATEGORY-STATION: PORTABLE'
  WHERE Caption = 'CATEGORY-STATION: FIXED' AND Contest IN ('RSGB-NFD', 'RSGB-SSB-FD');
-- Contests scored by locator name the station's square.
INSERT INTO HEADERS (Contest, ListORDER, Caption)
  SELECT CONTEST, 11, 'GRID-LOCATOR:' FROM CONTESTS
  WHERE CONTEST IN ('CQ-VHF', 'ARRL-VHF-SEP', 'STEW-PERRY', 'VHF-NO-SERIAL', 'TMC-RTTY', 'WW-DIGI', 'WW-DIGI-DX');
UPDATE HEADERS SET ListORDER = ListORDER + 1
  WHERE ListORDER >= 11 AND Caption <> 'GRID-LOCATOR:'
    AND Contest IN ('CQ-VHF', 'ARRL-VHF-SEP', 'STEW-PERRY', 'VHF-NO-SERIAL', 'TMC-RTTY', 'WW-DIGI', 'WW-DIGI-DX');
