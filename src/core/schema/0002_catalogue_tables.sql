-- Rooms, charge items with their stock rows, and packages.

CREATE TABLE `ftb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `xh` INTEGER,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `fjmc` VARCHAR(80) COLLATE NOCASE,
    `fjzt` VARCHAR(10) COLLATE NOCASE DEFAULT '空闲',
    `ftlx` VARCHAR(80) COLLATE NOCASE,
    `edrs` INTEGER DEFAULT 4,
    `sfjf` INTEGER DEFAULT 0,
    `xybxs` INTEGER DEFAULT 30,
    `dybxs` INTEGER DEFAULT 60,
    `bxfy` CURRENCY DEFAULT 0,
    `yjje` CURRENCY DEFAULT 0,
    `zdje` CURRENCY DEFAULT 0,
    `qxssl` DOUBLE DEFAULT 0,
    `xsfy` CURRENCY DEFAULT 0,
    `fwy` VARCHAR(20) COLLATE NOCASE,
    `xhrs` INTEGER DEFAULT 0,
    `sgdh` VARCHAR(30) COLLATE NOCASE,
    `zdlsh` VARCHAR(20) COLLATE NOCASE,
    `rq` DATETIME,
    `djsj` DATETIME,
    `sc` DOUBLE DEFAULT 0,
    `tzts` VARCHAR(2) COLLATE NOCASE DEFAULT '否',
    `yjjez` CURRENCY DEFAULT 0,
    `ksjzf` VARCHAR(4) COLLATE NOCASE
);
CREATE INDEX `idx_ftb_fjh` ON `ftb` (`fjh`);
CREATE INDEX `idx_ftb_zdlsh` ON `ftb` (`zdlsh`);

CREATE TABLE `sfxmb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `xh` INTEGER,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `dl` VARCHAR(80) COLLATE NOCASE,
    `xl` VARCHAR(80) COLLATE NOCASE,
    `dw` VARCHAR(20) COLLATE NOCASE,
    `cbdj` CURRENCY DEFAULT 0,
    `yhhdj` CURRENCY DEFAULT 0,
    `Sfcykc` INTEGER DEFAULT 0,
    `sfcyjf` INTEGER DEFAULT 0,
    `Sfcyyf` INTEGER DEFAULT 0,
    `Pyjsm` VARCHAR(40) COLLATE NOCASE,
    `Ygtc` CURRENCY DEFAULT 0,
    `sftc` VARCHAR(2) COLLATE NOCASE DEFAULT '否'
);
CREATE INDEX `idx_sfxmb_xmmc` ON `sfxmb` (`xmmc`);
CREATE INDEX `idx_sfxmb_pyjsm` ON `sfxmb` (`Pyjsm`);

CREATE TABLE `cpkcb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `cplb` VARCHAR(40) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `dw` VARCHAR(10) COLLATE NOCASE,
    `dj` CURRENCY DEFAULT 0,
    `kcsl` DOUBLE DEFAULT 0,
    `kcje` INTEGER DEFAULT 0,
    `bjsl` DOUBLE DEFAULT 0
);
CREATE INDEX `idx_cpkcb_xmmc` ON `cpkcb` (`xmmc`);

CREATE TABLE `tcmlb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `pyjsmtc` VARCHAR(40) COLLATE NOCASE,
    `tcmc` VARCHAR(80) COLLATE NOCASE,
    `zrs` INTEGER DEFAULT 1,
    `tcje` DOUBLE DEFAULT 0
);
CREATE INDEX `idx_tcmlb_tcmc` ON `tcmlb` (`tcmc`);

CREATE TABLE `tcszb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `pyjsmtc` VARCHAR(40) COLLATE NOCASE,
    `tcmc` VARCHAR(80) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `dw` VARCHAR(20) COLLATE NOCASE,
    `yfhdj` CURRENCY DEFAULT 0,
    `djrq` DATETIME,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `dl` VARCHAR(80) COLLATE NOCASE,
    `xl` VARCHAR(80) COLLATE NOCASE,
    `sl` DOUBLE DEFAULT 1
);
CREATE INDEX `idx_tcszb_tcmc` ON `tcszb` (`tcmc`);
