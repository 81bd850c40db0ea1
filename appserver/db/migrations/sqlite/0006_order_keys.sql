-- The key a client sends with an order: the same order sent again after a lost answer is
-- found by it, never stored twice and never reported as lost.
ALTER TABLE orders ADD COLUMN istek_anahtari TEXT;
CREATE UNIQUE INDEX orders_istek_anahtari ON orders(carino, istek_anahtari) WHERE istek_anahtari IS NOT NULL;
