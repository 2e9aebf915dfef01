-- The empty beacon database: a missing or old Data/BEACON.MDB is made from it
-- at start-up and filled from the next shipped beacon list.
CREATE TABLE FREQ (ID INTEGER PRIMARY KEY, Callsign VARCHAR(15), Freq DOUBLE, DXCC VARCHAR(10), QRA VARCHAR(8),
  Info VARCHAR(100), Mode VARCHAR(10), Ant VARCHAR(20), Pwr VARCHAR(10), QTF VARCHAR(10), Continent VARCHAR(2),
  Last_Heard VARCHAR(10), Service VARCHAR(10), QRV YESNO DEFAULT 0, Last_Updated VARCHAR(10));
CREATE INDEX FREQ_Callsign ON FREQ (Callsign);
CREATE TABLE HEARD (B_ID INTEGER, B_Heard YESNO DEFAULT 0, B_Date_Heard VARCHAR(16));
