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
