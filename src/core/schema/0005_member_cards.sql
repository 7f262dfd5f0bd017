-- Member cards and their types, the card loss register, issue and recharge vouchers, and the points accounts.

-- One row per member card.
CREATE TABLE `fkb` (
    `khkh` VARCHAR(20) COLLATE NOCASE,
    `khmc` VARCHAR(50) COLLATE NOCASE,
    `sfzh` VARCHAR(50) COLLATE NOCASE,
    `addr` VARCHAR(100) COLLATE NOCASE,
    `tell` VARCHAR(50) COLLATE NOCASE,
    `bkrq` DATETIME,
    `dbkrq` DATE,
    `cvalue` CURRENCY,
    `ye` CURRENCY,
    `mm` VARCHAR(128) COLLATE NOCASE,
    `jsr` VARCHAR(20) COLLATE NOCASE,
    `csrq` VARCHAR(5) COLLATE NOCASE,
    `kzk` DOUBLE,
    `fd` VARCHAR(20) COLLATE NOCASE,
    `kbz` VARCHAR(4) COLLATE NOCASE,
    `bzsm` VARCHAR(100) COLLATE NOCASE,
    `klx` VARCHAR(20) COLLATE NOCASE,
    `ygxm` VARCHAR(20) COLLATE NOCASE,
    `ygtcje` CURRENCY DEFAULT 0,
    `kdhzjf` DOUBLE DEFAULT 0
);
CREATE INDEX `idx_fkb_khkh` ON `fkb` (`khkh`);
CREATE INDEX `idx_fkb_tell` ON `fkb` (`tell`);
CREATE INDEX `idx_fkb_sfzh` ON `fkb` (`sfzh`);
CREATE INDEX `idx_fkb_klx` ON `fkb` (`klx`);
CREATE INDEX `idx_fkb_csrq` ON `fkb` (`csrq`);
CREATE INDEX `idx_fkb_dbkrq` ON `fkb` (`dbkrq`);

-- Card types.
CREATE TABLE `fyklxb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `klx` VARCHAR(20) COLLATE NOCASE,
    `jfl` DOUBLE,
    `zk` DOUBLE,
    `sfymm` INTEGER DEFAULT 0,
    `sfczk` INTEGER DEFAULT 0
);
CREATE INDEX `idx_fyklxb_klx` ON `fyklxb` (`klx`);

-- Card loss register, flag Y for a lost card and N otherwise.
CREATE TABLE `gsb` (
    `khkh` VARCHAR(20) COLLATE NOCASE,
    `sfzh` VARCHAR(50) COLLATE NOCASE,
    `gsflag` VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX `idx_gsb_khkh` ON `gsb` (`khkh`);

-- Card issue vouchers.
CREATE TABLE `bkpzh` (
    `khkh` VARCHAR(20) COLLATE NOCASE,
    `bkrq` DATETIME,
    `khmc` VARCHAR(50) COLLATE NOCASE,
    `jbr` VARCHAR(20) COLLATE NOCASE,
    `cvalue` CURRENCY,
    `ye` CURRENCY
);
CREATE INDEX `idx_bkpzh_khkh` ON `bkpzh` (`khkh`);

-- Recharge vouchers, including the first one written when a stored-value card is issued.
CREATE TABLE `czpzb` (
    `czpzh` VARCHAR(15) COLLATE NOCASE,
    `khkh` VARCHAR(20) COLLATE NOCASE,
    `khmc` VARCHAR(50) COLLATE NOCASE,
    `sfzh` VARCHAR(50) COLLATE NOCASE,
    `yye` CURRENCY,
    `xye` CURRENCY,
    `czrq` DATETIME,
    `czje` CURRENCY,
    `jsr` VARCHAR(20) COLLATE NOCASE,
    `dczrq` DATE,
    `xsje` CURRENCY,
    `fkbz` VARCHAR(4) COLLATE NOCASE DEFAULT '否',
    `fd` VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX `idx_czpzb_czpzh` ON `czpzb` (`czpzh`);
CREATE INDEX `idx_czpzb_khkh` ON `czpzb` (`khkh`);
CREATE INDEX `idx_czpzb_dczrq` ON `czpzb` (`dczrq`);

-- Points accounts.
CREATE TABLE `fyjfb` (
    `khkh` VARCHAR(20) COLLATE NOCASE,
    `khmc` VARCHAR(50) COLLATE NOCASE,
    `kdhjf` DOUBLE
);
CREATE INDEX `idx_fyjfb_khkh` ON `fyjfb` (`khkh`);
