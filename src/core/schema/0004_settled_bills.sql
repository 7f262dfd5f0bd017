-- Settled bill headers and what a checkout writes beside them: card vouchers, points, staff commission, returns log and stock-out log.

-- One header per settled bill.
CREATE TABLE `ftxhhzb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `reallsh` VARCHAR(20) COLLATE NOCASE,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `fjmc` VARCHAR(80) COLLATE NOCASE,
    `zdlsh` VARCHAR(20) COLLATE NOCASE,
    `sgdh` VARCHAR(30) COLLATE NOCASE,
    `rs` INTEGER,
    `djsj` DATETIME,
    `djrq` DATE,
    `czy` VARCHAR(20) COLLATE NOCASE,
    `yfhdj` CURRENCY,
    `xsje` CURRENCY,
    `zkd` DOUBLE,
    `zkhje` CURRENCY,
    `fwy` VARCHAR(40) COLLATE NOCASE,
    `khkh` VARCHAR(30) COLLATE NOCASE,
    `btje` CURRENCY,
    `cbje` CURRENCY,
    `qtje` CURRENCY,
    `lsxje` CURRENCY,
    `zjje` CURRENCY,
    `Sgsryhje` CURRENCY,
    `zhsxsje` CURRENCY,
    `fpje` CURRENCY,
    `jzfs` VARCHAR(40) COLLATE NOCASE,
    `jzsj` DATETIME,
    `jzr` VARCHAR(20) COLLATE NOCASE,
    `nyf` VARCHAR(6) COLLATE NOCASE,
    `xjjer` CURRENCY,
    `yhkjer` CURRENCY,
    `qdjer` CURRENCY,
    `yjjez` CURRENCY,
    `sfybz` VARCHAR(4) COLLATE NOCASE
);
CREATE INDEX `idx_ftxhhzb_reallsh` ON `ftxhhzb` (`reallsh`);
CREATE INDEX `idx_ftxhhzb_zdlsh` ON `ftxhhzb` (`zdlsh`);
CREATE INDEX `idx_ftxhhzb_djrq` ON `ftxhhzb` (`djrq`);
CREATE INDEX `idx_ftxhhzb_jzsj` ON `ftxhhzb` (`jzsj`);
CREATE INDEX `idx_ftxhhzb_nyf` ON `ftxhhzb` (`nyf`);
CREATE INDEX `idx_ftxhhzb_jzfs` ON `ftxhhzb` (`jzfs`);
CREATE INDEX `idx_ftxhhzb_jzr` ON `ftxhhzb` (`jzr`);
CREATE INDEX `idx_ftxhhzb_khkh` ON `ftxhhzb` (`khkh`);

-- Member-card consumption vouchers, one per bill paid with a card, numbered with the bill number.
CREATE TABLE `xhpzhhz` (
    `xhpzh` VARCHAR(20) COLLATE NOCASE,
    `khkh` VARCHAR(30) COLLATE NOCASE,
    `khmc` VARCHAR(50) COLLATE NOCASE,
    `xhje` CURRENCY,
    `kzk` DOUBLE,
    `yhhje` CURRENCY,
    `yye` CURRENCY,
    `xye` CURRENCY,
    `yhje` CURRENCY,
    `jsr` VARCHAR(20) COLLATE NOCASE,
    `rq` DATETIME,
    `drq` DATE,
    `sfzh` VARCHAR(50) COLLATE NOCASE,
    `xhzt` VARCHAR(20) COLLATE NOCASE,
    `djh` VARCHAR(30) COLLATE NOCASE,
    `fd` VARCHAR(20) COLLATE NOCASE,
    `kbz` VARCHAR(4) COLLATE NOCASE
);
CREATE INDEX `idx_xhpzhhz_xhpzh` ON `xhpzhhz` (`xhpzh`);
CREATE INDEX `idx_xhpzhhz_drq` ON `xhpzhhz` (`drq`);
CREATE INDEX `idx_xhpzhhz_khkh` ON `xhpzhhz` (`khkh`);

-- Points a card earned with one bill.
CREATE TABLE `xfjfhzb` (
    `reallsh` VARCHAR(20) COLLATE NOCASE,
    `khkh` VARCHAR(30) COLLATE NOCASE,
    `bcjf` DOUBLE,
    `rq` DATE,
    `czy` VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX `idx_xfjfhzb_reallsh` ON `xfjfhzb` (`reallsh`);
CREATE INDEX `idx_xfjfhzb_rq` ON `xfjfhzb` (`rq`);
CREATE INDEX `idx_xfjfhzb_khkh` ON `xfjfhzb` (`khkh`);

-- Staff commission rows: per bill line or package at checkout, per card sold, and those rebuilt by the commission report.
CREATE TABLE `ygtcb` (
    `ygxm` VARCHAR(40) COLLATE NOCASE,
    `xmmc` VARCHAR(120) COLLATE NOCASE,
    `sl` DOUBLE,
    `dwtcje` DOUBLE,
    `ztcje` CURRENCY,
    `rq` DATE,
    `zdlsh` VARCHAR(20) COLLATE NOCASE,
    `xmdj` CURRENCY,
    `pyjsm` VARCHAR(40) COLLATE NOCASE,
    `xmmcbz` VARCHAR(120) COLLATE NOCASE,
    `xhje` DOUBLE,
    `fjh` VARCHAR(40) COLLATE NOCASE
);
CREATE INDEX `idx_ygtcb_zdlsh` ON `ygtcb` (`zdlsh`);
CREATE INDEX `idx_ygtcb_rq` ON `ygtcb` (`rq`);
CREATE INDEX `idx_ygtcb_ygxm` ON `ygtcb` (`ygxm`);
CREATE INDEX `idx_ygtcb_xmmcbz` ON `ygtcb` (`xmmcbz`);

-- Returned lines of settled bills.
CREATE TABLE `tdlsbr` (
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `xmmc` VARCHAR(120) COLLATE NOCASE,
    `yfhdj` CURRENCY,
    `sl` DOUBLE,
    `je` CURRENCY,
    `sgdh` VARCHAR(30) COLLATE NOCASE,
    `reallsh` VARCHAR(20) COLLATE NOCASE,
    `bz` VARCHAR(100) COLLATE NOCASE,
    `djsj` DATE
);
CREATE INDEX `idx_tdlsbr_djsj` ON `tdlsbr` (`djsj`);
CREATE INDEX `idx_tdlsbr_reallsh` ON `tdlsbr` (`reallsh`);
CREATE INDEX `idx_tdlsbr_fjh` ON `tdlsbr` (`fjh`);

-- Goods taken out of stock by settled lines.
CREATE TABLE `x_xhckb` (
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `dw` VARCHAR(20) COLLATE NOCASE,
    `fjh` VARCHAR(40) COLLATE NOCASE,
    `fjmc` VARCHAR(80) COLLATE NOCASE,
    `sl` DOUBLE,
    `je` DOUBLE,
    `drq` DATE,
    `reallsh` VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX `idx_x_xhckb_reallsh` ON `x_xhckb` (`reallsh`);
CREATE INDEX `idx_x_xhckb_drq` ON `x_xhckb` (`drq`);
CREATE INDEX `idx_x_xhckb_xmmc` ON `x_xhckb` (`xmmc`);
