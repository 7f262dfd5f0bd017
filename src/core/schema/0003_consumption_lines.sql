-- Open, checkout-work and settled consumption lines, issued bill numbers, remembered reasons and the room lists of the cashier screen.

-- Open lines of the occupied rooms.
CREATE TABLE `ftxhmxlsb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `xh` INTEGER,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `fjmc` VARCHAR(80) COLLATE NOCASE,
    `zdlsh` VARCHAR(20) COLLATE NOCASE,
    `sgdh` VARCHAR(30) COLLATE NOCASE,
    `reallsh` VARCHAR(20) COLLATE NOCASE,
    `rs` INTEGER,
    `djsj` DATETIME,
    `djrq` DATE,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `sl` DOUBLE,
    `yfhdj` CURRENCY,
    `xsje` CURRENCY,
    `zkd` DOUBLE,
    `zkhje` CURRENCY,
    `fwy` VARCHAR(40) COLLATE NOCASE,
    `dyf` VARCHAR(4) COLLATE NOCASE DEFAULT '否',
    `kwsm` VARCHAR(60) COLLATE NOCASE,
    `khkh` VARCHAR(30) COLLATE NOCASE,
    `jzfs` VARCHAR(40) COLLATE NOCASE,
    `jzsj` DATETIME,
    `dw` VARCHAR(20) COLLATE NOCASE,
    `tdyy` VARCHAR(100) COLLATE NOCASE,
    `xmmcbz` VARCHAR(120) COLLATE NOCASE,
    `zkdj` CURRENCY,
    `dl` VARCHAR(40) COLLATE NOCASE,
    `xl` VARCHAR(40) COLLATE NOCASE,
    `jzr` VARCHAR(20) COLLATE NOCASE,
    `bz` VARCHAR(80) COLLATE NOCASE,
    `xhsj` VARCHAR(20) COLLATE NOCASE,
    `hbbz` VARCHAR(4) COLLATE NOCASE DEFAULT 'N',
    `sf` INTEGER DEFAULT 0
);
CREATE INDEX `idx_ftxhmxlsb_fjh` ON `ftxhmxlsb` (`fjh`);
CREATE INDEX `idx_ftxhmxlsb_reallsh` ON `ftxhmxlsb` (`reallsh`);

-- Copies of the lines of the rooms chosen for the checkout in progress, keeping their iid.
CREATE TABLE `ftjzmxlsb` (
    `iid` INTEGER,
    `xh` INTEGER,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `fjmc` VARCHAR(80) COLLATE NOCASE,
    `zdlsh` VARCHAR(20) COLLATE NOCASE,
    `sgdh` VARCHAR(30) COLLATE NOCASE,
    `reallsh` VARCHAR(20) COLLATE NOCASE,
    `rs` INTEGER,
    `djsj` DATETIME,
    `djrq` DATE,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `sl` DOUBLE,
    `yfhdj` CURRENCY,
    `xsje` CURRENCY,
    `zkd` DOUBLE,
    `zkhje` CURRENCY,
    `fwy` VARCHAR(40) COLLATE NOCASE,
    `dyf` VARCHAR(4) COLLATE NOCASE DEFAULT '否',
    `kwsm` VARCHAR(60) COLLATE NOCASE,
    `khkh` VARCHAR(30) COLLATE NOCASE,
    `jzfs` VARCHAR(40) COLLATE NOCASE,
    `jzsj` DATETIME,
    `dw` VARCHAR(20) COLLATE NOCASE,
    `tdyy` VARCHAR(100) COLLATE NOCASE,
    `xmmcbz` VARCHAR(120) COLLATE NOCASE,
    `zkdj` CURRENCY,
    `dl` VARCHAR(40) COLLATE NOCASE,
    `xl` VARCHAR(40) COLLATE NOCASE,
    `jzr` VARCHAR(20) COLLATE NOCASE,
    `bz` VARCHAR(80) COLLATE NOCASE,
    `xhsj` VARCHAR(20) COLLATE NOCASE,
    `hbbz` VARCHAR(4) COLLATE NOCASE DEFAULT 'N',
    `sf` INTEGER DEFAULT 0
);
CREATE INDEX `idx_ftjzmxlsb_iid` ON `ftjzmxlsb` (`iid`);
CREATE INDEX `idx_ftjzmxlsb_fjh` ON `ftjzmxlsb` (`fjh`);

-- Settled lines, the history every report reads, keeping their iid.
CREATE TABLE `ftxhmxb` (
    `iid` INTEGER,
    `xh` INTEGER,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `fjmc` VARCHAR(80) COLLATE NOCASE,
    `zdlsh` VARCHAR(20) COLLATE NOCASE,
    `sgdh` VARCHAR(30) COLLATE NOCASE,
    `reallsh` VARCHAR(20) COLLATE NOCASE,
    `rs` INTEGER,
    `djsj` DATETIME,
    `djrq` DATE,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `sl` DOUBLE,
    `yfhdj` CURRENCY,
    `xsje` CURRENCY,
    `zkd` DOUBLE,
    `zkhje` CURRENCY,
    `fwy` VARCHAR(40) COLLATE NOCASE,
    `dyf` VARCHAR(4) COLLATE NOCASE DEFAULT '否',
    `kwsm` VARCHAR(60) COLLATE NOCASE,
    `khkh` VARCHAR(30) COLLATE NOCASE,
    `jzfs` VARCHAR(40) COLLATE NOCASE,
    `jzsj` DATETIME,
    `dw` VARCHAR(20) COLLATE NOCASE,
    `tdyy` VARCHAR(100) COLLATE NOCASE,
    `xmmcbz` VARCHAR(120) COLLATE NOCASE,
    `zkdj` CURRENCY,
    `dl` VARCHAR(40) COLLATE NOCASE,
    `xl` VARCHAR(40) COLLATE NOCASE,
    `jzr` VARCHAR(20) COLLATE NOCASE,
    `bz` VARCHAR(80) COLLATE NOCASE,
    `xhsj` VARCHAR(20) COLLATE NOCASE,
    `hbbz` VARCHAR(4) COLLATE NOCASE DEFAULT 'N',
    `sf` INTEGER DEFAULT 0
);
CREATE INDEX `idx_ftxhmxb_iid` ON `ftxhmxb` (`iid`);
CREATE INDEX `idx_ftxhmxb_reallsh` ON `ftxhmxb` (`reallsh`);
CREATE INDEX `idx_ftxhmxb_djrq` ON `ftxhmxb` (`djrq`);
CREATE INDEX `idx_ftxhmxb_jzsj` ON `ftxhmxb` (`jzsj`);
CREATE INDEX `idx_ftxhmxb_fwy` ON `ftxhmxb` (`fwy`);
CREATE INDEX `idx_ftxhmxb_bz` ON `ftxhmxb` (`bz`);

-- Lines of one settled bill while it is paid later, keeping their iid.
CREATE TABLE `ftqdbj` (
    `iid` INTEGER,
    `xh` INTEGER,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `fjmc` VARCHAR(80) COLLATE NOCASE,
    `zdlsh` VARCHAR(20) COLLATE NOCASE,
    `sgdh` VARCHAR(30) COLLATE NOCASE,
    `reallsh` VARCHAR(20) COLLATE NOCASE,
    `rs` INTEGER,
    `djsj` DATETIME,
    `djrq` DATE,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `sl` DOUBLE,
    `yfhdj` CURRENCY,
    `xsje` CURRENCY,
    `zkd` DOUBLE,
    `zkhje` CURRENCY,
    `fwy` VARCHAR(40) COLLATE NOCASE,
    `dyf` VARCHAR(4) COLLATE NOCASE DEFAULT '否',
    `kwsm` VARCHAR(60) COLLATE NOCASE,
    `khkh` VARCHAR(30) COLLATE NOCASE,
    `jzfs` VARCHAR(40) COLLATE NOCASE,
    `jzsj` DATETIME,
    `dw` VARCHAR(20) COLLATE NOCASE,
    `tdyy` VARCHAR(100) COLLATE NOCASE,
    `xmmcbz` VARCHAR(120) COLLATE NOCASE,
    `zkdj` CURRENCY,
    `dl` VARCHAR(40) COLLATE NOCASE,
    `xl` VARCHAR(40) COLLATE NOCASE,
    `jzr` VARCHAR(20) COLLATE NOCASE,
    `bz` VARCHAR(80) COLLATE NOCASE,
    `xhsj` VARCHAR(20) COLLATE NOCASE,
    `hbbz` VARCHAR(4) COLLATE NOCASE DEFAULT 'N',
    `sf` INTEGER DEFAULT 0
);
CREATE INDEX `idx_ftqdbj_iid` ON `ftqdbj` (`iid`);

-- Staging lines of the batch cashier and of the temporary voucher.
CREATE TABLE `ftxhmxlsb2` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `xh` INTEGER,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `fjmc` VARCHAR(80) COLLATE NOCASE,
    `zdlsh` VARCHAR(20) COLLATE NOCASE,
    `sgdh` VARCHAR(30) COLLATE NOCASE,
    `reallsh` VARCHAR(20) COLLATE NOCASE,
    `rs` INTEGER,
    `djsj` DATETIME,
    `djrq` DATE,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `sl` DOUBLE,
    `yfhdj` CURRENCY,
    `xsje` CURRENCY,
    `zkd` DOUBLE,
    `zkhje` CURRENCY,
    `fwy` VARCHAR(40) COLLATE NOCASE,
    `dyf` VARCHAR(4) COLLATE NOCASE DEFAULT '否',
    `kwsm` VARCHAR(60) COLLATE NOCASE,
    `khkh` VARCHAR(30) COLLATE NOCASE,
    `jzfs` VARCHAR(40) COLLATE NOCASE,
    `jzsj` DATETIME,
    `dw` VARCHAR(20) COLLATE NOCASE,
    `tdyy` VARCHAR(100) COLLATE NOCASE,
    `xmmcbz` VARCHAR(120) COLLATE NOCASE,
    `zkdj` CURRENCY,
    `dl` VARCHAR(40) COLLATE NOCASE,
    `xl` VARCHAR(40) COLLATE NOCASE,
    `jzr` VARCHAR(20) COLLATE NOCASE,
    `bz` VARCHAR(80) COLLATE NOCASE
);

-- Bill numbers issued.
CREATE TABLE `zdlshb` (
    `zdlsh` VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX `idx_zdlshb_zdlsh` ON `zdlshb` (`zdlsh`);

-- Return reasons (kind T) and give-away reasons (kind Z) typed before.
CREATE TABLE `tdyyb` (
    `nr` VARCHAR(100) COLLATE NOCASE,
    `bz` VARCHAR(1) COLLATE NOCASE
);

-- Occupied rooms waiting at the cashier screen.
CREATE TABLE `dxjzfjb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `fjmc` VARCHAR(80) COLLATE NOCASE
);
CREATE INDEX `idx_dxjzfjb_fjh` ON `dxjzfjb` (`fjh`);

-- Rooms chosen for the checkout in progress, the first being the leading room of the bill.
CREATE TABLE `zbjzfjb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `fjmc` VARCHAR(80) COLLATE NOCASE
);
CREATE INDEX `idx_zbjzfjb_fjh` ON `zbjzfjb` (`fjh`);
