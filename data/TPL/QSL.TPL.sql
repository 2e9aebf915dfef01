-- QSL managers and cards database of a log.
CREATE TABLE Managers (Callsign VARCHAR(15), Manager VARCHAR(15), Date DATETIME);
