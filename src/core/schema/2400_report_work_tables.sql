-- Work tables of the manager's reports, and the index the commission report selects settled lines by.

-- Payment-method statistics: one row per method, plus "签单" and "其中签单回款". The sums are exact
-- amounts in ten-thousandths of a yuan (declared INTEGER, not CURRENCY: their names are the
-- report's aliases, which other statements use for quantities).
CREATE TABLE `x_jstjb` (
    `jsfs` VARCHAR(40) COLLATE NOCASE,
    `expr1001` INTEGER,
    `expr1002` INTEGER
);

-- Item sales analysis: one row per item of the last analysis.
CREATE TABLE `sffxlsb` (
    `xmmc` VARCHAR(80) COLLATE NOCASE,
    `sl` DOUBLE,
    `xsje` CURRENCY,
    `zkhje` CURRENCY
);

-- Give-aways of the last give-away query, with the columns of the returns log.
CREATE TABLE `tdlsb` (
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

-- The commission rebuild selects settled lines by checkout time.
CREATE INDEX IF NOT EXISTS `idx_ftxhmxb_jzsj` ON `ftxhmxb` (`jzsj`);
