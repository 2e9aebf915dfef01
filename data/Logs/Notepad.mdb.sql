-- The note pad of the program folder: one note a day (NP) and the info links
-- kept for callsigns (LINKS). Both start empty; the operator fills them.
CREATE TABLE NP (DATE VARCHAR(20), NOTE TEXT);
CREATE VIEW ALLDATES AS SELECT DATE, NOTE FROM NP ORDER BY DATE;
CREATE TABLE LINKS (Callsign VARCHAR(15) DEFAULT '', Notes VARCHAR(255) DEFAULT '', File VARCHAR(200) DEFAULT '');
CREATE INDEX LinksCallsign ON LINKS (Callsign);
