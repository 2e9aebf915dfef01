-- IOTA award database of a log (multi-band): the reference list, the worked
-- references and the version of the list.
CREATE TABLE IOTA (Ref VARCHAR(6), Name VARCHAR(100));
CREATE INDEX REF ON IOTA (Ref);
CREATE TABLE Worked (Ref VARCHAR(6), Callsign VARCHAR(15), Date DATETIME, Band SINGLE, Mode VARCHAR(12),
  Confirmed YESNO DEFAULT 0, eConfirmed YESNO DEFAULT 0);
CREATE TABLE VERSION (DatabaseVersion VARCHAR(20), LastUpdated VARCHAR(20));
INSERT INTO VERSION (DatabaseVersion, LastUpdated) VALUES ('1', '2026-01-01');
