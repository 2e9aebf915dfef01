-- WAE award database of a log (regions are entity number + 1000).
CREATE TABLE Worked (Country VARCHAR(50), Code INTEGER, Callsign VARCHAR(15), Date DATETIME, Band SINGLE,
  Mode VARCHAR(10), Confirmed YESNO DEFAULT 0);
