-- The remote log database's log table, for a PostgreSQL server the station's
-- computers share: psql -d <database> -v log=LOG -f REMOTE.pgsql
-- (one table per log; every computer copies each saved QSO into it).
CREATE TABLE IF NOT EXISTS public.:"log" (
  callsign  VARCHAR(15),
  date      VARCHAR(10),
  stime     VARCHAR(4),
  etime     VARCHAR(4),
  band      REAL,
  mode      VARCHAR(10),
  pwr       VARCHAR(4),
  reportout VARCHAR(9),
  reportin  VARCHAR(9),
  remarks   VARCHAR(64),
  "user"    VARCHAR(30),
  qslin     VARCHAR(15),
  qslout    VARCHAR(15),
  prop      VARCHAR(5),
  code      INTEGER,
  qsono     INTEGER GENERATED ALWAYS AS IDENTITY PRIMARY KEY
);
