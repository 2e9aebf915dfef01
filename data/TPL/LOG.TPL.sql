-- The empty log database: log tables are added by the program.
PRAGMA user_version = 1;
