-- The application server's schema. Money in TL as REAL (two decimals by the rules that
-- write it); dates and times as day counts from 1899-12-30 (REAL), as the wire carries them.

CREATE TABLE salesreps (
  satici_no   INTEGER PRIMARY KEY,
  adi         TEXT NOT NULL,
  mail        TEXT NOT NULL DEFAULT '',
  telefon     TEXT NOT NULL DEFAULT ''
);

CREATE TABLE customers (
  carino         INTEGER PRIMARY KEY,
  carikod        TEXT NOT NULL UNIQUE,
  adi            TEXT NOT NULL,
  tip            INTEGER NOT NULL,          -- 1, 2 sales representative kinds; 3, 4 dealer kinds
  satici_no      INTEGER REFERENCES salesreps(satici_no),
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
  vade_gun       INTEGER NOT NULL DEFAULT 60,
  kargo_firma_id INTEGER                    -- the customer's usual carrier
);

-- The customer's conditions: four successive discounts, per brand ('' = every brand).
CREATE TABLE customer_discounts (
  carino  INTEGER NOT NULL REFERENCES customers(carino),
  marka   TEXT NOT NULL DEFAULT '',
  ind1    REAL NOT NULL DEFAULT 0,
  ind2    REAL NOT NULL DEFAULT 0,
  ind3    REAL NOT NULL DEFAULT 0,
  ind4    REAL NOT NULL DEFAULT 0,
  PRIMARY KEY (carino, marka)
);

