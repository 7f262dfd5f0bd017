-- Room bookings, sign-bill companies, the staff register, card history, wine deposits, stock documents, temporary waiters and expenses.

-- Room bookings.
CREATE TABLE `ftydb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `fjmc` VARCHAR(80) COLLATE NOCASE,
    `rs` INTEGER,
    `ydsj` DATETIME,
    `drq` DATE,
    `sj` DATETIME, -- time of day only
    `dh` VARCHAR(50) COLLATE NOCASE,
    `bz` VARCHAR(100) COLLATE NOCASE,
    `cs` VARCHAR(10) COLLATE NOCASE,
    `czy` VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX `idx_ftydb_drq` ON `ftydb` (`drq`);
CREATE INDEX `idx_ftydb_fjh` ON `ftydb` (`fjh`);

-- Companies that may sign bills, with their discount rate.
CREATE TABLE `qddwb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `dwbh` VARCHAR(20) COLLATE NOCASE,
    `dwmc` VARCHAR(80) COLLATE NOCASE,
    `zkd` DOUBLE,
    `bz` VARCHAR(80) COLLATE NOCASE
);
CREATE INDEX `idx_qddwb_dwbh` ON `qddwb` (`dwbh`);
CREATE INDEX `idx_qddwb_dwmc` ON `qddwb` (`dwmc`);

-- Staff and salespeople with their commission percent.
CREATE TABLE `fwydjb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `ygxm` VARCHAR(20) COLLATE NOCASE,
    `ygxb` VARCHAR(10) COLLATE NOCASE,
    `nl` VARCHAR(10) COLLATE NOCASE,
    `gw` VARCHAR(50) COLLATE NOCASE,
    `bmmc` VARCHAR(50) COLLATE NOCASE,
    `jtzz` VARCHAR(100) COLLATE NOCASE,
    `lxfs` VARCHAR(50) COLLATE NOCASE,
    `sfzh` VARCHAR(30) COLLATE NOCASE,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `tcbfb` DOUBLE,
    `xh` INTEGER
);
CREATE INDEX `idx_fwydjb_ygxm` ON `fwydjb` (`ygxm`);

-- Card refunds.
CREATE TABLE `tkb` (
    `khkh` VARCHAR(20) COLLATE NOCASE,
    `khmc` VARCHAR(50) COLLATE NOCASE,
    `tkje` CURRENCY,
    `tkrq` DATE,
    `czy` VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX `idx_tkb_khkh` ON `tkb` (`khkh`);

-- Lost cards reissued under a new number.
CREATE TABLE `gzkgs` (
    `ybh` VARCHAR(20) COLLATE NOCASE,
    `xbh` VARCHAR(20) COLLATE NOCASE,
    `khmc` VARCHAR(50) COLLATE NOCASE,
    `tell` VARCHAR(50) COLLATE NOCASE,
    `xmm` VARCHAR(128) COLLATE NOCASE,
    `ye` CURRENCY,
    `hkrq` DATETIME,
    `bkrq` DATETIME,
    `sfzh` VARCHAR(50) COLLATE NOCASE,
    `cvalue` CURRENCY,
    `bz` VARCHAR(20) COLLATE NOCASE,
    `jsr` VARCHAR(20) COLLATE NOCASE,
    `addr` VARCHAR(100) COLLATE NOCASE,
    `ymm` VARCHAR(128) COLLATE NOCASE
);
CREATE INDEX `idx_gzkgs_ybh` ON `gzkgs` (`ybh`);

-- Older points tables, touched only when a card is renumbered and by initialisation.
CREATE TABLE `xs_jfb` (
    `khkh` VARCHAR(20) COLLATE NOCASE
);
CREATE TABLE `xs_jfbbak` (
    `khkh` VARCHAR(20) COLLATE NOCASE
);
CREATE TABLE `xf_jfmxb` (
    `khkh` VARCHAR(20) COLLATE NOCASE
);

-- Points exchanged for goods, and their reversals.
CREATE TABLE `jfdhmxb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `khkh` VARCHAR(20) COLLATE NOCASE,
    `khmc` VARCHAR(50) COLLATE NOCASE,
    `addr` VARCHAR(100) COLLATE NOCASE,
    `tell` VARCHAR(50) COLLATE NOCASE,
    `bcdhjf` DOUBLE,
    `yjf` DOUBLE,
    `rq` DATE,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `bz` VARCHAR(10) COLLATE NOCASE,
    `sm` VARCHAR(200) COLLATE NOCASE
);
CREATE INDEX `idx_jfdhmxb_rq` ON `jfdhmxb` (`rq`);
CREATE INDEX `idx_jfdhmxb_khkh` ON `jfdhmxb` (`khkh`);

