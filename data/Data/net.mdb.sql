-- Telnet cluster sites. Passwords are kept in the program's secret store, keyed
-- by site name; the LoginPass column stays for the file layout and is left empty.
CREATE TABLE Sites (Site VARCHAR(50), Address VARCHAR(100), Port INTEGER, LoginPass VARCHAR(50),
  Location VARCHAR(50), Cont VARCHAR(4), Comments VARCHAR(100));
CREATE INDEX SitesSite ON Sites (Site);
INSERT INTO Sites VALUES ('GB7DJK', 'gb7djk.dxcluster.net', 7300, '', 'Kent, England', 'EU', 'DXSpider');
INSERT INTO Sites VALUES ('W3LPL', 'w3lpl.net', 7373, '', 'Maryland, USA', 'NA', 'AR-Cluster');
INSERT INTO Sites VALUES ('VE7CC', 'dxc.ve7cc.net', 23, '', 'British Columbia, Canada', 'NA', 'CC Cluster');
