-- DXCC award database of a log: the entity list and the worked entities.
CREATE TABLE DXCC (Country VARCHAR(50), Code INTEGER);
CREATE TABLE Worked (Country VARCHAR(50), Callsign VARCHAR(15), Code INTEGER, Date DATETIME, Band SINGLE,
  Mode VARCHAR(10), Confirmed YESNO DEFAULT 0, eConfirmed YESNO DEFAULT 0);
