-- QSL register of a log: the cards received and the QSL managers.
-- Made by scripts/gen_award_lists.py; do not edit by hand.
CREATE TABLE QSLCards (No INTEGER PRIMARY KEY, Country VARCHAR(50), Callsign VARCHAR(15), "Date" DATETIME, Band DOUBLE,
  Mode VARCHAR(12), Locator VARCHAR(8), State VARCHAR(2), County VARCHAR(50), IOTA VARCHAR(6), Member VARCHAR(30),
  CQZ VARCHAR(4), ITUZ VARCHAR(4));
CREATE INDEX QSLCards_Callsign ON QSLCards (Callsign);
CREATE TABLE Manager (DX VARCHAR(15), Manager VARCHAR(15), Address VARCHAR(255), G_BUR YESNO DEFAULT 0, G_DIR YESNO DEFAULT 0,
  Updated DATETIME);
CREATE INDEX Manager_DX ON Manager (DX);
CREATE VIEW ShowManager AS SELECT DX, Manager, Address, G_BUR, G_DIR, Updated FROM Manager;
CREATE VIEW showall AS SELECT Country, Callsign, "Date", Band, Mode, Locator, State, County, IOTA, Member, CQZ, ITUZ, No
  FROM QSLCards ORDER BY No;
