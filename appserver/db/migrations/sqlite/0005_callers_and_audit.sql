-- Basket line numbers are never given out again: a stale change names a line that is
-- gone, never another dealer's new one. The sequence starts past every number used so far,
-- the lines already ordered included.
CREATE TABLE basket_lines (
  sirano    INTEGER PRIMARY KEY AUTOINCREMENT,
  carino    INTEGER NOT NULL REFERENCES customers(carino),
  stokno    INTEGER NOT NULL REFERENCES parts(stokno),
  barkod    TEXT NOT NULL DEFAULT '',
  stokadi   TEXT NOT NULL DEFAULT '',
  miktar    REAL NOT NULL,
  kdv       REAL NOT NULL,
  fiyat     REAL NOT NULL,
  ind1      REAL NOT NULL DEFAULT 0,
  ind2      REAL NOT NULL DEFAULT 0,
  ind3      REAL NOT NULL DEFAULT 0,
  ind4      REAL NOT NULL DEFAULT 0,
  verenid   INTEGER NOT NULL DEFAULT 0,
  k         INTEGER NOT NULL DEFAULT 0,
  secim     INTEGER NOT NULL DEFAULT 1,
  tarih     REAL NOT NULL,
  tutar          REAL NOT NULL DEFAULT 0,
  net_birim      REAL NOT NULL DEFAULT 0,
  net_tutar      REAL NOT NULL DEFAULT 0,
  indirim_tutar  REAL NOT NULL DEFAULT 0,
  vergi_tutari   REAL NOT NULL DEFAULT 0
);
INSERT INTO basket_lines SELECT * FROM basket;
DROP TABLE basket;
ALTER TABLE basket_lines RENAME TO basket;
CREATE INDEX basket_carino ON basket(carino);
DELETE FROM sqlite_sequence WHERE name = 'basket';
INSERT INTO sqlite_sequence (name, seq) VALUES ('basket', MAX(
  COALESCE((SELECT MAX(sirano) FROM basket), 0),
  COALESCE((SELECT MAX(sepet_sirano) FROM order_lines), 0)));

-- Who authenticated from which address, and when: calls that carry only a customer or a
-- document number answer for the customers those users may see.
CREATE TABLE caller_addresses (
  address      TEXT NOT NULL,
  user_sirano  INTEGER NOT NULL REFERENCES users(sirano),
  seen         REAL NOT NULL,
  PRIMARY KEY (address, user_sirano)
) WITHOUT ROWID;

-- Workstation look-ups that found nothing, per address, for the rate limit.
CREATE TABLE failed_lookups (
  address  TEXT NOT NULL,
  tarih    REAL NOT NULL
);
CREATE INDEX failed_lookups_address ON failed_lookups(address, tarih);

-- Every write: who, what, from where (--list-audit).
CREATE TABLE audit (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  tarih        REAL NOT NULL,
  address      TEXT NOT NULL,
  user_sirano  INTEGER NOT NULL DEFAULT 0,
  method       TEXT NOT NULL,
  detail       TEXT NOT NULL DEFAULT ''
);

-- The demo payment page's confirmations waiting for "Ödemeyi Onayla", in the database so
-- that any server process of a deployment can take the confirmation (a token is used once).
CREATE TABLE payment_tokens (
  token    TEXT PRIMARY KEY,
  carino   INTEGER NOT NULL REFERENCES customers(carino),
  kurus    INTEGER NOT NULL,
  kart     TEXT NOT NULL,      -- masked
  sube     TEXT NOT NULL,
  created  INTEGER NOT NULL    -- seconds since 1970, UTC
) WITHOUT ROWID;
