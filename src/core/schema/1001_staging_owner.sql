-- Staged batch lines carry the window that made them, so two windows or stations never discard each other's batch.
ALTER TABLE `ftxhmxlsb2` ADD COLUMN `ckbs` VARCHAR(40) COLLATE NOCASE;
CREATE INDEX `idx_ftxhmxlsb2_ckbs` ON `ftxhmxlsb2` (`ckbs`);
