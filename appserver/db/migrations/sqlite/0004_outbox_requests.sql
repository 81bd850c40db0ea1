-- A password-change request waits in the outbox until an administrator applies it
-- (--approve-request). The user name it is for and the password asked for are kept beside
-- the body, never in it, and the password is cleared once applied: no listing shows one.
ALTER TABLE outbox ADD COLUMN kullanici TEXT NOT NULL DEFAULT '';
ALTER TABLE outbox ADD COLUMN istenen_sifre TEXT;
ALTER TABLE outbox ADD COLUMN durum TEXT NOT NULL DEFAULT '';  -- requests: 'bekliyor', 'uygulandı'

-- Bodies written before carried a "Şifre: ..." line; it goes (the first such line is the
-- header's, which comes before any text the dealer wrote). Those requests cannot be applied.
UPDATE outbox SET govde =
  substr(govde, 1, instr(govde, char(10) || 'Şifre: ') - 1) ||
  CASE WHEN instr(substr(govde, instr(govde, char(10) || 'Şifre: ') + 1), char(10)) > 0
       THEN substr(substr(govde, instr(govde, char(10) || 'Şifre: ') + 1),
                   instr(substr(govde, instr(govde, char(10) || 'Şifre: ') + 1), char(10)))
       ELSE '' END
WHERE instr(govde, char(10) || 'Şifre: ') > 0;
UPDATE outbox SET durum = 'bekliyor' WHERE tur = 'istek';

