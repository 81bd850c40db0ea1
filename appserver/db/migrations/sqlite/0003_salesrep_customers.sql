-- Customers a sales representative looks after beside those whose own representative he
-- is (customers.satici_no): lists of two representatives may overlap.
CREATE TABLE salesrep_customers (
  satici_no INTEGER NOT NULL REFERENCES salesreps(satici_no),
  carino    INTEGER NOT NULL REFERENCES customers(carino),
  PRIMARY KEY (satici_no, carino)
);
CREATE INDEX salesrep_customers_carino ON salesrep_customers(carino);
