-- Island awards (IIA, USI, IOSA, IOCA) database of a log.
CREATE TABLE Worked (Award VARCHAR(4), Ref VARCHAR(10), Callsign VARCHAR(15), Date DATETIME, Band SINGLE,
  Mode VARCHAR(12), Confirmed YESNO DEFAULT 0);
