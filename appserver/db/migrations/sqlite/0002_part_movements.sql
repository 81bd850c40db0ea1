-- Movements of parts on documents the server keeps apart from the account's invoices (the
-- demo fills it for every part of its catalogue); StokHareketVer lists both.
CREATE TABLE part_movements (
  id          INTEGER PRIMARY KEY,
  carino      INTEGER NOT NULL REFERENCES customers(carino),
  stokno      INTEGER NOT NULL REFERENCES parts(stokno),
  tarih       REAL NOT NULL,
  tip         TEXT NOT NULL,
  belge_no    TEXT NOT NULL,
  miktar      REAL NOT NULL,
  fiyat       REAL NOT NULL,
  ind1        REAL NOT NULL DEFAULT 0,
  ind2        REAL NOT NULL DEFAULT 0,
  kdv         REAL NOT NULL,
  tutar       REAL NOT NULL,
  indirim     REAL NOT NULL,
  net_tutar   REAL NOT NULL,
  vergi       REAL NOT NULL,
  vade_gun    INTEGER NOT NULL DEFAULT 0,
  satici_adi  TEXT NOT NULL DEFAULT ''
);
CREATE INDEX part_movements_key ON part_movements(carino, stokno);