-- Wine deposits, one wine line per row.
CREATE TABLE `x_cqjb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `djh` VARCHAR(16) COLLATE NOCASE,
    `drq` DATETIME,
    `khxm` VARCHAR(50) COLLATE NOCASE,
    `lxdh` VARCHAR(50) COLLATE NOCASE,
    `jkbh` VARCHAR(50) COLLATE NOCASE,
    `crdrq` DATETIME,
    `crsj` VARCHAR(8) COLLATE NOCASE,
    `crxssj` VARCHAR(30) COLLATE NOCASE,
    `qcdrq` DATE,
    `qcsj` DATETIME, -- time of day only
    `qcxssj` VARCHAR(20) COLLATE NOCASE,
    `cjr` VARCHAR(20) COLLATE NOCASE,
    `sl` DOUBLE,
    `dw` VARCHAR(20) COLLATE NOCASE,
    `jsr` VARCHAR(20) COLLATE NOCASE,
    `jby` VARCHAR(20) COLLATE NOCASE,
    `zt` VARCHAR(20) COLLATE NOCASE,
    `bzsm` VARCHAR(200) COLLATE NOCASE,
    `jlmc` VARCHAR(80) COLLATE NOCASE
);
CREATE INDEX `idx_x_cqjb_djh` ON `x_cqjb` (`djh`);
CREATE INDEX `idx_x_cqjb_lxdh` ON `x_cqjb` (`lxdh`);
CREATE INDEX `idx_x_cqjb_khxm` ON `x_cqjb` (`khxm`);
CREATE INDEX `idx_x_cqjb_crdrq` ON `x_cqjb` (`crdrq`);

-- Wine deposits of the older deposit dialog.
CREATE TABLE `x_cjb` (
    `djh` VARCHAR(16) COLLATE NOCASE,
    `sfqc` VARCHAR(4) COLLATE NOCASE,
    `fjbh` VARCHAR(40) COLLATE NOCASE,
    `khxm` VARCHAR(50) COLLATE NOCASE,
    `lxdh` VARCHAR(50) COLLATE NOCASE,
    `drq` DATE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `cjr` VARCHAR(20) COLLATE NOCASE,
    `sl` DOUBLE,
    `dw` VARCHAR(20) COLLATE NOCASE,
    `czy` VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX `idx_x_cjb_djh` ON `x_cjb` (`djh`);

-- Stock-in lines being entered, and the archive of saved ones (which keep their iid).
CREATE TABLE `cprkb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `rksl` DOUBLE,
    `jhdj` CURRENCY,
    `rkje` CURRENCY,
    `cplb` VARCHAR(40) COLLATE NOCASE,
    `gysmc` VARCHAR(80) COLLATE NOCASE,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `rkrq` DATE,
    `djh` VARCHAR(20) COLLATE NOCASE,
    `dw` VARCHAR(10) COLLATE NOCASE,
    `zt` VARCHAR(20) COLLATE NOCASE DEFAULT '正常'
);
CREATE TABLE `cprkbbak` (
    `iid` INTEGER,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `rksl` DOUBLE,
    `jhdj` CURRENCY,
    `rkje` CURRENCY,
    `cplb` VARCHAR(40) COLLATE NOCASE,
    `gysmc` VARCHAR(80) COLLATE NOCASE,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `rkrq` DATE,
    `djh` VARCHAR(20) COLLATE NOCASE,
    `dw` VARCHAR(10) COLLATE NOCASE,
    `zt` VARCHAR(20) COLLATE NOCASE DEFAULT '正常'
);
CREATE INDEX `idx_cprkbbak_iid` ON `cprkbbak` (`iid`);
CREATE INDEX `idx_cprkbbak_djh` ON `cprkbbak` (`djh`);
CREATE INDEX `idx_cprkbbak_rkrq` ON `cprkbbak` (`rkrq`);
CREATE INDEX `idx_cprkbbak_cplb` ON `cprkbbak` (`cplb`);

