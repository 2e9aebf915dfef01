-- Grid-square award register of a log: one row per square, band and mode, and
-- the 324 Maidenhead fields (longitude letter first).
-- Made by scripts/gen_award_lists.py; do not edit by hand.
CREATE TABLE Worked (Locator VARCHAR(4), Callsign VARCHAR(15), "Date" DATETIME, Band DOUBLE, Mode VARCHAR(12), Prop VARCHAR(6),
  Confirmed YESNO DEFAULT 0, Field VARCHAR(2), eConfirmed YESNO DEFAULT 0);
CREATE INDEX Worked_Locator ON Worked (Locator);
CREATE INDEX Worked_Field ON Worked (Field);
CREATE TABLE fields (field VARCHAR(2) PRIMARY KEY);
INSERT INTO fields (field) VALUES ('AA'), ('AB'), ('AC'), ('AD'), ('AE'), ('AF'), ('AG'), ('AH'), ('AI'), ('AJ'), ('AK'), ('AL'), ('AM'), ('AN'), ('AO'), ('AP'), ('AQ'), ('AR');
INSERT INTO fields (field) VALUES ('BA'), ('BB'), ('BC'), ('BD'), ('BE'), ('BF'), ('BG'), ('BH'), ('BI'), ('BJ'), ('BK'), ('BL'), ('BM'), ('BN'), ('BO'), ('BP'), ('BQ'), ('BR');
INSERT INTO fields (field) VALUES ('CA'), ('CB'), ('CC'), ('CD'), ('CE'), ('CF'), ('CG'), ('CH'), ('CI'), ('CJ'), ('CK'), ('CL'), ('CM'), ('CN'), ('CO'), ('CP'), ('CQ'), ('CR');
INSERT INTO fields (field) VALUES ('DA'), ('DB'), ('DC'), ('DD'), ('DE'), ('DF'), ('DG'), ('DH'), ('DI'), ('DJ'), ('DK'), ('DL'), ('DM'), ('DN'), ('DO'), ('DP'), ('DQ'), ('DR');
INSERT INTO fields (field) VALUES ('EA'), ('EB'), ('EC'), ('ED'), ('EE'), ('EF'), ('EG'), ('EH'), ('EI'), ('EJ'), ('EK'), ('EL'), ('EM'), ('EN'), ('EO'), ('EP'), ('EQ'), ('ER');
INSERT INTO fields (field) VALUES ('FA'), ('FB'), ('FC'), ('FD'), ('FE'), ('FF'), ('FG'), ('FH'), ('FI'), ('FJ'), ('FK'), ('FL'), ('FM'), ('FN'), ('FO'), ('FP'), ('FQ'), ('FR');
INSERT INTO fields (field) VALUES ('GA'), ('GB'), ('GC'), ('GD'), ('GE'), ('GF'), ('GG'), ('GH'), ('GI'), ('GJ'), ('GK'), ('GL'), ('GM'), ('GN'), ('GO'), ('GP'), ('GQ'), ('GR');
INSERT INTO fields (field) VALUES ('HA'), ('HB'), ('HC'), ('HD'), ('HE'), ('HF'), ('HG'), ('HH'), ('HI'), ('HJ'), ('HK'), ('HL'), ('HM'), ('HN'), ('HO'), ('HP'), ('HQ'), ('HR');
INSERT INTO fields (field) VALUES ('IA'), ('IB'), ('IC'), ('ID'), ('IE'), ('IF'), ('IG'), ('IH'), ('II'), ('IJ'), ('IK'), ('IL'), ('IM'), ('IN'), ('IO'), ('IP'), ('IQ'), ('IR');
INSERT INTO fields (field) VALUES ('JA'), ('JB'), ('JC'), ('JD'), ('JE'), ('JF'), ('JG'), ('JH'), ('JI'), ('JJ'), ('JK'), ('JL'), ('JM'), ('JN'), ('JO'), ('JP'), ('JQ'), ('JR');
INSERT INTO fields (field) VALUES ('KA'), ('KB'), ('KC'), ('KD'), ('KE'), ('KF'), ('KG'), ('KH'), ('KI'), ('KJ'), ('KK'), ('KL'), ('KM'), ('KN'), ('KO'), ('KP'), ('KQ'), ('KR');
INSERT INTO fields (field) VALUES ('LA'), ('LB'), ('LC'), ('LD'), ('LE'), ('LF'), ('LG'), ('LH'), ('LI'), ('LJ'), ('LK'), ('LL'), ('LM'), ('LN'), ('LO'), ('LP'), ('LQ'), ('LR');
INSERT INTO fields (field) VALUES ('MA'), ('MB'), ('MC'), ('MD'), ('ME'), ('MF'), ('MG'), ('MH'), ('MI'), ('MJ'), ('MK'), ('ML'), ('MM'), ('MN'), ('MO'), ('MP'), ('MQ'), ('MR');
INSERT INTO fields (field) VALUES ('NA'), ('NB'), ('NC'), ('ND'), ('NE'), ('NF'), ('NG'), ('NH'), ('NI'), ('NJ'), ('NK'), ('NL'), ('NM'), ('NN'), ('NO'), ('NP'), ('NQ'), ('NR');
INSERT INTO fields (field) VALUES ('OA'), ('OB'), ('OC'), ('OD'), ('OE'), ('OF'), ('OG'), ('OH'), ('OI'), ('OJ'), ('OK'), ('OL'), ('OM'), ('ON'), ('OO'), ('OP'), ('OQ'), ('OR');
INSERT INTO fields (field) VALUES ('PA'), ('PB'), ('PC'), ('PD'), ('PE'), ('PF'), ('PG'), ('PH'), ('PI'), ('PJ'), ('PK'), ('PL'), ('PM'), ('PN'), ('PO'), ('PP'), ('PQ'), ('PR');
INSERT INTO fields (field) VALUES ('QA'), ('QB'), ('QC'), ('QD'), ('QE'), ('QF'), ('QG'), ('QH'), ('QI'), ('QJ'), ('QK'), ('QL'), ('QM'), ('QN'), ('QO'), ('QP'), ('QQ'), ('QR');
INSERT INTO fields (field) VALUES ('RA'), ('RB'), ('RC'), ('RD'), ('RE'), ('RF'), ('RG'), ('RH'), ('RI'), ('RJ'), ('RK'), ('RL'), ('RM'), ('RN'), ('RO'), ('RP'), ('RQ'), ('RR');
CREATE VIEW ALLFields AS SELECT field FROM fields ORDER BY field;
