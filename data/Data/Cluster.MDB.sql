-- Spot database and solar announcements of the cluster windows. Dates are ISO
-- (YYYY-MM-DD) so that they sort and compare as dates.
CREATE TABLE Cluster (Freq INTEGER, Call VARCHAR(20), Info VARCHAR(50), Time VARCHAR(4), Date DATETIME,
  Spotter VARCHAR(20));
CREATE INDEX ClusterDate ON Cluster (Date, Time);
CREATE INDEX ClusterCall ON Cluster (Call);
CREATE INDEX ClusterFreq ON Cluster (Freq);
CREATE TABLE WWV (DATE DATETIME, SFI INTEGER, AIndex INTEGER, KIndex INTEGER, REMARKS VARCHAR(30));
CREATE INDEX WWVDate ON WWV (DATE);
