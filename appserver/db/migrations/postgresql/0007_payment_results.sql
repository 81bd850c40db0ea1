-- A confirmation once taken keeps the collection it made (idno): the same confirmation
-- again (a double click, a reload) shows that payment instead of taking another or
-- finding none. The card holder's name is kept so that a refused confirmation shows the
-- form as it was typed (the card number and the security code are never kept).
ALTER TABLE payment_tokens ADD COLUMN idno BIGINT;
ALTER TABLE payment_tokens ADD COLUMN kart_sahibi TEXT NOT NULL DEFAULT '';
