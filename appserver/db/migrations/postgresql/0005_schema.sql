-- The application server's schema on PostgreSQL, as the SQLite migrations up to version 5
-- leave it: money and day counts as double precision, ids as bigint, the folded search
-- text under a trigram index (pg_trgm), and the functions the queries call, computing
-- what the server's own C++ computes on SQLite (tst_storage compares the two).

CREATE EXTENSION IF NOT EXISTS pg_trgm;

-- Texts in the Turkish alphabet's order (C, Ç, D ... I, İ ... S, Ş), case folded.
CREATE COLLATION turkce (provider = icu, locale = 'tr-TR-u-ks-level2');

-- An amount to the cent, half away from zero, as its 15-digit decimal text reads
-- (the float's numeric conversion takes 15 significant digits).
CREATE FUNCTION round2(value double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
  SELECT CASE WHEN value = 'NaN' OR abs(value) >= 1e15 THEN value
              ELSE round(value::numeric, 2)::double precision END
$$;

CREATE FUNCTION discounted(amount double precision, rate double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN rate > 0 THEN amount - amount * rate / 100 ELSE amount END
$$;

-- A price after four successive discounts, to the cent.
CREATE FUNCTION net4(price double precision, ind1 double precision, ind2 double precision,
                     ind3 double precision, ind4 double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT round2(discounted(discounted(discounted(discounted(price, ind1), ind2), ind3), ind4))
$$;

-- A rate as six significant digits without trailing zeros ("10", "2.5", "33.3333").
CREATE FUNCTION rate_text(rate double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
  SELECT CASE WHEN rate >= 1e-4 AND rate < 1e6
              THEN trim_scale(round(rate::numeric, 5 - floor(log(rate::numeric))::int))::text
              ELSE rate::text END
$$;

-- The discounts given, joined by '+' ("10+5").
CREATE FUNCTION indirimyazi(ind1 double precision, ind2 double precision, ind3 double precision,
                            ind4 double precision) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT COALESCE(array_to_string(ARRAY(SELECT rate_text(r) FROM unnest(ARRAY[ind1, ind2, ind3, ind4])
                                                WITH ORDINALITY AS u(r, i)
                                        WHERE r > 0 ORDER BY i), '+'), '')
$$;

-- The search's folding: Turkish letters to their plain upper-case Latin ones, the rest to
-- their upper case letter by letter (ß stays), which needs a UTF-8 character type.
DO $$ BEGIN
  IF upper('é') <> 'É' THEN
    RAISE EXCEPTION 'the database needs a UTF-8 character type (LC_CTYPE C.UTF-8, for example)';
  END IF;
END $$;
CREATE FUNCTION fold(text text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
  SELECT upper(translate(text, 'İıiIŞşĞğÜüÖöÇç', 'IIIISSGGUUOOCC'))
$$;

-- The time of day of a day count as "HH:mm" ('' outside the years 100 to 9999).
CREATE FUNCTION saat(days double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
  SELECT CASE WHEN days = 'NaN' OR days < -657434 OR days >= 2958466 THEN ''
              ELSE lpad((ms / 3600000)::text, 2, '0') || ':' || lpad((ms % 3600000 / 60000)::text, 2, '0') END
  FROM (SELECT floor(abs(days - trunc(days)) * 86400000 + 0.5)::bigint % 86400000 AS ms) AS m
$$;

-- Ids given explicitly (the demo's data, an administrator's) leave the identity sequences
-- behind; this moves each past its column's highest value.
CREATE FUNCTION sync_identities() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  c record;
BEGIN
  FOR c IN SELECT table_name, column_name FROM information_schema.columns
           WHERE table_schema = current_schema() AND is_identity = 'YES' LOOP
    EXECUTE format('SELECT setval(pg_get_serial_sequence(%L, %L), COALESCE((SELECT MAX(%I) FROM %I), 0) + 1, false)',
                   c.table_name, c.column_name, c.column_name, c.table_name);
  END LOOP;
END
$$;

CREATE TABLE salesreps (
  satici_no   BIGINT PRIMARY KEY,
  adi         TEXT NOT NULL,
  mail        TEXT NOT NULL DEFAULT '',
  telefon     TEXT NOT NULL DEFAULT ''
);

CREATE TABLE customers (
  carino         BIGINT PRIMARY KEY,
  carikod        TEXT NOT NULL UNIQUE,
  adi            TEXT NOT NULL,
  tip            BIGINT NOT NULL,          -- 1, 2 sales representative kinds; 3, 4 dealer kinds
  satici_no      BIGINT REFERENCES salesreps(satici_no),
  adres1         TEXT NOT NULL DEFAULT '',
  adres2         TEXT NOT NULL DEFAULT '',
  ilce           TEXT NOT NULL DEFAULT '',
  sehir          TEXT NOT NULL DEFAULT '',
  ulke           TEXT NOT NULL DEFAULT 'TÜRKİYE',
  tel1           TEXT NOT NULL DEFAULT '',
  tel2           TEXT NOT NULL DEFAULT '',
  gsm            TEXT NOT NULL DEFAULT '',
  fax1           TEXT NOT NULL DEFAULT '',
  fax2           TEXT NOT NULL DEFAULT '',
  email          TEXT NOT NULL DEFAULT '',
  vergi_dairesi  TEXT NOT NULL DEFAULT '',
  vergi_no       TEXT NOT NULL DEFAULT '',
  yetkili        TEXT NOT NULL DEFAULT '',
  ana_grup       TEXT NOT NULL DEFAULT '',
  alt_grup       TEXT NOT NULL DEFAULT '',
  ozel_kod       TEXT NOT NULL DEFAULT '',
  vade_gun       BIGINT NOT NULL DEFAULT 60,
  kargo_firma_id BIGINT                    -- the customer's usual carrier
);

-- The customer's conditions: four successive discounts, per brand ('' = every brand).
CREATE TABLE customer_discounts (
  carino  BIGINT NOT NULL REFERENCES customers(carino),
  marka   TEXT NOT NULL DEFAULT '',
  ind1    DOUBLE PRECISION NOT NULL DEFAULT 0,
  ind2    DOUBLE PRECISION NOT NULL DEFAULT 0,
  ind3    DOUBLE PRECISION NOT NULL DEFAULT 0,
  ind4    DOUBLE PRECISION NOT NULL DEFAULT 0,
  PRIMARY KEY (carino, marka)
);

CREATE TABLE users (
  sirano        BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  adi           TEXT NOT NULL UNIQUE,
  sifre         TEXT NOT NULL,
  mail          TEXT NOT NULL DEFAULT '',
  carino        BIGINT NOT NULL REFERENCES customers(carino),
  aktif         BIGINT NOT NULL DEFAULT 1
);

CREATE TABLE workstations (
  bilgisayarid  TEXT PRIMARY KEY,
  user_sirano   BIGINT NOT NULL REFERENCES users(sirano)
);

CREATE TABLE parts (
  stokno          BIGINT PRIMARY KEY,
  kod             TEXT NOT NULL,
  barkod          TEXT NOT NULL DEFAULT '',   -- the part code dealers know ("Barkod")
  barkod_no       TEXT NOT NULL DEFAULT '',   -- the EAN barcode
  adi             TEXT NOT NULL,
  adi2            TEXT NOT NULL DEFAULT '',
  marka           TEXT NOT NULL DEFAULT '',
  model           TEXT NOT NULL DEFAULT '',
  finish_kod      TEXT NOT NULL DEFAULT '',
  oem1            TEXT NOT NULL DEFAULT '',
  oem2            TEXT NOT NULL DEFAULT '',
  oem3            TEXT NOT NULL DEFAULT '',
  oem4            TEXT NOT NULL DEFAULT '',
  uretici_kod     TEXT NOT NULL DEFAULT '',
  dp_kod          TEXT NOT NULL DEFAULT '',
  p_kod           TEXT NOT NULL DEFAULT '',
  ozel_kod        TEXT NOT NULL DEFAULT '',
  departman       TEXT NOT NULL DEFAULT '',
  ana_grup        TEXT NOT NULL DEFAULT '',
  alt_grup        TEXT NOT NULL DEFAULT '',
  birim           TEXT NOT NULL DEFAULT 'ADET',
  kdv             DOUBLE PRECISION NOT NULL DEFAULT 20,
  liste_fiyat     DOUBLE PRECISION NOT NULL DEFAULT 0,
  kampanya_fiyat  DOUBLE PRECISION NOT NULL DEFAULT 0,
  yeni            BIGINT NOT NULL DEFAULT 0,
  kampanyali      BIGINT NOT NULL DEFAULT 0,
  yeni_tarih      DOUBLE PRECISION,
  koli_adedi      BIGINT NOT NULL DEFAULT 1,
  resim           BIGINT NOT NULL DEFAULT 0,
  arama           TEXT NOT NULL DEFAULT ''    -- folded search text: codes, barcode, OEM numbers, names
);
CREATE INDEX parts_kod ON parts(kod);
CREATE INDEX parts_barkod ON parts(barkod);
CREATE INDEX parts_yeni ON parts(yeni) WHERE yeni = 1;
CREATE INDEX parts_kampanyali ON parts(kampanyali) WHERE kampanyali = 1;
CREATE INDEX parts_arama ON parts USING gin (arama gin_trgm_ops);

-- Stock state: the central warehouse as a code (0 Yok, 1 Var, 2 Telefon Açınız, 3 Yolda,
-- 4 Özel Sipariş, 5 Tedarik Sürecinde) and the four branch warehouses as texts
-- ("VAR", "YOK", "KRİTİK SEVİYE"; the fourth says "KRİTİK").
CREATE TABLE part_stock (
  stokno     BIGINT PRIMARY KEY REFERENCES parts(stokno),
  merkez     BIGINT NOT NULL DEFAULT 0,
  depo1      TEXT NOT NULL DEFAULT 'YOK',
  depo2      TEXT NOT NULL DEFAULT 'YOK',
  depo3      TEXT NOT NULL DEFAULT 'YOK',
  depo4      TEXT NOT NULL DEFAULT 'YOK',
  eldeki     DOUBLE PRECISION NOT NULL DEFAULT 0,      -- on hand
  alinan     DOUBLE PRECISION NOT NULL DEFAULT 0,      -- ordered by customers, not yet shipped
  verilen    DOUBLE PRECISION NOT NULL DEFAULT 0       -- ordered from suppliers
);

CREATE TABLE part_pictures (
  stokno  BIGINT PRIMARY KEY REFERENCES parts(stokno),
  mime    TEXT NOT NULL,
  data    BYTEA NOT NULL
);


CREATE TABLE basket (
  sirano    BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  carino    BIGINT NOT NULL REFERENCES customers(carino),
  stokno    BIGINT NOT NULL REFERENCES parts(stokno),
  barkod    TEXT NOT NULL DEFAULT '',
  stokadi   TEXT NOT NULL DEFAULT '',
  miktar    DOUBLE PRECISION NOT NULL,
  kdv       DOUBLE PRECISION NOT NULL,
  fiyat     DOUBLE PRECISION NOT NULL,
  ind1      DOUBLE PRECISION NOT NULL DEFAULT 0,
  ind2      DOUBLE PRECISION NOT NULL DEFAULT 0,
  ind3      DOUBLE PRECISION NOT NULL DEFAULT 0,
  ind4      DOUBLE PRECISION NOT NULL DEFAULT 0,
  verenid   BIGINT NOT NULL DEFAULT 0,
  k         BIGINT NOT NULL DEFAULT 0,
  secim     BIGINT NOT NULL DEFAULT 1,
  tarih     DOUBLE PRECISION NOT NULL,
  tutar          DOUBLE PRECISION NOT NULL DEFAULT 0,
  net_birim      DOUBLE PRECISION NOT NULL DEFAULT 0,
  net_tutar      DOUBLE PRECISION NOT NULL DEFAULT 0,
  indirim_tutar  DOUBLE PRECISION NOT NULL DEFAULT 0,
  vergi_tutari   DOUBLE PRECISION NOT NULL DEFAULT 0
);
CREATE INDEX basket_carino ON basket(carino);

CREATE TABLE delivery_states (
  id   BIGINT PRIMARY KEY,
  adi  TEXT NOT NULL
);
CREATE TABLE cargo_types (
  id   BIGINT PRIMARY KEY,
  adi  TEXT NOT NULL
);
CREATE TABLE cargo_firms (
  id       BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  tur_id   BIGINT NOT NULL REFERENCES cargo_types(id),
  sira     BIGINT NOT NULL,
  adi      TEXT NOT NULL,
  uyari    TEXT NOT NULL DEFAULT '',
  UNIQUE (tur_id, adi)
);
-- Order states: 1 Alındı, 2 Onaylandı, 3 Görüldü, 4 Parçalı Hazırlandı, 5 Hazırlandı, 6 Sevk Edildi.
CREATE TABLE order_states (
  id   BIGINT PRIMARY KEY,
  adi  TEXT NOT NULL
);

CREATE TABLE orders (
  sirano          BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  carino          BIGINT NOT NULL REFERENCES customers(carino),
  tarih           DOUBLE PRECISION NOT NULL,
  teslim_id       BIGINT,
  kargo_id        BIGINT,
  kargo_firma_id  BIGINT,
  aciklama        TEXT NOT NULL DEFAULT '',
  verenid         BIGINT NOT NULL DEFAULT 0,
  durum           BIGINT NOT NULL DEFAULT 1 REFERENCES order_states(id),
  bizim_mesaj     TEXT NOT NULL DEFAULT '',
  satici_notu     TEXT NOT NULL DEFAULT ''
);
CREATE INDEX orders_carino ON orders(carino);

CREATE TABLE order_lines (
  sirano          BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  siparis_sirano  BIGINT NOT NULL REFERENCES orders(sirano),
  sepet_sirano    BIGINT NOT NULL DEFAULT 0,
  stokno          BIGINT NOT NULL REFERENCES parts(stokno),
  barkod          TEXT NOT NULL DEFAULT '',
  stokadi         TEXT NOT NULL DEFAULT '',
  miktar          DOUBLE PRECISION NOT NULL,
  teslim_miktar   DOUBLE PRECISION NOT NULL DEFAULT 0,
  bakiye          DOUBLE PRECISION NOT NULL DEFAULT 0,     -- open quantity; 0 when delivered in full or closed
  kdv             DOUBLE PRECISION NOT NULL,
  fiyat           DOUBLE PRECISION NOT NULL,
  ind1            DOUBLE PRECISION NOT NULL DEFAULT 0,
  ind2            DOUBLE PRECISION NOT NULL DEFAULT 0,
  ind3            DOUBLE PRECISION NOT NULL DEFAULT 0,
  ind4            DOUBLE PRECISION NOT NULL DEFAULT 0,
  ilk_fiyat       DOUBLE PRECISION NOT NULL DEFAULT 0,
  verenid         BIGINT NOT NULL DEFAULT 0,
  tutar           DOUBLE PRECISION NOT NULL DEFAULT 0,
  net_birim       DOUBLE PRECISION NOT NULL DEFAULT 0,
  net_tutar       DOUBLE PRECISION NOT NULL DEFAULT 0,
  indirim_tutar   DOUBLE PRECISION NOT NULL DEFAULT 0,
  vergi_tutari    DOUBLE PRECISION NOT NULL DEFAULT 0
);
CREATE INDEX order_lines_order ON order_lines(siparis_sirano);
CREATE INDEX order_lines_stock ON order_lines(stokno);

CREATE TABLE statement_entries (
  id        BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  carino    BIGINT NOT NULL REFERENCES customers(carino),
  tarih     DOUBLE PRECISION NOT NULL,
  vade      DOUBLE PRECISION NOT NULL,
  tip       TEXT NOT NULL,
  belge_no  TEXT NOT NULL DEFAULT '',
  idno      BIGINT NOT NULL DEFAULT 0,   -- the invoice or collection behind the entry
  aciklama  TEXT NOT NULL DEFAULT '',
  borc      DOUBLE PRECISION NOT NULL DEFAULT 0,
  alacak    DOUBLE PRECISION NOT NULL DEFAULT 0
);
CREATE INDEX statement_carino ON statement_entries(carino, tarih);

CREATE TABLE invoices (
  idno        BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  carino      BIGINT NOT NULL REFERENCES customers(carino),
  tarih       DOUBLE PRECISION NOT NULL,
  vade_gun    BIGINT NOT NULL,
  belge_no    TEXT NOT NULL,
  tip         TEXT NOT NULL,
  satici_adi  TEXT NOT NULL DEFAULT '',
  irsaliye_no TEXT NOT NULL DEFAULT '',
  siparis_no  TEXT NOT NULL DEFAULT '',
  aciklama    TEXT NOT NULL DEFAULT '',
  ara_toplam  DOUBLE PRECISION NOT NULL DEFAULT 0,
  iskonto     DOUBLE PRECISION NOT NULL DEFAULT 0,
  kdv_tutar   DOUBLE PRECISION NOT NULL DEFAULT 0,
  genel_toplam DOUBLE PRECISION NOT NULL DEFAULT 0
);
CREATE TABLE invoice_lines (
  id        BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  idno      BIGINT NOT NULL REFERENCES invoices(idno),
  stokno    BIGINT NOT NULL REFERENCES parts(stokno),
  miktar    DOUBLE PRECISION NOT NULL,
  fiyat     DOUBLE PRECISION NOT NULL,
  ind1      DOUBLE PRECISION NOT NULL DEFAULT 0,
  ind2      DOUBLE PRECISION NOT NULL DEFAULT 0,
  kdv       DOUBLE PRECISION NOT NULL,
  tutar     DOUBLE PRECISION NOT NULL,             -- gross
  indirim   DOUBLE PRECISION NOT NULL,             -- discount amount
  net_tutar DOUBLE PRECISION NOT NULL,
  vergi     DOUBLE PRECISION NOT NULL
);
CREATE INDEX invoice_lines_idno ON invoice_lines(idno);
CREATE INDEX invoice_lines_stock ON invoice_lines(stokno);

CREATE TABLE collections (
  idno          BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  carino        BIGINT NOT NULL REFERENCES customers(carino),
  tarih         DOUBLE PRECISION NOT NULL,
  belge_no      TEXT NOT NULL,
  tip           TEXT NOT NULL,
  aciklama      TEXT NOT NULL DEFAULT '',
  tutar         DOUBLE PRECISION NOT NULL,
  doviz         TEXT NOT NULL DEFAULT 'TL',
  doviz_tutar   DOUBLE PRECISION NOT NULL DEFAULT 0,
  cins          TEXT NOT NULL DEFAULT 'Nakit',
  vade          DOUBLE PRECISION NOT NULL,
  ref           TEXT NOT NULL DEFAULT '',
  pos_sirano    BIGINT                      -- the card-terminal receipt, when paid by card
);
CREATE TABLE card_receipts (
  sirano      BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  idno        BIGINT NOT NULL REFERENCES collections(idno),
  tutar       DOUBLE PRECISION NOT NULL,
  kart_no     TEXT NOT NULL,
  banka       TEXT NOT NULL,
  taksit      BIGINT NOT NULL DEFAULT 1,
  onay_kodu   TEXT NOT NULL
);

CREATE TABLE screens (
  sirano    BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  tur       BIGINT NOT NULL,      -- 1 announcement, 2 opening advertisement
  sira      BIGINT NOT NULL,
  baslik    TEXT NOT NULL,
  arama     TEXT NOT NULL DEFAULT '',
  resim     BYTEA,
  tarih     DOUBLE PRECISION NOT NULL
);

CREATE TABLE banners (
  no     BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  mime   TEXT NOT NULL,
  data   BYTEA NOT NULL
);

CREATE TABLE settings (
  key    TEXT PRIMARY KEY,
  value  TEXT NOT NULL
);

CREATE TABLE outbox (
  id         BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  tarih      DOUBLE PRECISION NOT NULL,
  tur        TEXT NOT NULL,
  idsi       TEXT NOT NULL,
  baslik     TEXT NOT NULL,
  govde      TEXT NOT NULL,
  kullanici  TEXT NOT NULL DEFAULT '',
  istenen_sifre TEXT,
  durum      TEXT NOT NULL DEFAULT ''  -- requests: 'bekliyor', 'uygulandı'
);

CREATE TABLE registration_requests (
  id      BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  tarih   DOUBLE PRECISION NOT NULL,
  alanlar TEXT NOT NULL        -- the submitted form as JSON
);

-- Movements of parts on documents the server keeps apart from the account's invoices (the
-- demo fills it for every part of its catalogue); StokHareketVer lists both.
CREATE TABLE part_movements (
  id          BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  carino      BIGINT NOT NULL REFERENCES customers(carino),
  stokno      BIGINT NOT NULL REFERENCES parts(stokno),
  tarih       DOUBLE PRECISION NOT NULL,
  tip         TEXT NOT NULL,
  belge_no    TEXT NOT NULL,
  miktar      DOUBLE PRECISION NOT NULL,
  fiyat       DOUBLE PRECISION NOT NULL,
  ind1        DOUBLE PRECISION NOT NULL DEFAULT 0,
  ind2        DOUBLE PRECISION NOT NULL DEFAULT 0,
  kdv         DOUBLE PRECISION NOT NULL,
  tutar       DOUBLE PRECISION NOT NULL,
  indirim     DOUBLE PRECISION NOT NULL,
  net_tutar   DOUBLE PRECISION NOT NULL,
  vergi       DOUBLE PRECISION NOT NULL,
  vade_gun    BIGINT NOT NULL DEFAULT 0,
  satici_adi  TEXT NOT NULL DEFAULT ''
);
CREATE INDEX part_movements_key ON part_movements(carino, stokno);

-- Customers a sales representative looks after beside those whose own representative he
-- is (customers.satici_no): lists of two representatives may overlap.
CREATE TABLE salesrep_customers (
  satici_no BIGINT NOT NULL REFERENCES salesreps(satici_no),
  carino    BIGINT NOT NULL REFERENCES customers(carino),
  PRIMARY KEY (satici_no, carino)
);
CREATE INDEX salesrep_customers_carino ON salesrep_customers(carino);

-- Who authenticated from which address, and when: calls that carry only a customer or a
-- document number answer for the customers those users may see.
CREATE TABLE caller_addresses (
  address      TEXT NOT NULL,
  user_sirano  BIGINT NOT NULL REFERENCES users(sirano),
  seen         DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (address, user_sirano)
);

-- Workstation look-ups that found nothing, per address, for the rate limit.
CREATE TABLE failed_lookups (
  address  TEXT NOT NULL,
  tarih    DOUBLE PRECISION NOT NULL
);
CREATE INDEX failed_lookups_address ON failed_lookups(address, tarih);

-- Every write: who, what, from where (--list-audit).
CREATE TABLE audit (
  id           BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  tarih        DOUBLE PRECISION NOT NULL,
  address      TEXT NOT NULL,
  user_sirano  BIGINT NOT NULL DEFAULT 0,
  method       TEXT NOT NULL,
  detail       TEXT NOT NULL DEFAULT ''
);

-- The demo payment page's confirmations waiting for "Ödemeyi Onayla", in the database so
-- that any server process of a deployment can take the confirmation (a token is used once).
CREATE TABLE payment_tokens (
  token    TEXT PRIMARY KEY,
  carino   BIGINT NOT NULL REFERENCES customers(carino),
  kurus    BIGINT NOT NULL,
  kart     TEXT NOT NULL,      -- masked
  sube     TEXT NOT NULL,
  created  BIGINT NOT NULL    -- seconds since 1970, UTC
);
