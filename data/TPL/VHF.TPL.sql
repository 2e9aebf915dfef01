-- Grid-square award database of a log.
CREATE TABLE Worked (Square VARCHAR(4), Field VARCHAR(2), Callsign VARCHAR(15), Date DATETIME, Band SINGLE,
  Mode VARCHAR(12), Prop VARCHAR(5), Confirmed YESNO DEFAULT 0, eConfirmed YESNO DEFAULT 0);
