-- Wine customers, wine-card numbers, the older wine-customer list, and one deposit per number.

-- Wine customers; the phone is the practical key.
CREATE TABLE `x_cjrb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `khxm` VARCHAR(50) COLLATE NOCASE,
    `lxdh` VARCHAR(50) COLLATE NOCASE,
    `bzsm` VARCHAR(200) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX `idx_x_cjrb_lxdh` ON `x_cjrb` (`lxdh`);
CREATE INDEX `idx_x_cjrb_khxm` ON `x_cjrb` (`khxm`);

-- Wine-card numbers written on the tags handed to the guests.
CREATE TABLE `x_jkb` (
    `iid` INTEGER PRIMARY KEY AUTOINCREMENT,
    `jkbh` VARCHAR(50) COLLATE NOCASE,
    `bzsm` VARCHAR(200) COLLATE NOCASE DEFAULT ''
);
CREATE INDEX `idx_x_jkb_jkbh` ON `x_jkb` (`jkbh`);

-- Customers of the older deposit dialog.
CREATE TABLE `x_cjr` (
    `lxdh` VARCHAR(50) COLLATE NOCASE,
    `khxm` VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX `idx_x_cjr_lxdh` ON `x_cjr` (`lxdh`, `khxm`);

-- Two saves at once must never store one deposit number twice.
DROP INDEX `idx_x_cqjb_djh`;
CREATE UNIQUE INDEX `idx_x_cqjb_djh_unique` ON `x_cqjb` (`djh`);