-- Stock-out lines being entered, and the archive of saved ones (which keep their iid).
CREATE TABLE `cpckb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `cksl` DOUBLE,
    `ckdj` CURRENCY,
    `ckje` CURRENCY,
    `cplb` VARCHAR(40) COLLATE NOCASE,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `ckrq` DATE,
    `djh` VARCHAR(20) COLLATE NOCASE,
    `dw` VARCHAR(10) COLLATE NOCASE,
    `zt` VARCHAR(20) COLLATE NOCASE DEFAULT '正常',
    `llr` VARCHAR(50) COLLATE NOCASE
);
CREATE TABLE `cpckbbak` (
    `iid` INTEGER,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `cksl` DOUBLE,
    `ckdj` CURRENCY,
    `ckje` CURRENCY,
    `cplb` VARCHAR(40) COLLATE NOCASE,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `ckrq` DATE,
    `djh` VARCHAR(20) COLLATE NOCASE,
    `dw` VARCHAR(10) COLLATE NOCASE,
    `zt` VARCHAR(20) COLLATE NOCASE DEFAULT '正常',
    `llr` VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX `idx_cpckbbak_iid` ON `cpckbbak` (`iid`);
CREATE INDEX `idx_cpckbbak_djh` ON `cpckbbak` (`djh`);
CREATE INDEX `idx_cpckbbak_ckrq` ON `cpckbbak` (`ckrq`);
CREATE INDEX `idx_cpckbbak_cplb` ON `cpckbbak` (`cplb`);

-- Stocktaking sheet, and the archive of finished stocktakes (which keep their iid).
CREATE TABLE `cppdb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `cplb` VARCHAR(40) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `dw` VARCHAR(10) COLLATE NOCASE,
    `dj` CURRENCY,
    `kcsl` DOUBLE,
    `kcje` CURRENCY,
    `pdsl` DOUBLE,
    `Pdje` CURRENCY,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `pdrq` DATE
);
CREATE TABLE `cppdbbak` (
    `iid` INTEGER,
    `cplb` VARCHAR(40) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `dw` VARCHAR(10) COLLATE NOCASE,
    `dj` CURRENCY,
    `kcsl` DOUBLE,
    `kcje` CURRENCY,
    `pdsl` DOUBLE,
    `Pdje` CURRENCY,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `pdrq` DATE
);
CREATE INDEX `idx_cppdbbak_iid` ON `cppdbbak` (`iid`);
CREATE INDEX `idx_cppdbbak_cplb` ON `cppdbbak` (`cplb`);

-- Temporary waiters, with an optional JPEG photo.
CREATE TABLE `x_fwylsb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `xm` VARCHAR(20) COLLATE NOCASE,
    `sfzh` VARCHAR(30) COLLATE NOCASE,
    `sg` VARCHAR(10) COLLATE NOCASE,
    `nl` VARCHAR(10) COLLATE NOCASE,
    `lxdh` VARCHAR(50) COLLATE NOCASE,
    `email` VARCHAR(50) COLLATE NOCASE,
    `djrq` DATE,
    `bzsm` VARCHAR(200) COLLATE NOCASE,
    `tp` BLOB
);
CREATE INDEX `idx_x_fwylsb_xm` ON `x_fwylsb` (`xm`);

-- Shifts worked by temporary waiters.
CREATE TABLE `x_fwygzb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `fjbh` VARCHAR(40) COLLATE NOCASE,
    `fwyxm` VARCHAR(20) COLLATE NOCASE,
    `sfzh` VARCHAR(30) COLLATE NOCASE,
    `lxdh` VARCHAR(50) COLLATE NOCASE,
    `drq` DATE,
    `sj` VARCHAR(10) COLLATE NOCASE,
    `xs` DOUBLE,
    `gzje` DOUBLE,
    `fwzt` VARCHAR(20) COLLATE NOCASE,
    `sff` VARCHAR(4) COLLATE NOCASE,
    `sfxb` VARCHAR(4) COLLATE NOCASE,
    `bzsm` VARCHAR(200) COLLATE NOCASE,
    `tzts` VARCHAR(4) COLLATE NOCASE DEFAULT '否'
);
CREATE INDEX `idx_x_fwygzb_drq` ON `x_fwygzb` (`drq`);
CREATE INDEX `idx_x_fwygzb_fwyxm` ON `x_fwygzb` (`fwyxm`);

-- Shifts about to run out, rebuilt by every run of the shift reminder.
CREATE TABLE `x_tsb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `fjmc` VARCHAR(80) COLLATE NOCASE,
    `sc` DOUBLE,
    `djsj` VARCHAR(30) COLLATE NOCASE,
    `je` INTEGER,
    `ysc` DOUBLE
);

-- Expenses paid out.
CREATE TABLE `x_zcb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `djh` VARCHAR(16) COLLATE NOCASE,
    `drq` DATE,
    `sqr` VARCHAR(20) COLLATE NOCASE,
    `zy` VARCHAR(100) COLLATE NOCASE,
    `je` DOUBLE,
    `bzsm` VARCHAR(250) COLLATE NOCASE,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `sgdh` VARCHAR(30) COLLATE NOCASE
);
CREATE INDEX `idx_x_zcb_djh` ON `x_zcb` (`djh`);
CREATE INDEX `idx_x_zcb_drq` ON `x_zcb` (`drq`);
