-- US counties and WAS award database of a log.
CREATE TABLE Worked (County VARCHAR(50), State VARCHAR(2), Callsign VARCHAR(15), Date DATETIME, Band SINGLE,
  Mode VARCHAR(12), Confirmed YESNO DEFAULT 0, eConfirmed YESNO DEFAULT 0);
CREATE TABLE STATES (State VARCHAR(2), Name VARCHAR(30), Callsign VARCHAR(15), Date DATETIME, Band SINGLE,
  Mode VARCHAR(12), Confirmed YESNO DEFAULT 0, eConfirmed YESNO DEFAULT 0);
