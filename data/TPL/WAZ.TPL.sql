-- WAZ award database of a log.
CREATE TABLE WAZWorked (Zone INTEGER, Callsign VARCHAR(15), Date DATETIME, Band SINGLE, Mode VARCHAR(10),
  Confirmed YESNO DEFAULT 0, eConfirmed YESNO DEFAULT 0);
