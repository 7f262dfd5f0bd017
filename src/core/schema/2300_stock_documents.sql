-- Stock documents: the supplier list, and archives that refuse a copied key twice (a line delete
-- addresses exactly one line).

CREATE TABLE `gysmcb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `gysmc` VARCHAR(80) COLLATE NOCASE
);

DROP INDEX `idx_cprkbbak_iid`;
CREATE UNIQUE INDEX `idx_cprkbbak_iid` ON `cprkbbak` (`iid`);
DROP INDEX `idx_cpckbbak_iid`;
CREATE UNIQUE INDEX `idx_cpckbbak_iid` ON `cpckbbak` (`iid`);
DROP INDEX `idx_cppdbbak_iid`;
CREATE UNIQUE INDEX `idx_cppdbbak_iid` ON `cppdbbak` (`iid`);

CREATE INDEX `idx_cppdb_xmmc` ON `cppdb` (`xmmc`);
CREATE INDEX `idx_cprkb_xmmc` ON `cprkb` (`xmmc`);
CREATE INDEX `idx_cpckb_xmmc` ON `cpckb` (`xmmc`);
