-- Worked-All-Britain award database of a log.
CREATE TABLE WAB (Square VARCHAR(4), Callsign VARCHAR(15), Country VARCHAR(50), Date DATETIME, Band SINGLE);
