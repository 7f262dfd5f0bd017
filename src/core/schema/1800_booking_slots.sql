-- A room is booked at most once for a period of a date.
CREATE UNIQUE INDEX `idx_ftydb_slot` ON `ftydb` (`fjh`, `cs`, `drq`);
