-- WAB award register of a log: one row per map square and station, and the
-- books of callsigns.
-- Made by scripts/gen_award_lists.py; do not edit by hand.
CREATE TABLE WAB (Area VARCHAR(4), Callsign VARCHAR(15), County VARCHAR(10), "Date" DATETIME, Band DOUBLE, Book VARCHAR(10));
CREATE INDEX WAB_Area ON WAB (Area);
CREATE TABLE Books (Callsign VARCHAR(15), Book VARCHAR(10), Issued DATETIME);
CREATE VIEW AllFields AS SELECT Area, Callsign, County, "Date", Band, Book FROM WAB;