CREATE TABLE users (
  sirano        INTEGER PRIMARY KEY,
  adi           TEXT NOT NULL UNIQUE,
  sifre         TEXT NOT NULL,
  mail          TEXT NOT NULL DEFAULT '',
  carino        INTEGER NOT NULL REFERENCES customers(carino),
  aktif         INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE workstations (
  bilgisayarid  TEXT PRIMARY KEY,
  user_sirano   INTEGER NOT NULL REFERENCES users(sirano)
);

CREATE TABLE parts (
  stokno          INTEGER PRIMARY KEY,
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
  kdv             REAL NOT NULL DEFAULT 20,
  liste_fiyat     REAL NOT NULL DEFAULT 0,
  kampanya_fiyat  REAL NOT NULL DEFAULT 0,
  yeni            INTEGER NOT NULL DEFAULT 0,
  kampanyali      INTEGER NOT NULL DEFAULT 0,
  yeni_tarih      REAL,
  koli_adedi      INTEGER NOT NULL DEFAULT 1,
  resim           INTEGER NOT NULL DEFAULT 0,
  arama           TEXT NOT NULL DEFAULT ''    -- folded search text: codes, barcode, OEM numbers, names
);
CREATE INDEX parts_kod ON parts(kod);
CREATE INDEX parts_barkod ON parts(barkod);
CREATE INDEX parts_yeni ON parts(yeni) WHERE yeni = 1;
CREATE INDEX parts_kampanyali ON parts(kampanyali) WHERE kampanyali = 1;
CREATE VIRTUAL TABLE parts_search USING fts5(arama, content='parts', content_rowid='stokno', tokenize='trigram');
CREATE TRIGGER parts_ai AFTER INSERT ON parts BEGIN
  INSERT INTO parts_search(rowid, arama) VALUES (new.stokno, new.arama);
END;
CREATE TRIGGER parts_ad AFTER DELETE ON parts BEGIN
  INSERT INTO parts_search(parts_search, rowid, arama) VALUES ('delete', old.stokno, old.arama);
END;
CREATE TRIGGER parts_au AFTER UPDATE OF arama ON parts BEGIN
  INSERT INTO parts_search(parts_search, rowid, arama) VALUES ('delete', old.stokno, old.arama);
  INSERT INTO parts_search(rowid, arama) VALUES (new.stokno, new.arama);
END;

-- Stock state: the central warehouse as a code (0 Yok, 1 Var, 2 Telefon Açınız, 3 Yolda,
-- 4 Özel Sipariş, 5 Tedarik Sürecinde) and the four branch warehouses as texts
-- ("VAR", "YOK", "KRİTİK SEVİYE"; the fourth says "KRİTİK").
CREATE TABLE part_stock (
  stokno     INTEGER PRIMARY KEY REFERENCES parts(stokno),
  merkez     INTEGER NOT NULL DEFAULT 0,
  depo1      TEXT NOT NULL DEFAULT 'YOK',
  depo2      TEXT NOT NULL DEFAULT 'YOK',
  depo3      TEXT NOT NULL DEFAULT 'YOK',
  depo4      TEXT NOT NULL DEFAULT 'YOK',
  eldeki     REAL NOT NULL DEFAULT 0,      -- on hand
  alinan     REAL NOT NULL DEFAULT 0,      -- ordered by customers, not yet shipped
  verilen    REAL NOT NULL DEFAULT 0       -- ordered from suppliers
);

CREATE TABLE part_pictures (
  stokno  INTEGER PRIMARY KEY REFERENCES parts(stokno),
  mime    TEXT NOT NULL,
  data    BLOB NOT NULL
);


CREATE TABLE basket (
  sirano    INTEGER PRIMARY KEY,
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
  -- amounts, computed when the line is written
  tutar          REAL NOT NULL DEFAULT 0,   -- gross: quantity x unit price
  net_birim      REAL NOT NULL DEFAULT 0,   -- unit price after the four discounts
  net_tutar      REAL NOT NULL DEFAULT 0,
  indirim_tutar  REAL NOT NULL DEFAULT 0,   -- gross - net
  vergi_tutari   REAL NOT NULL DEFAULT 0    -- VAT on the net
);
CREATE INDEX basket_carino ON basket(carino);

CREATE TABLE delivery_states (
  id   INTEGER PRIMARY KEY,
  adi  TEXT NOT NULL
);
CREATE TABLE cargo_types (
  id   INTEGER PRIMARY KEY,
  adi  TEXT NOT NULL
);
CREATE TABLE cargo_firms (
  id       INTEGER PRIMARY KEY,
  tur_id   INTEGER NOT NULL REFERENCES cargo_types(id),
  sira     INTEGER NOT NULL,
  adi      TEXT NOT NULL,
  uyari    TEXT NOT NULL DEFAULT '',
  UNIQUE (tur_id, adi)
);
-- Order states: 1 Alındı, 2 Onaylandı, 3 Görüldü, 4 Parçalı Hazırlandı, 5 Hazırlandı, 6 Sevk Edildi.
CREATE TABLE order_states (
  id   INTEGER PRIMARY KEY,
  adi  TEXT NOT NULL
);

CREATE TABLE orders (
  sirano          INTEGER PRIMARY KEY,
  carino          INTEGER NOT NULL REFERENCES customers(carino),
  tarih           REAL NOT NULL,
  teslim_id       INTEGER,
  kargo_id        INTEGER,
  kargo_firma_id  INTEGER,
  aciklama        TEXT NOT NULL DEFAULT '',
  verenid         INTEGER NOT NULL DEFAULT 0,
  durum           INTEGER NOT NULL DEFAULT 1 REFERENCES order_states(id),
  bizim_mesaj     TEXT NOT NULL DEFAULT '',
  satici_notu     TEXT NOT NULL DEFAULT ''
);
CREATE INDEX orders_carino ON orders(carino);

CREATE TABLE order_lines (
  sirano          INTEGER PRIMARY KEY,
  siparis_sirano  INTEGER NOT NULL REFERENCES orders(sirano),
  sepet_sirano    INTEGER NOT NULL DEFAULT 0,
  stokno          INTEGER NOT NULL REFERENCES parts(stokno),
  barkod          TEXT NOT NULL DEFAULT '',
  stokadi         TEXT NOT NULL DEFAULT '',
  miktar          REAL NOT NULL,
  teslim_miktar   REAL NOT NULL DEFAULT 0,
  bakiye          REAL NOT NULL DEFAULT 0,     -- open quantity; 0 when delivered in full or closed
  kdv             REAL NOT NULL,
  fiyat           REAL NOT NULL,
  ind1            REAL NOT NULL DEFAULT 0,
  ind2            REAL NOT NULL DEFAULT 0,
  ind3            REAL NOT NULL DEFAULT 0,
  ind4            REAL NOT NULL DEFAULT 0,
  ilk_fiyat       REAL NOT NULL DEFAULT 0,
  verenid         INTEGER NOT NULL DEFAULT 0,
  tutar           REAL NOT NULL DEFAULT 0,
  net_birim       REAL NOT NULL DEFAULT 0,
  net_tutar       REAL NOT NULL DEFAULT 0,
  indirim_tutar   REAL NOT NULL DEFAULT 0,
  vergi_tutari    REAL NOT NULL DEFAULT 0
);
CREATE INDEX order_lines_order ON order_lines(siparis_sirano);
CREATE INDEX order_lines_stock ON order_lines(stokno);

CREATE TABLE statement_entries (
  id        INTEGER PRIMARY KEY,
  carino    INTEGER NOT NULL REFERENCES customers(carino),
  tarih     REAL NOT NULL,
  vade      REAL NOT NULL,
  tip       TEXT NOT NULL,
  belge_no  TEXT NOT NULL DEFAULT '',
  idno      INTEGER NOT NULL DEFAULT 0,   -- the invoice or collection behind the entry
  aciklama  TEXT NOT NULL DEFAULT '',
  borc      REAL NOT NULL DEFAULT 0,
  alacak    REAL NOT NULL DEFAULT 0
);
CREATE INDEX statement_carino ON statement_entries(carino, tarih);

CREATE TABLE invoices (
  idno        INTEGER PRIMARY KEY,
  carino      INTEGER NOT NULL REFERENCES customers(carino),
  tarih       REAL NOT NULL,
  vade_gun    INTEGER NOT NULL,
  belge_no    TEXT NOT NULL,
  tip         TEXT NOT NULL,
  satici_adi  TEXT NOT NULL DEFAULT '',
  irsaliye_no TEXT NOT NULL DEFAULT '',
  siparis_no  TEXT NOT NULL DEFAULT '',
  aciklama    TEXT NOT NULL DEFAULT '',
  ara_toplam  REAL NOT NULL DEFAULT 0,
  iskonto     REAL NOT NULL DEFAULT 0,
  kdv_tutar   REAL NOT NULL DEFAULT 0,
  genel_toplam REAL NOT NULL DEFAULT 0
);
CREATE TABLE invoice_lines (
  id        INTEGER PRIMARY KEY,
  idno      INTEGER NOT NULL REFERENCES invoices(idno),
  stokno    INTEGER NOT NULL REFERENCES parts(stokno),
  miktar    REAL NOT NULL,
  fiyat     REAL NOT NULL,
  ind1      REAL NOT NULL DEFAULT 0,
  ind2      REAL NOT NULL DEFAULT 0,
  kdv       REAL NOT NULL,
  tutar     REAL NOT NULL,             -- gross
  indirim   REAL NOT NULL,             -- discount amount
  net_tutar REAL NOT NULL,
  vergi     REAL NOT NULL
);
CREATE INDEX invoice_lines_idno ON invoice_lines(idno);
CREATE INDEX invoice_lines_stock ON invoice_lines(stokno);

CREATE TABLE collections (
  idno          INTEGER PRIMARY KEY,
  carino        INTEGER NOT NULL REFERENCES customers(carino),
  tarih         REAL NOT NULL,
  belge_no      TEXT NOT NULL,
  tip           TEXT NOT NULL,
  aciklama      TEXT NOT NULL DEFAULT '',
  tutar         REAL NOT NULL,
  doviz         TEXT NOT NULL DEFAULT 'TL',
  doviz_tutar   REAL NOT NULL DEFAULT 0,
  cins          TEXT NOT NULL DEFAULT 'Nakit',
  vade          REAL NOT NULL,
  ref           TEXT NOT NULL DEFAULT '',
  pos_sirano    INTEGER                      -- the card-terminal receipt, when paid by card
);
CREATE TABLE card_receipts (
  sirano      INTEGER PRIMARY KEY,
  idno        INTEGER NOT NULL REFERENCES collections(idno),
  tutar       REAL NOT NULL,
  kart_no     TEXT NOT NULL,
  banka       TEXT NOT NULL,
  taksit      INTEGER NOT NULL DEFAULT 1,
  onay_kodu   TEXT NOT NULL
);

CREATE TABLE screens (
  sirano    INTEGER PRIMARY KEY,
  tur       INTEGER NOT NULL,      -- 1 announcement, 2 opening advertisement
  sira      INTEGER NOT NULL,
  baslik    TEXT NOT NULL,
  arama     TEXT NOT NULL DEFAULT '',
  resim     BLOB,
  tarih     REAL NOT NULL
);

CREATE TABLE banners (
  no     INTEGER PRIMARY KEY,
  mime   TEXT NOT NULL,
  data   BLOB NOT NULL
);

CREATE TABLE settings (
  key    TEXT PRIMARY KEY,
  value  TEXT NOT NULL
);

CREATE TABLE outbox (
  id         INTEGER PRIMARY KEY,
  tarih      REAL NOT NULL,
  tur        TEXT NOT NULL,
  idsi       TEXT NOT NULL,
  baslik     TEXT NOT NULL,
  govde      TEXT NOT NULL
);

CREATE TABLE registration_requests (
  id      INTEGER PRIMARY KEY,
  tarih   REAL NOT NULL,
  alanlar TEXT NOT NULL        -- the submitted form as JSON
);
